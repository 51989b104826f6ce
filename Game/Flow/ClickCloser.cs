using KorvaEngine;

// Closes its panel (and companions) a delay after a click on its object.
public class ClickCloser : MonoBehaviour
{
    public PanelBase panel;
    public PanelBase[] companions;
    public float delay;
    public bool releaseOnClose;
    // Game time at which to close; 0: nothing pending.
    public float dueTime;

    void Awake()
    {
        if (panel == null)
            panel = UITools.FindComponentUpwards<PanelBase>(gameObject);
        dueTime = 0f;
    }

    void OnClick()
    {
        dueTime = GameBehaviour.GetTime() + delay;
    }

    void Update()
    {
        if (dueTime > 0f && GameBehaviour.GetTime() >= dueTime)
        {
            PanelBase.CloseGroup(panel, companions, releaseOnClose);
            dueTime = 0f;
        }
    }
}
