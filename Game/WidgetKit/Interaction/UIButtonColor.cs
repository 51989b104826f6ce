using KorvaEngine;

// Tints a target (widget, renderer material or light) towards a hover or pressed colour and back
// to the colour it had at start.
public class UIButtonColor : MonoBehaviour
{
    public GameObject tweenTarget;
    public Color hoverColor = new Color(0.6f, 1f, 0.2f, 1f);
    public Color pressedColor = new Color(0.5f, 0.5f, 0.5f, 1f);
    public float duration = 0.2f;

    protected Color mDefaultColor;
    protected bool mStarted = false;
    protected bool mHighlighted = false;

    // Setting it repaints nothing by itself: the next blend back uses it.
    public Color defaultColor
    {
        get
        {
            Start();
            return mDefaultColor;
        }
        set
        {
            Start();
            mDefaultColor = value;
        }
    }

    void Start()
    {
        if (!mStarted)
        {
            Init();
            mStarted = true;
        }
    }

    protected void Init()
    {
        if (tweenTarget == null)
            tweenTarget = gameObject;
        UIWidget widget = tweenTarget.GetComponent<UIWidget>();
        if (widget != null)
        {
            mDefaultColor = widget.color;
        }
        else
        {
            Renderer ren = tweenTarget.renderer;
            if (ren != null)
            {
                mDefaultColor = ren.material.color;
            }
            else
            {
                Light lt = tweenTarget.light;
                if (lt != null)
                {
                    mDefaultColor = lt.color;
                }
                else
                {
                    // Nothing to tint.
                    enabled = false;
                    return;
                }
            }
        }
        OnEnable();
    }

    // Re-enabled under a highlight, the button shows the hover colour again.
    protected virtual void OnEnable()
    {
        if (mStarted && mHighlighted)
            OnHover(UICamera.IsHighlighted(gameObject));
    }

    void OnDisable()
    {
        if (mStarted && tweenTarget != null)
        {
            TweenColor tc = tweenTarget.GetComponent<TweenColor>();
            if (tc != null)
            {
                tc.color = mDefaultColor;
                tc.enabled = false;
            }
        }
    }

    protected virtual void OnHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!mStarted)
            Start();
        TweenColor.Begin(tweenTarget, duration, isOver ? hoverColor : mDefaultColor);
        mHighlighted = isOver;
    }

    protected virtual void OnPress(bool isPressed)
    {
        if (!enabled)
            return;
        if (!mStarted)
            Start();
        Color target = isPressed ? pressedColor : (UICamera.IsHighlighted(gameObject) ? hoverColor : mDefaultColor);
        TweenColor.Begin(tweenTarget, duration, target);
    }
}
