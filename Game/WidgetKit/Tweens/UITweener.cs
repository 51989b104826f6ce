using AnimationOrTween;
using KorvaEngine;

// The timing of every property tweener: a delay, a duration, a direction, a repeat style, an
// easing and a shaping curve. Each frame it advances a factor between 0 and 1, shapes it and
// hands the result to the subclass, which interpolates its own property.
public abstract class UITweener : IgnoreTimeScale
{
    public enum Method
    {
        Linear,
        EaseIn,
        EaseOut,
        EaseInOut,
        BounceIn,
        BounceOut,
    }

    public enum Style
    {
        Once,
        Loop,
        PingPong,
    }

    public delegate void OnFinished(UITweener tween);

    public OnFinished onFinished;
    public AnimationCurve animationCurve = StraightLine();
    public GameObject eventReceiver;
    public string callWhenFinished;
    public Method method = Method.Linear;
    public Style style = Style.Once;
    public bool ignoreTimeScale = true;
    public float delay = 0f;
    public float duration = 1f;
    public bool steeperCurves = false;
    public int tweenGroup = 0;
    bool mStarted = false;
    float mStartTime = 0f;
    // Not yet computed: a first duration of 0 must still give its 1000 per second.
    float mDuration = float.NaN;
    float mAmountPerDelta = 1f;
    float mFactor = 0f;

    static AnimationCurve StraightLine()
    {
        return new AnimationCurve(new Keyframe(0f, 0f, 0f, 1f), new Keyframe(1f, 1f, 1f, 0f));
    }

    public float amountPerDelta
    {
        get
        {
            if (mDuration != duration)
            {
                mDuration = duration;
                mAmountPerDelta = Mathf.Abs(duration > 0f ? 1f / duration : 1000f);
            }
            return mAmountPerDelta;
        }
    }

    public float tweenFactor { get { return mFactor; } }

    public Direction direction { get { return mAmountPerDelta < 0f ? Direction.Reverse : Direction.Forward; } }

    protected override void Start()
    {
        base.Start();
        Update();
    }

    void Update()
    {
        float delta = ignoreTimeScale ? UpdateRealTimeDelta() : Time.deltaTime;
        float time = ignoreTimeScale ? realTime : Time.time;
        if (!mStarted)
        {
            mStarted = true;
            mStartTime = time + delay;
        }
        if (time < mStartTime)
            return;

        mFactor += amountPerDelta * delta;
        if (style == Style.Loop)
        {
            if (mFactor > 1f)
                mFactor -= Mathf.Floor(mFactor);
        }
        else if (style == Style.PingPong)
        {
            if (mFactor > 1f)
            {
                mFactor = 1f - (mFactor - Mathf.Floor(mFactor));
                mAmountPerDelta = -mAmountPerDelta;
            }
            else if (mFactor < 0f)
            {
                mFactor = -mFactor;
                mFactor -= Mathf.Floor(mFactor);
                mAmountPerDelta = -mAmountPerDelta;
            }
        }

        if (style == Style.Once && (mFactor > 1f || mFactor < 0f))
        {
            mFactor = Mathf.Clamp01(mFactor);
            Sample(mFactor, true);
            if (onFinished != null)
                onFinished(this);
            if (eventReceiver != null && !string.IsNullOrEmpty(callWhenFinished))
                eventReceiver.SendMessage(callWhenFinished, this, SendMessageOptions.DontRequireReceiver);
            // After the callbacks, so that one that plays the tween back keeps it running.
            if ((mFactor == 1f && mAmountPerDelta > 0f) || (mFactor == 0f && mAmountPerDelta < 0f))
                enabled = false;
        }
        else
        {
            Sample(mFactor, false);
        }
    }

    void OnDisable()
    {
        mStarted = false;
    }

    public void Sample(float factor, bool isFinished)
    {
        float val = Mathf.Clamp01(factor);
        if (method == Method.EaseIn)
        {
            val = 1f - Mathf.Sin(1.5707964f * (1f - val));
            if (steeperCurves)
                val *= val;
        }
        else if (method == Method.EaseOut)
        {
            val = Mathf.Sin(1.5707964f * val);
            if (steeperCurves)
            {
                val = 1f - val;
                val = 1f - val * val;
            }
        }
        else if (method == Method.EaseInOut)
        {
            const float pi2 = 6.2831855f;
            val = val - Mathf.Sin(val * pi2) / pi2;
            if (steeperCurves)
            {
                val = val * 2f - 1f;
                float sign = Mathf.Sign(val);
                val = 1f - Mathf.Abs(val);
                val = 1f - val * val;
                val = sign * val * 0.5f + 0.5f;
            }
        }
        else if (method == Method.BounceIn)
        {
            val = BounceLogic(val);
        }
        else if (method == Method.BounceOut)
        {
            val = 1f - BounceLogic(1f - val);
        }
        OnUpdate(animationCurve != null ? animationCurve.Evaluate(val) : val, isFinished);
    }

    static float BounceLogic(float val)
    {
        if (val < 0.363636f)
            return 7.5625f * val * val;
        if (val < 0.727272f)
        {
            val -= 0.545454f;
            return 7.5625f * val * val + 0.75f;
        }
        if (val < 0.90909f)
        {
            val -= 0.818181f;
            return 7.5625f * val * val + 0.9375f;
        }
        val -= 0.9545454f;
        return 7.5625f * val * val + 0.984375f;
    }

    public void Play(bool forward)
    {
        mAmountPerDelta = Mathf.Abs(amountPerDelta);
        if (!forward)
            mAmountPerDelta = -mAmountPerDelta;
        enabled = true;
        Update();
    }

    public void Reset()
    {
        mStarted = false;
        mFactor = mAmountPerDelta < 0f ? 1f : 0f;
        Sample(mFactor, false);
    }

    // The factor stays, so the tween runs back from where it is.
    public void Toggle()
    {
        if (mFactor > 0f)
            mAmountPerDelta = -amountPerDelta;
        else
            mAmountPerDelta = Mathf.Abs(amountPerDelta);
        enabled = true;
    }

    protected abstract void OnUpdate(float factor, bool isFinished);

    // A tween of no duration jumps to its end at once and stays off.
    protected void EndAtOnceWhenInstant(float duration)
    {
        if (duration <= 0f)
        {
            Sample(1f, true);
            enabled = false;
        }
    }

    public static T Begin<T>(GameObject go, float duration) where T : UITweener
    {
        T comp = go.GetComponent<T>();
        if (comp == null)
            comp = go.AddComponent<T>();
        comp.mStarted = false;
        comp.duration = duration;
        comp.mFactor = 0f;
        comp.mAmountPerDelta = Mathf.Abs(comp.mAmountPerDelta);
        comp.style = Style.Once;
        comp.animationCurve = StraightLine();
        comp.eventReceiver = null;
        comp.callWhenFinished = null;
        comp.onFinished = null;
        comp.enabled = true;
        return comp;
    }
}
