using KorvaEngine;

// Logs each click the widget kit delivers to its button, with the frame's time.
public class ClickLogger : MonoBehaviour
{
    void OnClick()
    {
        Debug.Log("Helpers: click at " + Time.time.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture));
    }
}
