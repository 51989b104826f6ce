using KorvaEngine;

// Tweens the local rotation between two sets of Euler angles, spherically.
public class TweenRotation : UITweener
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

    public Quaternion rotation
    {
        get { return cachedTransform.localRotation; }
        set { cachedTransform.localRotation = value; }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        cachedTransform.localRotation = Quaternion.Slerp(Quaternion.Euler(from), Quaternion.Euler(to), factor);
    }

    public static TweenRotation Begin(GameObject go, float duration, Quaternion rot)
    {
        TweenRotation comp = Begin<TweenRotation>(go, duration);
        comp.from = comp.rotation.eulerAngles;
        comp.to = rot.eulerAngles;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
