using System.Globalization;
using KorvaEngine;

// Names the controller it was given, samples the clip onto its hierarchy at set times, prints
// the body's position after each and quits. Every line it prints begins with "AnimatorCheck: ".
public class AnimatorCheck : MonoBehaviour
{
    public Object controller;
    public AnimationClip clip;

    void Start()
    {
        Report("controller " + (controller != null ? controller.name : "none"));
        Transform body = transform.Find("Body");
        foreach (float time in new float[] { 0.25f, 0.5f, 0.8f, 1.0f })
        {
            gameObject.SampleAnimation(clip, time);
            Vector3 p = body.localPosition;
            Report("sample " + Format(time) + " " + Format(p.x) + " " + Format(p.y) + " " + Format(p.z));
        }
        Application.Quit();
    }

    static string Format(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string text)
    {
        System.Console.WriteLine("AnimatorCheck: " + text);
    }
}
