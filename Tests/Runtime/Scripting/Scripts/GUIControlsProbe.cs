using System;
using System.Globalization;
using System.Reflection;
using KorvaEngine;

// One slider, scrollbar or choice control per OnGUI call, chosen by Show; each event but Layout
// records "<value>/<GUI.changed>/<event type after the control>" with MessageRecorder.
//   hslider   0..100 over 112 pixels, a 12-wide thumb and no padding: a pixel per unit
//   reversed  the same from 10 to 0
//   flat      the same from 5 to 5
//   cramped   0..100 over 16 pixels with 2 of padding at each end: the track is all thumb
//   scrollbar 0..100, size 10, over 140 pixels with 20-wide step buttons: 100 pixels of track
//   backbar   the same from 100 to 0
//   grid3     a choice grid of three over (0, 0, 300, 30) in margin-free styles
//   grid0     the same with no columns
//   scroll    a scroll region (0, 0, 100, 100) over a view 300 high without bar styles; records
//             "<scroll y>@<ID of a control inside>" on every event, Layout too; a key down asks to
//             see (0, 250, 10, 20)
public class GUIControlsProbe : MonoBehaviour
{
    static string s_Control = "";
    static float s_Value;
    static int s_Selected;
    static DateTime s_Now = new DateTime(2026, 1, 1, 12, 0, 0);
    static GUIStyle s_Track, s_Thumb, s_Button;
    static GUIStyle s_StepButton;

    public static void Show(string control, float value)
    {
        s_Control = control;
        s_Value = value;
        s_Selected = (int)value;
    }

    // The GUI's step clock stands at the given milliseconds after a fixed moment.
    public static void SetClock(int milliseconds)
    {
        FieldInfo clock = typeof(GUI).GetField("s_Clock", BindingFlags.NonPublic | BindingFlags.Static);
        DateTime now = s_Now.AddMilliseconds(milliseconds);
        clock.SetValue(null, (Func<DateTime>)(() => now));
    }

    void OnGUI()
    {
        if (s_Track == null)
        {
            s_Track = new GUIStyle();
            s_Thumb = new GUIStyle();
            s_Thumb.fixedWidth = 12;
            s_Button = new GUIStyle();
        }
        Event current = Event.current;
        EventType type = current.type;
        GUI.changed = false;
        Rect slider = new Rect(0, 0, 112, 12);
        string result;
        switch (s_Control)
        {
            case "hslider": s_Value = GUI.HSlider(slider, s_Value, 0, 100, s_Track, s_Thumb); break;
            case "reversed": s_Value = GUI.HSlider(slider, s_Value, 10, 0, s_Track, s_Thumb); break;
            case "flat": s_Value = GUI.HSlider(slider, s_Value, 5, 5, s_Track, s_Thumb); break;
            case "cramped": s_Value = GUI.HSlider(new Rect(0, 0, 16, 12), s_Value, 0, 100, Padded(), s_Thumb); break;
            case "scrollbar": s_Value = Scrollbar(0, 100); break;
            case "backbar": s_Value = Scrollbar(100, 0); break;
            case "grid3": s_Selected = GUI.ChoiceGrid(new Rect(0, 0, 300, 30), s_Selected, new[] { "a", "b", "c" }, 3, s_Button); break;
            case "grid0": s_Selected = GUI.ChoiceGrid(new Rect(0, 0, 300, 30), s_Selected, new[] { "a", "b", "c" }, 0, s_Button); break;
            case "scroll": Scroll(); return;
            default: return;
        }
        if (type == EventType.Layout)
            return;
        result = s_Control.StartsWith("grid") ? s_Selected.ToString(CultureInfo.InvariantCulture)
                                               : s_Value.ToString("0.###", CultureInfo.InvariantCulture);
        MessageRecorder.Record(result + "/" + GUI.changed + "/" + current.type);
    }

    static GUIStyle s_PaddedTrack;

    static GUIStyle Padded()
    {
        if (s_PaddedTrack == null)
        {
            s_PaddedTrack = new GUIStyle();
            s_PaddedTrack.GetRectOffset2.left = 2;
            s_PaddedTrack.GetRectOffset2.right = 2;
        }
        return s_PaddedTrack;
    }

    static void Scroll()
    {
        Vector2 scrolled = GUI.BeginScrollRegion(new Rect(0, 0, 100, 100), new Vector2(0, s_Value), new Rect(0, 0, 100, 300), false,
                                                 false, GUIStyle.none, GUIStyle.none);
        int inside = GUIUtility.GetControlID(FocusType.Passive);
        if (Event.current.type == EventType.KeyDown)
            GUI.ScrollIntoView(new Rect(0, 250, 10, 20));
        GUI.EndScrollRegion();
        // The script passes its old position every time: only the region's own changes show.
        MessageRecorder.Record(scrolled.y.ToString(CultureInfo.InvariantCulture) + "@" + inside + "/" + Event.current.type);
    }

    // The scrollbar with the probe's own styles and 20-wide step buttons (the test host has no
    // skin to take them from).
    static float Scrollbar(float left, float right)
    {
        if (s_StepButton == null)
        {
            s_StepButton = new GUIStyle();
            s_StepButton.fixedWidth = 20;
        }
        MethodInfo scrollbar = typeof(GUI).GetMethod("DoScrollbar", BindingFlags.NonPublic | BindingFlags.Static);
        return (float)scrollbar.Invoke(null, new object[] { new Rect(0, 0, 140, 14), s_Value, 10f, left, right, s_Track,
                                                            s_Track, s_StepButton, s_StepButton, true });
    }
}
