using System;

namespace KorvaEngine
{
    // The drag of one slider's thumb, kept per control between events.
    internal class SliderDragState
    {
        public float dragStartPosition;
        public float dragStartValue;
        public bool dragging;
    }

    // One slider or scrollbar thumb for one GUI event: draws the track and thumb, follows drags,
    // pages towards a held press on the track, and answers the control's new value.
    internal struct SliderHandler
    {
        readonly Rect rect;
        readonly float currentValue;
        readonly float visibleSize;
        readonly float startValue;
        readonly float endValue;
        readonly GUIStyle trackStyle;
        readonly GUIStyle thumbStyle;
        readonly bool horizontal;
        readonly int controlId;

        public SliderHandler(Rect rect, float currentValue, float visibleSize, float startValue, float endValue,
                             GUIStyle trackStyle, GUIStyle thumbStyle, bool horizontal, int controlId)
        {
            this.rect = rect;
            this.currentValue = currentValue;
            this.visibleSize = visibleSize;
            this.startValue = startValue;
            this.endValue = endValue;
            this.trackStyle = trackStyle;
            this.thumbStyle = thumbStyle;
            this.horizontal = horizontal;
            this.controlId = controlId;
        }

        public float Handle()
        {
            if (trackStyle == null || thumbStyle == null)
                return currentValue;
            switch (CurrentEventType())
            {
                case EventType.MouseDown: return OnMouseDown();
                case EventType.MouseDrag: return OnMouseDrag();
                case EventType.MouseUp: return OnMouseUp();
                case EventType.Repaint: return OnRepaint();
                default: return currentValue;
            }
        }

        // Mathf's comparison: with a limit that is not a number the end is taken.
        internal float MinValue { get { return Mathf.Min(startValue, endValue); } }
        internal float MaxValue { get { return Math.Max(startValue, endValue) - visibleSize; } }

        float OnMouseDown()
        {
            if (!rect.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = controlId;
            CurrentEvent().Use();
            if (ThumbHitRect().Contains(CurrentEvent().mousePosition))
            {
                StartDraggingWithValue(ClampedCurrentValue());
                return currentValue;
            }
            GUI.changed = true;
            if (SupportsPageMovements())
            {
                SliderState().dragging = false;
                GUI.nextScrollStepTime = GUI.Now.AddMilliseconds(250);
                GUI.scrollTroughSide = CurrentScrollTroughSide();
                return PageMovementValue();
            }
            float newValue = ValueForCurrentMousePosition();
            StartDraggingWithValue(newValue);
            return Clamp(newValue);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != controlId)
                return currentValue;
            SliderDragState state = SliderState();
            if (!state.dragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            // A track no longer than its thumb leaves the thumb no room: the value stays, rather
            // than becoming a division by zero (infinite, or not a number for no movement).
            float perPixel = PixelsPerUnit();
            if (perPixel == 0)
                return Clamp(state.dragStartValue);
            float delta = MousePosition() - state.dragStartPosition;
            return Clamp(state.dragStartValue + delta / perPixel);
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == controlId)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            trackStyle.Draw(rect, GUIContent.none, controlId);
            thumbStyle.Draw(ThumbRect(), GUIContent.none, controlId);
            if (GUIUtility.hotControl != controlId || !rect.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            if (ThumbRect().Contains(CurrentEvent().mousePosition))
            {
                // The thumb has reached the held press: paging ends.
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            if (GUI.Now < GUI.nextScrollStepTime)
                return currentValue;
            if (CurrentScrollTroughSide() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = GUI.Now.AddMilliseconds(30);
            if (SupportsPageMovements())
            {
                SliderState().dragging = false;
                GUI.changed = true;
                return PageMovementValue();
            }
            return ClampedCurrentValue();
        }

        EventType CurrentEventType() { return CurrentEvent().GetTypeForControl(controlId); }

        int CurrentScrollTroughSide()
        {
            float mouse = horizontal ? CurrentEvent().mousePosition.x : CurrentEvent().mousePosition.y;
            float thumb = horizontal ? ThumbRect().x : ThumbRect().y;
            return mouse > thumb ? 1 : -1;
        }

        bool IsEmptySlider() { return startValue == endValue; }

        bool SupportsPageMovements() { return visibleSize != 0 && GUI.usePageScrollbars; }

        float PageMovementValue()
        {
            float value = currentValue;
            int sign = startValue > endValue ? -1 : 1;
            if (MousePosition() > PageUpMovementBound())
                value += visibleSize * sign * 0.9f;
            else
                value -= visibleSize * sign * 0.9f;
            return Clamp(value);
        }

        float PageUpMovementBound()
        {
            Rect thumb = ThumbRect();
            return horizontal ? thumb.xMax - rect.x : thumb.yMax - rect.y;
        }

        Event CurrentEvent() { return Event.current; }

        float ValueForCurrentMousePosition()
        {
            float perPixel = PixelsPerUnit();
            if (perPixel == 0)
                return ClampedCurrentValue();
            Rect thumb = ThumbRect();
            float half = horizontal ? thumb.width * 0.5f : thumb.height * 0.5f;
            return (MousePosition() - half) / perPixel + startValue - visibleSize * 0.5f;
        }

        float Clamp(float value)
        {
            if (value < MinValue)
                return MinValue;
            if (value > MaxValue)
                return MaxValue;
            return value;
        }

        Rect ThumbHitRect()
        {
            Rect thumb = ThumbRect();
            if (thumb.width < 12)
            {
                thumb.x -= (12 - thumb.width) / 2;
                thumb.width = 12;
            }
            if (thumb.height < 12)
            {
                thumb.y -= (12 - thumb.height) / 2;
                thumb.height = 12;
            }
            return thumb;
        }

        Rect ThumbRect() { return horizontal ? HorizontalThumbRect() : VerticalThumbRect(); }

        Rect VerticalThumbRect()
        {
            float perPixel = PixelsPerUnit();
            RectOffset padding = trackStyle.GetRectOffset2;
            float x = rect.x + padding.left;
            float width = rect.width - padding.left - padding.right;
            if (startValue < endValue)
                return new Rect(x, (ClampedCurrentValue() - startValue) * perPixel + rect.y + padding.top, width,
                                visibleSize * perPixel + ThumbSize());
            return new Rect(x, (ClampedCurrentValue() + visibleSize - startValue) * perPixel + rect.y + padding.top, width,
                            visibleSize * -perPixel + ThumbSize());
        }

        Rect HorizontalThumbRect()
        {
            float perPixel = PixelsPerUnit();
            RectOffset padding = trackStyle.GetRectOffset2;
            if (startValue < endValue)
                return new Rect((ClampedCurrentValue() - startValue) * perPixel + rect.x + padding.left, rect.y + padding.top,
                                visibleSize * perPixel + ThumbSize(), rect.height - padding.top - padding.bottom);
            return new Rect((ClampedCurrentValue() + visibleSize - startValue) * perPixel + rect.x + padding.left, rect.y,
                            visibleSize * -perPixel + ThumbSize(), rect.height);
        }

        float ClampedCurrentValue() { return Clamp(currentValue); }

        float MousePosition()
        {
            return horizontal ? CurrentEvent().mousePosition.x - rect.x : CurrentEvent().mousePosition.y - rect.y;
        }

        // Pixels per value unit, negative for a reversed control. Equal ends have no range: the
        // thumb then stays at the start instead of dividing by zero.
        float PixelsPerUnit()
        {
            if (IsEmptySlider())
                return 0;
            RectOffset padding = trackStyle.GetRectOffset2;
            float track = horizontal ? rect.width - padding.horizontal : rect.height - padding.vertical;
            return (track - ThumbSize()) / (endValue - startValue);
        }

        float ThumbSize()
        {
            RectOffset padding = thumbStyle.GetRectOffset2;
            if (horizontal)
                return thumbStyle.fixedWidth != 0 ? thumbStyle.fixedWidth : padding.horizontal;
            return thumbStyle.fixedHeight != 0 ? thumbStyle.fixedHeight : padding.vertical;
        }

        SliderDragState SliderState()
        {
            return (SliderDragState)GUIUtility.GetStateObject(typeof(SliderDragState), controlId);
        }

        void StartDraggingWithValue(float dragStartValue)
        {
            SliderDragState state = SliderState();
            state.dragStartPosition = MousePosition();
            state.dragStartValue = dragStartValue;
            state.dragging = true;
        }
    }
}
