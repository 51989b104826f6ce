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

        // How the entry was reserved, for the next Layout event to see a reservation repeat it: by
        // its text or its sizes, its style at the style's version then, and its options. An entry
        // taken again is kept; the passes start it from what it was reserved with.
        const int kNotRepeatable = 0, kContent = 1, kSized = 2, kGroup = 3;
        int m_Reserved;
        string m_ReservedText;
        float m_ReservedMinWidth, m_ReservedMaxWidth, m_ReservedMinHeight, m_ReservedMaxHeight;
        LayoutOption[] m_ReservedOptions;
        int m_StyleVersion;
        internal bool kept;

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

        internal void ReservedAs(string text, LayoutOption[] options)
        {
            Reserved(kContent, options);
            m_ReservedText = text;
        }

        internal void ReservedAs(float minWidth, float maxWidth, float minHeight, float maxHeight, LayoutOption[] options)
        {
            Reserved(kSized, options);
            m_ReservedMinWidth = minWidth;
            m_ReservedMaxWidth = maxWidth;
            m_ReservedMinHeight = minHeight;
            m_ReservedMaxHeight = maxHeight;
        }

        internal void ReservedAsGroup(LayoutOption[] options)
        {
            Reserved(kGroup, options);
        }

        // The options are copied: a caller may fill the same array differently next time.
        void Reserved(int kind, LayoutOption[] options)
        {
            m_Reserved = kind;
            m_ReservedOptions = options != null && options.Length != 0 ? (LayoutOption[])options.Clone() : null;
            m_StyleVersion = m_Style.LayoutVersion(GUILayoutUtility.layoutEvent);
        }

        internal bool RepeatsContent(GUIStyle style, GUIContent content, LayoutOption[] options)
        {
            if (m_Reserved != kContent || !ReferenceEquals(style, m_Style) || !ReferenceEquals(content.image, null))
                return false;
            string text = content.text;
            return (ReferenceEquals(text, m_ReservedText) || text == m_ReservedText) && SameReservation(style, options);
        }

        internal bool RepeatsSize(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                  LayoutOption[] options)
        {
            return m_Reserved == kSized && m_ReservedMinWidth == minWidth && m_ReservedMaxWidth == maxWidth &&
                   m_ReservedMinHeight == minHeight && m_ReservedMaxHeight == maxHeight && SameReservation(style, options);
        }

        internal bool RepeatsGroup(GUIStyle style, LayoutOption[] options)
        {
            return m_Reserved == kGroup && SameReservation(style, options);
        }

        bool SameReservation(GUIStyle style, LayoutOption[] options)
        {
            if (options == null && m_ReservedOptions == null)
                return ReferenceEquals(style, m_Style) && m_StyleVersion == style.LayoutVersion(GUILayoutUtility.layoutEvent);
            if (!ReferenceEquals(style, m_Style))
                return false;
            int count = options != null ? options.Length : 0;
            if (count != (m_ReservedOptions != null ? m_ReservedOptions.Length : 0))
                return false;
            for (int i = 0; i < count; ++i)
            {
                if (options[i].kind != m_ReservedOptions[i].kind || !Equals(options[i].value, m_ReservedOptions[i].value))
                    return false;
            }
            return m_StyleVersion == style.LayoutVersion(GUILayoutUtility.layoutEvent);
        }

        // A kept entry back to what it was reserved with, for the passes to place it anew.
        internal virtual void RestoreReserved() { }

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
