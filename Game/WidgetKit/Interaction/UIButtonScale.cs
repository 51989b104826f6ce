using KorvaEngine;

// Grows or shrinks a target while the button is hovered or pressed; the settings scale the rest
// scale component by component.
public class UIButtonScale : UIButtonFeedback
{
    Vector3 mScale;

    public UIButtonScale()
    {
        hover = new Vector3(1.1f, 1.1f, 1.1f);
        pressed = new Vector3(1.05f, 1.05f, 1.05f);
    }

    protected override void KeepRestValue()
    {
        mScale = tweenTarget.localScale;
    }

    protected override void ResetToRest()
    {
        TweenScale tc = tweenTarget.GetComponent<TweenScale>();
        if (tc != null)
        {
            tc.scale = mScale;
            tc.enabled = false;
        }
    }

    protected override UITweener TweenTo(State state)
    {
        Vector3 to = state == State.Pressed ? Vector3.Scale(mScale, pressed)
                     : state == State.Hover ? Vector3.Scale(mScale, hover) : mScale;
        return TweenScale.Begin(tweenTarget.gameObject, duration, to);
    }
}
