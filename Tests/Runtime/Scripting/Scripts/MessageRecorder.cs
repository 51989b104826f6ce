using System.Collections.Generic;
using KorvaEngine;

// Records every message the engine sends it, in order.
public class MessageRecorder : MonoBehaviour
{
    static readonly List<string> s_Calls = new List<string>();

    public static void Record(string call)
    {
        s_Calls.Add(call);
    }

    public static string TakeCalls()
    {
        string calls = string.Join(" ", s_Calls.ToArray());
        s_Calls.Clear();
        return calls;
    }

    void Awake() { Record("Awake"); }
    void OnEnable() { Record("OnEnable"); }
    void Start() { Record("Start"); }
    void Update() { Record("Update"); }
    void FixedUpdate() { Record("FixedUpdate"); }
    void LateUpdate() { Record("LateUpdate"); }
    void OnDisable() { Record("OnDisable"); }
    void OnDestroy() { Record("OnDestroy"); }
}
