namespace KorvaEngine
{
    // The column of a scroll area: its content may be larger than the area, which then shows
    // scrollbars and hands the content its minimum size.
    public class ScrollLayoutGroup : LayoutGroup
    {
        public GUIStyle horizontalScrollbar, verticalScrollbar;
        public float contentMinWidth, contentMaxWidth, contentMinHeight, contentMaxHeight;
        public float clientWidth, clientHeight;
        public bool allowHorizontalScroll = true, allowVerticalScroll = true;
        public bool needsHorizontalScrollbar, needsVerticalScrollbar;

        // An area that scrolls asks at most this much of its parent unless an option says more.
        const float kScrollingMinimum = 32;

        public override void CalcWidth()
        {
            float givenMin = minWidth, givenMax = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0;
                maxWidth = 0;
            }
            base.CalcWidth();
            contentMinWidth = minWidth;
            contentMaxWidth = maxWidth;
            if (!allowHorizontalScroll)
                return;
            if (minWidth > kScrollingMinimum)
                minWidth = kScrollingMinimum;
            if (givenMin != 0)
                minWidth = givenMin;
            if (givenMax != 0)
            {
                maxWidth = givenMax;
                stretchWidth = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float available = width;
            if (needsVerticalScrollbar)
                available -= verticalScrollbar.fixedWidth + verticalScrollbar.GetRectOffset1.left;
            if (allowHorizontalScroll && available < contentMinWidth)
            {
                needsHorizontalScrollbar = true;
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
                base.SetHorizontal(x, contentMinWidth);
                rect.width = width;
                clientWidth = contentMinWidth;
                return;
            }
            needsHorizontalScrollbar = false;
            if (allowHorizontalScroll)
            {
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
            }
            base.SetHorizontal(x, available);
            rect.width = width;
            clientWidth = available;
        }

        public override void CalcHeight()
        {
            float givenMin = minHeight, givenMax = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0;
                maxHeight = 0;
            }
            base.CalcHeight();
            contentMinHeight = minHeight;
            contentMaxHeight = maxHeight;
            if (needsHorizontalScrollbar)
            {
                float bar = horizontalScrollbar.fixedHeight + horizontalScrollbar.GetRectOffset1.top;
                minHeight += bar;
                maxHeight += bar;
            }
            if (!allowVerticalScroll)
                return;
            if (minHeight > kScrollingMinimum)
                minHeight = kScrollingMinimum;
            if (givenMin != 0)
                minHeight = givenMin;
            if (givenMax != 0)
            {
                maxHeight = givenMax;
                stretchHeight = 0;
            }
        }

        public override void SetVertical(float y, float height)
        {
            float available = height;
            if (needsHorizontalScrollbar)
                available -= horizontalScrollbar.fixedHeight + horizontalScrollbar.GetRectOffset1.top;
            if (allowVerticalScroll && available < contentMinHeight)
            {
                if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
                {
                    // The vertical bar takes room from the width: lay the content out again narrower.
                    clientWidth = rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.GetRectOffset1.left;
                    if (clientWidth < contentMinWidth)
                        clientWidth = contentMinWidth;
                    float outerWidth = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = outerWidth;
                }
                float givenMin = minHeight, givenMax = maxHeight;
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
                base.SetVertical(y, contentMinHeight);
                minHeight = givenMin;
                maxHeight = givenMax;
                rect.height = height;
                clientHeight = contentMinHeight;
                return;
            }
            if (allowVerticalScroll)
            {
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
            }
            base.SetVertical(y, available);
            rect.height = height;
            clientHeight = available;
        }
    }
}
