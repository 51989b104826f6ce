using System;
using KorvaEngine;

// A looped sine on a source with one built-in filter added and set by script.
public class AudioFilterEffectProbe : MonoBehaviour
{
    static GameObject s_Object;
    static float s_Frequency;
    static int s_Reads;

    static void Sine(float[] data)
    {
        for (int i = 0; i < data.Length; ++i)
            data[i] = 0.5f * (float)Math.Sin(2.0 * Math.PI * s_Frequency * (s_Reads + i) / 44100.0);
        s_Reads += data.Length;
    }

    // kind 0: no filter; 1: low-pass at 1000 Hz, Q 1; 2: high-pass at 5000 Hz, Q 1.
    public static string Play(float frequency, int kind)
    {
        s_Frequency = frequency;
        s_Reads = 0;
        AudioClip clip = AudioClip.CreateUserClip("tone", 44100, 1, 44100, false, false, Sine);
        s_Object = new GameObject("filtered source");
        AudioSource source = (AudioSource)s_Object.AddComponent(typeof(AudioSource));
        source.playOnAwake = false;
        source.clip = clip;
        source.loop = true;
        string set = "none";
        if (kind == 1)
        {
            AudioLowPassFilter filter = (AudioLowPassFilter)s_Object.AddComponent(typeof(AudioLowPassFilter));
            filter.cutoffFrequency = 1000.0f;
            filter.lowpassResonaceQ = 1.0f;
            set = filter.cutoffFrequency + " " + filter.lowpassResonaceQ;
        }
        else if (kind == 2)
        {
            AudioHighPassFilter filter = (AudioHighPassFilter)s_Object.AddComponent(typeof(AudioHighPassFilter));
            filter.cutoffFrequency = 5000.0f;
            filter.highpassResonaceQ = 1.0f;
            set = filter.cutoffFrequency + " " + filter.highpassResonaceQ;
        }
        source.Play();
        return set;
    }

    public static void Clear()
    {
        if (s_Object != null)
            DestroyImmediate(s_Object);
        s_Object = null;
    }
}
