using KorvaEngine;

// What the panel closers share: the panel and its companions, closed a delay after the trigger.
public abstract class PanelCloser : MonoBehaviour
{
    public PanelBase panel;
    // Further panels closed with it.
    public PanelBase[] companions;
    // Seconds between the trigger and the closing.
    public float delay;
    // Passed to the panel's CloseWith.
    public bool releaseOnClose;
    // Game time at which to close; 0: nothing pending.
    public float dueTime;

    protected void Trigger()
    {
        dueTime = GameBehaviour.GetTime() + delay;
    }

    protected void CloseWhenDue()
    {
        if (dueTime <= 0f || GameBehaviour.GetTime() < dueTime)
            return;
        if (panel != null)
            panel.CloseWith(releaseOnClose);
        if (companions != null)
        {
            foreach (PanelBase companion in companions)
            {
                if (companion != null)
                    companion.Close();
            }
        }
        dueTime = 0f;
    }
}
