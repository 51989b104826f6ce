using KorvaEngine;

// On the text input: logs its selection, what its label shows and what it submits.
public class InputProbe : MonoBehaviour
{
    string mShown;

    void OnSelect(bool selected)
    {
        Debug.Log("probe input selected " + selected + " frame " + Time.frameCount);
    }

    void OnSubmit(string text)
    {
        Debug.Log("probe submit " + text + " current " + (UIInput.current != null) + " frame " + Time.frameCount);
    }

    void LateUpdate()
    {
        UIInput input = GetComponent<UIInput>();
        if (input.label != null && input.label.text != mShown)
        {
            mShown = input.label.text;
            Debug.Log("probe input shows " + mShown + " text " + input.text + " focus " + UICamera.inputHasFocus);
        }
    }
}
