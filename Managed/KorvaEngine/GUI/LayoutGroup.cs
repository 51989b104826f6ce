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
        // when it has none. Kept as numbers; the record margin hands out is made once and passed
        // on to the group that follows this one in the next Layout event.
        int m_MarginLeft, m_MarginRight, m_MarginTop, m_MarginBottom;
        RectOffset m_MarginRecord;

        public LayoutGroup() : base(0, 0, 0, 0, GUIStyle.none) { }

        public LayoutGroup(GUIStyle style, LayoutOption[] options) : base(0, 0, 0, 0, style)
        {
            if (options != null)
                ApplyOptions(options);
            CopyMargin(style.GetRectOffset1);
        }

        public override RectOffset margin
        {
            get
            {
                if (m_MarginRecord == null)
                    m_MarginRecord = new RectOffset();
                m_MarginRecord.left = m_MarginLeft;
                m_MarginRecord.right = m_MarginRight;
                m_MarginRecord.top = m_MarginTop;
                m_MarginRecord.bottom = m_MarginBottom;
                return m_MarginRecord;
            }
        }

        void CopyMargin(RectOffset source)
        {
            m_MarginLeft = source.left;
            m_MarginRight = source.right;
            m_MarginTop = source.top;
            m_MarginBottom = source.bottom;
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

        // The entries this group had in the previous Layout event, while the new ones are reserved:
        // an entry at the same place may be taken again with what it measured.
        internal List<LayoutEntry> previousEntries;

        // While the reservations of a Layout event repeat those of the tree kept from the one before,
        // the group keeps its entries: the cursor is at the next to repeat.
        internal bool replaying;

        // What the passes change and the group was reserved with.
        float m_ReservedMinWidth, m_ReservedMaxWidth, m_ReservedMinHeight, m_ReservedMaxHeight;
        int m_ReservedStretchWidth, m_ReservedStretchHeight;
        int m_ReservedMarginLeft, m_ReservedMarginRight, m_ReservedMarginTop, m_ReservedMarginBottom;

        // A new root group following the one of the previous Layout event.
        internal static LayoutGroup Following(LayoutGroup previous)
        {
            var group = new LayoutGroup();
            group.TakePreviousEntries(previous);
            group.SaveReserved();
            return group;
        }

        internal void SaveReserved()
        {
            m_ReservedMinWidth = minWidth;
            m_ReservedMaxWidth = maxWidth;
            m_ReservedMinHeight = minHeight;
            m_ReservedMaxHeight = maxHeight;
            m_ReservedStretchWidth = stretchWidth;
            m_ReservedStretchHeight = stretchHeight;
            m_ReservedMarginLeft = m_MarginLeft;
            m_ReservedMarginRight = m_MarginRight;
            m_ReservedMarginTop = m_MarginTop;
            m_ReservedMarginBottom = m_MarginBottom;
        }

        internal override void RestoreReserved()
        {
            minWidth = m_ReservedMinWidth;
            maxWidth = m_ReservedMaxWidth;
            minHeight = m_ReservedMinHeight;
            maxHeight = m_ReservedMaxHeight;
            stretchWidth = m_ReservedStretchWidth;
            stretchHeight = m_ReservedStretchHeight;
            m_MarginLeft = m_ReservedMarginLeft;
            m_MarginRight = m_ReservedMarginRight;
            m_MarginTop = m_ReservedMarginTop;
            m_MarginBottom = m_ReservedMarginBottom;
            stretchCountX = stretchCountY = 100;
            childrenMinWidth = childrenMaxWidth = childrenMinHeight = childrenMaxHeight = 100;
        }

        internal void BeginRepeat()
        {
            replaying = true;
            cursor = 0;
            previousEntries = null;
        }

        // The next entry while the reservations repeat, to be kept when the reservation repeats it.
        LayoutEntry NextRepeatable()
        {
            return replaying && cursor < entries.Count ? entries[cursor] : null;
        }

        // The entry kept for a reservation that repeats it, or null.
        internal LayoutEntry KeepRepeatedContent(GUIStyle style, GUIContent content, LayoutOption[] options)
        {
            LayoutEntry next = NextRepeatable();
            return next != null && next.RepeatsContent(style, content, options) ? Keep(next) : null;
        }

        internal LayoutEntry KeepRepeatedSize(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                              LayoutOption[] options)
        {
            LayoutEntry next = NextRepeatable();
            return next != null && next.RepeatsSize(minWidth, maxWidth, minHeight, maxHeight, style, options) ? Keep(next) : null;
        }

        internal LayoutGroup KeepRepeatedGroup(GUIStyle style, LayoutOption[] options, bool vertical)
        {
            LayoutGroup next = NextRepeatable() as LayoutGroup;
            return next != null && next.isVertical == vertical && next.RepeatsGroup(style, options) ? (LayoutGroup)Keep(next) : null;
        }

        LayoutEntry Keep(LayoutEntry entry)
        {
            ++cursor;
            entry.kept = true;
            return entry;
        }

        // The first reservation that does not repeat: the entries before it stay, those from it on
        // may pass on what they measured, and the tree is placed anew.
        void Diverge()
        {
            replaying = false;
            previousEntries = entries;
            entries = new List<LayoutEntry>(previousEntries.Count);
            for (int i = 0; i < cursor; ++i)
                entries.Add(previousEntries[i]);
            GUILayoutUtility.NoteTreeChanged();
        }

        // The group's reservations are over: fewer than it kept is a change too.
        internal void EndReservations()
        {
            if (replaying)
            {
                replaying = false;
                if (cursor != entries.Count)
                {
                    entries.RemoveRange(cursor, entries.Count - cursor);
                    GUILayoutUtility.NoteTreeChanged();
                }
            }
            previousEntries = null;
        }

        // Only a group of the same kind at the same place passes its entries on; the previous
        // group lets go of its own previous ones, so no chain of old trees is kept.
        internal void TakePreviousEntries(LayoutGroup previous)
        {
            if (previous == null || previous.GetType() != GetType())
                return;
            previousEntries = previous.entries;
            previous.previousEntries = null;
            if (entries.Capacity < previousEntries.Count)
                entries.Capacity = previousEntries.Count;
            if (m_MarginRecord == null)
            {
                m_MarginRecord = previous.m_MarginRecord;
                previous.m_MarginRecord = null;
            }
        }

        internal LayoutEntry PreviousEntry()
        {
            if (replaying)
                return NextRepeatable();
            int index = entries.Count;
            return previousEntries != null && index < previousEntries.Count ? previousEntries[index] : null;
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
            if (replaying)
                Diverge();
            entries.Add(entry);
        }

        public override void CalcWidth()
        {
            if (kept)
            {
                kept = false;
                RestoreReserved();
            }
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
                for (int i = 0, count = entries.Count; i < count; ++i)
                {
                    LayoutEntry entry = entries[i];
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
                for (int i = 0, count = entries.Count; i < count; ++i)
                {
                    LayoutEntry entry = entries[i];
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
                m_MarginLeft = leftMargin;
                m_MarginRight = rightMargin;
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
                float start = x - m_MarginLeft;
                float full = width + m_MarginLeft + m_MarginRight;
                for (int i = 0, count = entries.Count; i < count; ++i)
                {
                    LayoutEntry entry = entries[i];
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
            for (int i = 0, count = entries.Count; i < count; ++i)
            {
                LayoutEntry entry = entries[i];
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
                for (int i = 0, count = entries.Count; i < count; ++i)
                {
                    LayoutEntry entry = entries[i];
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
                for (int i = 0, count = entries.Count; i < count; ++i)
                {
                    LayoutEntry entry = entries[i];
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
                m_MarginTop = topMargin;
                m_MarginBottom = bottomMargin;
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
                float start = y - m_MarginTop;
                float full = height + m_MarginTop + m_MarginBottom;
                for (int i = 0, count = entries.Count; i < count; ++i)
                {
                    LayoutEntry entry = entries[i];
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
            for (int i = 0, count = entries.Count; i < count; ++i)
            {
                LayoutEntry entry = entries[i];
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
