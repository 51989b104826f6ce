using KorvaEngine;

// Windows declared by one OnGUI, chosen by Show; what they see goes to MessageRecorder.
//   two       window 1 at (0, 0, 100, 100) and window 2 at (50, 50, 100, 100), both draggable
//             by their whole area, each kept as GUI.Window returns it; every event but Layout
//             records "r<id>:<x>,<y>" of the rectangle the script passed and "=<x>,<y>" of the
//             one returned, and each window function "w<id>:<event type>"
//   one       window 1 alone, as above
//   modal     window 1 as above and modal window 5 at (200, 0, 100, 100); the behaviour
//             records "b:<event type>" after the windows had the event
//   twomodal  modal windows 5 and 6
//   bounds    records "bounds:<x>,<y>,<w>,<h>" of GetWindowsBounds with windows at
//             (10, 10, 50, 50) and (-40, 30, 20, 5)
//   none      the same with no windows
//   field     on Repaint, a text editor draws "hello world" with a selection from 2 to 4 and a
//             drop cursor at 1; records "field:<content text>/<content offset>/<clip offset>"
//             after drawing
//   laidout   a laid-out window 3 at (10, 10, 50, 50) holding a 100 x 40 box; records
//             "r3:<x>,<y>,<w>,<h>" of the rectangle returned on every event but Layout
public class GUIWindowProbe : MonoBehaviour
{
    static string s_Mode = "";
    static readonly Rect[] s_Rects = new Rect[3];
    static GUIStyle s_Frame;

    // A plain frame: the test host has no built-in skin.
    static GUIStyle Frame { get { return s_Frame ?? (s_Frame = new GUIStyle()); } }

    public static void Show(string mode)
    {
        s_Mode = mode;
        s_Rects[1] = new Rect(0, 0, 100, 100);
        s_Rects[2] = new Rect(50, 50, 100, 100);
    }

    // Input.eatKeyPressOnTextFieldFocus as a script reads it with the stored flag off; the flag
    // is put back on.
    public static bool EatsKeyPressesWithTheFlagOff()
    {
        Input.eatKeyPressOnTextFieldFocus = false;
        bool eats = Input.eatKeyPressOnTextFieldFocus;
        Input.eatKeyPressOnTextFieldFocus = true;
        return eats;
    }

    void OnGUI()
    {
        EventType type = Event.current.type;
        switch (s_Mode)
        {
            case "two":
            case "one":
                Declare(1, type);
                if (s_Mode == "two")
                    Declare(2, type);
                break;
            case "modal":
                Declare(1, type);
                GUI.ModalWindow(5, new Rect(200, 0, 100, 100), Draw, "Modal", Frame);
                if (Event.current.type != EventType.Layout)
                    MessageRecorder.Record("b:" + Event.current.type);
                break;
            case "twomodal":
                GUI.ModalWindow(5, new Rect(200, 0, 100, 100), Draw, "Modal", Frame);
                GUI.ModalWindow(6, new Rect(0, 200, 100, 100), Draw, "Second", Frame);
                break;
            case "bounds":
                GUI.Window(1, new Rect(10, 10, 50, 50), Draw, "A", Frame);
                GUI.Window(2, new Rect(-40, 30, 20, 5), Draw, "B", Frame);
                RecordBounds(type);
                break;
            case "none":
                RecordBounds(type);
                break;
            case "field":
                if (type == EventType.Repaint)
                {
                    // The test host has no built-in skin: the script brings its own.
                    GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
                    skin.customStyles = new GUIStyle[0];
                    GUI.skin = skin;
                    var editor = new TextEditor();
                    editor.style = Frame;
                    editor.rect = new Rect(0, 0, 60, 20);
                    editor.content.text = "kept";
                    editor.controlId = GUIUtility.GetControlID(FocusType.Keyboard);
                    GUIUtility.keyboardControl = editor.controlId;
                    editor.cursorIndex = 2;
                    editor.anchorIndex = 4;
                    editor.altCursorIndex = 1;
                    editor.DrawField("hello world");
                    MessageRecorder.Record("field:" + editor.content.text + "/" + Frame.contentOffset + "/" + Frame.clipOffset);
                    Object.DestroyImmediate(skin);
                }
                break;
            case "laidout":
                Rect laidOut = GUILayoutControls.Window(3, new Rect(10, 10, 50, 50), DrawBox, "Laid out", Frame);
                if (type != EventType.Layout)
                    MessageRecorder.Record("r3:" + laidOut.x + "," + laidOut.y + "," + laidOut.width + "," + laidOut.height);
                break;
        }
    }

    static void Declare(int id, EventType type)
    {
        Rect passed = s_Rects[id];
        s_Rects[id] = GUI.Window(id, passed, Draw, "Window " + id, Frame);
        if (type != EventType.Layout)
            MessageRecorder.Record("r" + id + ":" + passed.x + "," + passed.y + "=" + s_Rects[id].x + "," + s_Rects[id].y);
    }

    static void RecordBounds(EventType type)
    {
        if (type == EventType.Layout)
            return;
        Rect bounds = GUILayoutUtility.GetWindowsBounds();
        MessageRecorder.Record("bounds:" + bounds.x + "," + bounds.y + "," + bounds.width + "," + bounds.height);
    }

    static void DrawBox(int id)
    {
        GUILayoutControls.Box("", Frame, GUILayoutControls.FixedWidthOption(100), GUILayoutControls.FixedHeightOption(40));
    }

    static void Draw(int id)
    {
        EventType type = Event.current.type;
        if (type != EventType.Layout && type != EventType.Repaint)
            MessageRecorder.Record("w" + id + ":" + type);
        GUI.DragWindow();
    }
}
