using KorvaEngine;

// Colours the widget on this object by the colour name a popup list selects.
public class SetColorOnSelection : MonoBehaviour
{
    UIWidget mWidget;

    // The popup list's selection message under its default name.
    void OnSelectionChange(string val)
    {
        if (mWidget == null)
            mWidget = GetComponent<UIWidget>();
        if (mWidget == null || val == null)
            return;
        switch (val)
        {
            case "White": mWidget.color = Color.white; break;
            case "Red": mWidget.color = Color.red; break;
            case "Green": mWidget.color = Color.green; break;
            case "Blue": mWidget.color = Color.blue; break;
            case "Yellow": mWidget.color = Color.yellow; break;
            case "Cyan": mWidget.color = Color.cyan; break;
            case "Magenta": mWidget.color = Color.magenta; break;
        }
    }
}
