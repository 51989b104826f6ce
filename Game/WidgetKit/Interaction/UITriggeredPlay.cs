using AnimationOrTween;
using KorvaEngine;

// The trigger handling shared by the components that play something when a click, hover, press,
// selection or activation happens to their object.
public abstract class UITriggeredPlay : MonoBehaviour
{
    public Trigger trigger = Trigger.OnClick;
    bool mStarted = false;
    bool mHighlighted = false;

    public abstract void Play(bool forward);

    protected virtual void Start()
    {
        mStarted = true;
    }

    void OnEnable()
    {
        // The highlight may have ended while the component was off.
        if (mStarted && mHighlighted)
            OnHover(UICamera.IsHighlighted(gameObject));
    }

    void OnHover(bool isOver)
    {
        if (!enabled)
            return;
        if (trigger == Trigger.OnHover || (trigger == Trigger.OnHoverTrue && isOver) ||
            (trigger == Trigger.OnHoverFalse && !isOver))
            Play(isOver);
        mHighlighted = isOver;
    }

    void OnPress(bool isPressed)
    {
        if (enabled && (trigger == Trigger.OnPress || (trigger == Trigger.OnPressTrue && isPressed) ||
                        (trigger == Trigger.OnPressFalse && !isPressed)))
            Play(isPressed);
    }

    void OnClick()
    {
        if (enabled && trigger == Trigger.OnClick)
            Play(true);
    }

    void OnDoubleClick()
    {
        if (enabled && trigger == Trigger.OnDoubleClick)
            Play(true);
    }

    // Both edges of a selection play forward.
    void OnSelect(bool isSelected)
    {
        if (enabled && (trigger == Trigger.OnSelect || (trigger == Trigger.OnSelectTrue && isSelected) ||
                        (trigger == Trigger.OnSelectFalse && !isSelected)))
            Play(true);
    }

    void OnActivate(bool isActive)
    {
        if (enabled && (trigger == Trigger.OnActivate || (trigger == Trigger.OnActivateTrue && isActive) ||
                        (trigger == Trigger.OnActivateFalse && !isActive)))
            Play(isActive);
    }
}
