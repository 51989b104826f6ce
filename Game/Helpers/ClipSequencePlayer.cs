using KorvaEngine;

// Plays a list of clips one after the other on an animation.
public class ClipSequencePlayer : MonoBehaviour
{
    public Animation animationComponent;
    public string[] clipNames;
    public bool playOnStart = true;

    void Start()
    {
        if (animationComponent == null)
            animationComponent = GetComponent<Animation>();
        if (playOnStart)
            PlaySequence();
    }

    public void PlaySequence()
    {
        if (animationComponent == null || clipNames == null || clipNames.Length == 0)
            return;
        animationComponent.Play(clipNames[0]);
        for (int i = 1; i < clipNames.Length; ++i)
            animationComponent.PlayQueued(clipNames[i]);
    }
}
