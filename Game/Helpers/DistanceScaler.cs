using KorvaEngine;

// Scales the object in x and y between minScale and maxScale by its distance to a target,
// on top of the screen-shape scale AspectScaler would give; depth keeps its scale.
public class DistanceScaler : GameBehaviour
{
    public Transform target;
    public bool useLocalPositions;
    public float nearDistance = 0f;
    public float farDistance = 100f;
    public float minScale = 1f;
    public float maxScale = 1f;
    public bool allowGrow;
    public bool allowShrink;
    int lastWidth;
    int lastHeight;
    Vector3 baseScale;
    Vector3 adjustedScale;

    void Update()
    {
        if (ScreenShape.HasSize() && (Screen.width != lastWidth || Screen.height != lastHeight))
        {
            if (baseScale == Vector3.zero)
                baseScale = GetTransform().localScale;
            float q = ScreenShape.RelativeRatio();
            adjustedScale = (q > 1f && allowGrow) || (q < 1f && allowShrink) || q == 1f ? baseScale * q : baseScale;
            lastWidth = Screen.width;
            lastHeight = Screen.height;
        }
        if (target == null)
            return;
        float d = useLocalPositions ? Vector3.Distance(-target.localPosition, GetLocalPosition())
                                    : Vector3.Distance(target.position, GetPosition());
        // Equal (or swapped) distances leave no range to divide: the scale steps at the near distance.
        float range = farDistance - nearDistance;
        float t = range > 0f ? Mathf.Clamp01((d - nearDistance) / range) : (d < nearDistance ? 0f : 1f);
        float s = (maxScale - minScale) * t + minScale;
        GetTransform().localScale = new Vector3(adjustedScale.x * s, adjustedScale.y * s, adjustedScale.z);
    }
}
