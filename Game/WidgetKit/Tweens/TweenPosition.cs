using KorvaEngine;

// Tweens the local position; the shaped factor is not clamped, so a bounce may overshoot.
public class TweenPosition : UITweener
{
    Transform mTrans;
    public Vector3 from = Vector3.zero;
    public Vector3 to = Vector3.zero;

    public Transform cachedTransform
    {
        get
        {
            if (mTrans == null)
                mTrans = transform;
            return mTrans;
        }
    }

    public Vector3 position
    {
        get { return cachedTransform.localPosition; }
        set { cachedTransform.localPosition = value; }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        cachedTransform.localPosition = from * (1f - factor) + to * factor;
    }

    public static TweenPosition Begin(GameObject go, float duration, Vector3 pos)
    {
        TweenPosition comp = Begin<TweenPosition>(go, duration);
        comp.from = comp.position;
        comp.to = pos;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
