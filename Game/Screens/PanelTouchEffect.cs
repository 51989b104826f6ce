using System.Globalization;
using KorvaEngine;

// While it is open, every touch that begins sparks where the finger went down and clicks: one
// effect per frame, at the first touch, however many fingers came down together.
public class PanelTouchEffect : PanelBase
{
    public ParticleSystem particles;
    public AudioClip sound;
    // The camera that draws the effect, the touch's screen point taken through it; the camera
    // above the panel when left empty.
    public Camera viewCamera;

    public override void OnOpen(bool firstTime)
    {
        if (!firstTime)
            return;
        if (viewCamera == null)
            viewCamera = UITools.FindComponentUpwards<Camera>(GetGameObject());
        if (particles == null || viewCamera == null)
        {
            Debug.LogError(name + ": the touch effect has no particle system or no camera; touches show nothing");
            return;
        }
        particles.playOnAwake = false;
        particles.Stop();
    }

    public override void OnUpdate()
    {
        if (particles == null || viewCamera == null || !TouchInput.AnyTouchBegan())
            return;
        Vector3 touch = TouchInput.GetTouchPosition();
        Vector3 world = viewCamera.ScreenToWorldPoint(touch);
        // The effect keeps its own depth before the camera: only the screen point moves it.
        world.z = particles.transform.position.z;
        particles.transform.position = world;
        particles.Play();
        SoundManager.PlayOnce(sound);
        Debug.Log(string.Format(CultureInfo.InvariantCulture, "touch effect: at {0:0} {1:0}", touch.x, touch.y));
    }
}
