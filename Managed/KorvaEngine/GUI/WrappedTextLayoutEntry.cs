namespace KorvaEngine
{
    // Word-wrapped content: its widths come from the style, its height from the width it was given.
    // The next Layout event takes the entry again for the same text in the same unchanged style, so
    // its measured widths, and its height while the width stays, are not measured again.
    public class WrappedTextLayoutEntry : LayoutEntry
    {
        GUIContent content;
        float optionMinWidth, optionMaxWidth, optionMinHeight, optionMaxHeight;
        GUIStyleMeasureState measuredFor;
        bool widthsMeasured, heightMeasured;
        float measuredMinWidth, measuredMaxWidth, heightWidth, measuredHeight;

        public WrappedTextLayoutEntry(GUIStyle style, GUIContent content, LayoutOption[] options) : base(0, 0, 0, 0, style)
        {
            this.content = new GUIContent(content);
            ApplyOptions(options);
            optionMinWidth = minWidth;
            optionMaxWidth = maxWidth;
            optionMinHeight = minHeight;
            optionMaxHeight = maxHeight;
        }

        // This entry, ready for the new Layout event, when it shows the same text in the same style
        // without options; null otherwise. Its measurements are kept if the style still measures the
        // same when the width pass comes.
        internal WrappedTextLayoutEntry Reuse(GUIStyle style, GUIContent content, LayoutOption[] options)
        {
            if ((options != null && options.Length != 0) || optionMinHeight != 0 || optionMaxHeight != 0 ||
                !ReferenceEquals(style, this.style) || !ReferenceEquals(content.image, null) || !ReferenceEquals(this.content.image, null) ||
                content.text != this.content.text)
                return null;
            this.content.tooltip = content.tooltip;
            this.style = style;  // its stretching as the constructor takes it
            optionMinWidth = optionMaxWidth = 0;
            minWidth = maxWidth = minHeight = maxHeight = 0;
            rect = new Rect(0, 0, 0, 0);
            return this;
        }

        internal override void RestoreReserved()
        {
            minWidth = optionMinWidth;
            maxWidth = optionMaxWidth;
            minHeight = optionMinHeight;
            maxHeight = optionMaxHeight;
        }

        public override void CalcWidth()
        {
            if (kept)
            {
                kept = false;
                RestoreReserved();
            }
            if (minWidth != 0 && maxWidth != 0)
                return;
            GUIStyleMeasureState state;
            style.GetMeasureState(GUILayoutUtility.measurePass, out state);
            if (!widthsMeasured || !state.SameAs(ref measuredFor))
            {
                measuredFor = state;
                heightMeasured = false;
                style.CalcMinMaxWidth(content, out measuredMinWidth, out measuredMaxWidth);
                widthsMeasured = true;
            }
            if (minWidth == 0)
                minWidth = measuredMinWidth;
            if (maxWidth == 0)
                maxWidth = measuredMaxWidth;
        }

        public override void CalcHeight()
        {
            if (optionMinHeight != 0 && optionMaxHeight != 0)
                return;
            if (!heightMeasured || heightWidth != rect.width)
            {
                measuredHeight = style.CalcHeight(content, rect.width);
                heightWidth = rect.width;
                heightMeasured = true;
            }
            minHeight = optionMinHeight != 0 ? optionMinHeight : measuredHeight;
            maxHeight = optionMaxHeight != 0 ? optionMaxHeight : measuredHeight;
        }
    }
}
