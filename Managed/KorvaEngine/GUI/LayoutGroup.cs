using System;
using System.Collections.Generic;

namespace KorvaEngine
{
    // A column or a row of layout entries. The width pass runs before the horizontal placement and
    // both before the height pass, since wrapped text knows its height only once placed.
    public class LayoutGroup : LayoutEntry
    {
        public List<LayoutEntry> entries = new List<LayoutEntry>();
        public bool isVertical = true;
        public bool originAtZero;
        public float spacing;
        public bool isWindow;
        public int windowID = -1;
        public int cursor;
        protected int stretchCountX = 100, stretchCountY = 100;
        protected bool heightOptionGiven, widthOptionGiven;
        protected float childrenMinWidth = 100, childrenMaxWidth = 100;
        protected float childrenMinHeight = 100, childrenMaxHeight = 100;

        // The group's margin as its parent sees it: its style's, or its children's outer margins
        // when it has none.
        readonly RectOffset m_Margin = new RectOffset();

        public LayoutGroup() : base(0, 0, 0, 0, GUIStyle.none) { }

        public LayoutGroup(GUIStyle style, LayoutOption[] options) : base(0, 0, 0, 0, style)
        {
            if (options != null)
                ApplyOptions(options);
            CopyMargin(style.GetRectOffset1);
        }

        public override RectOffset margin
        {
            get { return m_Margin; }
        }

        void CopyMargin(RectOffset source)
        {
            m_Margin.left = source.left;
            m_Margin.right = source.right;
            m_Margin.top = source.top;
            m_Margin.bottom = source.bottom;
        }

        public override void ApplyOptions(LayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (LayoutOption option in options)
            {
                switch (option.kind)
                {
                    case LayoutOption.Kind.FixedWidth:
                    case LayoutOption.Kind.MinWidth:
                    case LayoutOption.Kind.MaxWidth:
                        widthOptionGiven = true;
                        break;
                    case LayoutOption.Kind.FixedHeight:
                    case LayoutOption.Kind.MinHeight:
                    case LayoutOption.Kind.MaxHeight:
                        heightOptionGiven = true;
                        break;
                    case LayoutOption.Kind.Spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        protected override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            CopyMargin(style.GetRectOffset1);
        }

        public void ResetCursor()
        {
            cursor = 0;
        }

        public Rect PeekNext()
        {
            if (cursor < entries.Count)
                return entries[cursor].rect;
            throw new ArgumentException(ExhaustedMessage());
        }

        public LayoutEntry GetNext()
        {
            if (cursor < entries.Count)
                return entries[cursor++];
            throw new ArgumentException(ExhaustedMessage());
        }

        public Rect GetLast()
        {
            if (cursor == 0)
            {
                Debug.LogError("You cannot call GetLast immediately after beginning a group.");
                return placeholderRect;
            }
            if (cursor <= entries.Count)
                return entries[cursor - 1].rect;
            Debug.LogError(PositionText() + " - type " + Event.current.type);
            return placeholderRect;
        }

        string PositionText()
        {
            return "Getting control " + cursor + "'s position in a group with only " + entries.Count + " controls when doing " +
                   Event.current.rawType;
        }

        string ExhaustedMessage()
        {
            return PositionText() + "\nAborting";
        }

        public void Add(LayoutEntry entry)
        {
            entries.Add(entry);
        }

        public override void CalcWidth()
        {
            RectOffset padding = style.GetRectOffset2;
            if (entries.Count == 0)
            {
                maxWidth = minWidth = padding.horizontal;
                return;
            }
            int leftMargin = 0, rightMargin = 0;
            childrenMinWidth = 0;
            childrenMaxWidth = 0;
            stretchCountX = 0;
            bool first = true;
            if (isVertical)
            {
                foreach (LayoutEntry entry in entries)
                {
                    entry.CalcWidth();
                    RectOffset m = entry.margin;
                    if (!entry.IsGap)
                    {
                        if (first)
                        {
                            leftMargin = m.left;
                            rightMargin = m.right;
                            first = false;
                        }
                        else
                        {
                            leftMargin = Mathf.Min(m.left, leftMargin);
                            rightMargin = Mathf.Min(m.right, rightMargin);
                        }
                        childrenMinWidth = Mathf.Max(entry.minWidth + m.horizontal, childrenMinWidth);
                        childrenMaxWidth = Mathf.Max(entry.maxWidth + m.horizontal, childrenMaxWidth);
                    }
                    stretchCountX += entry.stretchWidth;
                }
                childrenMinWidth -= leftMargin + rightMargin;
                childrenMaxWidth -= leftMargin + rightMargin;
            }
            else
            {
                int lastRight = 0;
                foreach (LayoutEntry entry in entries)
                {
                    entry.CalcWidth();
                    RectOffset m = entry.margin;
                    if (entry.IsGap)
                    {
                        childrenMinWidth += entry.minWidth;
                        childrenMaxWidth += entry.maxWidth;
                        stretchCountX += entry.stretchWidth;
                        continue;
                    }
                    int gap = first ? 0 : Mathf.Max(lastRight, m.left);
                    first = false;
                    childrenMinWidth += entry.minWidth + spacing + gap;
                    childrenMaxWidth += entry.maxWidth + spacing + gap;
                    lastRight = m.right;
                    stretchCountX += entry.stretchWidth;
                }
                childrenMinWidth -= spacing;
                childrenMaxWidth -= spacing;
                leftMargin = entries[0].margin.left;
                rightMargin = lastRight;
            }
            float leftPadding, rightPadding;
            if (ReferenceEquals(style, GUIStyle.none) && !heightOptionGiven)
            {
                m_Margin.left = leftMargin;
                m_Margin.right = rightMargin;
                leftPadding = rightPadding = 0;
            }
            else
            {
                leftPadding = Mathf.Max(padding.left, leftMargin);
                rightPadding = Mathf.Max(padding.right, rightMargin);
            }
            minWidth = Mathf.Max(minWidth, childrenMinWidth + leftPadding + rightPadding);
            if (maxWidth == 0)
            {
                stretchWidth += stretchCountX + (style.stretchWidth ? 1 : 0);
                maxWidth = childrenMaxWidth + leftPadding + rightPadding;
            }
            else
            {
                stretchWidth = 0;
            }
            maxWidth = Mathf.Max(maxWidth, minWidth);
            if (style.fixedWidth != 0)
            {
                maxWidth = minWidth = style.fixedWidth;
                stretchWidth = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (originAtZero)
                x = 0;
            RectOffset padding = style.GetRectOffset2;
            if (isVertical)
            {
                bool styled = !ReferenceEquals(style, GUIStyle.none);
                float start = x - m_Margin.left;
                float full = width + m_Margin.horizontal;
                foreach (LayoutEntry entry in entries)
                {
                    RectOffset m = entry.margin;
                    float childX, childWidth;
                    if (styled)
                    {
                        float left = Mathf.Max(m.left, padding.left);
                        childX = x + left;
                        childWidth = width - Mathf.Max(m.right, padding.right) - left;
                    }
                    else
                    {
                        childX = start + m.left;
                        childWidth = full - m.horizontal;
                    }
                    if (entry.stretchWidth != 0)
                        entry.SetHorizontal(childX, childWidth);
                    else
                        entry.SetHorizontal(childX, Mathf.Clamp(childWidth, entry.minWidth, entry.maxWidth));
                }
                return;
            }
            if (!ReferenceEquals(style, GUIStyle.none))
            {
                float left = padding.left, right = padding.right;
                if (entries.Count > 0)
                {
                    left = Mathf.Max(left, entries[0].margin.left);
                    right = Mathf.Max(right, entries[entries.Count - 1].margin.right);
                }
                x += left;
                width -= right + left;
            }
            float available = width - spacing * (entries.Count - 1);
            float t = 0;
            if (childrenMinWidth != childrenMaxWidth)
                t = Mathf.Clamp((available - childrenMinWidth) / (childrenMaxWidth - childrenMinWidth), 0, 1);
            float extra = 0;
            if (available > childrenMaxWidth && stretchCountX > 0)
                extra = (available - childrenMaxWidth) / stretchCountX;
            int lastRight = 0;
            bool first = true;
            foreach (LayoutEntry entry in entries)
            {
                float w = Mathf.Lerp(entry.minWidth, entry.maxWidth, t) + extra * entry.stretchWidth;
                if (!entry.IsGap)
                {
                    int left = entry.margin.left;
                    if (first)
                    {
                        left = 0;
                        first = false;
                    }
                    x += Mathf.Max(lastRight, left);
                    lastRight = entry.margin.right;
                }
                entry.SetHorizontal(Mathf.Round(x), Mathf.Round(w));
                x += w + spacing;
            }
        }

        public override void CalcHeight()
        {
            RectOffset padding = style.GetRectOffset2;
            if (entries.Count == 0)
            {
                maxHeight = minHeight = padding.vertical;
                return;
            }
            int topMargin = 0, bottomMargin = 0;
            childrenMinHeight = 0;
            childrenMaxHeight = 0;
            stretchCountY = 0;
            bool first = true;
            if (isVertical)
            {
                int lastBottom = 0;
                foreach (LayoutEntry entry in entries)
                {
                    entry.CalcHeight();
                    RectOffset m = entry.margin;
                    if (entry.IsGap)
                    {
                        childrenMinHeight += entry.minHeight;
                        childrenMaxHeight += entry.maxHeight;
                        stretchCountY += entry.stretchHeight;
                        continue;
                    }
                    int gap = first ? 0 : Mathf.Max(lastBottom, m.top);
                    first = false;
                    childrenMinHeight += entry.minHeight + spacing + gap;
                    childrenMaxHeight += entry.maxHeight + spacing + gap;
                    lastBottom = m.bottom;
                    stretchCountY += entry.stretchHeight;
                }
                childrenMinHeight -= spacing;
                childrenMaxHeight -= spacing;
                topMargin = entries[0].margin.top;
                bottomMargin = lastBottom;
            }
            else
            {
                foreach (LayoutEntry entry in entries)
                {
                    entry.CalcHeight();
                    RectOffset m = entry.margin;
                    if (!entry.IsGap)
                    {
                        if (first)
                        {
                            topMargin = m.top;
                            bottomMargin = m.bottom;
                            first = false;
                        }
                        else
                        {
                            topMargin = Mathf.Min(m.top, topMargin);
                            bottomMargin = Mathf.Min(m.bottom, bottomMargin);
                        }
                        childrenMinHeight = Mathf.Max(entry.minHeight, childrenMinHeight);
                        childrenMaxHeight = Mathf.Max(entry.maxHeight, childrenMaxHeight);
                    }
                    stretchCountY += entry.stretchHeight;
                }
            }
            float topPadding, bottomPadding;
            if (ReferenceEquals(style, GUIStyle.none) && !widthOptionGiven)
            {
                m_Margin.top = topMargin;
                m_Margin.bottom = bottomMargin;
                topPadding = bottomPadding = 0;
            }
            else
            {
                topPadding = Mathf.Max(padding.top, topMargin);
                bottomPadding = Mathf.Max(padding.bottom, bottomMargin);
            }
            minHeight = Mathf.Max(minHeight, childrenMinHeight + topPadding + bottomPadding);
            if (maxHeight == 0)
            {
                stretchHeight += stretchCountY + (style.stretchHeight ? 1 : 0);
                maxHeight = childrenMaxHeight + topPadding + bottomPadding;
            }
            else
            {
                stretchHeight = 0;
            }
            maxHeight = Mathf.Max(maxHeight, minHeight);
            if (style.fixedHeight != 0)
            {
                maxHeight = minHeight = style.fixedHeight;
                stretchHeight = 0;
            }
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            if (originAtZero)
                y = 0;
            RectOffset padding = style.GetRectOffset2;
            if (!isVertical)
            {
                bool styled = !ReferenceEquals(style, GUIStyle.none);
                float start = y - m_Margin.top;
                float full = height + m_Margin.vertical;
                foreach (LayoutEntry entry in entries)
                {
                    RectOffset m = entry.margin;
                    float childY, childHeight;
                    if (styled)
                    {
                        float top = Mathf.Max(m.top, padding.top);
                        childY = y + top;
                        childHeight = height - Mathf.Max(m.bottom, padding.bottom) - top;
                    }
                    else
                    {
                        childY = start + m.top;
                        childHeight = full - m.vertical;
                    }
                    if (entry.stretchHeight != 0)
                        entry.SetVertical(childY, childHeight);
                    else
                        entry.SetVertical(childY, Mathf.Clamp(childHeight, entry.minHeight, entry.maxHeight));
                }
                return;
            }
            if (!ReferenceEquals(style, GUIStyle.none))
            {
                float top = Mathf.Max(padding.top, entries[0].margin.top);
                float bottom = Mathf.Max(padding.bottom, entries[entries.Count - 1].margin.bottom);
                y += top;
                height -= bottom + top;
            }
            float available = height - spacing * (entries.Count - 1);
            float t = 0;
            if (childrenMinHeight != childrenMaxHeight)
                t = Mathf.Clamp((available - childrenMinHeight) / (childrenMaxHeight - childrenMinHeight), 0, 1);
            float extra = 0;
            if (available > childrenMaxHeight && stretchCountY > 0)
                extra = (available - childrenMaxHeight) / stretchCountY;
            int lastBottom = 0;
            bool first = true;
            foreach (LayoutEntry entry in entries)
            {
                float h = Mathf.Lerp(entry.minHeight, entry.maxHeight, t) + extra * entry.stretchHeight;
                if (!entry.IsGap)
                {
                    int top = entry.margin.top;
                    if (first)
                    {
                        top = 0;
                        first = false;
                    }
                    y += Mathf.Max(lastBottom, top);
                    lastBottom = entry.margin.bottom;
                }
                entry.SetVertical(Mathf.Round(y), Mathf.Round(h));
                y += h + spacing;
            }
        }

        public override string ToString()
        {
            string text = base.ToString() + " Children min H: " + childrenMinHeight + "{\n";
            debugIndent += 4;
            foreach (LayoutEntry entry in entries)
                text += entry + "\n";
            debugIndent -= 4;
            return text + new string(' ', debugIndent) + "}";
        }
    }
}
