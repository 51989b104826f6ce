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

    static AudioSource NewSource(AudioClip clip)
    {
        s_Object = new GameObject("filtered source");
        AudioSource source = (AudioSource)s_Object.AddComponent(typeof(AudioSource));
        source.playOnAwake = false;
        source.clip = clip;
        return source;
    }

    // kind 0: no filter; 1: low-pass at 1000 Hz, Q 1; 2: high-pass at 5000 Hz, Q 1.
    public static string Play(float frequency, int kind)
    {
        s_Frequency = frequency;
        s_Reads = 0;
        AudioSource source = NewSource(AudioClip.CreateUserClip("tone", 44100, 1, 44100, false, false, Sine));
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

    static void Burst(float[] data)
    {
        // 30 ms of a 1 kHz sine at half scale, then silence.
        for (int i = 0; i < data.Length; ++i)
        {
            int frame = s_Reads + i;
            data[i] = frame < 1323 ? 0.5f * (float)Math.Sin(2.0 * Math.PI * 1000.0 * frame / 44100.0) : 0.0f;
        }
        s_Reads += data.Length;
    }

    // A burst once through one filter set by script; the values the script reads back.
    // kind 0: no filter; 3: echo (200 ms, decay 0.5, dry 1, wet 0.6); 4: distortion (level 0.5);
    // 5: chorus without modulation (dry 1, taps 0.3, 0.2 and 0.1 at 40 ms); 6: reverb alone (no dry
    // signal, no early reflections, 0.8 s decay, no high-frequency damping).
    public static string PlayBurst(int kind)
    {
        s_Reads = 0;
        AudioSource source = NewSource(AudioClip.CreateUserClip("burst", 44100, 1, 44100, false, false, Burst));
        string set = "none";
        if (kind == 3)
        {
            AudioEchoFilter echo = (AudioEchoFilter)s_Object.AddComponent(typeof(AudioEchoFilter));
            echo.delay = 200.0f;
            echo.decayRatio = 0.5f;
            echo.dryMix = 1.0f;
            echo.wetMix = 0.6f;
            set = echo.delay + " " + echo.decayRatio + " " + echo.dryMix + " " + echo.wetMix;
        }
        else if (kind == 4)
        {
            AudioDistortionFilter distortion = (AudioDistortionFilter)s_Object.AddComponent(typeof(AudioDistortionFilter));
            distortion.distortionLevel = 0.5f;
            set = distortion.distortionLevel.ToString();
        }
        else if (kind == 5)
        {
            AudioChorusFilter chorus = (AudioChorusFilter)s_Object.AddComponent(typeof(AudioChorusFilter));
            chorus.dryMix = 1.0f;
            chorus.wetMix1 = 0.3f;
            chorus.wetMix2 = 0.2f;
            chorus.wetMix3 = 0.1f;
            chorus.delay = 40.0f;
            chorus.rate = 0.0f;
            chorus.depth = 0.0f;
            set = chorus.dryMix + " " + chorus.wetMix1 + " " + chorus.wetMix2 + " " + chorus.wetMix3 + " " + chorus.delay + " " +
                  chorus.rate + " " + chorus.depth;
        }
        else if (kind == 6)
        {
            AudioReverbFilter reverb = (AudioReverbFilter)s_Object.AddComponent(typeof(AudioReverbFilter));
            reverb.reverbPreset = AudioReverbPreset.User;
            reverb.dryLevel = -10000.0f;
            reverb.room = 0.0f;
            reverb.roomHF = 0.0f;
            reverb.decayTime = 0.8f;
            reverb.decayHFRatio = 2.0f;
            reverb.reflectionsLevel = -10000.0f;
            reverb.reverbLevel = 0.0f;
            set = (int)reverb.reverbPreset + " " + reverb.dryLevel + " " + reverb.decayTime + " " + reverb.decayHFRatio;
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
