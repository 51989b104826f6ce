using KorvaEngine;

// Holds a widget at one colour whatever else tints it.
public class WidgetColorLock : MonoBehaviour
{
    public UIWidget widget;
    public Color color = new Color(1f, 1f, 1f, 1f);

    void Awake()
    {
        if (widget == null)
            widget = GetComponent<UIWidget>();
    }

    void Update()
    {
        // The widget marks itself changed only when the colour differs.
        if (widget != null)
            widget.color = color;
    }
}
