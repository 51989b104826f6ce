using KorvaEngine;

// Trails the place it has under its parent, with a lag per axis; in real time when asked.
public class LagPosition : MonoBehaviour
{
    public int updateOrder = 0;
    public Vector3 speed = new Vector3(10f, 10f, 10f);
    public bool ignoreTimeScale = false;

    Transform mTrans;
    Vector3 mRelative;
    Vector3 mAbsolute;

    void Start()
    {
        mTrans = transform;
        mRelative = mTrans.localPosition;
        if (ignoreTimeScale)
            UpdateManager.AddRealTimeUpdate(this, updateOrder, Step);
        else
            UpdateManager.AddLateUpdate(this, updateOrder, Step);
    }

    // The lag restarts from where the object is.
    void OnEnable()
    {
        mTrans = transform;
        mAbsolute = mTrans.position;
    }

    void Step(float delta)
    {
        Transform parent = mTrans.parent;
        if (parent == null)
            return;
        // Through the parent's scale as well: under a UI root a unit of the offset is a pixel,
        // far less than a world unit.
        Vector3 target = parent.TransformPoint(mRelative);
        mAbsolute.x = Mathf.Lerp(mAbsolute.x, target.x, Mathf.Clamp01(delta * speed.x));
        mAbsolute.y = Mathf.Lerp(mAbsolute.y, target.y, Mathf.Clamp01(delta * speed.y));
        mAbsolute.z = Mathf.Lerp(mAbsolute.z, target.z, Mathf.Clamp01(delta * speed.z));
        mTrans.position = mAbsolute;
    }
}
