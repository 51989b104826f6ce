using KorvaEngine;

// Trails the rotation it has under its parent, with a lag; in real time when asked.
public class LagRotation : MonoBehaviour
{
    public int updateOrder = 0;
    public float speed = 10f;
    public bool ignoreTimeScale = false;

    Transform mTrans;
    Quaternion mRelative;
    Quaternion mAbsolute;

    void Start()
    {
        mTrans = transform;
        mRelative = mTrans.localRotation;
        mAbsolute = mTrans.rotation;
        if (ignoreTimeScale)
            UpdateManager.AddRealTimeUpdate(this, updateOrder, Step);
        else
            UpdateManager.AddLateUpdate(this, updateOrder, Step);
    }

    void Step(float delta)
    {
        Transform parent = mTrans.parent;
        if (parent == null)
            return;
        mAbsolute = Quaternion.Slerp(mAbsolute, parent.rotation * mRelative, delta * speed);
        mTrans.rotation = mAbsolute;
    }
}
