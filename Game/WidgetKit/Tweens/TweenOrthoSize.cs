using KorvaEngine;

// Tweens the orthographic size of the object's camera.
public class TweenOrthoSize : UITweener
{
    Camera mCam;
    bool mReported;
    public float from = 0f;
    public float to = 0f;

    public Camera cachedCamera { get { return TweenedCamera.Find(this, ref mCam, ref mReported); } }

    public float orthoSize
    {
        get { return cachedCamera != null ? mCam.orthographicSize : 0f; }
        set { if (cachedCamera != null) mCam.orthographicSize = value; }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        orthoSize = from * (1f - factor) + to * factor;
    }

    public static TweenOrthoSize Begin(GameObject go, float duration, float to)
    {
        TweenOrthoSize comp = Begin<TweenOrthoSize>(go, duration);
        comp.from = comp.orthoSize;
        comp.to = to;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
