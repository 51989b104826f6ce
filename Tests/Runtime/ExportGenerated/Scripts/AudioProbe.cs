using System;
using System.Collections.Generic;
using KorvaEngine;

// Drives the audio scripting API; each static method returns its findings one per line.
public class AudioProbe : MonoBehaviour
{
    static GameObject s_Object;
    static AudioClip s_Clip;
    static int s_Reads;

    static string R(float value) { return value.ToString("R"); }

    static void Sine(float[] data)
    {
        for (int i = 0; i < data.Length; ++i)
            data[i] = 0.5f * (float)Math.Sin(2.0 * Math.PI * 441.0 * (s_Reads + i) / 44100.0);
        s_Reads += data.Length;
    }

    // A user clip filled by its reader, read back, played on a source made by script.
    public static string UserClipAndSource()
    {
        List<string> lines = new List<string>();
        s_Reads = 0;
        s_Clip = AudioClip.CreateUserClip("sine", 44100, 1, 44100, false, false, Sine);
        lines.Add("clip " + s_Clip.samples + " " + s_Clip.channels + " " + s_Clip.frequency + " " + R(s_Clip.length) + " " + s_Clip.isReadyToPlay);
        float[] data = new float[1000];
        s_Clip.GetData(data, 100);
        lines.Add("data " + R(data[0]) + " " + R(data[999]) + " " + R(0.5f * (float)Math.Sin(2.0 * Math.PI * 441.0 * 100 / 44100.0)));
        float[] written = new float[] { 0.25f, -0.5f };
        s_Clip.SetData(written, 44099);
        float[] back = new float[3];
        s_Clip.GetData(back, 44099);
        lines.Add("wrap " + R(back[0]) + " " + R(back[1]) + " " + R(back[2]));

        s_Object = new GameObject("audio probe");
        AudioSource source = (AudioSource)s_Object.AddComponent(typeof(AudioSource));
        source.playOnAwake = false;
        source.clip = s_Clip;
        source.loop = true;
        source.volume = 1.5f;
        source.pitch = 2.0f;
        source.pitch = float.PositiveInfinity;
        source.spread = 400.0f;
        source.panLevel = 2.0f;
        source.priority = 300;
        lines.Add("props " + R(source.volume) + " " + R(source.pitch) + " " + R(source.spread) + " " + R(source.panLevel) + " " + source.priority);
        lines.Add("before " + source.isPlaying);
        source.Play();
        lines.Add("after " + source.isPlaying + " " + (source.clip == s_Clip));
        source.PlayOneShot(s_Clip);
        source.PlayOneShot(null);
        source.Pause();
        lines.Add("paused " + source.isPlaying);
        source.Play();
        lines.Add("resumed " + source.isPlaying);
        float deprecated = source.minVolume;
        lines.Add("deprecated " + R(deprecated));
        AudioListener.volume = 0.5f;
        lines.Add("listener " + R(AudioListener.volume) + " " + AudioListener.pause);
        AudioListener.volume = 1.0f;
        lines.Add("rate " + AudioSettings.outputSampleRate + " " + AudioSettings.speakerMode);
        int length, count;
        AudioSettings.GetDSPBufferSize(out length, out count);
        lines.Add("buffer " + length + " " + count);
        lines.Add("devices " + Microphone.devices.Length);
        lines.Add("spectrum100 " + R(source.GetSpectrumData(100, 0, FFTWindow.Hanning)[0]));
        return string.Join("\n", lines.ToArray());
    }

    public static string AfterFrames()
    {
        AudioSource source = (AudioSource)s_Object.GetComponent(typeof(AudioSource));
        float[] output = source.GetOutputData(256, 0);
        float peak = 0.0f;
        for (int i = 0; i < output.Length; ++i)
            peak = Math.Max(peak, Math.Abs(output[i]));
        float[] mix = AudioListener.GetOutputData(256, 0);
        float mixPeak = 0.0f;
        for (int i = 0; i < mix.Length; ++i)
            mixPeak = Math.Max(mixPeak, Math.Abs(mix[i]));
        string text = "output " + R(peak) + " " + R(mixPeak) + " " + source.isPlaying + " " + (AudioSettings.dspTime > 0.0);
        source.clip = null;
        text += "\nclipped " + source.isPlaying;
        return text;
    }

    // Each start call on a stopped source with a clip, and whether the source then plays.
    public static string StartTimes()
    {
        s_Reads = 0;
        s_Clip = AudioClip.CreateUserClip("sine", 44100, 1, 44100, false, false, Sine);
        s_Object = new GameObject("audio probe");
        AudioSource source = (AudioSource)s_Object.AddComponent(typeof(AudioSource));
        source.playOnAwake = false;
        source.clip = s_Clip;
        List<string> lines = new List<string>();
        foreach (double time in new double[] { double.NaN, double.PositiveInfinity, double.NegativeInfinity, -5.0 })
        {
            source.Stop();
            source.PlayScheduled(time);
            lines.Add("scheduled " + time.ToString("R") + " " + source.isPlaying);
        }
        foreach (float delay in new float[] { float.NaN, float.PositiveInfinity, -1.0f })
        {
            source.Stop();
            source.PlayDelayed(delay);
            lines.Add("delayed " + R(delay) + " " + source.isPlaying);
        }
        return string.Join("\n", lines.ToArray());
    }

    // The mixing buffer and output rate set from script, each followed by what the kit then has.
    public static string Settings()
    {
        List<string> lines = new List<string>();
        int length, count;
        foreach (int[] request in new int[][] { new int[] { 16, 4 }, new int[] { 10000, 2 }, new int[] { 1024, 1 } })
        {
            AudioSettings.SetDSPBufferSize(request[0], request[1]);
            AudioSettings.GetDSPBufferSize(out length, out count);
            lines.Add("buffer " + request[0] + " " + request[1] + ": " + length + " " + count);
        }
        AudioSettings.SetDSPBufferSize(1024, 4);
        int rate = AudioSettings.outputSampleRate;
        foreach (int request in new int[] { rate, 22050, 7000 })
        {
            AudioSettings.outputSampleRate = request;
            lines.Add("rate " + request + ": " + AudioSettings.outputSampleRate);
        }
        AudioSettings.outputSampleRate = rate;
        return string.Join("\n", lines.ToArray());
    }

    public static void Clear()
    {
        if (s_Object != null)
            DestroyImmediate(s_Object);
        if (s_Clip != null)
            DestroyImmediate(s_Clip);
        s_Object = null;
        s_Clip = null;
    }

    public static string NullClipName()
    {
        try
        {
            AudioClip.CreateUserClip(null, 10, 1, 44100, false, false);
        }
        catch (NullReferenceException)
        {
            return "thrown";
        }
        return "created";
    }
}
