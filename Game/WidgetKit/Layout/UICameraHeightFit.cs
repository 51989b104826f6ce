using KorvaEngine;

// Keeps the UI camera of its object orthographic, sized so that one unit of the camera's
// transform space is one screen pixel, also for a camera covering part of the screen or a
// scaled transform.
public class UICameraHeightFit : MonoBehaviour
{
    Camera mCam;
    Transform mTrans;

    // The orthographic size for a viewport rectangle on a screen that many pixels high, with the
    // transform's world scale y.
    public static float FitSize(Rect viewport, float screenHeight, float worldScaleY)
    {
        return ((viewport.y + viewport.height) * screenHeight - viewport.y * screenHeight) * 0.5f * worldScaleY;
    }

    protected virtual void Start()
    {
        mCam = camera;
        mTrans = transform;
        if (mCam == null)
        {
            Debug.LogWarning("UICameraHeightFit on " + name + " has no camera to fit", this);
            return;
        }
        mCam.orthographic = true;
    }

    protected virtual void Update()
    {
        if (mCam == null)
            return;
        float size = FitSize(mCam.rect, Screen.height, mTrans.lossyScale.y);
        if (!Mathf.Approximately(mCam.orthographicSize, size))
            mCam.orthographicSize = size;
    }
}
