using KorvaEngine;

// Tilts the object towards the mouse, smoothly, in real time.
public class PanWithMouse : IgnoreTimeScale
{
    public Vector2 degrees = new Vector2(5f, 3f);
    // The share of the half screen that gives the full angle.
    public float range = 1f;

    Transform mTrans;
    Quaternion mStart;
    Vector2 mRot = Vector2.zero;

    protected override void Start()
    {
        base.Start();
        mTrans = transform;
        mStart = mTrans.localRotation;
    }

    void Update()
    {
        float delta = UpdateRealTimeDelta();
        Vector3 pos = Input.mousePosition;
        float halfWidth = Screen.width * 0.5f;
        float halfHeight = Screen.height * 0.5f;
        // A screen with no size has no centre to measure from; a NaN here would stay for good.
        if (!(halfWidth > 0f) || !(halfHeight > 0f))
            return;
        if (range < 0.1f)
            range = 0.1f;
        float x = Mathf.Clamp((pos.x - halfWidth) / halfWidth / range, -1f, 1f);
        float y = Mathf.Clamp((pos.y - halfHeight) / halfHeight / range, -1f, 1f);
        mRot = Vector2.Lerp(mRot, new Vector2(x, y), delta * 5f);
        mTrans.localRotation = mStart * Quaternion.Euler(-mRot.y * degrees.y, mRot.x * degrees.x, 0f);
    }
}
