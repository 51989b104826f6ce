using KorvaEngine;

// Tweens the local scale; with updateTable, the nearest table above lays its children out again
// at its next update, so a growing entry pushes the others aside.
public class TweenScale : UITweener
{
    Transform mTrans;
    UITable mTable;
    public Vector3 from = Vector3.one;
    public Vector3 to = Vector3.one;
    public bool updateTable = false;

    public Transform cachedTransform
    {
        get
        {
            if (mTrans == null)
                mTrans = transform;
            return mTrans;
        }
    }

    public Vector3 scale
    {
        get { return cachedTransform.localScale; }
        set { cachedTransform.localScale = value; }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        cachedTransform.localScale = from * (1f - factor) + to * factor;
        if (!updateTable)
            return;
        if (mTable == null)
        {
            mTable = UITools.FindComponentUpwards<UITable>(gameObject);
            if (mTable == null)
            {
                updateTable = false;
                return;
            }
        }
        mTable.repositionPending = true;
    }

    public static TweenScale Begin(GameObject go, float duration, Vector3 scale)
    {
        TweenScale comp = Begin<TweenScale>(go, duration);
        comp.from = comp.scale;
        comp.to = scale;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
