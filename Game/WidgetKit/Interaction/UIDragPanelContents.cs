using KorvaEngine;

// On the items of a scrolling list: they hold the colliders the event system hits, so they get the
// press, drag and scroll messages, which this forwards to the list's draggable panel.
public class UIDragPanelContents : MonoBehaviour
{
    public UIDraggablePanel draggablePanel;
    // A reference to a component on the panel's object kept by older scenes; converted at wake.
    [SerializeField] Component panel;

    void Awake()
    {
        if (panel != null)
        {
            if (draggablePanel == null)
            {
                draggablePanel = panel.GetComponent<UIDraggablePanel>();
                if (draggablePanel == null)
                    draggablePanel = panel.gameObject.AddComponent<UIDraggablePanel>();
            }
            panel = null;
        }
    }

    void Start()
    {
        if (draggablePanel == null)
            draggablePanel = UITools.FindComponentUpwards<UIDraggablePanel>(gameObject);
    }

    bool forwarding { get { return enabled && UITools.IsActiveInScene(gameObject) && draggablePanel != null; } }

    void OnPress(bool pressed)
    {
        if (forwarding)
            draggablePanel.Press(pressed);
    }

    void OnDrag(Vector2 delta)
    {
        if (forwarding)
            draggablePanel.Drag(delta);
    }

    void OnScroll(float delta)
    {
        if (forwarding)
            draggablePanel.Scroll(delta);
    }
}
