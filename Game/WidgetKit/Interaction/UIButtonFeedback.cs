using KorvaEngine;

// The button family that tweens a target transform to a hover or pressed state and back to the
// rest state read at start. The members differ only in the property they drive and how a setting
// combines with the rest value.
public abstract class UIButtonFeedback : MonoBehaviour
{
    protected enum State
    {
        Rest,
        Hover,
        Pressed,
    }

    public Transform tweenTarget;
    public Vector3 hover;
    public Vector3 pressed;
    public float duration = 0.2f;
    bool mStarted = false;
    bool mHighlighted = false;

    protected abstract void KeepRestValue();

    // Puts the target back to rest at once and stops its tweener, when it has one.
    protected abstract void ResetToRest();

    protected abstract UITweener TweenTo(State state);

    void Start()
    {
        if (mStarted)
            return;
        mStarted = true;
        if (tweenTarget == null)
            tweenTarget = transform;
        KeepRestValue();
    }

    void OnEnable()
    {
        // The highlight may have ended while the button was off.
        if (mStarted && mHighlighted)
            OnHover(UICamera.IsHighlighted(gameObject));
    }

    void OnDisable()
    {
        if (mStarted && tweenTarget != null)
            ResetToRest();
    }

    void OnPress(bool isPressed)
    {
        if (!enabled)
            return;
        Start();
        State state = isPressed ? State.Pressed : (UICamera.IsHighlighted(gameObject) ? State.Hover : State.Rest);
        TweenTo(state).method = UITweener.Method.EaseInOut;
    }

    void OnHover(bool isOver)
    {
        if (!enabled)
            return;
        Start();
        TweenTo(isOver ? State.Hover : State.Rest).method = UITweener.Method.EaseInOut;
        mHighlighted = isOver;
    }
}
