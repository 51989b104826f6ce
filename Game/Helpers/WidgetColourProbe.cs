using KorvaEngine;

// Tells whether a widget is tinted, that is not drawn in plain white.
public class WidgetColourProbe : GameBehaviour
{
    public UIWidget widget;

    public bool IsTinted()
    {
        if (widget == null)
            widget = GetComponent<UIWidget>();
        return widget != null && widget.color != Color.white;
    }
}
