using KorvaEngine;

// Lets an animation drive the colour of the widget on its object through a plain field.
public class AnimatedColor : MonoBehaviour
{
    UIWidget mWidget;
    public Color color = Color.white;

    void Awake()
    {
        mWidget = GetComponent<UIWidget>();
    }

    void Update()
    {
        if (mWidget != null)
            mWidget.color = color;
    }
}
