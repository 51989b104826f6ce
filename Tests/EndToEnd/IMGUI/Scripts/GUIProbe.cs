using System;
using KorvaEngine;

// Two buttons and a label with the built-in skin, a box in a clip group and a disabled box;
// prints what it sees, each line beginning with "GUIProbe: ".
public class GUIProbe : MonoBehaviour
{
    int clicks;
    GUIStyle overflowing;

    void Start()
    {
        // Identifiers asked for outside OnGUI come from the permanent counter.
        Report("outside " + GUIUtility.GetControlID(FocusType.Passive) + " " + GUIUtility.GetControlID(FocusType.Passive) +
               " " + GUIUtility.GetControlID(FocusType.Passive));
    }

    void OnGUI()
    {
        Event current = Event.current;
        EventType type = current.type;
        int first = GUIUtility.GetControlID(FocusType.Passive);
        int second = GUIUtility.GetControlID(FocusType.Keyboard);
        if (type != EventType.Repaint || Time.frameCount < 3)
            Report("event " + type + " at " + current.mousePosition.x + " " + current.mousePosition.y + " ids " + first + " " + second +
                   " hot " + GUIUtility.hotControl);

        GUI.Label(new Rect(20, 20, 200, 30), "Hello label");
        if (GUI.Button(new Rect(40, 100, 120, 40), "One"))
        {
            ++clicks;
            Report("clicked " + clicks + " on " + type + " changed " + GUI.changed);
        }
        if (GUI.Button(new Rect(40, 180, 120, 40), "Two"))
            Report("clicked two");

        if (overflowing == null)
        {
            overflowing = new GUIStyle(GUI.skin.boxStyle);
            overflowing.SetRectOffset3 = new RectOffset(2, 2, 2, 2);
            overflowing.SetRectOffset2 = new RectOffset(5, 5, 5, 5);
        }
        // A box pushed half out of its clip group: drawn with its overflow, cut at the group.
        GUI.BeginClipGroup(new Rect(250, 40, 100, 60));
        GUI.Box(new Rect(-20, 10, 80, 80), GUIContent.none, overflowing);
        GUI.EndClipGroup();

        GUI.enabled = false;
        GUI.Box(new Rect(250, 200, 60, 40), GUIContent.none);
        GUI.enabled = true;
    }

    void Update()
    {
        if (Time.frameCount == 40)
        {
            Report("quit after " + clicks + " clicks");
            Application.Quit();
        }
    }

    static void Report(string line)
    {
        Console.WriteLine("GUIProbe: " + line);
    }
}
