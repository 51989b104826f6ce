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
//   repeated  what Repeat gave: a column of word-wrapped labels of the texts in one style object
//             (of the font; the column of the given fixed width, or of its parent's when 0), under
//             it a row of two labels "aa" in an unwrapped, unstretched style of the same font, the
//             second with the given left padding, set just before it and taken back to 0 after
//             it; records every label. Then, unless it is -1, the given top padding of the
//             wrapped labels' style, which their measurement (after OnGUI) sees
public class GUILayoutProbe : MonoBehaviour
{
    static string s_Mode = "";
    static GUIStyle s_Wrapped;
    static GUIStyle s_Measured;
    static string s_MeasuredText;
    static Font s_MeasuredFont;
    static float s_AreaWidth;
    static GUIStyle s_RepeatedWrapped;
    static GUIStyle s_RepeatedPlain;
    static string[] s_RepeatedTexts;
    static float s_ColumnWidth;
    static int s_SecondPadding;
    static int s_WrappedPaddingAfter;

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

    public static void Repeat(string texts, Font font, float columnWidth, int secondPadding, int wrappedPaddingAfter)
    {
        if (s_RepeatedWrapped == null)
        {
            s_RepeatedWrapped = new GUIStyle();
            s_RepeatedWrapped.wordWrap = true;
            s_RepeatedPlain = new GUIStyle();
            s_RepeatedPlain.stretchWidth = false;
        }
        s_RepeatedWrapped.font = font;
        s_RepeatedPlain.font = font;
        s_RepeatedTexts = texts.Split('|');
        s_ColumnWidth = columnWidth;
        s_SecondPadding = secondPadding;
        s_WrappedPaddingAfter = wrappedPaddingAfter;
    }

    // The wrapped labels' style, for the engine to change its native value behind the setters.
    public static GUIStyle RepeatedStyle()
    {
        return s_RepeatedWrapped;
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
            case "repeated":
                if (s_ColumnWidth != 0)
                    GUILayoutControls.BeginColumn(GUILayoutControls.FixedWidthOption(s_ColumnWidth));
                else
                    GUILayoutControls.BeginColumn();
                foreach (string text in s_RepeatedTexts)
                {
                    GUILayoutControls.Label(text, s_RepeatedWrapped);
                    Record(GUILayoutUtility.GetLastRect());
                }
                GUILayoutControls.EndColumn();
                GUILayoutControls.BeginRow();
                GUILayoutControls.Label("aa", s_RepeatedPlain);
                Record(GUILayoutUtility.GetLastRect());
                s_RepeatedPlain.GetRectOffset2.left = s_SecondPadding;
                GUILayoutControls.Label("aa", s_RepeatedPlain);
                Record(GUILayoutUtility.GetLastRect());
                s_RepeatedPlain.GetRectOffset2.left = 0;
                GUILayoutControls.EndRow();
                if (s_WrappedPaddingAfter != -1)
                    s_RepeatedWrapped.GetRectOffset2.top = s_WrappedPaddingAfter;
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
