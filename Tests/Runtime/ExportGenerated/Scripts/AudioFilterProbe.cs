using System;
using KorvaEngine;

// A script filter: records the blocks it is handed and halves them.
public class AudioFilterProbe : MonoBehaviour
{
    public static int s_Length;
    public static int s_Channels;
    public static int s_Calls;
    static AudioClip s_Clip;

    static void Constant(float[] data)
    {
        for (int i = 0; i < data.Length; ++i)
            data[i] = 0.8f;
    }

    void OnAudioFilterRead(float[] data, int channels)
    {
        s_Length = data.Length;
        s_Channels = channels;
        ++s_Calls;
        for (int i = 0; i < data.Length; ++i)
            data[i] *= 0.5f;
    }

    // Plays a constant clip on a source beside this filter.
    public static void PlayOn(GameObject gameObject)
    {
        s_Length = s_Channels = s_Calls = 0;
        s_Clip = AudioClip.CreateUserClip("constant", 44100, 1, 44100, false, false, Constant);
        AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        source.clip = s_Clip;
        source.loop = true;
        source.Play();
    }

    public static string Seen()
    {
        float[] mix = AudioListener.GetOutputData(512, 0);
        float peak = 0.0f;
        for (int i = 0; i < mix.Length; ++i)
            peak = Math.Max(peak, Math.Abs(mix[i]));
        return s_Length + " " + s_Channels + " " + (s_Calls > 0) + " " + peak.ToString("R");
    }

    public static void Clear()
    {
        if (s_Clip != null)
            DestroyImmediate(s_Clip);
        s_Clip = null;
    }
}
