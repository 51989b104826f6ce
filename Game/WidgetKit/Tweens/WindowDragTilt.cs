using KorvaEngine;

// Tilts a window while it moves sideways; a spring brings the tilt back to rest.
public class WindowDragTilt : MonoBehaviour
{
    public int updateOrder = 0;
    public float degrees = 30f;

    Transform mTrans;
    Vector3 mLastPos;
    float mAngle = 0f;
    bool mInit = true;

    void Start()
    {
        UpdateManager.AddRealTimeUpdate(this, updateOrder, Step);
    }

    void OnEnable()
    {
        mInit = true;
    }

    void Step(float delta)
    {
        if (mInit)
        {
            mInit = false;
            mTrans = transform;
            mLastPos = mTrans.position;
        }
        Vector3 moved = mTrans.position - mLastPos;
        mLastPos = mTrans.position;
        mAngle += moved.x * degrees;
        mAngle = UIMath.SpringTowards(mAngle, 0f, 20f, delta);
        mTrans.localRotation = Quaternion.Euler(0f, 0f, -mAngle);
    }
}
