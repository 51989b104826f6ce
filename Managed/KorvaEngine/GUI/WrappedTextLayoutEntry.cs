namespace KorvaEngine
{
    // Word-wrapped content: its widths come from the style, its height from the width it was given.
    public class WrappedTextLayoutEntry : LayoutEntry
    {
        GUIContent content;
        float optionMinHeight, optionMaxHeight;

        public WrappedTextLayoutEntry(GUIStyle style, GUIContent content, LayoutOption[] options) : base(0, 0, 0, 0, style)
        {
            this.content = new GUIContent(content);
            ApplyOptions(options);
            optionMinHeight = minHeight;
            optionMaxHeight = maxHeight;
        }

        public override void CalcWidth()
        {
            if (minWidth != 0 && maxWidth != 0)
                return;
            float min, max;
            style.CalcMinMaxWidth(content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }

        public override void CalcHeight()
        {
            if (optionMinHeight != 0 && optionMaxHeight != 0)
                return;
            float height = style.CalcHeight(content, rect.width);
            minHeight = optionMinHeight != 0 ? optionMinHeight : height;
            maxHeight = optionMaxHeight != 0 ? optionMaxHeight : height;
        }
    }
}
