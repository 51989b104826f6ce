using KorvaEngine;

// Logs the demo screen's button geometry and console state whenever they change, and loads the
// next level on the Return key. "probe ..." lines; check_plugin_screens.py reads them.
public class ScreensProbe : MonoBehaviour
{
    string m_Last = "";

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.Return))
            Application.LoadLevel(Application.loadedLevel + 1);
    }

    void LateUpdate()
    {
        var screen = (DemoGUIBase)FindObjectOfType(typeof(DemoGUIBase));
        if (screen == null || screen.buttonWidth == 0)
            return;
        string state = "buttons " + screen.buttonWidth + "x" + screen.buttonHeight + " console " + screen.consoleIsVisible;
        if (state != m_Last)
            Debug.Log("probe " + state + " frame " + Time.frameCount);
        m_Last = state;
    }
}
