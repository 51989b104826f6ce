using KorvaEngine;

// Turns a target while the button is hovered or pressed; the settings are Euler angles applied
// after the rest rotation.
public class UIButtonRotation : UIButtonFeedback
{
    Quaternion mRot;

    protected override void KeepRestValue()
    {
        mRot = tweenTarget.localRotation;
    }

    protected override void ResetToRest()
    {
        TweenRotation tc = tweenTarget.GetComponent<TweenRotation>();
        if (tc != null)
        {
            tc.rotation = mRot;
            tc.enabled = false;
        }
    }

    protected override UITweener TweenTo(State state)
    {
        Quaternion to = state == State.Pressed ? mRot * Quaternion.Euler(pressed)
                        : state == State.Hover ? mRot * Quaternion.Euler(hover) : mRot;
        return TweenRotation.Begin(tweenTarget.gameObject, duration, to);
    }
}
