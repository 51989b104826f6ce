using KorvaEngine;

// Scales the object with the screen's shape, growing on taller screens or shrinking on wider
// ones only where allowed; applied again whenever the screen size changes.
public class AspectScaler : GameBehaviour
{
    public bool allowGrow;
    public bool allowShrink;
    int lastWidth;
    int lastHeight;
    Vector3 baseScale;

    void Update()
    {
        if (!ScreenShape.HasSize() || (Screen.width == lastWidth && Screen.height == lastHeight))
            return;
        if (baseScale == Vector3.zero)
            baseScale = GetTransform().localScale;
        float q = ScreenShape.RelativeRatio();
        if ((q > 1f && !allowGrow) || (q < 1f && !allowShrink))
            q = 1f;
        GetTransform().localScale = baseScale * q;
        lastWidth = Screen.width;
        lastHeight = Screen.height;
    }
}
