namespace KorvaEngine
{
    // Laid-out text entries: sized for their text (a focused entry's as if the pending
    // composition followed it), edited without the composition.
    public partial class GUILayoutControls
    {
        public static string TextEntry(string text, params LayoutOption[] options)
        {
            return DoTextEntry(text, -1, false, Skin.textEntryStyle, options);
        }

        public static string TextEntry(string text, int maxLength, params LayoutOption[] options)
        {
            return DoTextEntry(text, maxLength, false, Skin.textEntryStyle, options);
        }

        public static string TextEntry(string text, GUIStyle style, params LayoutOption[] options)
        {
            return DoTextEntry(text, -1, false, style, options);
        }

        public static string TextEntry(string text, int maxLength, GUIStyle style, params LayoutOption[] options)
        {
            return DoTextEntry(text, maxLength, true, style, options);
        }

        public static string MultilineEntry(string text, params LayoutOption[] options)
        {
            return DoTextEntry(text, -1, true, Skin.multilineEntryStyle, options);
        }

        public static string MultilineEntry(string text, int maxLength, params LayoutOption[] options)
        {
            return DoTextEntry(text, maxLength, true, Skin.multilineEntryStyle, options);
        }

        public static string MultilineEntry(string text, GUIStyle style, params LayoutOption[] options)
        {
            return DoTextEntry(text, -1, true, style, options);
        }

        public static string MultilineEntry(string text, int maxLength, GUIStyle style, params LayoutOption[] options)
        {
            return DoTextEntry(text, maxLength, true, style, options);
        }

        public static string PasswordEntry(string password, char maskChar, params LayoutOption[] options)
        {
            return DoPasswordEntry(password, maskChar, -1, Skin.textEntryStyle, options);
        }

        public static string PasswordEntry(string password, char maskChar, int maxLength, params LayoutOption[] options)
        {
            return DoPasswordEntry(password, maskChar, maxLength, Skin.textEntryStyle, options);
        }

        public static string PasswordEntry(string password, char maskChar, GUIStyle style, params LayoutOption[] options)
        {
            return DoPasswordEntry(password, maskChar, -1, style, options);
        }

        public static string PasswordEntry(string password, char maskChar, int maxLength, GUIStyle style, params LayoutOption[] options)
        {
            return DoPasswordEntry(password, maskChar, maxLength, style, options);
        }

        static string DoTextEntry(string text, int maxLength, bool multiline, GUIStyle style, LayoutOption[] options)
        {
            int id = GUIUtility.GetControlID(0, FocusType.Keyboard);
            bool focused = GUIUtility.keyboardControl == id;
            GUIContent content = GUIContent.Temp(focused ? text + Input.compositionString : text);
            Rect position = GUILayoutUtility.ReserveRect(content, style, options);
            if (focused)
                content.text = text;
            GUI.DoTextEntry(position, id, content, multiline, maxLength, style, null);
            return content.text;
        }

        static string DoPasswordEntry(string password, char maskChar, int maxLength, GUIStyle style, LayoutOption[] options)
        {
            GUIContent shown = GUIContent.Temp(GUI.MaskedText(password, maskChar));
            Rect position = GUILayoutUtility.ReserveRect(shown, Skin.textEntryStyle, options);
            return GUI.PasswordEntry(position, password, maskChar, maxLength, style);
        }
    }
}
