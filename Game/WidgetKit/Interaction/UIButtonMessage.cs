using KorvaEngine;

// Sends a named message, with this object as argument, to a target (and optionally its active
// descendants) on a chosen button event.
public class UIButtonMessage : MonoBehaviour
{
    public enum Trigger
    {
        OnClick,
        OnMouseOver,
        OnMouseOut,
        OnPress,
        OnRelease,
        OnDoubleClick,
    }

    public GameObject target;
    public string functionName;
    public Trigger trigger = Trigger.OnClick;
    public bool includeChildren = false;

    bool mStarted = false;
    bool mHighlighted = false;

    void Start()
    {
        mStarted = true;
    }

    void OnEnable()
    {
        if (mStarted && mHighlighted)
            OnHover(UICamera.IsHighlighted(gameObject));
    }

    void OnHover(bool isOver)
    {
        if (!enabled)
            return;
        if ((isOver && trigger == Trigger.OnMouseOver) || (!isOver && trigger == Trigger.OnMouseOut))
            Send();
        mHighlighted = isOver;
    }

    void OnPress(bool isPressed)
    {
        if (enabled && ((isPressed && trigger == Trigger.OnPress) || (!isPressed && trigger == Trigger.OnRelease)))
            Send();
    }

    void OnClick()
    {
        if (enabled && trigger == Trigger.OnClick)
            Send();
    }

    void OnDoubleClick()
    {
        if (enabled && trigger == Trigger.OnDoubleClick)
            Send();
    }

    void Send()
    {
        if (string.IsNullOrEmpty(functionName))
            return;
        if (target == null)
            target = gameObject;
        if (includeChildren)
        {
            Transform[] transforms = target.GetComponentsInChildren<Transform>();
            for (int i = 0; i < transforms.Length; ++i)
                transforms[i].gameObject.SendMessage(functionName, gameObject, SendMessageOptions.DontRequireReceiver);
        }
        else
        {
            target.SendMessage(functionName, gameObject, SendMessageOptions.DontRequireReceiver);
        }
    }
}
