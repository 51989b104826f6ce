using KorvaEngine;

// Tweens the field of view of the object's camera.
public class TweenFOV : UITweener
{
    Camera mCam;
    public float from = 0f;
    public float to = 0f;

    public Camera cachedCamera
    {
        get
        {
            if (mCam == null)
                mCam = camera;
            return mCam;
        }
    }

    public float fov
    {
        get { return cachedCamera.fieldOfView; }
        set { cachedCamera.fieldOfView = value; }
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
