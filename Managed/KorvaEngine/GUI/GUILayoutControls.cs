using System;

namespace KorvaEngine
{
    // Controls placed by the automatic layout: each reserves its rectangle and then runs the
    // positioned control of GUI in it. Rows, columns, areas and scroll areas group them.
    public partial class GUILayoutControls
    {
        // Texts measured for the sliders' and scrollbars' thickness.
        const string kHorizontalSliderText = "mmmm";
        const string kVerticalSliderText = "mmmmm";
        const string kVerticalScrollbarText = "MMMM";
        const string kVerticalScrollbarSuffix = "VerticalScrollbar";
        const string kHorizontalScrollbarSuffix = "HorizontalScrollbar";

        static GUISkin Skin { get { return GUI.GetCurrentSkin(); } }
        // For the controls that reserve their content's rectangle next, which checks that OnGUI runs.
        static GUISkin ReservingSkin { get { return GUI.CurrentSkinUnchecked ?? GUI.GetCurrentSkin(); } }

        // Without options no empty option array is made for each call.
        public static void Label(string text) { DoLabel(GUIContent.Temp(text), ReservingSkin.labelStyle, null); }
        public static void Label(string text, params LayoutOption[] options) { DoLabel(GUIContent.Temp(text), ReservingSkin.labelStyle, options); }
        public static void Label(Texture image, params LayoutOption[] options) { DoLabel(GUIContent.Temp(image), ReservingSkin.labelStyle, options); }
        public static void Label(GUIContent content, params LayoutOption[] options) { DoLabel(content, ReservingSkin.labelStyle, options); }
        public static void Label(string text, GUIStyle style, params LayoutOption[] options) { DoLabel(GUIContent.Temp(text), style, options); }
        public static void Label(Texture image, GUIStyle style, params LayoutOption[] options) { DoLabel(GUIContent.Temp(image), style, options); }
        public static void Label(GUIContent content, GUIStyle style, params LayoutOption[] options) { DoLabel(content, style, options); }

        static void DoLabel(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            GUI.Label(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static void Box(string text, params LayoutOption[] options) { DoBox(GUIContent.Temp(text), ReservingSkin.boxStyle, options); }
        public static void Box(Texture image, params LayoutOption[] options) { DoBox(GUIContent.Temp(image), ReservingSkin.boxStyle, options); }
        public static void Box(GUIContent content, params LayoutOption[] options) { DoBox(content, ReservingSkin.boxStyle, options); }
        public static void Box(string text, GUIStyle style, params LayoutOption[] options) { DoBox(GUIContent.Temp(text), style, options); }
        public static void Box(Texture image, GUIStyle style, params LayoutOption[] options) { DoBox(GUIContent.Temp(image), style, options); }
        public static void Box(GUIContent content, GUIStyle style, params LayoutOption[] options) { DoBox(content, style, options); }

        static void DoBox(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            GUI.Box(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool Button(string text, params LayoutOption[] options) { return DoButton(GUIContent.Temp(text), ReservingSkin.buttonStyle, options); }
        public static bool Button(Texture image, params LayoutOption[] options) { return DoButton(GUIContent.Temp(image), ReservingSkin.buttonStyle, options); }
        public static bool Button(GUIContent content, params LayoutOption[] options) { return DoButton(content, ReservingSkin.buttonStyle, options); }
        public static bool Button(string text, GUIStyle style, params LayoutOption[] options) { return DoButton(GUIContent.Temp(text), style, options); }
        public static bool Button(Texture image, GUIStyle style, params LayoutOption[] options) { return DoButton(GUIContent.Temp(image), style, options); }
        public static bool Button(GUIContent content, GUIStyle style, params LayoutOption[] options) { return DoButton(content, style, options); }

        static bool DoButton(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            return GUI.Button(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool HoldButton(string text, params LayoutOption[] options) { return DoHoldButton(GUIContent.Temp(text), ReservingSkin.buttonStyle, options); }
        public static bool HoldButton(Texture image, params LayoutOption[] options) { return DoHoldButton(GUIContent.Temp(image), ReservingSkin.buttonStyle, options); }
        public static bool HoldButton(GUIContent content, params LayoutOption[] options) { return DoHoldButton(content, ReservingSkin.buttonStyle, options); }
        public static bool HoldButton(string text, GUIStyle style, params LayoutOption[] options) { return DoHoldButton(GUIContent.Temp(text), style, options); }
        public static bool HoldButton(Texture image, GUIStyle style, params LayoutOption[] options) { return DoHoldButton(GUIContent.Temp(image), style, options); }
        public static bool HoldButton(GUIContent content, GUIStyle style, params LayoutOption[] options) { return DoHoldButton(content, style, options); }

        static bool DoHoldButton(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            return GUI.HoldButton(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool Toggle(bool value, string text, params LayoutOption[] options) { return DoToggle(value, GUIContent.Temp(text), ReservingSkin.toggleStyle, options); }
        public static bool Toggle(bool value, Texture image, params LayoutOption[] options) { return DoToggle(value, GUIContent.Temp(image), ReservingSkin.toggleStyle, options); }
        public static bool Toggle(bool value, GUIContent content, params LayoutOption[] options) { return DoToggle(value, content, ReservingSkin.toggleStyle, options); }
        public static bool Toggle(bool value, string text, GUIStyle style, params LayoutOption[] options) { return DoToggle(value, GUIContent.Temp(text), style, options); }
        public static bool Toggle(bool value, Texture image, GUIStyle style, params LayoutOption[] options) { return DoToggle(value, GUIContent.Temp(image), style, options); }
        public static bool Toggle(bool value, GUIContent content, GUIStyle style, params LayoutOption[] options) { return DoToggle(value, content, style, options); }

        static bool DoToggle(bool value, GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            return GUI.Toggle(GUILayoutUtility.ReserveRect(content, style, options), value, content, style);
        }

        public static int ChoiceBar(int selected, string[] texts, params LayoutOption[] options) { return ChoiceBar(selected, GUIContent.Temp(texts), Skin.buttonStyle, options); }
        public static int ChoiceBar(int selected, Texture[] images, params LayoutOption[] options) { return ChoiceBar(selected, GUIContent.Temp(images), Skin.buttonStyle, options); }
        public static int ChoiceBar(int selected, GUIContent[] contents, params LayoutOption[] options) { return ChoiceBar(selected, contents, Skin.buttonStyle, options); }
        public static int ChoiceBar(int selected, string[] texts, GUIStyle style, params LayoutOption[] options) { return ChoiceBar(selected, GUIContent.Temp(texts), style, options); }
        public static int ChoiceBar(int selected, Texture[] images, GUIStyle style, params LayoutOption[] options) { return ChoiceBar(selected, GUIContent.Temp(images), style, options); }

        public static int ChoiceBar(int selected, GUIContent[] contents, GUIStyle style, params LayoutOption[] options)
        {
            GUIStyle first, middle, last;
            GUI.FindChoiceStyles(ref style, out first, out middle, out last);
            int count = contents.Length;
            if (count <= 1)
                first = middle = last = style;
            GUIStyle currentStyle = first, nextStyle = middle;
            float width = 0, height = 0;
            float spacing = first.GetRectOffset1.left;
            for (int i = 0; i < count; ++i)
            {
                if (i == count - 2)
                {
                    currentStyle = middle;
                    nextStyle = last;
                }
                if (i == count - 1)
                    currentStyle = last;
                Vector2 size = currentStyle.CalcSize(contents[i]);
                width = Mathf.Max(width, size.x);
                height = Mathf.Max(height, size.y);
                if (i == count - 1)
                    spacing += currentStyle.GetRectOffset1.right;
                else
                    spacing += Mathf.Max(currentStyle.GetRectOffset1.right, nextStyle.GetRectOffset1.left);
            }
            return GUI.ChoiceBar(GUILayoutUtility.ReserveRect(width * count + spacing, height, style, options), selected, contents,
                                 style);
        }

        public static int ChoiceGrid(int selected, string[] texts, int xCount, params LayoutOption[] options) { return ChoiceGrid(selected, GUIContent.Temp(texts), xCount, Skin.buttonStyle, options); }
        public static int ChoiceGrid(int selected, Texture[] images, int xCount, params LayoutOption[] options) { return ChoiceGrid(selected, GUIContent.Temp(images), xCount, Skin.buttonStyle, options); }
        public static int ChoiceGrid(int selected, GUIContent[] contents, int xCount, params LayoutOption[] options) { return ChoiceGrid(selected, contents, xCount, Skin.buttonStyle, options); }
        public static int ChoiceGrid(int selected, string[] texts, int xCount, GUIStyle style, params LayoutOption[] options) { return ChoiceGrid(selected, GUIContent.Temp(texts), xCount, style, options); }
        public static int ChoiceGrid(int selected, Texture[] images, int xCount, GUIStyle style, params LayoutOption[] options) { return ChoiceGrid(selected, GUIContent.Temp(images), xCount, style, options); }

        static int ChoiceGrid(int selected, GUIContent[] contents, int xCount, GUIStyle style, LayoutOption[] options)
        {
            return GUI.ChoiceGrid(GridLayoutEntry.ReserveGridRect(contents, xCount, style, options), selected, contents, xCount, style);
        }

        public static float HSlider(float value, float leftValue, float rightValue, params LayoutOption[] options)
        {
            return HSlider(value, leftValue, rightValue, Skin.hSliderStyle, Skin.hSliderThumbStyle, options);
        }

        public static float HSlider(float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb,
                                    params LayoutOption[] options)
        {
            Rect position = GUILayoutUtility.ReserveRect(GUIContent.Temp(kHorizontalSliderText), slider, options);
            return GUI.HSlider(position, value, leftValue, rightValue, slider, thumb);
        }

        public static float VSlider(float value, float topValue, float bottomValue, params LayoutOption[] options)
        {
            return VSlider(value, topValue, bottomValue, Skin.vSliderStyle, Skin.vSliderThumbStyle, options);
        }

        public static float VSlider(float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb,
                                    params LayoutOption[] options)
        {
            Rect position = GUILayoutUtility.ReserveRect(GUIContent.Temp(kVerticalSliderText), slider, options);
            return GUI.VSlider(position, value, topValue, bottomValue, slider, thumb);
        }

        public static float HScrollbar(float value, float size, float leftValue, float rightValue, params LayoutOption[] options)
        {
            return HScrollbar(value, size, leftValue, rightValue, Skin.hScrollbarStyle, options);
        }

        public static float HScrollbar(float value, float size, float leftValue, float rightValue, GUIStyle style,
                                       params LayoutOption[] options)
        {
            Rect position = GUILayoutUtility.ReserveRect(GUIContent.Temp(kHorizontalSliderText), style, options);
            return GUI.HScrollbar(position, value, size, leftValue, rightValue, style);
        }

        public static float VScrollbar(float value, float size, float topValue, float bottomValue, params LayoutOption[] options)
        {
            return VScrollbar(value, size, topValue, bottomValue, Skin.vScrollbarStyle, options);
        }

        public static float VScrollbar(float value, float size, float topValue, float bottomValue, GUIStyle style,
                                       params LayoutOption[] options)
        {
            Rect position = GUILayoutUtility.ReserveRect(GUIContent.Temp(kVerticalScrollbarText), style, options);
            return GUI.VScrollbar(position, value, size, topValue, bottomValue, style);
        }

        // A fixed gap along the current group's direction.
        public static void InsertGap(float pixels)
        {
            GUIUtility.CheckOnGUI();
            if (GUILayoutUtility.current.currentGroup.isVertical)
                GUILayoutUtility.ReserveRect(0, pixels, GUILayoutUtility.GapStyle, FixedHeightOption(pixels));
            else
                GUILayoutUtility.ReserveRect(pixels, 0, GUILayoutUtility.GapStyle, FixedWidthOption(pixels));
        }

        // A gap that takes nearly all the room the group has to spare.
        public static void FlexibleGap()
        {
            GUIUtility.CheckOnGUI();
            LayoutOption option = GUILayoutUtility.current.currentGroup.isVertical ? ExpandHeightOption(true) : ExpandWidthOption(true);
            option.value = 10000;
            GUILayoutUtility.ReserveRect(0, 0, GUILayoutUtility.GapStyle, option);
        }

        public static void BeginRow() { BeginRow(GUIContent.none, GUIStyle.none, null); }
        public static void BeginRow(params LayoutOption[] options) { BeginRow(GUIContent.none, GUIStyle.none, options); }
        public static void BeginRow(GUIStyle style, params LayoutOption[] options) { BeginRow(GUIContent.none, style, options); }
        public static void BeginRow(string text, GUIStyle style, params LayoutOption[] options) { BeginRow(GUIContent.Temp(text), style, options); }
        public static void BeginRow(Texture image, GUIStyle style, params LayoutOption[] options) { BeginRow(GUIContent.Temp(image), style, options); }
        public static void BeginRow(GUIContent content, GUIStyle style, params LayoutOption[] options) { BeginLine(content, style, options, false); }
        public static void EndRow() { GUILayoutUtility.EndLayoutGroup(); }

        public static void BeginColumn() { BeginColumn(GUIContent.none, GUIStyle.none, null); }
        public static void BeginColumn(params LayoutOption[] options) { BeginColumn(GUIContent.none, GUIStyle.none, options); }
        public static void BeginColumn(GUIStyle style, params LayoutOption[] options) { BeginColumn(GUIContent.none, style, options); }
        public static void BeginColumn(string text, GUIStyle style, params LayoutOption[] options) { BeginColumn(GUIContent.Temp(text), style, options); }
        public static void BeginColumn(Texture image, GUIStyle style, params LayoutOption[] options) { BeginColumn(GUIContent.Temp(image), style, options); }
        public static void BeginColumn(GUIContent content, GUIStyle style, params LayoutOption[] options) { BeginLine(content, style, options, true); }
        public static void EndColumn() { GUILayoutUtility.EndLayoutGroup(); }

        static void BeginLine(GUIContent content, GUIStyle style, LayoutOption[] options, bool vertical)
        {
            LayoutGroup group = GUILayoutUtility.BeginLine(style, options, vertical);
            if (!ReferenceEquals(style, GUIStyle.none) || !ReferenceEquals(content, GUIContent.none))
                GUI.Box(group.rect, content, style);
        }

        public static void BeginFixedArea(Rect screenRect) { BeginFixedArea(screenRect, GUIContent.none, GUIStyle.none); }
        public static void BeginFixedArea(Rect screenRect, string text) { BeginFixedArea(screenRect, GUIContent.Temp(text), GUIStyle.none); }
        public static void BeginFixedArea(Rect screenRect, Texture image) { BeginFixedArea(screenRect, GUIContent.Temp(image), GUIStyle.none); }
        public static void BeginFixedArea(Rect screenRect, GUIContent content) { BeginFixedArea(screenRect, content, GUIStyle.none); }
        public static void BeginFixedArea(Rect screenRect, GUIStyle style) { BeginFixedArea(screenRect, GUIContent.none, style); }
        public static void BeginFixedArea(Rect screenRect, string text, GUIStyle style) { BeginFixedArea(screenRect, GUIContent.Temp(text), style); }
        public static void BeginFixedArea(Rect screenRect, Texture image, GUIStyle style) { BeginFixedArea(screenRect, GUIContent.Temp(image), style); }

        public static void BeginFixedArea(Rect screenRect, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            LayoutGroup group = GUILayoutUtility.BeginLayoutArea(style, typeof(LayoutGroup));
            if (Event.current.type == EventType.Layout)
            {
                group.originAtZero = true;
                group.minWidth = group.maxWidth = screenRect.width;
                group.minHeight = group.maxHeight = screenRect.height;
                group.rect = Rect.MinMaxRect(screenRect.xMin, screenRect.yMin, group.rect.xMax, group.rect.yMax);
            }
            GUI.BeginClipGroup(group.rect, content, style);
        }

        public static void EndArea()
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type == EventType.Used)
                return;
            GUILayoutUtility.current.currentGroup.EndReservations();
            GUILayoutUtility.current.groupStack.Pop();
            GUILayoutUtility.current.currentGroup = GUILayoutUtility.current.groupStack.Peek();
            GUI.EndClipGroup();
        }

        public static Vector2 BeginScrollAreaWithSkinStyles(Vector2 scrollPosition, params LayoutOption[] options)
        {
            return BeginScrollAreaWithSkinStyles(scrollPosition, false, false, Skin.hScrollbarStyle, Skin.vScrollbarStyle,
                                                 Skin.scrollRegionStyle, options);
        }

        public static Vector2 BeginScrollAreaWithSkinStyles(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                                            params LayoutOption[] options)
        {
            return BeginScrollAreaWithSkinStyles(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, Skin.hScrollbarStyle,
                                                 Skin.vScrollbarStyle, Skin.scrollRegionStyle, options);
        }

        public static Vector2 BeginScrollAreaWithSkinStyles(Vector2 scrollPosition, GUIStyle horizontalScrollbar,
                                                            GUIStyle verticalScrollbar, params LayoutOption[] options)
        {
            return BeginScrollAreaWithSkinStyles(scrollPosition, false, false, horizontalScrollbar, verticalScrollbar,
                                                 Skin.scrollRegionStyle, options);
        }

        public static Vector2 BeginScrollAreaWithSkinStyles(Vector2 scrollPosition, GUIStyle style)
        {
            return BeginScrollAreaWithSkinStyles(scrollPosition, style, null);
        }

        // A style's own scrollbars are named after it; the skin's are taken where it has none.
        public static Vector2 BeginScrollAreaWithSkinStyles(Vector2 scrollPosition, GUIStyle style, params LayoutOption[] options)
        {
            string name = style.name;
            GUIStyle vertical = Skin.FindStyle(name + kVerticalScrollbarSuffix) ?? Skin.vScrollbarStyle;
            GUIStyle horizontal = Skin.FindStyle(name + kHorizontalScrollbarSuffix) ?? Skin.hScrollbarStyle;
            return BeginScrollAreaWithSkinStyles(scrollPosition, false, false, horizontal, vertical, style, options);
        }

        public static Vector2 BeginScrollAreaWithSkinStyles(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                                            GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                                            params LayoutOption[] options)
        {
            return BeginScrollAreaWithSkinStyles(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar,
                                                 verticalScrollbar, Skin.scrollRegionStyle, options);
        }

        public static Vector2 BeginScrollAreaWithSkinStyles(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                                            GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                                            GUIStyle background, params LayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            ScrollLayoutGroup group =
                (ScrollLayoutGroup)GUILayoutUtility.BeginLayoutGroup(background, null, typeof(ScrollLayoutGroup));
            if (Event.current.type == EventType.Layout)
            {
                group.originAtZero = true;
                group.isVertical = true;
                group.stretchWidth = 1;
                group.stretchHeight = 1;
                group.horizontalScrollbar = horizontalScrollbar;
                group.verticalScrollbar = verticalScrollbar;
                group.needsHorizontalScrollbar = alwaysShowHorizontal;
                group.needsVerticalScrollbar = alwaysShowVertical;
                group.ApplyOptions(options);
            }
            return GUI.BeginScrollRegion(group.rect, scrollPosition, new Rect(0, 0, group.clientWidth, group.clientHeight),
                                         alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar, background);
        }

        public static void EndScrollArea() { EndScrollArea(true); }

        public static void EndScrollArea(bool handleScrollWheel)
        {
            GUILayoutUtility.EndLayoutGroup();
            GUI.EndScrollRegion(handleScrollWheel);
        }

        public static LayoutOption FixedWidthOption(float width) { return new LayoutOption(LayoutOption.Kind.FixedWidth, width); }
        public static LayoutOption FixedHeightOption(float height) { return new LayoutOption(LayoutOption.Kind.FixedHeight, height); }
        public static LayoutOption MinimumWidthOption(float width) { return new LayoutOption(LayoutOption.Kind.MinWidth, width); }
        public static LayoutOption MaximumWidthOption(float width) { return new LayoutOption(LayoutOption.Kind.MaxWidth, width); }
        public static LayoutOption MinimumHeightOption(float height) { return new LayoutOption(LayoutOption.Kind.MinHeight, height); }
        public static LayoutOption MaximumHeightOption(float height) { return new LayoutOption(LayoutOption.Kind.MaxHeight, height); }
        public static LayoutOption ExpandWidthOption(bool expand) { return new LayoutOption(LayoutOption.Kind.StretchWidth, expand ? 1 : 0); }
        public static LayoutOption ExpandHeightOption(bool expand) { return new LayoutOption(LayoutOption.Kind.StretchHeight, expand ? 1 : 0); }
    }
}
