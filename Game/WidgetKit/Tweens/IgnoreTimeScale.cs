using KorvaEngine;

// A clock independent of the engine's time scale, so menus keep animating while the game is
// paused or slowed. The delta is whole milliseconds, never negative and at most one second; the
// fractions of a millisecond are carried into later frames instead of being lost.
public abstract class IgnoreTimeScale : MonoBehaviour
{
    float mNow = 0f;
    float mLastTime = 0f;
    float mDelta = 0f;
    float mCarry = 0f;
    bool mStarted = false;

    public float realTime { get { return mNow; } }

    public float realTimeDelta { get { return mDelta; } }

    protected virtual void Start()
    {
        mStarted = true;
        mDelta = 0f;
        mLastTime = Time.realtimeSinceStartup;
    }

    // Switched off and on again, the clock starts afresh: the time it was off is no frame's delta
    // (a tween played again later would otherwise jump by up to a second at once).
    protected virtual void OnEnable()
    {
        mStarted = false;
    }

    protected float UpdateRealTimeDelta()
    {
        mNow = Time.realtimeSinceStartup;
        if (!mStarted)
        {
            mStarted = true;
            mLastTime = mNow;
            mDelta = 0f;
            return 0f;
        }
        mCarry += Mathf.Max(0f, mNow - mLastTime);
        mDelta = Mathf.Round(mCarry * 1000f) * 0.001f;
        mCarry -= mDelta;
        if (mDelta > 1f)
            mDelta = 1f;
        mLastTime = mNow;
        return mDelta;
    }
}
