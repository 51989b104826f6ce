using System;
using KorvaEngine;

// A slider and a choice grid in the built-in skin; prints each new value, each line beginning
// with "ControlsProbe: ", and quits at frame 60.
public class ControlsProbe : MonoBehaviour
{
    float volume;
    int level = -1;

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
    }

    void Update()
    {
        if (Time.frameCount == 60)
        {
            Report("quit at slider " + volume + " grid " + level);
            Application.Quit();
        }
    }

    static void Report(string line)
    {
        Console.WriteLine("ControlsProbe: " + line);
    }
}
