using KorvaEngine;

// On a button: logs the press and click messages it gets, with the frame.
public class ControlsEvents : MonoBehaviour
{
    void OnPress(bool pressed)
    {
        Debug.Log("probe event frame " + Time.frameCount + " " + name + " OnPress " + pressed);
    }

    void OnClick()
    {
        Debug.Log("probe event frame " + Time.frameCount + " " + name + " OnClick");
    }
}
