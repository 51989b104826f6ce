using System.Globalization;
using KorvaEngine;

// Drives the scene's sound manager through the sound settings and its effect pool, and prints
// what the touch queries see; every line it prints begins with "FlowSound: ".
//   frame 1: effects switched off, a 440 Hz tone (amplitude 1, 2 s) played at volume 0.5
//   frame 60: effects switched on again
//   frame 150: twenty 300 Hz tones at volume 0.04 fill the pool; a 1000 Hz one is asked for too
public class FlowSoundProbe : MonoBehaviour
{
    AudioClip m_Muted;
    AudioClip m_Filler;
    AudioClip m_Extra;
    int m_Frame;

    static AudioClip Tone(string name, float frequency, float seconds)
    {
        const int rate = 44100;
        int samples = (int)(seconds * rate);
        AudioClip clip = AudioClip.CreateUserClip(name, samples, 1, rate, false, false);
        var data = new float[samples];
        for (int i = 0; i < samples; ++i)
            data[i] = Mathf.Sin(2f * Mathf.PI * frequency * i / rate);
        clip.SetData(data, 0);
        return clip;
    }

    void Start()
    {
        m_Muted = Tone("muted 440", 440f, 2f);
        m_Filler = Tone("filler 300", 300f, 2f);
        m_Extra = Tone("extra 1000", 1000f, 2f);
    }

    void Update()
    {
        ++m_Frame;
        SoundManager manager = SoundManager.GetInstance();
        if (m_Frame == 1)
        {
            manager.SetEffectsEnabled(false);
            manager.PlayEffectAtVolume(m_Muted, 0.5f);
            Report("frame 1 muted playing " + manager.IsPlaying(m_Muted) + " volume " + Number(manager.GetVolume(m_Muted)));
        }
        else if (m_Frame == 60)
        {
            manager.SetEffectsEnabled(true);
            Report("frame 60 effects on volume " + Number(manager.GetVolume(m_Muted)));
        }
        else if (m_Frame == 150)
        {
            for (int i = 0; i < 20; ++i)
                manager.PlayEffectAtVolume(m_Filler, 0.04f);
            manager.PlayEffectAtVolume(m_Extra, 0.04f);
            Report("frame 150 free " + (manager.GetFreeEffectChannel() != null) + " extra playing " + manager.IsPlaying(m_Extra));
        }
        if (TouchInput.IsBackKeyDown())
            Report("back key down in frame " + m_Frame);
        if (TouchInput.AnyTouchBegan())
        {
            Vector3 viewport = TouchInput.GetTouchViewportPosition();
            Report("touch began in frame " + m_Frame + " at " + Number(viewport.x) + " " + Number(viewport.y));
        }
    }

    static string Number(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    static void Report(string line)
    {
        Debug.Log("FlowSound: " + line);
    }
}
