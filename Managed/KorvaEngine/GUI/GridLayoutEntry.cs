namespace KorvaEngine
{
    // A grid of equal items, several to a row, sized from its largest item unless options or the
    // style fix the item size.
    public class GridLayoutEntry : LayoutEntry
    {
        internal int itemCount, itemsPerRow;
        float minItemWidth = -1, maxItemWidth = -1, minItemHeight = -1, maxItemHeight = -1;

        public GridLayoutEntry(GUIContent[] contents, int itemsPerRow, GUIStyle itemStyle, LayoutOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            itemCount = contents.Length;
            this.itemsPerRow = itemsPerRow;
            ApplyStyleSettings(itemStyle);
            ApplyOptions(options);
            if (itemsPerRow == 0 || itemCount == 0)
                return;
            int rows = itemCount / itemsPerRow + (itemCount % itemsPerRow != 0 ? 1 : 0);
            RectOffset m = itemStyle.GetRectOffset1;
            int hSpace = (itemsPerRow - 1) * Mathf.Max(m.left, m.right);
            int vSpace = (rows - 1) * Mathf.Max(m.top, m.bottom);
            if (itemStyle.fixedWidth != 0)
                minItemWidth = maxItemWidth = itemStyle.fixedWidth;
            if (itemStyle.fixedHeight != 0)
                minItemHeight = maxItemHeight = itemStyle.fixedHeight;
            if (minItemWidth == -1)
            {
                if (minWidth != 0)
                    minItemWidth = (minWidth - hSpace) / itemsPerRow;
                if (maxWidth != 0)
                    maxItemWidth = (maxWidth - hSpace) / itemsPerRow;
            }
            if (minItemHeight == -1)
            {
                if (minHeight != 0)
                    minItemHeight = (minHeight - vSpace) / rows;
                if (maxHeight != 0)
                    maxItemHeight = (maxHeight - vSpace) / rows;
            }
            if (minItemWidth == -1 || maxItemWidth == -1 || minItemHeight == -1 || maxItemHeight == -1)
            {
                float widest = 0, tallest = 0;
                foreach (GUIContent content in contents)
                {
                    Vector2 size = itemStyle.CalcSize(content);
                    widest = Mathf.Max(widest, size.x);
                    tallest = Mathf.Max(tallest, size.y);
                }
                if (minItemWidth == -1)
                    minItemWidth = maxItemWidth != -1 ? Mathf.Min(widest, maxItemWidth) : widest;
                if (maxItemWidth == -1)
                    maxItemWidth = minItemWidth != -1 ? Mathf.Max(widest, minItemWidth) : widest;
                if (minItemHeight == -1)
                    minItemHeight = maxItemHeight != -1 ? Mathf.Min(tallest, maxItemHeight) : tallest;
                if (maxItemHeight == -1)
                {
                    if (minItemHeight != -1)
                        maxHeight = Mathf.Max(maxHeight, minItemHeight);
                    maxItemHeight = maxHeight;
                }
            }
            minWidth = minItemWidth * itemsPerRow + hSpace;
            maxWidth = maxItemWidth * itemsPerRow + hSpace;
            minHeight = minItemHeight * rows + vSpace;
            maxHeight = maxItemHeight * rows + vSpace;
        }

        // The grid's rectangle: (0, 0, 0, 0) while laying out, the placed one on later events.
        public static Rect ReserveGridRect(GUIContent[] contents, int itemsPerRow, GUIStyle style, LayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    GUILayoutUtility.current.currentGroup.Add(new GridLayoutEntry(contents, itemsPerRow, style, options));
                    return new Rect(0, 0, 0, 0);
                case EventType.Used:
                    return placeholderRect;
                default:
                    return GUILayoutUtility.current.currentGroup.GetNext().rect;
            }
        }
    }
}
