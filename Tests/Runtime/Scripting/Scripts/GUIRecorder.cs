using System;
using System.Collections.Generic;
using KorvaEngine;

// Records each OnGUI call as "<object>:<event type>" with MessageRecorder. What each object does
// is set by name: "depth=<n>", "use" (uses MouseDown), "focus" (takes keyboard focus in Layout),
// "exit" or "throw" (outside Layout), "window" (declares a window whose function records
// "<object>.window:<event type>"), "nolayout" (no automatic layout, read when it wakes), "where"
// (every call records the pointer), separated by spaces.
public class GUIRecorder : MonoBehaviour
{
    // A plain frame: the test host has no built-in skin.
    static GUIStyle s_Frame;
    static GUIStyle Frame { get { return s_Frame ?? (s_Frame = new GUIStyle()); } }

    static readonly Dictionary<string, string> s_Behaviour = new Dictionary<string, string>();

    public static void Configure(string objectName, string behaviour)
    {
        s_Behaviour[objectName] = behaviour;
    }

    public static void Clear()
    {
        s_Behaviour.Clear();
        s_KeyboardIDs.Clear();
    }

    static readonly SortedDictionary<string, int> s_KeyboardIDs = new SortedDictionary<string, int>();

    // "<object>=<keyboard control ID>" for each recorder that ran, by name.
    public static string KeyboardIDs()
    {
        var parts = new List<string>();
        foreach (KeyValuePair<string, int> entry in s_KeyboardIDs)
            parts.Add(entry.Key + "=" + entry.Value);
        return string.Join(" ", parts.ToArray());
    }

    bool Has(string word)
    {
        string behaviour;
        if (!s_Behaviour.TryGetValue(name, out behaviour))
            return false;
        return Array.IndexOf(behaviour.Split(' '), word) >= 0;
    }

    int Depth()
    {
        string behaviour;
        if (!s_Behaviour.TryGetValue(name, out behaviour))
            return 0;
        foreach (string word in behaviour.Split(' '))
        {
            if (word.StartsWith("depth="))
                return int.Parse(word.Substring(6));
        }
        return 0;
    }

    void Awake()
    {
        if (Has("nolayout"))
            useGUILayout = false;
    }

    void OnGUI()
    {
        GUI.depth = Depth();
        Event current = Event.current;
        EventType type = current.type;
        string call = name + ":" + type;
        if (type == EventType.MouseDown || Has("where"))
            call += "@" + current.mousePosition.x + "," + current.mousePosition.y;
        MessageRecorder.Record(call);
        int id = GUIUtility.GetControlID(FocusType.Keyboard);
        s_KeyboardIDs[name] = id;
        if (Has("focus") && type == EventType.Layout)
            GUIUtility.keyboardControl = id;
        if (Has("window"))
            GUI.Window(1, new Rect(0, 0, 50, 50), DrawWindow, "", Frame);
        if (Has("use") && type == EventType.MouseDown)
            current.Use();
        if (Has("exit") && type != EventType.Layout)
            GUIUtility.ExitGUI();
        if (Has("throw") && type != EventType.Layout)
            throw new InvalidOperationException("thrown in OnGUI");
    }

    void DrawWindow(int id)
    {
        MessageRecorder.Record(name + ".window:" + Event.current.type);
    }
}
