namespace KorvaEngine
{
    // Single-line, multi-line and password entries, edited through the on-screen keyboard: a
    // touch inside an entry opens the keyboard with its text, each repaint takes the keyboard's
    // text, and the entry reports a change when the keyboard is done.
    public partial class GUI
    {
        // The entry that last opened the keyboard; -1 for none.
        static int s_HotTextEntryId = -1;

        internal static int hotTextEntryId
        {
            get { return s_HotTextEntryId; }
            set { s_HotTextEntryId = value; }
        }

        public static string TextEntry(Rect position, string text)
        {
            return TextEntry(position, text, -1, GetCurrentSkin().textEntryStyle);
        }

        public static string TextEntry(Rect position, string text, int maxLength)
        {
            return TextEntry(position, text, maxLength, GetCurrentSkin().textEntryStyle);
        }

        public static string TextEntry(Rect position, string text, GUIStyle style)
        {
            return TextEntry(position, text, -1, style);
        }

        public static string TextEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return Entry(position, GUIContent.Temp(text), false, maxLength, style);
        }

        public static string TextEntry(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            return Entry(position, GUIContent.Temp(content.text, content.image), false, maxLength, style);
        }

        public static string MultilineEntry(Rect position, string text)
        {
            return MultilineEntry(position, text, -1, GetCurrentSkin().multilineEntryStyle);
        }

        public static string MultilineEntry(Rect position, string text, int maxLength)
        {
            return MultilineEntry(position, text, maxLength, GetCurrentSkin().multilineEntryStyle);
        }

        public static string MultilineEntry(Rect position, string text, GUIStyle style)
        {
            return MultilineEntry(position, text, -1, style);
        }

        public static string MultilineEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return Entry(position, GUIContent.Temp(text), true, maxLength, style);
        }

        public static string PasswordEntry(Rect position, string password, char maskChar)
        {
            return PasswordEntry(position, password, maskChar, -1, GetCurrentSkin().textEntryStyle);
        }

        public static string PasswordEntry(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordEntry(position, password, maskChar, maxLength, GetCurrentSkin().textEntryStyle);
        }

        public static string PasswordEntry(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordEntry(position, password, maskChar, -1, style);
        }

        public static string PasswordEntry(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            GUIContent shown = GUIContent.Temp(MaskedText(password, maskChar));
            bool oldChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(0, FocusType.Keyboard);
            DoTextEntry(position, id, shown, false, maxLength, style, password ?? string.Empty, maskChar);
            string result = changed ? shown.text : password;
            changed = changed || oldChanged;
            return result;
        }

        // What a password entry shows: a mask per character when it is drawn or touched.
        internal static string MaskedText(string password, char maskChar)
        {
            if (password == null)
                password = string.Empty;
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return new string(maskChar, password.Length);
            return password;
        }

        static string Entry(Rect position, GUIContent content, bool multiline, int maxLength, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(0, FocusType.Keyboard, position);
            DoTextEntry(position, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        internal static void DoTextEntry(Rect position, int id, GUIContent content, bool multiline, int maxLength, GUIStyle style,
                                         string secureText)
        {
            DoTextEntry(position, id, content, multiline, maxLength, style, secureText, '*');
        }

        // secureText is the password of a password entry (null otherwise), maskChar what it shows
        // for each of its characters.
        static void DoTextEntry(Rect position, int id, GUIContent content, bool multiline, int maxLength, GUIStyle style,
                                string secureText, char maskChar)
        {
            content.text = Cut(content.text, maxLength);
            GUIUtility.CheckOnGUI();
            TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.rect = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlId = id;
            // A password must not reach the copy buffer through the editor.
            editor.isPassword = secureText != null;
            editor.SyncFocusAndClamp();

            Event current = Event.current;
            switch (current.type)
            {
                case EventType.MouseDown:
                    if (!position.Contains(current.mousePosition))
                        break;
                    GUIUtility.hotControl = id;
                    if (s_HotTextEntryId != -1 && s_HotTextEntryId != id)
                    {
                        TextEditor previous = (TextEditor)GUIUtility.QueryStateObject(typeof(TextEditor), s_HotTextEntryId);
                        if (previous != null)
                            previous.onScreenKeyboard = null;
                    }
                    s_HotTextEntryId = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.onScreenKeyboard = TouchScreenKeyboard.Open(secureText ?? content.text, TouchScreenKeyboardType.Default,
                                                                       true, multiline, secureText != null);
                    current.Use();
                    break;
                case EventType.Repaint:
                    if (editor.onScreenKeyboard != null)
                    {
                        content.text = Cut(editor.onScreenKeyboard.text, maxLength);
                        if (editor.onScreenKeyboard.done)
                        {
                            editor.onScreenKeyboard = null;
                            changed = true;
                        }
                    }
                    if (secureText != null)
                    {
                        // Drawn as one mask per character; the text itself stays for the caller.
                        string typed = content.text ?? string.Empty;
                        content.text = new string(maskChar, typed.Length);
                        style.Draw(position, content, id, false);
                        content.text = typed;
                    }
                    else
                        style.Draw(position, content, id, false);
                    break;
            }
        }

        static string Cut(string text, int maxLength)
        {
            if (text != null && maxLength >= 0 && text.Length > maxLength)
                return text.Substring(0, maxLength);
            return text;
        }
    }
}
