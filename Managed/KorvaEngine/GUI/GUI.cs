using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The immediate-mode GUI that scripts use from OnGUI: the per-pass state, the current skin and
    // the basic controls. The state lives natively in the GUI state.
    public partial class GUI
    {
        static GUISkin s_Skin;
        static readonly int boxHint = Hash("box");
        static readonly int holdButtonHint = Hash("holdButtonID");
        static readonly int toggleHint = Hash("toggle");
        static readonly int clipGroupHint = Hash("clip_group");
        static DateTime s_NextScrollStepTime = DateTime.Now;
        static int s_ScrollTroughSide;

        // h * 31 + c over the UTF-16 units, wrapping.
        static int Hash(string name)
        {
            int hash = 0;
            unchecked
            {
                foreach (char c in name)
                    hash = hash * 31 + c;
            }
            return hash;
        }

        internal static DateTime nextScrollStepTime
        {
            get { return s_NextScrollStepTime; }
            set { s_NextScrollStepTime = value; }
        }

        internal static int scrollTroughSide
        {
            get { return s_ScrollTroughSide; }
            set { s_ScrollTroughSide = value; }
        }

        // The current skin without the check that OnGUI runs, for a control whose reservation
        // checks it next; null before the first OnGUI.
        internal static GUISkin CurrentSkinUnchecked
        {
            get { return s_Skin; }
        }

        internal static GUISkin GetCurrentSkin()
        {
            GUIUtility.CheckOnGUI();
            return s_Skin;
        }

        // Null or a destroyed skin stands for the default one.
        internal static void SetCurrentSkin(GUISkin value)
        {
            GUIUtility.CheckOnGUI();
            if (value == null)
                value = GUIUtility.GetDefaultSkin();
            s_Skin = value;
            if (value != null)
                value.BecomeCurrent();
        }

        public static GUISkin skin
        {
            get { return GetCurrentSkin(); }
            set { SetCurrentSkin(value); }
        }

        public static Color color
        {
            get { Color value; INTERNAL_get_color(out value); return value; }
            set { INTERNAL_set_color(ref value); }
        }

        public static Color backgroundColor
        {
            get { Color value; INTERNAL_get_backgroundColor(out value); return value; }
            set { INTERNAL_set_backgroundColor(ref value); }
        }

        public static Color contentColor
        {
            get { Color value; INTERNAL_get_contentColor(out value); return value; }
            set { INTERNAL_set_contentColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_backgroundColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_backgroundColor(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_contentColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_contentColor(ref Color value);

        public static extern bool changed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern int depth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        public static string tooltip
        {
            get { return Internal_GetTooltip() ?? string.Empty; }
            set { Internal_SetTooltip(value); }
        }

        protected static string mouseTooltip
        {
            get { return Internal_GetMouseTooltip(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetTooltip();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetTooltip(string value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetMouseTooltip();

        public static extern Material blendMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern Material blitMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        internal static extern bool usePageScrollbars { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InitializeGUIClipTexture();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetNextControlName(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetNameOfFocusedControl();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusControl(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InternalRepaintEditorWindow();

        // Labels.
        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.labelStyle); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), s_Skin.labelStyle); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.labelStyle); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }

        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            DoLabel(position, content, style.nativePtr);
        }

        static void DoLabel(Rect position, GUIContent content, IntPtr style)
        {
            INTERNAL_CALL_DoLabel(ref position, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);

        // Boxes.
        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.boxStyle); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.boxStyle); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.boxStyle); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }

        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(boxHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        // Buttons: true for the event on which the button was clicked.
        public static bool Button(Rect position, string text) { return DoButton(position, GUIContent.Temp(text), s_Skin.buttonStyle.nativePtr); }
        public static bool Button(Rect position, Texture image) { return DoButton(position, GUIContent.Temp(image), s_Skin.buttonStyle.nativePtr); }
        public static bool Button(Rect position, GUIContent content) { return DoButton(position, content, s_Skin.buttonStyle.nativePtr); }
        public static bool Button(Rect position, string text, GUIStyle style) { return DoButton(position, GUIContent.Temp(text), style.nativePtr); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return DoButton(position, GUIContent.Temp(image), style.nativePtr); }
        public static bool Button(Rect position, GUIContent content, GUIStyle style) { return DoButton(position, content, style.nativePtr); }

        static bool DoButton(Rect position, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoButton(ref position, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);

        // Hold buttons: true on each repaint while held with the pointer over them, and on the
        // release over them.
        public static bool HoldButton(Rect position, string text) { return DoHoldButton(position, GUIContent.Temp(text), s_Skin.buttonStyle, FocusType.Plain); }
        public static bool HoldButton(Rect position, Texture image) { return DoHoldButton(position, GUIContent.Temp(image), s_Skin.buttonStyle, FocusType.Plain); }
        public static bool HoldButton(Rect position, GUIContent content) { return DoHoldButton(position, content, s_Skin.buttonStyle, FocusType.Plain); }
        public static bool HoldButton(Rect position, string text, GUIStyle style) { return DoHoldButton(position, GUIContent.Temp(text), style, FocusType.Plain); }
        public static bool HoldButton(Rect position, Texture image, GUIStyle style) { return DoHoldButton(position, GUIContent.Temp(image), style, FocusType.Plain); }
        public static bool HoldButton(Rect position, GUIContent content, GUIStyle style) { return DoHoldButton(position, content, style, FocusType.Plain); }

        static bool DoHoldButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(holdButtonHint, focusType, position);
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(current.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        current.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    current.Use();
                    return position.Contains(current.mousePosition);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return id == GUIUtility.hotControl && position.Contains(current.mousePosition);
                default:
                    return false;
            }
        }

        // Toggles: the new value.
        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggleStyle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggleStyle); }
        public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, s_Skin.toggleStyle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(image), style); }

        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(toggleHint, FocusType.Plain, position);
            return DoToggle(position, id, value, content, style.nativePtr);
        }

        static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content, IntPtr style);

        // Textures.
        public static void DrawTexture(Rect position, Texture image) { DrawTexture(position, image, TextureScaleMode.StretchToFill, true, 0); }
        public static void DrawTexture(Rect position, Texture image, TextureScaleMode scaleMode) { DrawTexture(position, image, scaleMode, true, 0); }
        public static void DrawTexture(Rect position, Texture image, TextureScaleMode scaleMode, bool alphaBlend) { DrawTexture(position, image, scaleMode, alphaBlend, 0); }

        public static void DrawTexture(Rect position, Texture image, TextureScaleMode scaleMode, bool alphaBlend, float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (image == null)
            {
                Debug.LogWarning("null texture passed to GUI.DrawTexture");
                return;
            }
            if (imageAspect == 0)
                imageAspect = (float)image.width / image.height;
            Rect screenRect, sourceRect;
            if (!ComputeTextureRects(position, scaleMode, imageAspect, out screenRect, out sourceRect))
                return;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.screenRect = screenRect;
            arguments.texture = image;
            arguments.sourceRect = sourceRect;
            arguments.color = color;
            arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(ref arguments);
        }

        public static void DrawTextureRegion(Rect position, Texture image, Rect texCoords) { DrawTextureRegion(position, image, texCoords, true); }

        public static void DrawTextureRegion(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.screenRect = position;
            arguments.texture = image;
            arguments.sourceRect = texCoords;
            arguments.color = color;
            arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(ref arguments);
        }

        internal static bool ComputeTextureRects(Rect position, TextureScaleMode scaleMode, float imageAspect, out Rect screenRect, out Rect sourceRect)
        {
            float destAspect = position.width / position.height;
            screenRect = new Rect();
            sourceRect = new Rect();
            switch (scaleMode)
            {
                case TextureScaleMode.StretchToFill:
                    screenRect = position;
                    sourceRect = new Rect(0, 0, 1, 1);
                    return true;
                case TextureScaleMode.ScaleAndCrop:
                    screenRect = position;
                    if (imageAspect < destAspect)
                    {
                        float s = imageAspect / destAspect;
                        sourceRect = new Rect(0, (1 - s) * 0.5f, 1, s);
                    }
                    else
                    {
                        float s = destAspect / imageAspect;
                        sourceRect = new Rect(0.5f - s * 0.5f, 0, s, 1);
                    }
                    return true;
                case TextureScaleMode.ScaleToFit:
                    sourceRect = new Rect(0, 0, 1, 1);
                    if (imageAspect < destAspect)
                    {
                        float s = imageAspect / destAspect;
                        screenRect = new Rect(position.xMin + position.width * (1 - s) * 0.5f, position.yMin, s * position.width, position.height);
                    }
                    else
                    {
                        float s = destAspect / imageAspect;
                        screenRect = new Rect(position.xMin, position.yMin + position.height * (1 - s) * 0.5f, position.width, s * position.height);
                    }
                    return true;
                default:
                    return false;
            }
        }

        // Clip groups: until EndClipGroup, rectangles are relative to the group and clipped to it.
        public static void BeginClipGroup(Rect position) { BeginClipGroup(position, GUIContent.none, GUIStyle.none); }
        public static void BeginClipGroup(Rect position, string text) { BeginClipGroup(position, GUIContent.Temp(text), GUIStyle.none); }
        public static void BeginClipGroup(Rect position, Texture image) { BeginClipGroup(position, GUIContent.Temp(image), GUIStyle.none); }
        public static void BeginClipGroup(Rect position, GUIContent content) { BeginClipGroup(position, content, GUIStyle.none); }
        public static void BeginClipGroup(Rect position, GUIStyle style) { BeginClipGroup(position, GUIContent.none, style); }
        public static void BeginClipGroup(Rect position, string text, GUIStyle style) { BeginClipGroup(position, GUIContent.Temp(text), style); }
        public static void BeginClipGroup(Rect position, Texture image, GUIStyle style) { BeginClipGroup(position, GUIContent.Temp(image), style); }

        public static void BeginClipGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(clipGroupHint, FocusType.Passive);
            if (content != GUIContent.none || style != GUIStyle.none)
            {
                if (Event.current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(Event.current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        }

        public static void EndClipGroup()
        {
            GUIClip.Pop();
        }
    }
}
