using System;

namespace KorvaEngine
{
    // Sliders, and scrollbars: sliders whose thumb has a size, with a step button at each end.
    public partial class GUI
    {
        static readonly int sliderHint = Hash("Slider");
        internal const float scrollStepSize = 10f;
        static int s_ScrollControlId;
        // Step and page repeats are timed by this clock; a test may stand another in.
        static Func<DateTime> s_Clock = () => DateTime.Now;

        internal static DateTime Now { get { return s_Clock(); } }

        internal static int scrollControlId
        {
            get { return s_ScrollControlId; }
            set { s_ScrollControlId = value; }
        }

        public static float HSlider(Rect position, float value, float leftValue, float rightValue)
        {
            GUISkin skin = GetCurrentSkin();
            return HSlider(position, value, leftValue, rightValue, skin.hSliderStyle, skin.hSliderThumbStyle);
        }

        public static float HSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true,
                          GUIUtility.GetControlID(sliderHint, FocusType.Plain, position));
        }

        public static float VSlider(Rect position, float value, float topValue, float bottomValue)
        {
            GUISkin skin = GetCurrentSkin();
            return VSlider(position, value, topValue, bottomValue, skin.vSliderStyle, skin.vSliderThumbStyle);
        }

        public static float VSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false,
                          GUIUtility.GetControlID(sliderHint, FocusType.Plain, position));
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horizontal, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horizontal, id).Handle();
        }

        public static float HScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            GUISkin skin = GetCurrentSkin();
            return DoScrollbar(position, value, size, leftValue, rightValue, skin.hScrollbarStyle, skin.hScrollbarThumbStyle,
                               skin.hScrollbarLeftStyle, skin.hScrollbarRightStyle, true);
        }

        public static float HScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style)
        {
            GUISkin skin = GetCurrentSkin();
            return DoScrollbar(position, value, size, leftValue, rightValue, style, skin.GetStyle(style.name + "thumb"),
                               skin.GetStyle(style.name + "leftbutton"), skin.GetStyle(style.name + "rightbutton"), true);
        }

        public static float VScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            GUISkin skin = GetCurrentSkin();
            return DoScrollbar(position, value, size, topValue, bottomValue, skin.vScrollbarStyle, skin.vScrollbarThumbStyle,
                               skin.vScrollbarUpStyle, skin.vScrollbarDownStyle, false);
        }

        public static float VScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle style)
        {
            GUISkin skin = GetCurrentSkin();
            return DoScrollbar(position, value, size, topValue, bottomValue, style, skin.GetStyle(style.name + "thumb"),
                               skin.GetStyle(style.name + "upbutton"), skin.GetStyle(style.name + "downbutton"), false);
        }

        internal static float DoScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle slider,
                                          GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton, bool horizontal)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(sliderHint, FocusType.Passive, position);
            Rect trough, decrease, increase;
            if (horizontal)
            {
                float left = leftButton.fixedWidth, right = rightButton.fixedWidth;
                trough = new Rect(position.x + left, position.y, position.width - left - right, position.height);
                decrease = new Rect(position.x, position.y, left, position.height);
                increase = new Rect(position.xMax - right, position.y, right, position.height);
            }
            else
            {
                float up = leftButton.fixedHeight, down = rightButton.fixedHeight;
                trough = new Rect(position.x, position.y + up, position.width, position.height - up - down);
                decrease = new Rect(position.x, position.y, position.width, up);
                increase = new Rect(position.x, position.yMax - down, position.width, down);
            }
            value = Slider(trough, value, size, leftValue, rightValue, slider, thumb, horizontal, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float sign = leftValue < rightValue ? 1 : -1;
            if (ScrollbarStepButton(id, decrease, leftButton))
                value -= scrollStepSize * sign;
            if (ScrollbarStepButton(id, increase, rightButton))
                value += scrollStepSize * sign;
            if (wasMouseUp && Event.current.type == EventType.Used)
                scrollControlId = 0;
            if (leftValue < rightValue)
                return Mathf.Clamp(value, leftValue, rightValue - size);
            return Mathf.Clamp(value, rightValue, leftValue - size);
        }

        // True when a held step button steps now: at once, then after 250 ms, then every 30 ms.
        static bool ScrollbarStepButton(int scrollerId, Rect rect, GUIStyle style)
        {
            if (!DoHoldButton(rect, GUIContent.none, style, FocusType.Passive))
                return false;
            bool firstPress = scrollControlId != scrollerId;
            scrollControlId = scrollerId;
            bool step = false;
            DateTime now = Now;
            if (firstPress)
            {
                step = true;
                nextScrollStepTime = now.AddMilliseconds(250);
            }
            else if (now >= nextScrollStepTime)
            {
                step = true;
                nextScrollStepTime = now.AddMilliseconds(30);
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return step;
        }
    }
}
