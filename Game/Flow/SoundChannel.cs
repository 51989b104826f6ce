using KorvaEngine;

// One pooled audio source of the sound manager and the clip started on it last.
public class SoundChannel
{
    public AudioSource source;
    public AudioClip clip;

    public SoundChannel(AudioSource pooled)
    {
        source = pooled;
    }
}
