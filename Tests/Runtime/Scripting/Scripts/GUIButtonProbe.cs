using KorvaEngine;

// A button named "ok" that records its clicks with MessageRecorder; FocusNext gives it keyboard
// focus in the next Layout pass. Its style is its own: the test host has no built-in skin.
public class GUIButtonProbe : MonoBehaviour
{
    static bool s_FocusNext;

    public static void FocusNext()
    {
        s_FocusNext = true;
    }

    public static string FocusedName()
    {
        return s_Focused;
    }

    static string s_Focused = "";
    static GUIStyle s_Style;

    void OnGUI()
    {
        if (s_FocusNext && Event.current.type == EventType.Layout)
        {
            GUI.FocusControl("ok");
            s_FocusNext = false;
        }
        s_Focused = GUI.GetNameOfFocusedControl();
        GUI.SetNextControlName("ok");
        if (s_Style == null)
            s_Style = new GUIStyle();
        if (GUI.Button(new Rect(0, 0, 50, 20), "OK", s_Style))
            MessageRecorder.Record("clicked");
    }
}
