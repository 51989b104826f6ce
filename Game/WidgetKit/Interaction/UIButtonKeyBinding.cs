using KorvaEngine;

// A keyboard key that presses and clicks the button, unless a text input has the keys.
public class UIButtonKeyBinding : MonoBehaviour
{
    public KeyCode keyCode = KeyCode.None;

    void Update()
    {
        if (UICamera.inputHasFocus || keyCode == KeyCode.None)
            return;
        if (Input.GetKeyDown(keyCode))
            SendMessage("OnPress", true, SendMessageOptions.DontRequireReceiver);
        if (Input.GetKeyUp(keyCode))
        {
            SendMessage("OnPress", false, SendMessageOptions.DontRequireReceiver);
            SendMessage("OnClick", SendMessageOptions.DontRequireReceiver);
        }
    }
}
