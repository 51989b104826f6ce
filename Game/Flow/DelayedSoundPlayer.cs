using KorvaEngine;

// Plays its clips (all, or one picked at random) a delay after it becomes active; optionally stops
// them when it becomes inactive.
public class DelayedSoundPlayer : MonoBehaviour
{
    public AudioClip[] clips;
    public float delay;
    public bool pickOne;
    public bool stopOnDisable;
    public bool pending;
    public float dueTime;

    void OnEnable()
    {
        pending = true;
        dueTime = GameBehaviour.GetTime() + delay;
    }

    void Update()
    {
        if (pending && GameBehaviour.GetTime() >= dueTime)
        {
            Play();
            pending = false;
        }
    }

    void OnDisable()
    {
        if (!stopOnDisable || clips == null)
            return;
        SoundManager manager = SoundManager.GetInstance();
        if (manager == null)
            return;
        foreach (AudioClip clip in clips)
            manager.Stop(clip);
    }

    void Play()
    {
        SoundManager manager = SoundManager.GetInstance();
        if (clips == null || clips.Length == 0 || manager == null)
            return;
        if (!pickOne)
        {
            foreach (AudioClip clip in clips)
                manager.PlayEffect(clip);
        }
        else
        {
            manager.PlayEffect(clips[UITools.RandomInclusive(0, clips.Length - 1)]);
        }
    }
}
