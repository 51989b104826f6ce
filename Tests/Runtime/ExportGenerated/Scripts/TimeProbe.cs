using System.Collections.Generic;
using KorvaEngine;

// Records the clocks as scripts see them in FixedUpdate and Update, one line per call:
// "F <time> <deltaTime> <fixedTime>" and
// "U <time> <deltaTime> <frameCount> <renderedFrameCount> <realtimeSinceStartup> <timeSinceLevelLoad>".
public class TimeProbe : MonoBehaviour
{
    static readonly List<string> s_Lines = new List<string>();

    public static string Take()
    {
        string lines = string.Join("\n", s_Lines.ToArray());
        s_Lines.Clear();
        return lines;
    }

    public static void SetTimeScale(float scale) { Time.timeScale = scale; }
    public static void SetCaptureFramerate(int rate) { Time.captureFramerate = rate; }
    public static float GetFixedDeltaTime() { return Time.fixedDeltaTime; }

    static string R(float value) { return value.ToString("R"); }

    void FixedUpdate()
    {
        s_Lines.Add("F " + R(Time.time) + " " + R(Time.deltaTime) + " " + R(Time.fixedTime));
    }

    void Update()
    {
        s_Lines.Add("U " + R(Time.time) + " " + R(Time.deltaTime) + " " + Time.frameCount + " " + Time.renderedFrameCount + " " +
                    R(Time.realtimeSinceStartup) + " " + R(Time.timeSinceLevelLoad));
    }
}
