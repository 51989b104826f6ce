using KorvaEngine;

// Plays a list of sound effects when it starts, and can stop them when it goes away.
public class EffectListPlayer : MonoBehaviour
{
    public AudioClip[] clips;
    public bool loop;
    public bool stopOnEnd;

    void Start()
    {
        if (clips == null)
            return;
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null)
        {
            Debug.LogWarning("EffectListPlayer: no sound manager for " + name);
            return;
        }
        foreach (AudioClip clip in clips)
            sound.PlayClip(clip, loop, true);
    }

    void OnDestroy()
    {
        if (!stopOnEnd || clips == null)
            return;
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null)
            return;
        foreach (AudioClip clip in clips)
        {
            if (clip != null)
                sound.Stop(clip);
        }
    }
}
