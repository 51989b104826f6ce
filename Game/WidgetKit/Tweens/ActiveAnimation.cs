using AnimationOrTween;
using KorvaEngine;

// Plays the clips of a legacy Animation forward or backward on real time. The engine's own
// playback of that animation is switched off; this component advances the clip states itself
// and reports when they reach their end, optionally deactivating the object then.
public class ActiveAnimation : IgnoreTimeScale
{
    public delegate void OnFinished(ActiveAnimation anim);

    public OnFinished onFinished;
    public GameObject eventReceiver;
    public string callWhenFinished;
    Animation mAnim;
    Direction mLastDirection = Direction.Toggle;
    Direction mDisableDirection = Direction.Toggle;
    bool mNotify = false;

    public bool isPlaying
    {
        get
        {
            if (mAnim == null)
                return false;
            foreach (AnimationState state in mAnim)
            {
                if (!mAnim.IsPlaying(state.name))
                    continue;
                if (mLastDirection == Direction.Forward)
                {
                    if (state.time < state.length)
                        return true;
                }
                else if (mLastDirection == Direction.Reverse)
                {
                    if (state.time > 0f)
                        return true;
                }
                else
                {
                    return true;
                }
            }
            return false;
        }
    }

    public void Reset()
    {
        if (mAnim == null)
            return;
        foreach (AnimationState state in mAnim)
        {
            if (mLastDirection == Direction.Reverse)
                state.time = state.length;
            else if (mLastDirection == Direction.Forward)
                state.time = 0f;
        }
    }

    void Update()
    {
        float delta = UpdateRealTimeDelta();
        if (delta == 0f)
            return;
        if (mAnim == null)
        {
            enabled = false;
            return;
        }
        bool playing = false;
        foreach (AnimationState state in mAnim)
        {
            if (!mAnim.IsPlaying(state.name))
                continue;
            float movement = state.speed * delta;
            state.time += movement;
            if (movement < 0f)
            {
                if (state.time > 0f)
                    playing = true;
                else
                    state.time = 0f;
            }
            else
            {
                if (state.time < state.length)
                    playing = true;
                else
                    state.time = state.length;
            }
        }
        mAnim.Sample();
        if (playing)
            return;

        enabled = false;
        if (!mNotify)
            return;
        mNotify = false;
        if (onFinished != null)
            onFinished(this);
        if (eventReceiver != null && !string.IsNullOrEmpty(callWhenFinished))
            eventReceiver.SendMessage(callWhenFinished, this, SendMessageOptions.DontRequireReceiver);
        if (mDisableDirection != Direction.Toggle && mLastDirection == mDisableDirection)
            UITools.SetActiveTree(gameObject, false);
    }

    // Plays again on the animation of the last static play, keeping the callbacks set since.
    public void Play(string clipName, Direction playDirection)
    {
        if (mAnim == null)
            return;
        enabled = true;
        mAnim.enabled = false;
        if (playDirection == Direction.Toggle)
            playDirection = mLastDirection != Direction.Forward ? Direction.Forward : Direction.Reverse;
        bool noName = string.IsNullOrEmpty(clipName);
        if (noName)
        {
            if (!mAnim.isPlaying)
                mAnim.Play();
        }
        else if (!mAnim.IsPlaying(clipName))
        {
            mAnim.Play(clipName);
        }
        foreach (AnimationState state in mAnim)
        {
            if (!noName && state.name != clipName)
                continue;
            float speed = Mathf.Abs(state.speed);
            state.speed = speed * (float)playDirection;
            // A finished clip restarts from its start.
            if (playDirection == Direction.Reverse && state.time == 0f)
                state.time = state.length;
            else if (playDirection == Direction.Forward && state.time == state.length)
                state.time = 0f;
        }
        mLastDirection = playDirection;
        mNotify = true;
        mAnim.Sample();
    }

    public static ActiveAnimation Play(Animation anim, string clipName, Direction playDirection,
                                       EnableCondition enableBeforePlay, DisableCondition disableCondition)
    {
        if (!UITools.IsActiveInScene(anim.gameObject))
        {
            if (enableBeforePlay != EnableCondition.EnableThenPlay)
                return null;
            UITools.SetActiveTree(anim.gameObject, true);
            // The panels are built before the first frame shows them.
            UIPanel[] panels = anim.gameObject.GetComponentsInChildren<UIPanel>();
            for (int i = 0; i < panels.Length; ++i)
                panels[i].Refresh();
        }
        ActiveAnimation aa = anim.GetComponent<ActiveAnimation>();
        if (aa == null)
            aa = anim.gameObject.AddComponent<ActiveAnimation>();
        aa.mAnim = anim;
        aa.mDisableDirection = (Direction)(int)disableCondition;
        aa.eventReceiver = null;
        aa.callWhenFinished = null;
        aa.onFinished = null;
        aa.Play(clipName, playDirection);
        return aa;
    }

    public static ActiveAnimation Play(Animation anim, string clipName, Direction playDirection)
    {
        return Play(anim, clipName, playDirection, EnableCondition.DoNothing, DisableCondition.DoNotDisable);
    }

    public static ActiveAnimation Play(Animation anim, Direction playDirection)
    {
        return Play(anim, null, playDirection, EnableCondition.DoNothing, DisableCondition.DoNotDisable);
    }
}
