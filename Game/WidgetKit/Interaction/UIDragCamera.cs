using KorvaEngine;

// On the objects with colliders over a draggable camera's area: forwards their press, drag and
// scroll messages to it.
public class UIDragCamera : IgnoreTimeScale
{
    public UIDraggableCamera draggableCamera;
    // A camera reference kept by older scenes; converted at wake.
    [SerializeField] Component target;

    void Awake()
    {
        if (target != null)
        {
            if (draggableCamera == null)
            {
                draggableCamera = target.GetComponent<UIDraggableCamera>();
                if (draggableCamera == null)
                    draggableCamera = target.gameObject.AddComponent<UIDraggableCamera>();
            }
            target = null;
        }
        else if (draggableCamera == null)
        {
            draggableCamera = UITools.FindComponentUpwards<UIDraggableCamera>(gameObject);
        }
    }

    bool forwarding { get { return enabled && UITools.IsActiveInScene(gameObject) && draggableCamera != null; } }

    void OnPress(bool isPressed)
    {
        if (forwarding)
            draggableCamera.Press(isPressed);
    }

    void OnDrag(Vector2 delta)
    {
        if (forwarding)
            draggableCamera.Drag(delta);
    }

    void OnScroll(float delta)
    {
        if (forwarding)
            draggableCamera.Scroll(delta);
    }
}
