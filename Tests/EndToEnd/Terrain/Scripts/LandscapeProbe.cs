using System;
using System.Globalization;
using KorvaEngine;

// Drives the landscape level on a 30 per second clock with an ambient of 0.2: the camera, pitched
// 20 degrees down and looking along +z, holds at three stops for 16 frames each and moves between
// them in 20; each frame prints its pose ("LandscapeProbe: frame N, the engine's frame count, x y
// z"); after the last stop the run ends.
public class LandscapeProbe : MonoBehaviour
{
    public GameObject view;
    int frame;

    static readonly Vector3[] stops = { new Vector3(150f, 18f, 10f), new Vector3(230f, 18f, 10f), new Vector3(330f, 18f, 10f) };
    const int kHold = 16;
    const int kMove = 20;

    static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    Vector3 PoseAt(int f)
    {
        int leg = Math.Min(f / (kHold + kMove), stops.Length - 1);
        int into = f - leg * (kHold + kMove);
        if (into < kHold || leg + 1 >= stops.Length)
            return stops[leg];
        return Vector3.Lerp(stops[leg], stops[leg + 1], (into - kHold) / (float)kMove);
    }

    void Start()
    {
        Time.captureFramerate = 30;
        RenderSettings.ambientLight = new Color(0.2f, 0.2f, 0.2f, 1f);
        Place();
    }

    void Place()
    {
        Vector3 at = PoseAt(frame);
        view.transform.position = at;
        view.transform.rotation = Quaternion.Euler(20f, 0f, 0f);
        Console.WriteLine("LandscapeProbe: frame " + frame + " " + Time.frameCount + " " + F(at.x) + " " + F(at.y) + " " + F(at.z));
    }

    void Update()
    {
        ++frame;
        if (frame >= 2 * (kHold + kMove) + kHold + 5)
        {
            Application.Quit();
            return;
        }
        Place();
    }
}
