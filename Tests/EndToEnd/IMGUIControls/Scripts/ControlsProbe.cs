using System;
using KorvaEngine;

// A slider and a choice grid in the built-in skin, and an automatically laid-out column of a
// button, a gap and a slider in a fixed area; prints each new value and the column's rectangles
// once, each line beginning with "ControlsProbe: ", and quits at frame 60.
public class ControlsProbe : MonoBehaviour
{
    float volume;
    int level = -1;
    float power;
    bool placesReported;

    void OnGUI()
    {
        // 212 wide with the skin's 12-wide thumb: two pixels per unit.
        float slid = GUI.HSlider(new Rect(40, 100, 212, 12), volume, 0, 100);
        if (slid != volume)
        {
            volume = slid;
            Report("slider " + volume.ToString("0.###", System.Globalization.CultureInfo.InvariantCulture) + " on " +
                   Event.current.type);
        }
        GUI.changed = false;
        int chosen = GUI.ChoiceGrid(new Rect(40, 160, 240, 60), level, new[] { "Easy", "Fair", "Hard", "Pro" }, 2);
        if (GUI.changed)
        {
            level = chosen;
            Report("grid " + level + " on " + Event.current.type);
        }
        LaidOutColumn();
    }

    void LaidOutColumn()
    {
        GUILayoutControls.BeginFixedArea(new Rect(320, 40, 112, 200));
        GUILayoutControls.BeginColumn();
        if (GUILayoutControls.Button("Serve", GUILayoutControls.FixedHeightOption(30)))
            Report("layout button on " + Event.current.type);
        Rect button = GUILayoutUtility.GetLastRect();
        GUILayoutControls.InsertGap(10);
        float slid = GUILayoutControls.HSlider(power, 0, 100);
        Rect slider = GUILayoutUtility.GetLastRect();
        if (slid != power)
        {
            power = slid;
            Report("layout slider " + power.ToString("0.###", System.Globalization.CultureInfo.InvariantCulture) + " on " +
                   Event.current.type);
        }
        GUILayoutControls.EndColumn();
        GUILayoutControls.EndArea();
        if (Event.current.type == EventType.Repaint && !placesReported)
        {
            placesReported = true;
            Report("layout button at " + Place(button) + " slider at " + Place(slider));
        }
    }

    static string Place(Rect rect)
    {
        return string.Format(System.Globalization.CultureInfo.InvariantCulture, "{0},{1},{2},{3}", rect.x, rect.y, rect.width,
                             rect.height);
    }

    void Update()
    {
        if (Time.frameCount == 60)
        {
            Report("quit at slider " + volume + " grid " + level + " layout slider " + power);
            Application.Quit();
        }
    }

    static void Report(string line)
    {
        Console.WriteLine("ControlsProbe: " + line);
    }
}
