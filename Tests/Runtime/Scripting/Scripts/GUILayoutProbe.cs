using System.Globalization;
using KorvaEngine;

// Automatically laid-out controls in one OnGUI, chosen by Show; records "<event>:<rect>" for
// every rectangle a reservation hands out (x,y,w,h).
//   three     a column of three sized reservations, 40x20, 60x10 and 30x30
//   extra     the same, with a fourth reservation on every event but Layout
//   gaps      InsertGap(10) in a column, then in a row; records the gaps' rectangles
//   flexible  in a 300-wide fixed area, a row of a stretching 50x20, a flexible gap and a 50x20
//   wrapped   a word-wrapped label in a style with top padding 2 and bottom padding 3, recorded
//   wrapped-tall  the same label and style object with top padding 7
//   measured  the text, font and area width Measure gave: a word-wrapped label in one style object
//             kept from frame to frame, then the same in a new copy of that style (measured anew),
//             each alone in a fixed area of that width at the top left; records both
public class GUILayoutProbe : MonoBehaviour
{
    static string s_Mode = "";
    static GUIStyle s_Wrapped;
    static GUIStyle s_Measured;
    static string s_MeasuredText;
    static Font s_MeasuredFont;
    static float s_AreaWidth;

    public static void Show(string mode)
    {
        s_Mode = mode;
    }

    public static void Measure(string text, Font font, float areaWidth)
    {
        s_MeasuredText = text;
        s_MeasuredFont = font;
        s_AreaWidth = areaWidth;
    }

    static void MeasuredLabel(GUIStyle style)
    {
        GUILayoutControls.BeginFixedArea(new Rect(0, 0, s_AreaWidth, 480));
        GUILayoutControls.Label(s_MeasuredText, style);
        Record(GUILayoutUtility.GetLastRect());
        GUILayoutControls.EndArea();
    }

    static void Record(Rect rect)
    {
        MessageRecorder.Record(Event.current.type + ":" + string.Format(CultureInfo.InvariantCulture, "{0},{1},{2},{3}", rect.x, rect.y,
                                                                        rect.width, rect.height));
    }

    void OnGUI()
    {
        switch (s_Mode)
        {
            case "three":
            case "extra":
                Record(GUILayoutUtility.ReserveRect(40, 20));
                Record(GUILayoutUtility.ReserveRect(60, 10));
                Record(GUILayoutUtility.ReserveRect(30, 30));
                if (s_Mode == "extra" && Event.current.type != EventType.Layout)
                    Record(GUILayoutUtility.ReserveRect(30, 30));
                break;
            case "gaps":
                GUILayoutControls.BeginColumn();
                GUILayoutUtility.ReserveRect(40, 20);
                GUILayoutControls.InsertGap(10);
                Record(GUILayoutUtility.GetLastRect());
                GUILayoutUtility.ReserveRect(40, 20);
                GUILayoutControls.EndColumn();
                GUILayoutControls.BeginRow();
                GUILayoutUtility.ReserveRect(40, 20);
                GUILayoutControls.InsertGap(10);
                Record(GUILayoutUtility.GetLastRect());
                Record(GUILayoutUtility.ReserveRect(40, 20));
                GUILayoutControls.EndRow();
                break;
            case "flexible":
                GUILayoutControls.BeginFixedArea(new Rect(0, 0, 300, 100));
                GUILayoutControls.BeginRow();
                Record(GUILayoutUtility.ReserveRect(50, 20, GUILayoutControls.ExpandWidthOption(true)));
                GUILayoutControls.FlexibleGap();
                Record(GUILayoutUtility.ReserveRect(50, 20));
                GUILayoutControls.EndRow();
                GUILayoutControls.EndArea();
                break;
            case "wrapped":
            case "wrapped-tall":
                if (s_Wrapped == null)
                {
                    s_Wrapped = new GUIStyle();
                    s_Wrapped.wordWrap = true;
                }
                s_Wrapped.GetRectOffset2.top = s_Mode == "wrapped" ? 2 : 7;
                s_Wrapped.GetRectOffset2.bottom = 3;
                GUILayoutControls.Label("words to wrap", s_Wrapped);
                Record(GUILayoutUtility.GetLastRect());
                break;
            case "measured":
                if (s_Measured == null)
                {
                    s_Measured = new GUIStyle();
                    s_Measured.wordWrap = true;
                }
                s_Measured.font = s_MeasuredFont;
                MeasuredLabel(s_Measured);
                MeasuredLabel(new GUIStyle(s_Measured));
                break;
        }
    }
}
