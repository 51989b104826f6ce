using KorvaEngine;

// Passes the UI camera's event messages that reach this object on to another one, one switch per
// message, so a collider here can drive the behaviour of an object elsewhere. Only the target's
// own components get them; the generic event handler gets no second copy.
public class UIForwardEvents : MonoBehaviour
{
    public GameObject target;
    public bool forwardHover = false;
    public bool forwardPress = false;
    public bool forwardClick = false;
    public bool forwardDoubleClick = false;
    public bool forwardSelect = false;
    public bool forwardDrag = false;
    public bool forwardDrop = false;
    public bool forwardInput = false;
    public bool forwardSubmit = false;
    public bool forwardScroll = false;

    void Forward(bool enabled, string message, object argument)
    {
        if (enabled && target != null)
            target.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
    }

    void Forward(bool enabled, string message)
    {
        if (enabled && target != null)
            target.SendMessage(message, SendMessageOptions.DontRequireReceiver);
    }

    void OnHover(bool isOver) { Forward(forwardHover, "OnHover", isOver); }
    void OnPress(bool pressed) { Forward(forwardPress, "OnPress", pressed); }
    void OnClick() { Forward(forwardClick, "OnClick"); }
    void OnDoubleClick() { Forward(forwardDoubleClick, "OnDoubleClick"); }
    void OnSelect(bool selected) { Forward(forwardSelect, "OnSelect", selected); }
    void OnDrag(Vector2 delta) { Forward(forwardDrag, "OnDrag", delta); }
    void OnDrop(GameObject go) { Forward(forwardDrop, "OnDrop", go); }
    void OnInput(string text) { Forward(forwardInput, "OnInput", text); }
    void OnSubmit() { Forward(forwardSubmit, "OnSubmit"); }
    void OnScroll(float delta) { Forward(forwardScroll, "OnScroll", delta); }
}
