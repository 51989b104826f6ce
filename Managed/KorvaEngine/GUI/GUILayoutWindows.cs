namespace KorvaEngine
{
    // Windows whose contents are laid out: the window's own layout tree starts at its origin and
    // its size follows what the contents need.
    public partial class GUILayoutControls
    {
        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, string text, params LayoutOption[] options)
        {
            return DoWindow(id, screenRect, func, GUIContent.Temp(text), Skin.windowStyle, options);
        }

        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, Texture image, params LayoutOption[] options)
        {
            return DoWindow(id, screenRect, func, GUIContent.Temp(image), Skin.windowStyle, options);
        }

        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content, params LayoutOption[] options)
        {
            return DoWindow(id, screenRect, func, content, Skin.windowStyle, options);
        }

        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, string text, GUIStyle style, params LayoutOption[] options)
        {
            return DoWindow(id, screenRect, func, GUIContent.Temp(text), style, options);
        }

        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, Texture image, GUIStyle style, params LayoutOption[] options)
        {
            return DoWindow(id, screenRect, func, GUIContent.Temp(image), style, options);
        }

        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content, GUIStyle style,
                                  params LayoutOption[] options)
        {
            return DoWindow(id, screenRect, func, content, style, options);
        }

        static Rect DoWindow(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            var window = new LayoutWindow(func, screenRect, options, style);
            return GUI.Window(id, screenRect, window.DoWindow, content, style);
        }

        sealed class LayoutWindow
        {
            readonly GUI.WindowFunction func;
            readonly Rect screenRect;
            readonly LayoutOption[] options;
            readonly GUIStyle style;

            internal LayoutWindow(GUI.WindowFunction func, Rect screenRect, LayoutOption[] options, GUIStyle style)
            {
                this.func = func;
                this.screenRect = screenRect;
                this.options = options;
                this.style = style;
            }

            internal void DoWindow(int windowID)
            {
                LayoutGroup group = GUILayoutUtility.current.currentGroup;
                if (Event.current.type == EventType.Layout)
                {
                    group.originAtZero = true;
                    group.rect = screenRect;
                    if (options != null)
                        group.ApplyOptions(options);
                    group.isWindow = true;
                    group.windowID = windowID;
                    group.style = style;
                }
                else
                {
                    group.ResetCursor();
                }
                func(windowID);
            }
        }
    }
}
