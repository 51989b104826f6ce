using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Movable and modal windows: the script declares each one every pass with its rectangle and a
    // function that draws its controls; the engine keeps them in order, focuses, drags and draws
    // them, and calls the function back through CallWindowDelegate.
    public partial class GUI
    {
        public delegate void WindowFunction(int id);

        static readonly Rect wholeWindow = new Rect(0, 0, 10000, 10000);

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
        {
            return Window(id, clientRect, func, GUIContent.Temp(text), GetCurrentSkin().windowStyle);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return Window(id, clientRect, func, GUIContent.Temp(image), GetCurrentSkin().windowStyle);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return Window(id, clientRect, func, content, GetCurrentSkin().windowStyle);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return Window(id, clientRect, func, GUIContent.Temp(text), style);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return Window(id, clientRect, func, GUIContent.Temp(image), style);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, GetCurrentSkin(), true);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text)
        {
            return ModalWindow(id, clientRect, func, GUIContent.Temp(text), GetCurrentSkin().windowStyle);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return ModalWindow(id, clientRect, func, GUIContent.Temp(image), GetCurrentSkin().windowStyle);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return ModalWindow(id, clientRect, func, content, GetCurrentSkin().windowStyle);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return ModalWindow(id, clientRect, func, GUIContent.Temp(text), style);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return ModalWindow(id, clientRect, func, GUIContent.Temp(image), style);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, content, style, GetCurrentSkin());
        }

        static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin, bool forceRectOnLayout)
        {
            Rect result;
            INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout, out result);
            return result;
        }

        static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style, GUISkin skin)
        {
            Rect result;
            INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
                                                  GUISkin skin, bool forceRectOnLayout, out Rect result);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style,
                                                       GUISkin skin, out Rect result);

        // The part of the current window, in its own coordinates, by which it can be dragged.
        public static void DragWindow(Rect position)
        {
            INTERNAL_CALL_DragWindow(ref position);
        }

        public static void DragWindow()
        {
            DragWindow(wholeWindow);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DragWindow(ref Rect position);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToFront(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToBack(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusWindow(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UnfocusWindow();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_BeginWindows();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_EndWindows();

        // The engine's call of a window's function: in the window's own layout tree and with the
        // skin current when the window was declared.
        static void CallWindowDelegate(WindowFunction func, int id, GUISkin skin, int forceRect, float width, float height, GUIStyle style)
        {
            GUILayoutUtility.SelectCache(id, true);
            GUISkin oldSkin = GetCurrentSkin();
            if (Event.current.type == EventType.Layout)
            {
                if (forceRect != 0)
                    GUILayoutUtility.BeginWindow(id, style, new[] { GUILayoutControls.FixedWidthOption(width), GUILayoutControls.FixedHeightOption(height) });
                else
                    GUILayoutUtility.BeginWindow(id, style, null);
            }
            SetCurrentSkin(skin);
            func(id);
            if (Event.current.type == EventType.Layout)
                GUILayoutUtility.Layout();
            SetCurrentSkin(oldSkin);
        }

        // The two arguments are not used.
        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            GUILayoutUtility.LayoutCache cache = GUILayoutUtility.current;
            LayoutGroup currentGroup = cache.currentGroup, windowGroup = cache.windowGroup;
            var groupStack = cache.groupStack;
            GUILayoutUtility.LayoutCache owner = cache.owner;
            Matrix4x4 kept = matrix;
            Internal_BeginWindows();
            matrix = kept;
            cache.currentGroup = currentGroup;
            cache.windowGroup = windowGroup;
            cache.groupStack = groupStack;
            cache.owner = owner;
        }

        internal static void EndWindows()
        {
            GUILayoutUtility.LayoutCache cache = GUILayoutUtility.current;
            LayoutGroup currentGroup = cache.currentGroup, windowGroup = cache.windowGroup;
            var groupStack = cache.groupStack;
            GUILayoutUtility.LayoutCache owner = cache.owner;
            Internal_EndWindows();
            cache.currentGroup = currentGroup;
            cache.windowGroup = windowGroup;
            cache.groupStack = groupStack;
            cache.owner = owner;
        }
    }
}
