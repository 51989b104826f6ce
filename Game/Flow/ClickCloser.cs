using KorvaEngine;

// Closes its panel (and companions) a delay after a click on its object.
public class ClickCloser : PanelCloser
{
    void Awake()
    {
        if (panel == null)
            panel = UITools.FindComponentUpwards<PanelBase>(gameObject);
        dueTime = 0f;
    }

    void OnClick()
    {
        Trigger();
    }

    void Update()
    {
        CloseWhenDue();
    }
}
