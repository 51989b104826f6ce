using KorvaEngine;

// Tweens the volume of the object's audio source (or the first below it); the source plays only
// while it can be heard. Without any source the tweener switches itself off.
public class TweenVolume : UITweener
{
    AudioSource mSource;
    public float from = 0f;
    public float to = 1f;

    public AudioSource audioSource
    {
        get
        {
            if (mSource == null)
            {
                mSource = audio;
                if (mSource == null)
                {
                    mSource = GetComponentInChildren<AudioSource>();
                    if (mSource == null)
                    {
                        Debug.LogWarning("TweenVolume needs an AudioSource to work with", this);
                        enabled = false;
                    }
                }
            }
            return mSource;
        }
    }

    public float volume
    {
        get
        {
            AudioSource source = audioSource;
            return source != null ? source.volume : 0f;
        }
        set
        {
            AudioSource source = audioSource;
            if (source == null)
                return;
            source.volume = value;
            source.enabled = value > 0.01f;
        }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        volume = from * (1f - factor) + to * factor;
    }

    public static TweenVolume Begin(GameObject go, float duration, float targetVolume)
    {
        TweenVolume comp = Begin<TweenVolume>(go, duration);
        comp.from = comp.volume;
        comp.to = targetVolume;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
