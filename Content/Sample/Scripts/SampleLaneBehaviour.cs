using System;
using KorvaEngine;

// The sample level's script: reports its messages for the first frames, and at its start finds,
// creates, messages, queries and destroys game objects through the scripting API.
public class SampleLaneBehaviour : MonoBehaviour
{
    const int ReportedFixedSteps = 3;
    int m_FixedSteps;

    void Awake() { Report("Awake"); }

    void OnEnable() { Report("OnEnable"); }

    void Start()
    {
        Report("Start");
        GameObject ball = GameObject.Find("Lane/Ball");
        Report("found " + (ball != null ? ball.name : "nothing") + " below " + (ball != null ? ball.transform.parent.name : "-"));

        GameObject pin = new GameObject("Pin", typeof(SampleLaneReceiver));
        pin.transform.parent = ball.transform;
        GameObject.Find("Lane").BroadcastMessage("OnSampleMessage", "hello");
        Report("receivers " + FindObjectsOfType(typeof(SampleLaneReceiver)).Length + " " +
               (ball.GetComponentInChildren<SampleLaneReceiver>() != null));

        pin.SetActive(false);
        Report("active receivers " + FindObjectsOfType(typeof(SampleLaneReceiver)).Length);
        Destroy(pin);
    }

    void FixedUpdate()
    {
        if (m_FixedSteps++ < ReportedFixedSteps)
            Report("FixedUpdate");
    }

    void Update()
    {
        if (m_FixedSteps <= ReportedFixedSteps)
            Report("Update");
    }

    void LateUpdate()
    {
        if (m_FixedSteps <= ReportedFixedSteps)
            Report("LateUpdate");
    }

    void OnDisable() { Report("OnDisable"); }

    void OnDestroy() { Report("OnDestroy"); }

    static void Report(string text)
    {
        Console.WriteLine("SampleLaneBehaviour: " + text);
    }
}
