using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Control identifiers, the hot and keyboard controls, the built-in skin and the brackets the
    // engine puts around every OnGUI call.
    public class GUIUtility
    {
        internal static int skinMode;
        internal static int ownerInstanceID;
        internal static Vector2 screenPointOffset = Vector2.zero;

        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, focus);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetControlID(int hint, FocusType focus);

        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.ControlIDHash(), focus);
        }

        public static int GetControlID(FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(0, focus, position);
        }

        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(hint, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(contents.ControlIDHash(), focus, position);
        }

        static int Internal_GetNextControlID2(int hint, FocusType focusType, Rect rect)
        {
            return INTERNAL_CALL_Internal_GetNextControlID2(hint, focusType, ref rect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_Internal_GetNextControlID2(int hint, FocusType focusType, ref Rect rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetPermanentControlID();

        public static object GetStateObject(Type t, int controlID)
        {
            return GUIStateObjects.GetOrCreateStateObject(t, controlID);
        }

        public static object QueryStateObject(Type t, int controlID)
        {
            return GUIStateObjects.FindStateObject(t, controlID);
        }

        public static int hotControl
        {
            get { return Internal_GetHotControl(); }
            set { Internal_SetHotControl(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHotControl();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetHotControl(int value);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void UpdateUndoName();

        public static extern int keyboardControl
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

        public static void ExitGUI()
        {
            throw new GUIExitException();
        }

        internal static GUISkin GetDefaultSkin()
        {
            return GetBuiltinSkin(skinMode);
        }

        internal static GUISkin GetBuiltinSkin(int skin)
        {
            return Internal_LoadSkin(skin, typeof(GUISkin)) as GUISkin;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object Internal_LoadSkin(int skinNo, Type type);

        // The engine's call before every OnGUI: the default skin, and no change yet.
        internal static void BeginGUI(int skin, int instanceID, int useGUILayout)
        {
            skinMode = skin;
            ownerInstanceID = instanceID;
            GUI.SetCurrentSkin(null);
            if (useGUILayout != 0)
            {
                GUILayoutUtility.SelectCache(instanceID, false);
                GUILayoutUtility.Begin(instanceID);
            }
            GUI.changed = false;
            GUI.ForgetScrollRegions();
        }

        // The engine's call after every OnGUI that returned: the Layout event places what it reserved.
        internal static void EndGUI(int layoutType)
        {
            if (Event.current.type == EventType.Layout)
            {
                if (layoutType == 1)
                    GUILayoutUtility.Layout();
                else if (layoutType == 2)
                    GUILayoutUtility.LayoutFullScreen();
            }
            GUILayoutUtility.SelectCache(ownerInstanceID, false);
            Internal_ExitGUI();
        }

        // The engine's call after an OnGUI that threw: true when the exception (or its inner one)
        // is the one ExitGUI throws.
        internal static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is GUIExitException) && !(exception.InnerException is GUIExitException))
                return false;
            Internal_ExitGUI();
            return true;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_ExitGUI();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetGUIDepth();

        internal static void CheckOnGUI()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        public static Vector2 GUIToScreenPoint(Vector2 guiPoint)
        {
            return GUIClip.Unclip(guiPoint) + screenPointOffset;
        }

        internal static Rect GUIToScreenRect(Rect guiRect)
        {
            Vector2 position = GUIToScreenPoint(new Vector2(guiRect.x, guiRect.y));
            guiRect.x = position.x;
            guiRect.y = position.y;
            return guiRect;
        }

        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint - screenPointOffset);
        }

        public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 matrix = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 pivot = GUIClip.Unclip(pivotPoint);
            Matrix4x4 rotation = Matrix4x4.TRS(pivot, Quaternion.Euler(0, 0, angle), Vector3.one) *
                                 Matrix4x4.TRS(-pivot, Quaternion.identity, Vector3.one);
            GUI.matrix = rotation * matrix;
        }

        public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 matrix = GUI.matrix;
            Vector2 pivot = GUIClip.Unclip(pivotPoint);
            Matrix4x4 scaling = Matrix4x4.TRS(pivot, Quaternion.identity, new Vector3(scale.x, scale.y, 1)) *
                                Matrix4x4.TRS(-pivot, Quaternion.identity, Vector3.one);
            GUI.matrix = scaling * matrix;
        }

        internal static extern bool mouseUsed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern bool hasModalWindow { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        internal static extern bool textFieldInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The device's copy buffer; not public, tools that need the clipboard reach it by name.
        internal static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
