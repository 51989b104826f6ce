using KorvaEngine;

// 200 labels in the built-in skin, laid out as a row of 10 columns of 20 (mode 1), or drawn at
// the rectangles the layout gave them on its first repaint (mode 0).
public class GUILayoutFrame : MonoBehaviour
{
    const int Columns = 10, PerColumn = 20;
    static readonly string[] s_Texts = MakeTexts();
    static readonly Rect[] s_Rects = new Rect[Columns * PerColumn];
    static int s_Mode = 1;
    static bool s_Placed;

    static string[] MakeTexts()
    {
        var texts = new string[Columns * PerColumn];
        for (int i = 0; i < texts.Length; ++i)
            texts[i] = "Item " + i;
        return texts;
    }

    public static void SetMode(int mode)
    {
        s_Mode = mode;
    }

    // Whether the layout placed every label (the fixed mode needs its rectangles).
    public static bool Placed()
    {
        return s_Placed;
    }

    void OnGUI()
    {
        if (s_Mode == 0)
        {
            for (int i = 0; i < s_Texts.Length; ++i)
                GUI.Label(s_Rects[i], s_Texts[i]);
            return;
        }
        bool record = !s_Placed && Event.current.type == EventType.Repaint;
        GUILayoutControls.BeginRow();
        for (int c = 0; c < Columns; ++c)
        {
            GUILayoutControls.BeginColumn();
            for (int r = 0; r < PerColumn; ++r)
            {
                int i = c * PerColumn + r;
                GUILayoutControls.Label(s_Texts[i]);
                if (record)
                    s_Rects[i] = GUILayoutUtility.GetLastRect();
            }
            GUILayoutControls.EndColumn();
        }
        GUILayoutControls.EndRow();
        if (record)
            s_Placed = true;
    }
}
