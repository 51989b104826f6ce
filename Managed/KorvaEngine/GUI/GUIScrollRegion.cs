using System;
using System.Collections.Generic;

namespace KorvaEngine
{
    // Scroll regions: a part of a larger view shown in a rectangle, with scrollbars where the
    // view does not fit and the scroll wheel.
    public partial class GUI
    {
        static readonly int scrollRegionHint = Hash("scrollRegion");
        static readonly Stack<ScrollRegionState> scrollRegionStack = new Stack<ScrollRegionState>();

        internal class ScrollRegionState
        {
            public Rect position;
            public Rect visibleRect;
            public Rect viewRect;
            public Vector2 scrollPosition;
            public bool apply;
            public Rect scrollTarget;

            internal void ScrollTo(Rect target)
            {
                scrollTarget = target;
                Rect visible = new Rect(visibleRect.x + scrollPosition.x, visibleRect.y + scrollPosition.y, visibleRect.width,
                                        visibleRect.height);
                if (target.xMax > visible.xMax)
                    scrollPosition.x += target.xMax - visible.xMax;
                if (target.x < visible.x)
                    scrollPosition.x -= visible.x - target.x;
                if (target.yMax > visible.yMax)
                    scrollPosition.y += target.yMax - visible.yMax;
                if (target.y < visible.y)
                    scrollPosition.y -= visible.y - target.y;
                apply = true;
            }
        }

        public static Vector2 BeginScrollRegion(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            GUISkin skin = GetCurrentSkin();
            return BeginScrollRegion(position, scrollPosition, viewRect, false, false, skin.hScrollbarStyle, skin.vScrollbarStyle,
                                     skin.scrollRegionStyle);
        }

        public static Vector2 BeginScrollRegion(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                                bool alwaysShowVertical)
        {
            GUISkin skin = GetCurrentSkin();
            return BeginScrollRegion(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                     skin.hScrollbarStyle, skin.vScrollbarStyle, skin.scrollRegionStyle);
        }

        public static Vector2 BeginScrollRegion(Rect position, Vector2 scrollPosition, Rect viewRect, GUIStyle horizontalScrollbar,
                                                GUIStyle verticalScrollbar)
        {
            return BeginScrollRegion(position, scrollPosition, viewRect, false, false, horizontalScrollbar, verticalScrollbar,
                                     GetCurrentSkin().scrollRegionStyle);
        }

        // No background of its own: the shared empty style draws nothing.
        public static Vector2 BeginScrollRegion(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                                bool alwaysShowVertical, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollRegion(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                     horizontalScrollbar, verticalScrollbar, GUIStyle.none);
        }

        public static Vector2 BeginScrollRegion(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                                bool alwaysShowVertical, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                                GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(scrollRegionHint, FocusType.Passive);
            ScrollRegionState state = (ScrollRegionState)GUIUtility.GetStateObject(typeof(ScrollRegionState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.viewRect = viewRect;
            state.visibleRect = new Rect(viewRect.x, viewRect.y, position.width, position.height);
            scrollRegionStack.Push(state);
            Rect clip = position;
            Event current = Event.current;
            switch (current.type)
            {
                case EventType.Layout:
                    // The scrollbars' identifiers, so that those inside stay the same on every event.
                    ReserveScrollbarIDs();
                    ReserveScrollbarIDs();
                    break;
                case EventType.Used:
                    break;
                default:
                {
                    bool needH = alwaysShowHorizontal, needV = alwaysShowVertical;
                    if (needH || viewRect.width > clip.width)
                    {
                        ShrinkForHorizontalBar(state, ref clip, horizontalScrollbar);
                        needH = true;
                    }
                    if (needV || viewRect.height > clip.height)
                    {
                        float room = verticalScrollbar.fixedWidth + verticalScrollbar.GetRectOffset1.left;
                        clip.width -= room;
                        state.visibleRect.width -= room;
                        needV = true;
                        if (!needH && viewRect.width > clip.width)
                        {
                            ShrinkForHorizontalBar(state, ref clip, horizontalScrollbar);
                            needH = true;
                        }
                    }
                    if (current.type == EventType.Repaint && background != GUIStyle.none)
                        background.Draw(position, position.Contains(current.mousePosition), false, needH && needV, false);
                    if (needH && horizontalScrollbar != GUIStyle.none)
                    {
                        scrollPosition.x = HScrollbar(new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight, clip.width,
                                                               horizontalScrollbar.fixedHeight),
                                                      scrollPosition.x, clip.width, 0, viewRect.width, horizontalScrollbar);
                    }
                    else
                    {
                        ReserveScrollbarIDs();
                        scrollPosition.x = horizontalScrollbar != GUIStyle.none
                            ? 0 : Mathf.Clamp(scrollPosition.x, 0, Math.Max(viewRect.width - position.width, 0));
                    }
                    if (needV && verticalScrollbar != GUIStyle.none)
                    {
                        scrollPosition.y = VScrollbar(new Rect(clip.xMax + verticalScrollbar.GetRectOffset1.left, clip.y,
                                                               verticalScrollbar.fixedWidth, clip.height),
                                                      scrollPosition.y, clip.height, 0, viewRect.height, verticalScrollbar);
                    }
                    else
                    {
                        ReserveScrollbarIDs();
                        scrollPosition.y = verticalScrollbar != GUIStyle.none
                            ? 0 : Mathf.Clamp(scrollPosition.y, 0, Math.Max(viewRect.height - position.height, 0));
                    }
                    break;
                }
            }
            GUIClip.Push(clip, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x), Mathf.Round(-scrollPosition.y - viewRect.y)),
                         Vector2.zero, false);
            return scrollPosition;
        }

        static void ShrinkForHorizontalBar(ScrollRegionState state, ref Rect clip, GUIStyle bar)
        {
            float room = bar.fixedHeight + bar.GetRectOffset1.top;
            clip.height -= room;
            state.visibleRect.height -= room;
        }

        // One scrollbar's three: its own and its two step buttons'.
        static void ReserveScrollbarIDs()
        {
            GUIUtility.GetControlID(sliderHint, FocusType.Passive);
            GUIUtility.GetControlID(holdButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(holdButtonHint, FocusType.Passive);
        }

        public static void EndScrollRegion()
        {
            EndScrollRegion(true);
        }

        public static void EndScrollRegion(bool handleScrollWheel)
        {
            ScrollRegionState state = scrollRegionStack.Peek();
            GUIUtility.CheckOnGUI();
            GUIClip.Pop();
            scrollRegionStack.Pop();
            Event current = Event.current;
            if (handleScrollWheel && current.type == EventType.ScrollWheel && state.position.Contains(current.mousePosition))
            {
                state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + current.mouseDelta.x * 20f, 0,
                                                     state.viewRect.width - state.visibleRect.width);
                state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + current.mouseDelta.y * 20f, 0,
                                                     state.viewRect.height - state.visibleRect.height);
                state.apply = true;
                current.Use();
            }
        }

        // A region a call left open (an exception, a missing end) stays with that call.
        internal static void ForgetScrollRegions()
        {
            scrollRegionStack.Clear();
        }

        internal static ScrollRegionState GetTopScrollRegion()
        {
            return scrollRegionStack.Count != 0 ? scrollRegionStack.Peek() : null;
        }

        // Outside every scroll region there is nothing to scroll: it does nothing.
        public static void ScrollIntoView(Rect position)
        {
            ScrollRegionState top = GetTopScrollRegion();
            if (top != null)
                top.ScrollTo(GUIClip.Unclip(position));
        }
    }
}
