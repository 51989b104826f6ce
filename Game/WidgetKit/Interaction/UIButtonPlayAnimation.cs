using AnimationOrTween;
using KorvaEngine;

// Plays a clip of an animation through the active animation when something happens to this
// object (click, hover, press, select, activation), with the same triggers as the tween button.
public class UIButtonPlayAnimation : UITriggeredPlay
{
    public Animation target;
    public string clipName;
    public GameObject eventReceiver;
    public string callWhenFinished;
    public ActiveAnimation.OnFinished onFinished;
    public Direction playDirection = Direction.Forward;
    public bool resetOnPlay = false;
    public bool clearSelection = false;
    public EnableCondition ifDisabledOnPlay = EnableCondition.DoNothing;
    public DisableCondition disableWhenFinished = DisableCondition.DoNotDisable;

    public override void Play(bool forward)
    {
        if (target == null)
            target = GetComponentInChildren<Animation>();
        if (target == null)
            return;
        if (clearSelection && UICamera.selectedObject == gameObject)
            UICamera.selectedObject = null;
        Direction dir = forward ? playDirection : (Direction)(-(int)playDirection);
        ActiveAnimation anim = ActiveAnimation.Play(target, clipName, dir, ifDisabledOnPlay, disableWhenFinished);
        if (anim == null)
            return;
        if (resetOnPlay)
            anim.Reset();
        anim.onFinished = onFinished;
        if (eventReceiver != null && !string.IsNullOrEmpty(callWhenFinished))
        {
            anim.eventReceiver = eventReceiver;
            anim.callWhenFinished = callWhenFinished;
        }
        else
        {
            anim.eventReceiver = null;
        }
    }
}
