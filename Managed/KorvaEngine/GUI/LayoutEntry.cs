namespace KorvaEngine
{
    // One automatically placed control: what it needs in size, how strongly it stretches and,
    // once the passes ran, where it was put. Base of the groups and the self-sizing entries.
    public class LayoutEntry
    {
        public float minWidth, maxWidth, minHeight, maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        public int stretchWidth, stretchHeight;

        GUIStyle m_Style = GUIStyle.none;
        // The style's margin record (a style keeps the same one for its life), asked once.
        RectOffset m_StyleMargin;

        internal static Rect placeholderRect = new Rect(0, 0, 1, 1);
        protected static int debugIndent;

        public LayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style ?? GUIStyle.none;
        }

        public LayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style, LayoutOption[] options)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style;
            ApplyOptions(options);
        }

        public GUIStyle style
        {
            get { return m_Style; }
            set
            {
                m_Style = value;
                ApplyStyleSettings(value);
            }
        }

        public virtual RectOffset margin
        {
            get { return m_StyleMargin; }
        }

        internal bool IsGap
        {
            get { return m_Style != null && ReferenceEquals(m_Style, GUILayoutUtility.s_GapStyle); }
        }

        public virtual void CalcWidth() { }
        public virtual void CalcHeight() { }

        public virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        protected virtual void ApplyStyleSettings(GUIStyle style)
        {
            int flags = style.LayoutFlags;
            stretchWidth = (flags & GUIStyle.kLayoutStretchWidth) != 0 ? 1 : 0;
            stretchHeight = (flags & GUIStyle.kLayoutStretchHeight) != 0 ? 1 : 0;
            m_StyleMargin = style.GetRectOffset1;
            m_Style = style;
        }

        public virtual void ApplyOptions(LayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (LayoutOption option in options)
            {
                switch (option.kind)
                {
                    case LayoutOption.Kind.FixedWidth:
                        minWidth = maxWidth = (float)option.value;
                        stretchWidth = 0;
                        break;
                    case LayoutOption.Kind.FixedHeight:
                        minHeight = maxHeight = (float)option.value;
                        stretchHeight = 0;
                        break;
                    case LayoutOption.Kind.MinWidth:
                        minWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case LayoutOption.Kind.MaxWidth:
                        maxWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case LayoutOption.Kind.MinHeight:
                        minHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case LayoutOption.Kind.MaxHeight:
                        maxHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case LayoutOption.Kind.StretchWidth:
                        stretchWidth = (int)option.value;
                        break;
                    case LayoutOption.Kind.StretchHeight:
                        stretchHeight = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        public override string ToString()
        {
            string indent = new string(' ', debugIndent);
            string styleName = style != null ? style.name : "NULL";
            return indent + FormatHelper.Format("{1}-{0} (x:{2}-{3}, y:{4}-{5})", styleName, GetType(), rect.x, rect.xMax, rect.y,
                                                rect.yMax) +
                   "   -   W: " + minWidth + "-" + maxWidth + (stretchWidth != 0 ? "+" : "") + ", H: " + minHeight + "-" + maxHeight +
                   (stretchHeight != 0 ? "+" : "");
        }
    }
}
