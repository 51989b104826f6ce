using KorvaEngine;

// Tweens the field of view of the object's camera.
public class TweenFOV : UITweener
{
    Camera mCam;
    bool mReported;
    public float from = 0f;
    public float to = 0f;

    public Camera cachedCamera { get { return TweenedCamera.Find(this, ref mCam, ref mReported); } }

    public float fov
    {
        get { return cachedCamera != null ? mCam.fieldOfView : 0f; }
        set { if (cachedCamera != null) mCam.fieldOfView = value; }
    }

    protected override void OnUpdate(float factor, bool isFinished)
    {
        fov = from * (1f - factor) + to * factor;
    }

    public static TweenFOV Begin(GameObject go, float duration, float to)
    {
        TweenFOV comp = Begin<TweenFOV>(go, duration);
        comp.from = comp.fov;
        comp.to = to;
        comp.EndAtOnceWhenInstant(duration);
        return comp;
    }
}
