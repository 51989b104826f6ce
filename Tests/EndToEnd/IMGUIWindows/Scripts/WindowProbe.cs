using System.Globalization;
using KorvaEngine;

// A window in the built-in skin, draggable by its title bar, holding a laid-out column with a
// text entry (at most 12 characters), a password entry and a slider; prints the window's place,
// the entries' texts (with GUI.changed) and the slider's value when they change and the three
// rectangles in the window once, each line beginning with "WindowProbe: ", and quits at frame 60. The R key asks for the
// microphone; the probe reports when the request completes and whether it was granted. The F key
// adds three fields below the window in a copy of the entry style without backgrounds, green text
// and the skin's selection blue and cursor red (no blinking): a text editor's field with "Lane 7"
// selected from 2 to 5, one with its cursor at 3, and the style drawing a composition over 1 to 4.
public class WindowProbe : MonoBehaviour
{
    public const string FieldText = "Lane 7";
    Rect window = new Rect(20, 20, 200, 120);
    Rect reportedWindow;
    float volume;
    string bowler = "";
    string password = "";
    bool placesReported;
    AsyncOperation request;
    bool fieldsShown;
    GUIStyle fieldStyle;

    void OnGUI()
    {
        window = GUI.Window(1, window, DrawWindow, "Settings");
        if (fieldsShown)
            DrawFields();
        if (Event.current.type == EventType.Repaint && window != reportedWindow)
        {
            reportedWindow = window;
            Report("window at " + Place(window));
        }
    }

    void DrawWindow(int id)
    {
        GUILayoutControls.BeginColumn();
        GUI.changed = false;
        string typed = GUILayoutControls.TextEntry(bowler, 12);
        Rect entry = GUILayoutUtility.GetLastRect();
        if (typed != bowler || GUI.changed)
        {
            bowler = typed;
            Report("entry '" + bowler + "' changed " + GUI.changed + " on " + Event.current.type);
        }
        GUI.changed = false;
        string secret = GUILayoutControls.PasswordEntry(password, '*');
        Rect hidden = GUILayoutUtility.GetLastRect();
        if (secret != password || GUI.changed)
        {
            password = secret;
            Report("password '" + password + "' changed " + GUI.changed + " on " + Event.current.type);
        }
        float slid = GUILayoutControls.HSlider(volume, 0, 100);
        Rect slider = GUILayoutUtility.GetLastRect();
        GUILayoutControls.EndColumn();
        if (slid != volume)
        {
            volume = slid;
            Report("slider " + volume.ToString("0.###", CultureInfo.InvariantCulture) + " on " + Event.current.type);
        }
        if (Event.current.type == EventType.Repaint && !placesReported)
        {
            placesReported = true;
            Report("entry at " + Place(entry) + " password at " + Place(hidden) + " slider at " + Place(slider) + " in window " + id);
        }
        GUI.DragWindow(new Rect(0, 0, 10000, 20));
    }

    void DrawFields()
    {
        GUISettings settings = GUI.skin.settings;
        settings.selectionColor = new Color(0, 0, 1, 1);
        settings.cursorColor = new Color(1, 0, 0, 1);
        settings.cursorFlashSpeed = 0;
        if (fieldStyle == null)
        {
            fieldStyle = new GUIStyle(GUI.skin.textEntryStyle);
            foreach (GUIStyleState state in new[] { fieldStyle.GetStyleState0, fieldStyle.GetStyleState1,
                                                    fieldStyle.GetStyleState2, fieldStyle.GetStyleState3 })
            {
                state.background = null;
                state.textColor = Color.green;
            }
        }
        DrawEditorField(new Rect(20, 170, 200, 26), 2, 5);
        DrawEditorField(new Rect(20, 210, 200, 26), 3, 3);
        int id = GUIUtility.GetControlID(FocusType.Keyboard);
        if (Event.current.type == EventType.Repaint)
        {
            GUIUtility.keyboardControl = id;
            fieldStyle.DrawWithTextSelection(new Rect(20, 250, 200, 26), new GUIContent(FieldText), id, 1, 4, true);
        }
    }

    // A text editor's field with the keyboard focus (each field takes it while it is drawn).
    void DrawEditorField(Rect rect, int anchor, int cursor)
    {
        int id = GUIUtility.GetControlID(FocusType.Keyboard);
        TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
        editor.content.text = FieldText;
        editor.rect = rect;
        editor.style = fieldStyle;
        editor.controlId = id;
        editor.anchorIndex = anchor;
        editor.cursorIndex = cursor;
        if (Event.current.type == EventType.Repaint)
        {
            GUIUtility.keyboardControl = id;
            editor.DrawField(FieldText);
        }
    }

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.F))
            fieldsShown = true;
        if (Input.GetKeyDown(KeyCode.R))
        {
            request = Application.RequestUserAuthorization(UserAuthorization.Microphone);
            Report("requested the microphone");
        }
        if (request != null && request.isDone)
        {
            Report("request done, granted " + Application.HasUserAuthorization(UserAuthorization.Microphone));
            request = null;
        }
        if (Time.frameCount == 60)
            Application.Quit();
    }

    static string Place(Rect rect)
    {
        return string.Format(CultureInfo.InvariantCulture, "{0} {1} {2} {3}", rect.x, rect.y, rect.width, rect.height);
    }

    static void Report(string line)
    {
        System.Console.WriteLine("WindowProbe: " + line);
    }
}
