using System;
using System.Diagnostics;
using KorvaEngine;

// Makes 10,000 objects and moves each from (0, 0, 0) to (10, 0, 0) with the default curve
// (outExpo), as KORVA_TWEEN_BENCH_MODE says: "tween" with Tween.MoveTo over 20 s, "loop" with a
// plain loop of its own over the same curve and time, "burst" with Tween.MoveTo of no duration
// (all launched in one frame and completed in the next), "none" not at all. Prints
// "TweenBench: <name> <value>" lines.
public class TweenBenchSpawner : MonoBehaviour
{
    const int Count = 10000;
    const float Seconds = 20f;
    GameObject[] m_Moved;
    string m_Mode;
    float m_Elapsed;

    void Start()
    {
        m_Mode = Environment.GetEnvironmentVariable("KORVA_TWEEN_BENCH_MODE") ?? "tween";
        m_Moved = new GameObject[Count];
        for (int i = 0; i < Count; ++i)
            m_Moved[i] = new GameObject("Moved");
        var watch = System.Diagnostics.Stopwatch.StartNew();
        if (m_Mode == "tween" || m_Mode == "burst")
        {
            float time = m_Mode == "burst" ? 0f : Seconds;
            for (int i = 0; i < Count; ++i)
                Tween.MoveTo(m_Moved[i], new Vector3(10, 0, 0), time);
        }
        Report("launch_ms", watch.Elapsed.TotalMilliseconds);
    }

    void Update()
    {
        if (m_Mode == "burst" && Time.frameCount % 60 == 0)
            Report("registry", Tween.registry.Count);
        if (m_Mode != "loop")
            return;
        float percentage = m_Elapsed / Seconds;
        for (int i = 0; i < Count; ++i)
        {
            float x = Tween.OutExpo(0f, 10f, percentage);
            float y = Tween.OutExpo(0f, 0f, percentage);
            float z = Tween.OutExpo(0f, 0f, percentage);
            m_Moved[i].transform.position = new Vector3(x, y, z);
        }
        m_Elapsed += Time.deltaTime;
    }

    static void Report(string name, double value)
    {
        Console.WriteLine("TweenBench: " + name + " " + value.ToString(System.Globalization.CultureInfo.InvariantCulture));
    }
}
