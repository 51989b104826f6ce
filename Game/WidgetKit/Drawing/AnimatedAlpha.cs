using KorvaEngine;

// Lets an animation, which can only animate plain fields, drive the alpha of the widget and the
// panel on its object. Both setters ignore an unchanged value, so a steady alpha costs no rebuild.
public class AnimatedAlpha : MonoBehaviour
{
    UIWidget mWidget;
    UIPanel mPanel;
    public float alpha = 1f;

    void Start()
    {
        mWidget = GetComponent<UIWidget>();
        mPanel = GetComponent<UIPanel>();
        Update();
    }

    void Update()
    {
        if (mWidget != null)
            mWidget.alpha = alpha;
        if (mPanel != null)
            mPanel.alpha = alpha;
    }
}
