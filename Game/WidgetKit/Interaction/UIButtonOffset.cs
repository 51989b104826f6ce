using KorvaEngine;

// Moves a target by an offset while the button is hovered or pressed.
public class UIButtonOffset : UIButtonFeedback
{
    Vector3 mPos;

    public UIButtonOffset()
    {
        hover = Vector3.zero;
        pressed = new Vector3(2f, -2f, 0f);
    }

    protected override void KeepRestValue()
    {
        mPos = tweenTarget.localPosition;
    }

    protected override void ResetToRest()
    {
        TweenPosition tc = tweenTarget.GetComponent<TweenPosition>();
        if (tc != null)
        {
            tc.position = mPos;
            tc.enabled = false;
        }
    }

    protected override UITweener TweenTo(State state)
    {
        Vector3 to = state == State.Pressed ? mPos + pressed : state == State.Hover ? mPos + hover : mPos;
        return TweenPosition.Begin(tweenTarget.gameObject, duration, to);
    }
}
