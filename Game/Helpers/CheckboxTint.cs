using KorvaEngine;

// Colours a widget by the state of the checkbox on its own game object, from each change on.
public class CheckboxTint : MonoBehaviour
{
    public UIWidget widget;
    public Color checkedColour = Color.white;
    public Color uncheckedColour = Color.grey;

    UICheckbox checkbox;

    void Start()
    {
        checkbox = GetComponent<UICheckbox>();
        if (checkbox == null)
        {
            Debug.LogWarning("CheckboxTint on " + name + " finds no checkbox");
            return;
        }
        checkbox.onStateChange += OnStateChange;
    }

    void OnStateChange(bool state)
    {
        if (widget != null)
            widget.color = state ? checkedColour : uncheckedColour;
    }
}
