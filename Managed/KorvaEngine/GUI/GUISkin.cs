using System;
using System.Collections;
using System.Collections.Generic;

namespace KorvaEngine
{
    // The styles the controls use when a script gives none: twenty for fixed roles, found by their
    // keys, and any number of extra ones found by their names.
    [Serializable]
    public sealed class GUISkin : ScriptableObject
    {
        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_box;
        [SerializeField] GUIStyle m_button;
        [SerializeField] GUIStyle m_toggle;
        [SerializeField] GUIStyle m_label;
        [SerializeField] GUIStyle m_textField;
        [SerializeField] GUIStyle m_textArea;
        [SerializeField] GUIStyle m_window;
        [SerializeField] GUIStyle m_horizontalSlider;
        [SerializeField] GUIStyle m_horizontalSliderThumb;
        [SerializeField] GUIStyle m_verticalSlider;
        [SerializeField] GUIStyle m_verticalSliderThumb;
        [SerializeField] GUIStyle m_horizontalScrollbar;
        [SerializeField] GUIStyle m_horizontalScrollbarThumb;
        [SerializeField] GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_verticalScrollbar;
        [SerializeField] GUIStyle m_verticalScrollbarThumb;
        [SerializeField] GUIStyle m_verticalScrollbarUpButton;
        [SerializeField] GUIStyle m_verticalScrollbarDownButton;
        [SerializeField] GUIStyle m_ScrollView;
        [SerializeField] internal GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();

        Dictionary<string, GUIStyle> styleCache;

        internal static GUISkin activeSkin;
        static GUIStyle s_MissingStyle;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (activeSkin != null && activeSkin == this)
                    GUIStyle.SetDefaultFont(m_Font);
                RefreshStyles();
            }
        }

        public GUIStyle boxStyle { get { return m_box; } set { m_box = value; RefreshStyles(); } }
        public GUIStyle buttonStyle { get { return m_button; } set { m_button = value; RefreshStyles(); } }
        public GUIStyle toggleStyle { get { return m_toggle; } set { m_toggle = value; RefreshStyles(); } }
        public GUIStyle labelStyle { get { return m_label; } set { m_label = value; RefreshStyles(); } }
        public GUIStyle textEntryStyle { get { return m_textField; } set { m_textField = value; RefreshStyles(); } }
        public GUIStyle multilineEntryStyle { get { return m_textArea; } set { m_textArea = value; RefreshStyles(); } }
        public GUIStyle windowStyle { get { return m_window; } set { m_window = value; RefreshStyles(); } }
        public GUIStyle hSliderStyle { get { return m_horizontalSlider; } set { m_horizontalSlider = value; RefreshStyles(); } }
        public GUIStyle hSliderThumbStyle { get { return m_horizontalSliderThumb; } set { m_horizontalSliderThumb = value; RefreshStyles(); } }
        public GUIStyle vSliderStyle { get { return m_verticalSlider; } set { m_verticalSlider = value; RefreshStyles(); } }
        public GUIStyle vSliderThumbStyle { get { return m_verticalSliderThumb; } set { m_verticalSliderThumb = value; RefreshStyles(); } }
        public GUIStyle hScrollbarStyle { get { return m_horizontalScrollbar; } set { m_horizontalScrollbar = value; RefreshStyles(); } }
        public GUIStyle hScrollbarThumbStyle { get { return m_horizontalScrollbarThumb; } set { m_horizontalScrollbarThumb = value; RefreshStyles(); } }
        public GUIStyle hScrollbarLeftStyle { get { return m_horizontalScrollbarLeftButton; } set { m_horizontalScrollbarLeftButton = value; RefreshStyles(); } }
        public GUIStyle hScrollbarRightStyle { get { return m_horizontalScrollbarRightButton; } set { m_horizontalScrollbarRightButton = value; RefreshStyles(); } }
        public GUIStyle vScrollbarStyle { get { return m_verticalScrollbar; } set { m_verticalScrollbar = value; RefreshStyles(); } }
        public GUIStyle vScrollbarThumbStyle { get { return m_verticalScrollbarThumb; } set { m_verticalScrollbarThumb = value; RefreshStyles(); } }
        public GUIStyle vScrollbarUpStyle { get { return m_verticalScrollbarUpButton; } set { m_verticalScrollbarUpButton = value; RefreshStyles(); } }
        public GUIStyle vScrollbarDownStyle { get { return m_verticalScrollbarDownButton; } set { m_verticalScrollbarDownButton = value; RefreshStyles(); } }
        public GUIStyle scrollRegionStyle { get { return m_ScrollView; } set { m_ScrollView = value; RefreshStyles(); } }
        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; RefreshStyles(); } }
        public GUISettings settings { get { return m_Settings; } }

        // The style of an unknown name: red text, stretching in height.
        internal static GUIStyle missingStyle
        {
            get
            {
                if (s_MissingStyle == null)
                    s_MissingStyle = new GUIStyle();
                return s_MissingStyle;
            }
        }

        public void RefreshStyles()
        {
            if (m_CustomStyles == null)
                Debug.Log("custom styles is null");
            FillStyleCache();
        }

        void FillStyleCache()
        {
            if (m_box == null) m_box = new GUIStyle();
            if (m_button == null) m_button = new GUIStyle();
            if (m_toggle == null) m_toggle = new GUIStyle();
            if (m_label == null) m_label = new GUIStyle();
            if (m_window == null) m_window = new GUIStyle();
            if (m_textField == null) m_textField = new GUIStyle();
            if (m_textArea == null) m_textArea = new GUIStyle();
            if (m_horizontalSlider == null) m_horizontalSlider = new GUIStyle();
            if (m_horizontalSliderThumb == null) m_horizontalSliderThumb = new GUIStyle();
            if (m_verticalSlider == null) m_verticalSlider = new GUIStyle();
            if (m_verticalSliderThumb == null) m_verticalSliderThumb = new GUIStyle();
            if (m_horizontalScrollbar == null) m_horizontalScrollbar = new GUIStyle();
            if (m_horizontalScrollbarThumb == null) m_horizontalScrollbarThumb = new GUIStyle();
            if (m_horizontalScrollbarLeftButton == null) m_horizontalScrollbarLeftButton = new GUIStyle();
            if (m_horizontalScrollbarRightButton == null) m_horizontalScrollbarRightButton = new GUIStyle();
            if (m_verticalScrollbar == null) m_verticalScrollbar = new GUIStyle();
            if (m_verticalScrollbarThumb == null) m_verticalScrollbarThumb = new GUIStyle();
            if (m_verticalScrollbarUpButton == null) m_verticalScrollbarUpButton = new GUIStyle();
            if (m_verticalScrollbarDownButton == null) m_verticalScrollbarDownButton = new GUIStyle();
            if (m_ScrollView == null) m_ScrollView = new GUIStyle();

            styleCache = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            Enter("box", m_box);
            Enter("button", m_button);
            Enter("toggle", m_toggle);
            Enter("label", m_label);
            Enter("window", m_window);
            Enter("textfield", m_textField);
            Enter("textarea", m_textArea);
            Enter("horizontalslider", m_horizontalSlider);
            Enter("horizontalsliderthumb", m_horizontalSliderThumb);
            Enter("verticalslider", m_verticalSlider);
            Enter("verticalsliderthumb", m_verticalSliderThumb);
            Enter("horizontalscrollbar", m_horizontalScrollbar);
            Enter("horizontalscrollbarthumb", m_horizontalScrollbarThumb);
            Enter("horizontalscrollbarleftbutton", m_horizontalScrollbarLeftButton);
            Enter("horizontalscrollbarrightbutton", m_horizontalScrollbarRightButton);
            Enter("verticalscrollbar", m_verticalScrollbar);
            Enter("verticalscrollbarthumb", m_verticalScrollbarThumb);
            Enter("verticalscrollbarupbutton", m_verticalScrollbarUpButton);
            Enter("verticalscrollbardownbutton", m_verticalScrollbarDownButton);
            Enter("scrollview", m_ScrollView);
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    // A name entered twice replaces the earlier style instead of failing the whole cache.
                    if (style != null)
                        styleCache[style.name] = style;
                }
            }
            missingStyle.stretchHeight = true;
            missingStyle.GetStyleState0.textColor = Color.red;
        }

        void Enter(string key, GUIStyle style)
        {
            styleCache[key] = style;
            style.name = key;
        }

        // Null for a name the skin does not know.
        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("GUISkin is NULL");
                return null;
            }
            if (styleCache == null)
                FillStyleCache();
            GUIStyle style;
            return styleCache.TryGetValue(styleName, out style) ? style : null;
        }

        // Never null: an unknown name is warned about and answered with the error style.
        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " +
                             (Event.current != null ? Event.current.type.ToString() : "<called outside OnGUI>"));
            return missingStyle;
        }

        public void RefreshStylesAndReferences()
        {
            RefreshStyles();
            foreach (GUIStyle style in styleCache.Values)
                style.Apply();
        }

        internal void BecomeCurrent()
        {
            activeSkin = this;
            GUIStyle.SetDefaultFont(font);
        }

        public IEnumerator GetEnumerator()
        {
            if (styleCache == null)
                FillStyleCache();
            return styleCache.Values.GetEnumerator();
        }
    }
}
