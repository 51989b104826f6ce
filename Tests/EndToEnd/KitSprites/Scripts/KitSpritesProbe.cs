using System.Globalization;
using KorvaEngine;

// On a button: logs every event message it gets with its argument and the frame.
public class KitSpritesProbe : MonoBehaviour
{
    void Log(string message, string argument)
    {
        Debug.Log("probe event frame " + Time.frameCount + " " + name + " " + message + (argument != null ? " " + argument : ""));
    }

    void OnPress(bool pressed) { Log("OnPress", pressed.ToString()); }
    void OnClick() { Log("OnClick", null); }
    void OnDoubleClick() { Log("OnDoubleClick", null); }
    void OnSelect(bool selected) { Log("OnSelect", selected.ToString()); }
    void OnHover(bool over) { Log("OnHover", over.ToString()); }
    void OnDrag(Vector2 delta) { Log("OnDrag", delta.x.ToString("R", CultureInfo.InvariantCulture) + " " + delta.y.ToString("R", CultureInfo.InvariantCulture)); }
    void OnDrop(GameObject dragged) { Log("OnDrop", dragged.name); }
}
