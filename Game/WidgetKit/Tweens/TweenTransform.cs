using KorvaEngine;

// Tweens the world position, world rotation and local scale from one transform to another, or
// from where the object was when the tween first ran; it may take the target as parent at the end.
public class TweenTransform : UITweener
{
    public Transform from;
    public Transform to;
    Transform mTrans;
    public bool parentWhenFinished = false;
    Vector3 mPos;
    Quaternion mRot;
    Vector3 mScale;

    protected override void OnUpdate(float factor, bool isFinished)
    {
        if (to == null)
            return;
        if (mTrans == null)
        {
            mTrans = transform;
            mPos = mTrans.position;
            mRot = mTrans.rotation;
            mScale = mTrans.localScale;
        }
        if (from != null)
        {
            mTrans.position = from.position * (1f - factor) + to.position * factor;
            mTrans.localScale = from.localScale * (1f - factor) + to.localScale * factor;
            mTrans.rotation = Quaternion.Slerp(from.rotation, to.rotation, factor);
        }
        else
        {
            mTrans.position = mPos * (1f - factor) + to.position * factor;
            mTrans.localScale = mScale * (1f - factor) + to.localScale * factor;
            mTrans.rotation = Quaternion.Slerp(mRot, to.rotation, factor);
        }
        if (parentWhenFinished && isFinished)
            mTrans.parent = to;
    }

    public static TweenTransform Begin(GameObject go, float duration, Transform to)
    {
        return Begin(go, duration, null, to);
    }

    public static TweenTransform Begin(GameObject go, float duration, Transform from, Transform to)
    {
        TweenTransform comp = Begin<TweenTransform>(go, duration);
        comp.from = from;
        comp.to = to;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
