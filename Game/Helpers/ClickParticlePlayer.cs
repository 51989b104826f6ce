using KorvaEngine;

// Plays particle systems `delay` seconds after a click on its object; a later click before then
// moves the play to its own time plus the delay.
public class ClickParticlePlayer : MonoBehaviour
{
    public ParticleSystem[] particles;
    public float delay;
    public float dueTime;

    void Start()
    {
        UIEventListener.Get(gameObject).onClick += OnClicked;
    }

    void OnClicked(GameObject clicked)
    {
        dueTime = GameBehaviour.GetTime() + delay;
        // Due at once: played now, since the click may close the button's screen (a play button
        // changes the phase), and a closed object has no next frame.
        if (delay <= 0f)
            PlayDue();
    }

    void Update()
    {
        if (dueTime > 0f && GameBehaviour.GetTime() >= dueTime)
            PlayDue();
    }

    void PlayDue()
    {
        dueTime = 0f;
        if (particles == null)
            return;
        foreach (ParticleSystem system in particles)
        {
            if (system != null)
                system.Play();
        }
    }
}
