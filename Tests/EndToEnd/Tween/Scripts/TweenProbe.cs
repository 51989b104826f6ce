using System;
using System.Globalization;
using KorvaEngine;

// On the first touch moves the cube to (10, 0, 0) in one second with Tween.MoveTo, then prints
// every frame's delta time, the cube's x and its tween count; every line it prints begins with
// "TweenProbe: ".
public class TweenProbe : MonoBehaviour
{
    GameObject m_Cube;
    bool m_Launched;

    void Start()
    {
        m_Cube = GameObject.Find("Cube");
        Report("start x " + Exact(m_Cube.transform.position.x));
    }

    void Update()
    {
        if (m_Launched)
            return;
        foreach (Touch touch in Input.touches)
        {
            if (touch.phase != TouchPhase.Began)
                continue;
            m_Launched = true;
            Tween.MoveTo(m_Cube, Tween.MakeArgs("position", new Vector3(10, 0, 0), "duration", 1f,
                                                "completemessage", "OnMoveComplete", "completemessagetarget", gameObject));
            Report("launched in frame " + Time.frameCount + " registry " + Tween.registry.Count);
            return;
        }
    }

    void LateUpdate()
    {
        if (m_Launched)
            Report("frame " + Time.frameCount + " dt " + Exact(Time.deltaTime) + " x " + Exact(m_Cube.transform.position.x) +
                   " tweens " + m_Cube.GetComponents(typeof(Tween)).Length);
    }

    void OnMoveComplete()
    {
        Report("complete in frame " + Time.frameCount + " registry " + Tween.registry.Count + " x " +
               Exact(m_Cube.transform.position.x));
    }

    // A single's exact value.
    static string Exact(float value)
    {
        return ((double)value).ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string line)
    {
        Console.WriteLine("TweenProbe: " + line);
    }
}
