using KorvaEngine;

// Restarts every animation of its object and its children from the start, and can hide the
// object once all of them have finished.
public class ChildAnimationPlayer : GameBehaviour
{
    public Animation[] animations;
    public bool hideWhenDone;
    public bool initialized;

    void Initialize()
    {
        // A scene gives the list empty rather than missing: both mean collect.
        if (animations == null || animations.Length == 0)
            animations = GetComponentsInChildren<Animation>(true);
        initialized = true;
    }

    public void Play()
    {
        if (!initialized)
            Initialize();
        if (animations == null)
            return;
        if (!IsActiveSelf())
            SetActive(true);
        foreach (Animation played in animations)
        {
            if (played == null)
                continue;
            played.Stop();
            played.Play();
        }
    }

    void Update()
    {
        if (!hideWhenDone || animations == null)
            return;
        foreach (Animation played in animations)
        {
            if (played != null && played.isPlaying)
                return;
        }
        SetActive(false);
    }
}
