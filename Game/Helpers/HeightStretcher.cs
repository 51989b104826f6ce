using KorvaEngine;

// A widget's local scale is its size in virtual pixels: a background grows by the screen's
// extra height.
public class HeightStretcher : MonoBehaviour
{
    void Start()
    {
        Vector3 scale = transform.localScale;
        scale.y += ScreenShape.ExtraHeight();
        transform.localScale = scale;
    }
}
