using AnimationOrTween;
using KorvaEngine;

// Plays the tweeners of a target object when something happens to this object (click, hover,
// press, select, activation), forward, back or toggled, optionally enabling the target first and
// disabling it once all its tweens have run to an end.
public class UIButtonTween : UITriggeredPlay
{
    public GameObject tweenTarget;
    public GameObject eventReceiver;
    public string callWhenFinished;
    public UITweener.OnFinished onFinished;
    UITweener[] mTweens;
    public int tweenGroup = 0;
    public Direction playDirection = Direction.Forward;
    public bool resetOnPlay = false;
    public EnableCondition ifDisabledOnPlay = EnableCondition.DoNothing;
    public DisableCondition disableWhenFinished = DisableCondition.DoNotDisable;
    public bool includeChildren = false;

    protected override void Start()
    {
        base.Start();
        if (tweenTarget == null)
            tweenTarget = gameObject;
    }

    void Update()
    {
        if (disableWhenFinished == DisableCondition.DoNotDisable || mTweens == null)
            return;
        bool isFinished = true;
        bool properDirection = true;
        for (int i = 0; i < mTweens.Length; ++i)
        {
            UITweener tw = mTweens[i];
            // A tweener destroyed since the play counts as stopped.
            if (tw == null || tw.tweenGroup != tweenGroup)
                continue;
            if (tw.enabled)
            {
                isFinished = false;
                break;
            }
            if ((int)tw.direction != (int)disableWhenFinished)
                properDirection = false;
        }
        if (!isFinished)
            return;
        if (properDirection)
            UITools.SetActiveTree(tweenTarget, false);
        mTweens = null;
    }

    public override void Play(bool forward)
    {
        GameObject go = tweenTarget == null ? gameObject : tweenTarget;
        if (!UITools.IsActiveInScene(go))
        {
            if (ifDisabledOnPlay != EnableCondition.EnableThenPlay)
                return;
            UITools.SetActiveTree(go, true);
        }
        mTweens = includeChildren ? go.GetComponentsInChildren<UITweener>() : go.GetComponents<UITweener>();
        if (mTweens.Length == 0)
        {
            // The target played on: before start no target is filled in yet.
            if (disableWhenFinished != DisableCondition.DoNotDisable)
                UITools.SetActiveTree(go, false);
            return;
        }
        bool activated = false;
        if (playDirection == Direction.Reverse)
            forward = !forward;
        for (int i = 0; i < mTweens.Length; ++i)
        {
            UITweener tw = mTweens[i];
            if (tw.tweenGroup != tweenGroup)
                continue;
            if (!activated && !UITools.IsActiveInScene(go))
            {
                activated = true;
                UITools.SetActiveTree(go, true);
            }
            if (playDirection == Direction.Toggle)
                tw.Toggle();
            else
                tw.Play(forward);
            if (resetOnPlay)
                tw.Reset();
            tw.onFinished = onFinished;
            if (eventReceiver != null && !string.IsNullOrEmpty(callWhenFinished))
            {
                tw.eventReceiver = eventReceiver;
                tw.callWhenFinished = callWhenFinished;
            }
        }
    }
}
