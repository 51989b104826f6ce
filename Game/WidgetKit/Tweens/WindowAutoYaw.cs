using KorvaEngine;

// Turns a window by its horizontal place on screen: the left edge by -yawAmount, the right by +.
public class WindowAutoYaw : MonoBehaviour
{
    public Camera uiCamera;
    public int updateOrder = 0;
    public float yawAmount = 20f;

    Transform mTrans;

    void Start()
    {
        if (uiCamera == null)
            uiCamera = UITools.FindCameraSeeingLayer(gameObject.layer);
        mTrans = transform;
        UpdateManager.AddRealTimeUpdate(this, updateOrder, Step);
    }

    void OnDisable()
    {
        transform.localRotation = Quaternion.identity;
    }

    void Step(float delta)
    {
        if (uiCamera == null)
            return;
        Vector3 viewport = uiCamera.WorldToViewportPoint(mTrans.position);
        mTrans.localRotation = Quaternion.Euler(0f, (viewport.x * 2f - 1f) * yawAmount, 0f);
    }
}
