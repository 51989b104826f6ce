using KorvaEngine;

// Tints a widget by the slider's value on this object, blending through evenly spaced colours;
// the widget keeps its own alpha.
public class UISliderColors : MonoBehaviour
{
    public UIWidget widget;
    public Color[] colors = new Color[] { Color.red, Color.yellow, Color.green };

    UISlider slider;

    void Start()
    {
        slider = GetComponent<UISlider>();
        Update();
    }

    void Update()
    {
        if (widget == null || colors.Length == 0 || slider == null)
            return;
        float v = slider.value * (colors.Length - 1);
        int i = Mathf.FloorToInt(v);
        Color c = colors[0];
        if (i >= 0)
        {
            if (i + 1 < colors.Length)
                c = Color.Lerp(colors[i], colors[i + 1], v - i);
            else if (i < colors.Length)
                c = colors[i];
            else
                c = colors[colors.Length - 1];
        }
        c.a = widget.color.a;
        widget.color = c;
    }
}
