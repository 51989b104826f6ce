using KorvaEngine;

// Arrow keys and Tab move the UI camera's selection from this button to its linked buttons.
public class UIButtonKeys : MonoBehaviour
{
    public UIButtonKeys selectOnClick;
    public UIButtonKeys selectOnUp;
    public UIButtonKeys selectOnDown;
    public UIButtonKeys selectOnLeft;
    public UIButtonKeys selectOnRight;
    public bool startsSelected = false;

    void Start()
    {
        if (startsSelected && UICamera.selectedObject == null)
            UICamera.selectedObject = gameObject;
    }

    void OnKey(KeyCode key)
    {
        if (!enabled || !UITools.IsActiveInScene(gameObject))
            return;
        UIButtonKeys next = null;
        switch (key)
        {
            case KeyCode.UpArrow:
                next = selectOnUp;
                break;
            case KeyCode.DownArrow:
                next = selectOnDown;
                break;
            case KeyCode.RightArrow:
                next = selectOnRight;
                break;
            case KeyCode.LeftArrow:
                next = selectOnLeft;
                break;
            case KeyCode.Tab:
                if (Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift))
                    next = FirstOf(selectOnLeft, selectOnUp, selectOnDown, selectOnRight);
                else
                    next = FirstOf(selectOnRight, selectOnDown, selectOnUp, selectOnLeft);
                break;
        }
        if (next != null)
            UICamera.selectedObject = next.gameObject;
    }

    static UIButtonKeys FirstOf(UIButtonKeys a, UIButtonKeys b, UIButtonKeys c, UIButtonKeys d)
    {
        if (a != null)
            return a;
        if (b != null)
            return b;
        return c != null ? c : d;
    }

    void OnClick()
    {
        if (enabled && selectOnClick != null)
            UICamera.selectedObject = selectOnClick.gameObject;
    }
}
