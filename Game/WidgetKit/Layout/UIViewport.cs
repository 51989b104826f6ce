using KorvaEngine;

// Restricts its camera's viewport to the screen rectangle two markers span as another camera sees
// them, so that its view is drawn inside that part of the other's; the orthographic size follows
// the rectangle's height.
public class UIViewport : MonoBehaviour
{
    public Camera sourceCamera;
    public Transform topLeft;
    public Transform bottomRight;
    public float fullSize = 1f;

    Camera mCam;

    // The normalised viewport (origin bottom-left) between two markers' screen pixels on a screen
    // of that size; swapped markers give a negative width or height.
    public static Rect ViewportBetween(Vector3 tl, Vector3 br, float width, float height)
    {
        return new Rect(tl.x / width, br.y / height, (br.x - tl.x) / width, (tl.y - br.y) / height);
    }

    protected virtual void Start()
    {
        mCam = camera;
        if (mCam == null)
            Debug.LogWarning("UIViewport on " + name + " has no camera to restrict", this);
        if (sourceCamera == null)
            sourceCamera = Camera.main;
    }

    protected virtual void Update()
    {
        if (topLeft == null || bottomRight == null || sourceCamera == null || mCam == null)
            return;
        // A screen with no size yet has no rectangle: the division below would hand the camera
        // an infinite viewport and a NaN size.
        if (Screen.width <= 0 || Screen.height <= 0)
            return;
        Vector3 tl = sourceCamera.WorldToScreenPoint(topLeft.position);
        Vector3 br = sourceCamera.WorldToScreenPoint(bottomRight.position);
        Rect rect = ViewportBetween(tl, br, Screen.width, Screen.height);
        float size = fullSize * rect.height;
        if (rect != mCam.rect)
            mCam.rect = rect;
        if (mCam.orthographicSize != size)
            mCam.orthographicSize = size;
    }
}
