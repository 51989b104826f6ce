using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // The argument record of Internal_Draw.
    [StructLayout(LayoutKind.Sequential)]
    struct Internal_DrawArguments
    {
        public IntPtr target;
        public Rect position;
        public int isHover;
        public int isActive;
        public int on;
        public int hasKeyboardFocus;
    }

    struct Internal_DrawWithTextSelectionArguments
    {
        public IntPtr stylePtr;
        public Rect position;
        public int firstPos;
        public int lastPos;
        public Color cursorColor;
        public Color selectionColor;
        public int hover;
        public int active;
        public int on;
        public int keyboardFocus;
        public int composition;
    }

    // What a measurement of a style depends on besides the content, and its margins (the native
    // side fills it): a laid-out label keeps its measured size while this and its text stay the
    // same, and a repeated layout its rectangles.
    [StructLayout(LayoutKind.Sequential)]
    internal struct GUIStyleMeasureState
    {
        public IntPtr font;
        public float fixedWidth, fixedHeight;
        public int paddingLeft, paddingRight, paddingTop, paddingBottom;
        public int fontSize, fontStyle, alignment, imagePosition;
        public int flags;
        public int marginLeft, marginRight, marginTop, marginBottom;

        public bool SameAs(ref GUIStyleMeasureState other)
        {
            return font == other.font && fixedWidth == other.fixedWidth && fixedHeight == other.fixedHeight &&
                   paddingLeft == other.paddingLeft && paddingRight == other.paddingRight && paddingTop == other.paddingTop &&
                   paddingBottom == other.paddingBottom && fontSize == other.fontSize && fontStyle == other.fontStyle &&
                   alignment == other.alignment && imagePosition == other.imagePosition && flags == other.flags &&
                   marginLeft == other.marginLeft && marginRight == other.marginRight && marginTop == other.marginTop &&
                   marginBottom == other.marginBottom;
        }
    }

    // The look of a GUI control. The values live in a native style that this object owns; the
    // engine reads and writes it through nativePtr, so nativePtr stays the first field.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal IntPtr nativePtr;
        GUIStyleState[] stateCache = new GUIStyleState[8];
        // In the order border, padding, margin, overflow.
        RectOffset[] offsetCache = new RectOffset[4];
        Font cachedFont;

        static GUIStyle s_None;
        internal static bool keyboardFocusLook = true;

        public GUIStyle()
        {
            Init();
        }

        public GUIStyle(GUIStyle other)
        {
            InitCopy(other);
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitCopy(GUIStyle other);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();

        // Called by the engine after it has read the native value.
        internal void Apply()
        {
            Internal_NoteChange();
            cachedFont = GetFontInternal();
            for (int i = 0; i < 8; ++i)
                GetStyleState(i).RefreshBackground();
        }

        public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        GUIStyleState GetStyleState(int index)
        {
            if (stateCache[index] == null)
                stateCache[index] = new GUIStyleState(this, GetStyleStatePtr(index));
            return stateCache[index];
        }

        void SetStyleState(int index, GUIStyleState value)
        {
            if (value == null)
                throw new NullReferenceException();
            AssignStyleState(index, value.nativePtr);
        }

        // offset index: 0 border, 1 margin, 2 padding, 3 overflow; slots in the order 0, 2, 1, 3.
        RectOffset GetRectOffset(int index)
        {
            int slot = index == 1 ? 2 : index == 2 ? 1 : index;
            if (offsetCache[slot] == null)
                offsetCache[slot] = new RectOffset(this, GetRectOffsetPtr(index));
            return offsetCache[slot];
        }

        void SetRectOffset(int index, RectOffset value)
        {
            if (value == null)
                throw new NullReferenceException();
            AssignRectOffset(index, value.nativePtr);
        }

        // States 0..7: normal, hover, active, focused, then the same for the on look. Offsets
        // 0..3: border, margin, padding, overflow.
        public GUIStyleState GetStyleState0 { get { return GetStyleState(0); } }
        public GUIStyleState SetStyleState0 { set { SetStyleState(0, value); } }
        public GUIStyleState GetStyleState1 { get { return GetStyleState(1); } }
        public GUIStyleState SetStyleState1 { set { SetStyleState(1, value); } }
        public GUIStyleState GetStyleState2 { get { return GetStyleState(2); } }
        public GUIStyleState SetStyleState2 { set { SetStyleState(2, value); } }
        public GUIStyleState GetStyleState3 { get { return GetStyleState(3); } }
        public GUIStyleState SetStyleState3 { set { SetStyleState(3, value); } }
        public GUIStyleState GetStyleState4 { get { return GetStyleState(4); } }
        public GUIStyleState SetStyleState4 { set { SetStyleState(4, value); } }
        public GUIStyleState GetStyleState5 { get { return GetStyleState(5); } }
        public GUIStyleState SetStyleState5 { set { SetStyleState(5, value); } }
        public GUIStyleState GetStyleState6 { get { return GetStyleState(6); } }
        public GUIStyleState SetStyleState6 { set { SetStyleState(6, value); } }
        public GUIStyleState GetStyleState7 { get { return GetStyleState(7); } }
        public GUIStyleState SetStyleState7 { set { SetStyleState(7, value); } }
        public RectOffset GetRectOffset0 { get { return GetRectOffset(0); } }
        public RectOffset SetRectOffset0 { set { SetRectOffset(0, value); } }
        public RectOffset GetRectOffset1 { get { return GetRectOffset(1); } }
        public RectOffset SetRectOffset1 { set { SetRectOffset(1, value); } }
        public RectOffset GetRectOffset2 { get { return GetRectOffset(2); } }
        public RectOffset SetRectOffset2 { set { SetRectOffset(2, value); } }
        public RectOffset GetRectOffset3 { get { return GetRectOffset(3); } }
        public RectOffset SetRectOffset3 { set { SetRectOffset(3, value); } }

        [MethodImpl(MethodImplOptions.InternalCall)] extern IntPtr GetStyleStatePtr(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void AssignStyleState(int index, IntPtr source);
        [MethodImpl(MethodImplOptions.InternalCall)] extern IntPtr GetRectOffsetPtr(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void AssignRectOffset(int index, IntPtr source);

        public extern ImagePosition imagePosition { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern TextAnchor alignment { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool wordWrap { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern TextClipping clipping { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float fixedWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float fixedHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool stretchWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool stretchHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int fontSize { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern FontStyle fontStyle { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool richText { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public Vector2 contentOffset
        {
            get { Vector2 value; INTERNAL_get_contentOffset(out value); return value; }
            set { INTERNAL_set_contentOffset(ref value); }
        }

        internal Vector2 Internal_clipOffset
        {
            get { Vector2 value; INTERNAL_get_Internal_clipOffset(out value); return value; }
            set { INTERNAL_set_Internal_clipOffset(ref value); }
        }

        public Vector2 clipOffset
        {
            get { return Internal_clipOffset; }
            set { Internal_clipOffset = value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_contentOffset(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_contentOffset(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_Internal_clipOffset(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_Internal_clipOffset(ref Vector2 value);

        public Font font
        {
            get { return GetFontInternal(); }
            set { SetFontInternal(value); cachedFont = value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void SetFontInternal(Font value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern Font GetFontInternal();

        // Whole pixels, halves to even.
        public float lineHeight
        {
            get { return Mathf.Round(Internal_GetLineHeight(nativePtr)); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetLineHeight(IntPtr target);

        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Draw(position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, string text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Draw(position, GUIContent.Temp(text), isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, Texture image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Draw(position, GUIContent.Temp(image), isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_DrawArguments arguments = new Internal_DrawArguments();
            arguments.target = nativePtr;
            arguments.position = position;
            arguments.isHover = isHover ? 1 : 0;
            arguments.isActive = isActive ? 1 : 0;
            arguments.on = on ? 1 : 0;
            arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
            Internal_Draw(content, ref arguments);
        }

        public void Draw(Rect position, GUIContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            if (content == null)
            {
                Debug.LogError("Style.Draw may not be called with GUIContent that is null.");
                return;
            }
            INTERNAL_CALL_Internal_Draw2(nativePtr, ref position, content, controlID, on);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Draw(GUIContent content, ref Internal_DrawArguments arguments);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_Draw2(IntPtr style, ref Rect position, GUIContent content, int controlID, bool on);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern float Internal_GetCursorFlashOffset();

        // The text cursor's colour: the skin's cursor colour for the first half of each flash
        // period after the last input event, transparent for the second.
        static Color CursorBlinkColor()
        {
            Color color = new Color(0, 0, 0, 0);
            GUISettings settings = GUI.GetCurrentSkin().settings;
            float speed = settings.cursorFlashSpeed;
            double t = (double)Time.realtimeSinceStartup - Internal_GetCursorFlashOffset();
            float phase = (float)((t % speed) / speed);
            if (speed == 0 || phase < 0.5f)
                color = settings.cursorColor;
            return color;
        }

        public void DrawCursor(Rect position, GUIContent content, int controlID, int characterIndex)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Color color = CursorBlinkColor();
            INTERNAL_CALL_Internal_DrawCursor(nativePtr, ref position, content, characterIndex, ref color);
        }

        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                          int lastSelectedCharacter)
        {
            DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
        }

        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                          int lastSelectedCharacter, bool drawSelectionAsComposition)
        {
            var arguments = new Internal_DrawWithTextSelectionArguments();
            arguments.stylePtr = nativePtr;
            arguments.position = position;
            arguments.firstPos = firstSelectedCharacter;
            arguments.lastPos = lastSelectedCharacter;
            arguments.cursorColor = CursorBlinkColor();
            arguments.selectionColor = GUI.GetCurrentSkin().settings.selectionColor;
            arguments.hover = position.Contains(Event.current.mousePosition) ? 1 : 0;
            arguments.active = controlID == GUIUtility.hotControl ? 1 : 0;
            arguments.on = 0;
            arguments.keyboardFocus = controlID == GUIUtility.keyboardControl && keyboardFocusLook ? 1 : 0;
            arguments.composition = drawSelectionAsComposition ? 1 : 0;
            Internal_DrawWithTextSelection(content, ref arguments);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_DrawWithTextSelection(GUIContent content, ref Internal_DrawWithTextSelectionArguments arguments);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, GUIContent content, int pos, ref Color cursorColor);

        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Vector2 result;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(nativePtr, ref position, content, cursorStringIndex, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position, GUIContent content, int cursorStringIndex, out Vector2 result);

        public int GetNumCharactersThatFitWithinWidth(string text, float width)
        {
            return Internal_GetNumCharactersThatFitWithinWidth(nativePtr, text, width);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetNumCharactersThatFitWithinWidth(IntPtr target, string text, float width);

        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            return INTERNAL_CALL_Internal_GetCursorStringIndex(nativePtr, ref position, content, ref cursorPixelPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position, GUIContent content, ref Vector2 cursorPixelPosition);

        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 result;
            Internal_CalcSize(nativePtr, content, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CalcSize(IntPtr target, GUIContent content, out Vector2 result);

        public Vector2 CalcPaddedSize(Vector2 contentSize)
        {
            RectOffset p = GetRectOffset(2);
            float width = fixedWidth != 0 ? fixedWidth : (float)Math.Ceiling((double)contentSize.x + p.left + p.right);
            float height = fixedHeight != 0 ? fixedHeight : (float)Math.Ceiling((double)contentSize.y + p.top + p.bottom);
            return new Vector2(width, height);
        }

        public float CalcHeight(GUIContent content, float width)
        {
            return Internal_CalcHeight(nativePtr, content, width);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_CalcHeight(IntPtr target, GUIContent content, float width);

        public bool HeightDependsOnWidth
        {
            get { return (LayoutFlags & kLayoutHeightDependsOnWidth) != 0; }
        }

        // The layout's questions of the style in one call: stretching in width (no fixed width),
        // in height (no fixed height), and whether the height depends on the width.
        internal const int kLayoutStretchWidth = 1, kLayoutStretchHeight = 2, kLayoutHeightDependsOnWidth = 4;

        internal int LayoutFlags
        {
            get { return Internal_GetLayoutFlags(nativePtr); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetLayoutFlags(IntPtr target);

        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(nativePtr, content, out minWidth, out maxWidth);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CalcMinMaxWidth(IntPtr target, GUIContent content, out float minWidth, out float maxWidth);

        // Asked once per layout pass (a pass number, 0 outside one): no script runs between the
        // measurements of one pass, so every label of a style sees the same state in it.
        int measureStatePass;
        GUIStyleMeasureState measureState;

        internal void GetMeasureState(int pass, out GUIStyleMeasureState state)
        {
            if (pass == 0 || pass != measureStatePass)
            {
                Internal_GetMeasureState(nativePtr, out measureState);
                measureStatePass = pass;
            }
            state = measureState;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_GetMeasureState(IntPtr target, out GUIStyleMeasureState state);

        // A number that grows whenever the value of any style changes (a setter given a new value, a
        // style's offset edge written, a style's font or the default font set, a skin's style read
        // anew): a layout whose reservations repeat is placed again only if it moved.
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern int Internal_GetChangeCount();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_NoteChange();

        // The number of this style's measured states that differed from the one before, brought
        // up to date once per Layout event (numbered by the layout): an entry measured at an older
        // version is measured again.
        int m_VersionEvent;
        int m_Version;
        GUIStyleMeasureState m_VersionState;

        internal int LayoutVersion(int layoutEvent)
        {
            if (m_VersionEvent != layoutEvent)
                RefreshVersion(layoutEvent);
            return m_Version;
        }

        // Apart from LayoutVersion, which every reservation asks: its state would be cleared on
        // every call.
        void RefreshVersion(int layoutEvent)
        {
            m_VersionEvent = layoutEvent;
            GUIStyleMeasureState state;
            Internal_GetMeasureState(nativePtr, out state);
            if (!state.SameAs(ref m_VersionState))
            {
                m_VersionState = state;
                ++m_Version;
            }
        }

        // The shared empty style: controls compare with it to see that no style was given.
        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDefaultFont(Font font);

        public static implicit operator GUIStyle(string name)
        {
            GUISkin skin = GUISkin.activeSkin;
            if (skin == null)
            {
                Debug.LogError("Unable to use a named GUIStyle without a current skin. Most likely you need to move your GUIStyle initialization code to OnGUI");
                return GUISkin.missingStyle;
            }
            return skin.GetStyle(name);
        }

        public override string ToString()
        {
            return FormatHelper.Format("GUIStyle '{0}'", name);
        }
    }
}
