using KorvaEngine;

// Fits the object's camera, laid out for a 2:3 portrait screen, to the screen's shape: the
// orthographic size or field of view grows on taller screens (on every shape in modes 5 and 6)
// and the camera moves to keep the edge its mode names. Each change of screen size fits again.
// A camera whose viewport component drives its size is fitted through that component instead.
public class AspectCameraFitter : MonoBehaviour
{
    const float LayoutWidth = 640f;

    public int mode = 4;
    public int lastWidth;
    public int lastHeight;
    public float baseFieldOfView;
    public float baseOrthoSize;

    void Update()
    {
        if (!ScreenShape.HasSize() || (Screen.width == lastWidth && Screen.height == lastHeight))
            return;
        Apply();
        lastWidth = Screen.width;
        lastHeight = Screen.height;
    }

    public static void ApplyAll()
    {
        foreach (Object fitter in FindObjectsOfType(typeof(AspectCameraFitter)))
            ((AspectCameraFitter)fitter).Apply();
    }

    public void Apply()
    {
        useGUILayout = false;
        if (!ScreenShape.HasSize())
            return;
        float aspect = (float)Screen.height / Screen.width;
        float factor = aspect / ScreenShape.LayoutRatio;
        UIViewport viewport = GetComponent<UIViewport>();
        if (viewport != null)
        {
            viewport.fullSize *= factor;
            return;
        }
        Camera fitted = camera;
        if (fitted == null)
        {
            Debug.LogWarning("AspectCameraFitter: " + gameObject.name + " has no camera to fit");
            return;
        }
        if (mode < 0 || mode > 6)
            Debug.LogWarning("AspectCameraFitter: mode " + mode + " of " + gameObject.name + " is unknown: the camera is scaled but not moved");
        bool scales = mode == 5 || mode == 6 || aspect > ScreenShape.LayoutRatio;
        float dx;
        float dy;
        if (fitted.orthographic)
        {
            if (baseOrthoSize == 0f)
                baseOrthoSize = fitted.orthographicSize;
            fitted.orthographicSize = scales ? baseOrthoSize * factor : baseOrthoSize;
            dy = fitted.orthographicSize - baseOrthoSize;
            dx = aspect * LayoutWidth - ScreenShape.LayoutRatio * LayoutWidth;
        }
        else
        {
            if (baseFieldOfView == 0f)
                baseFieldOfView = fitted.fieldOfView;
            fitted.fieldOfView = scales ? baseFieldOfView * factor : baseFieldOfView;
            dx = (aspect * LayoutWidth - ScreenShape.LayoutRatio * LayoutWidth) / fitted.fieldOfView;
            dy = (aspect * ScreenShape.LayoutHeight - ScreenShape.LayoutRatio * ScreenShape.LayoutHeight) / fitted.fieldOfView;
        }
        Vector3 position = transform.position;
        switch (mode)
        {
            case 0:
            case 6:
                position.y -= dy;
                break;
            case 1:
                position.y += dy;
                break;
            case 2:
                position.x -= dx;
                break;
            case 3:
                position.x += dx;
                break;
            default:
                return;
        }
        transform.position = position;
    }
}
