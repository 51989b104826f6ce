using KorvaEngine;

// A widget's local scale is its size in virtual pixels: a background grows by the screen's
// extra height, once the screen has a size.
public class HeightStretcher : MonoBehaviour
{
    bool stretched;

    void Start() { Stretch(); }

    void Update() { Stretch(); }

    void Stretch()
    {
        if (!ScreenShape.FirstSizedCall(ref stretched, this))
            return;
        Vector3 scale = transform.localScale;
        scale.y += ScreenShape.ExtraHeight();
        transform.localScale = scale;
    }
}
