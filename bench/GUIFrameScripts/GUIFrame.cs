using KorvaEngine;

// 100 labels in a 5 x 20 grid and a column of 20 buttons with the built-in skin. Records, on its
// first repaint, what drawing the same frame directly needs: the button's background and borders
// and the skin's font.
public class GUIFrame : MonoBehaviour
{
    static readonly string[] s_Labels = MakeTexts("Label ", 100);
    static readonly string[] s_Buttons = MakeTexts("Button ", 20);
    static string s_Described = "";
    public static int clicks;

    static string[] MakeTexts(string prefix, int count)
    {
        var texts = new string[count];
        for (int i = 0; i < count; ++i)
            texts[i] = prefix + i;
        return texts;
    }

    public static Rect LabelRect(int i)
    {
        return new Rect(10 + (i % 5) * 150, 10 + (i / 5) * 30, 140, 24);
    }

    public static Rect ButtonRect(int i)
    {
        return new Rect(780, 10 + i * 30, 160, 26);
    }

    // "<background ID> <left> <right> <top> <bottom> <font ID>", once a repaint ran.
    public static string Describe()
    {
        return s_Described;
    }

    void OnGUI()
    {
        for (int i = 0; i < s_Labels.Length; ++i)
            GUI.Label(LabelRect(i), s_Labels[i]);
        for (int i = 0; i < s_Buttons.Length; ++i)
        {
            if (GUI.Button(ButtonRect(i), s_Buttons[i]))
                ++clicks;
        }
        if (s_Described.Length == 0 && Event.current.type == EventType.Repaint)
        {
            GUIStyle button = GUI.skin.buttonStyle;
            RectOffset border = button.GetRectOffset0;
            Texture2D background = button.GetStyleState0.background;
            Font font = GUI.skin.font;
            s_Described = (background != null ? background.GetInstanceID() : 0) + " " + border.left + " " +
                          border.right + " " + border.top + " " + border.bottom + " " +
                          (font != null ? font.GetInstanceID() : 0);
        }
    }
}
