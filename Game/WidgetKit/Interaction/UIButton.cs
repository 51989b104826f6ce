using KorvaEngine;

// A tinted button with an enabled state: enabled exactly while its own collider is, shown in the
// disabled colour otherwise, when it ignores hover and press.
public class UIButton : UIButtonColor
{
    const float StateBlendSeconds = 0.15f;

    public Color disabledColor = new Color(0.5f, 0.5f, 0.5f, 1f);

    public bool isEnabled
    {
        get
        {
            Collider col = collider;
            return col != null && col.enabled;
        }
        set
        {
            Collider col = collider;
            if (col == null || col.enabled == value)
                return;
            col.enabled = value;
            UpdateColor(value, false);
        }
    }

    protected override void OnEnable()
    {
        if (isEnabled)
            base.OnEnable();
        else
            UpdateColor(false, true);
    }

    protected override void OnHover(bool isOver)
    {
        if (isEnabled)
            base.OnHover(isOver);
    }

    protected override void OnPress(bool isPressed)
    {
        if (isEnabled)
            base.OnPress(isPressed);
    }

    public void UpdateColor(bool shouldBeEnabled, bool immediate)
    {
        if (tweenTarget == null)
            return;
        if (!mStarted)
        {
            mStarted = true;
            Init();
        }
        Color c = shouldBeEnabled ? defaultColor : disabledColor;
        TweenColor tc = TweenColor.Begin(tweenTarget, StateBlendSeconds, c);
        if (immediate)
        {
            tc.color = c;
            tc.enabled = false;
        }
    }
}
