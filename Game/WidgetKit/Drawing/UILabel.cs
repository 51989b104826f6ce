using KorvaEngine;

// Shows text with a font: wrapped to a line width and height, limited in lines, masked as a
// password, shrunk until it fits, with a shadow or outline. Its scale is the font size in units;
// the printed text and its size are rebuilt lazily, when the panel fills the label.
public class UILabel : UIWidget
{
    public enum TextEffect
    {
        None,
        Shadow,
        Outline,
    }

    // The game's language switch scales every label's saved scale by this.
    public static float languageScale = 1f;

    [SerializeField] UILabelLanguageScale[] mLanguageScales;
    [SerializeField] UIFont mFont;
    [SerializeField] string mText = string.Empty;
    [SerializeField] int mLineWidth = 0;
    [SerializeField] int mLineHeight = 0;
    [SerializeField] bool mProcessCodes = true;
    [SerializeField] int mMaxLines = 0;
    [SerializeField] bool mPassword = false;
    [SerializeField] bool mRevealLastChar = false;
    [SerializeField] TextEffect mEffect = TextEffect.None;
    [SerializeField] Color mEffectColor = Color.black;
    [SerializeField] UIFont.SymbolMode mSymbolMode = UIFont.SymbolMode.Untinted;
    [SerializeField] Vector2 mEffectOffset = Vector2.one;
    [SerializeField] bool mAutoShrink = false;
    [SerializeField] float mLegacyLineWidth = 0f;
    [SerializeField] bool mLineLimitChecked = true;

    string mPrintedText;
    bool mHasChanged = true;
    Vector3 mLastScale = Vector3.one;
    Vector2 mSize = Vector2.zero;
    bool mPremultiply = false;
    bool mBaseSaved = false;
    Vector3 mBaseScale = Vector3.one;
    Vector3 mBasePosition = Vector3.zero;
    Font mSubscribedFont;

    public bool hasChanged
    {
        get { return mHasChanged; }
        set
        {
            mHasChanged = value;
            if (value)
                mChanged = true;
        }
    }

    public UILabelLanguageScale[] languageScales { get { return mLanguageScales; } set { mLanguageScales = value; } }

    public UIFont font
    {
        get { return mFont; }
        set
        {
            if (mFont == value)
                return;
            Unsubscribe();
            RemoveFromPanel();
            mFont = value;
            hasChanged = true;
            if (mFont != null && mFont.isDynamic)
            {
                // A disabled label listens from its next enabling on.
                if (enabled)
                    Subscribe();
                mFont.PrepareText(mText);
            }
            MarkAsChanged();
        }
    }

    public string text
    {
        get { return mText; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (!string.IsNullOrEmpty(mText))
                    mText = string.Empty;
                hasChanged = true;
            }
            else if (mText != value)
            {
                mText = value;
                hasChanged = true;
                if (mFont != null)
                    mFont.PrepareText(value);
                if (mAutoShrink)
                    MakePixelPerfect();
            }
        }
    }

    public bool processCodes
    {
        get { return mProcessCodes; }
        set
        {
            if (mProcessCodes != value)
            {
                mProcessCodes = value;
                if (value)
                    mPassword = false;
                hasChanged = true;
            }
        }
    }

    public UIFont.SymbolMode symbolMode
    {
        get { return mSymbolMode; }
        set
        {
            if (mSymbolMode != value)
            {
                mSymbolMode = value;
                hasChanged = true;
            }
        }
    }

    // In pixels; 0 for no limit.
    public int lineWidth
    {
        get { return mLineWidth; }
        set
        {
            if (mLineWidth != value)
            {
                mLineWidth = value;
                hasChanged = true;
                if (mAutoShrink)
                    MakePixelPerfect();
            }
        }
    }

    public int lineHeight
    {
        get { return mLineHeight; }
        set
        {
            if (mLineHeight != value)
            {
                mLineHeight = value;
                hasChanged = true;
                if (mAutoShrink)
                    MakePixelPerfect();
            }
        }
    }

    public bool multiLine
    {
        get { return mMaxLines != 1; }
        set
        {
            if ((mMaxLines != 1) != value)
            {
                mMaxLines = value ? 0 : 1;
                hasChanged = true;
                if (value)
                    mPassword = false;
            }
        }
    }

    public int maxLines
    {
        get { return mMaxLines; }
        set
        {
            if (mMaxLines != value)
            {
                mMaxLines = Mathf.Max(value, 0);
                if (value != 1)
                    mPassword = false;
                hasChanged = true;
                if (mAutoShrink)
                    MakePixelPerfect();
            }
        }
    }

    public bool password
    {
        get { return mPassword; }
        set
        {
            if (mPassword != value)
            {
                if (value)
                {
                    mMaxLines = 1;
                    mProcessCodes = false;
                }
                mPassword = value;
                hasChanged = true;
            }
        }
    }

    public bool revealLastChar
    {
        get { return mRevealLastChar; }
        set
        {
            if (mRevealLastChar != value)
            {
                mRevealLastChar = value;
                hasChanged = true;
            }
        }
    }

    public TextEffect effect
    {
        get { return mEffect; }
        set
        {
            if (mEffect != value)
            {
                mEffect = value;
                hasChanged = true;
            }
        }
    }

    public Color effectColor
    {
        get { return mEffectColor; }
        set
        {
            if (!mEffectColor.Equals(value))
            {
                mEffectColor = value;
                if (mEffect != TextEffect.None)
                    hasChanged = true;
            }
        }
    }

    public Vector2 effectOffset
    {
        get { return mEffectOffset; }
        set
        {
            if (mEffectOffset != value)
            {
                mEffectOffset = value;
                hasChanged = true;
            }
        }
    }

    public bool autoShrink
    {
        get { return mAutoShrink; }
        set
        {
            if (mAutoShrink != value)
            {
                mAutoShrink = value;
                hasChanged = true;
            }
        }
    }

    // The wrapped, possibly masked text that is drawn.
    public string printedText
    {
        get
        {
            Vector3 scale = cachedTransform.localScale;
            if (mLastScale != scale)
            {
                mLastScale = scale;
                hasChanged = true;
            }
            if (hasChanged)
                RebuildText();
            return mPrintedText;
        }
    }

    public override Vector2 relativeSize
    {
        get
        {
            if (mFont == null)
                return Vector2.one;
            if (hasChanged)
                RebuildText();
            return mSize;
        }
    }

    public override Material material
    {
        get { return mFont != null ? mFont.material : null; }
    }

    // The label's width in its parent's units.
    public float GetPrintedWidth()
    {
        return relativeSize.x * cachedTransform.localScale.x;
    }

    public override void MarkAsChanged()
    {
        hasChanged = true;
        base.MarkAsChanged();
    }

    void Subscribe()
    {
        Unsubscribe();
        if (mFont != null && mFont.isDynamic)
        {
            mSubscribedFont = mFont.dynamicFont;
            mSubscribedFont.textureRebuildCallback += MarkAsChanged;
        }
    }

    void Unsubscribe()
    {
        if (mSubscribedFont != null)
            mSubscribedFont.textureRebuildCallback -= MarkAsChanged;
        mSubscribedFont = null;
    }

    void RebuildText()
    {
        mChanged = true;
        hasChanged = false;
        if (mFont == null)
        {
            mPrintedText = mText;
            mSize = Vector2.one;
            return;
        }
        Transform t = cachedTransform;
        float scale = Mathf.Abs(t.localScale.x);
        if (scale > 0f)
        {
            for (;;)
            {
                bool fits = true;
                if (!mPassword)
                {
                    if (mLineWidth < 1 && mLineHeight < 1)
                        mPrintedText = mText;
                    else
                        fits = mFont.WrapText(mText, out mPrintedText, mLineWidth / scale, mLineHeight / scale, mMaxLines,
                                              mProcessCodes, mSymbolMode);
                }
                else
                {
                    int length = mText.Length;
                    string masked = mRevealLastChar
                        ? (length > 0 ? new string(UILiterals.PasswordMask, length - 1) + mText[length - 1] : string.Empty)
                        : new string(UILiterals.PasswordMask, length);
                    fits = mFont.WrapText(masked, out mPrintedText, mLineWidth / scale, mLineHeight / scale, mMaxLines,
                                          false, UIFont.SymbolMode.None);
                }
                mSize = !string.IsNullOrEmpty(mPrintedText) ? mFont.MeasureText(mPrintedText, mProcessCodes, mSymbolMode) : Vector2.one;
                if (!mAutoShrink)
                    break;
                if (fits)
                    break;
                scale = Mathf.Round(scale - 1f);
                if (scale <= 1f)
                    break;
            }
            if (mAutoShrink)
            {
                if (mLineWidth > 0)
                {
                    float maxX = mLineWidth / scale;
                    float x = mSize.x * scale > maxX ? (maxX / mSize.x) * scale : scale;
                    scale = Mathf.Min(x, scale);
                }
                scale = Mathf.Round(scale);
                t.localScale = new Vector3(scale, scale, 1f);
            }
            mSize.x = Mathf.Max(mSize.x, scale > 0f ? mLineWidth / scale : 1f);
            mSize.y = Mathf.Max(mSize.y, scale > 0f ? mLineHeight / scale : 1f);
        }
        else
        {
            mSize.x = 1f;
            mSize.y = 1f;
            scale = mFont.size;
            t.localScale = new Vector3(scale, scale, 1f);
            mPrintedText = string.Empty;
        }
        mSize.y = Mathf.Max(Mathf.Max(mSize.y, 1f), scale > 0f ? mLineHeight / scale : 1f);
    }

    public override void MakePixelPerfect()
    {
        if (mFont == null)
        {
            base.MakePixelPerfect();
            return;
        }
        float pixelSize = mFont.pixelSize;
        Transform t = cachedTransform;
        t.localScale = new Vector3(mFont.size * pixelSize, mFont.size * pixelSize, 1f);
        Vector3 pos = t.localPosition;
        pos.x = (Mathf.CeilToInt(pos.x / pixelSize * 4f) >> 2) * pixelSize;
        pos.y = (Mathf.CeilToInt(pos.y / pixelSize * 4f) >> 2) * pixelSize;
        pos.z = Mathf.RoundToInt(pos.z);
        t.localPosition = pos;
        if (mAutoShrink)
            RebuildText();
    }

    protected override void OnStart()
    {
        if (mLegacyLineWidth > 0f)
        {
            mLineWidth = Mathf.RoundToInt(mLegacyLineWidth);
            mLegacyLineWidth = 0f;
        }
        if (!mLineLimitChecked)
        {
            mMaxLines = 1;
            mLineLimitChecked = true;
        }
        Material mat = mFont != null ? mFont.material : null;
        mPremultiply = mat != null && mat.shader != null && mat.shader.name.Contains(UILiterals.PremultipliedShaderMarker);
        SaveBaseTransform();
        if (mFont != null)
            mFont.PrepareText(mText);
    }

    protected override void OnEnable()
    {
        if (mFont != null && mFont.isDynamic)
            Subscribe();
        if (Application.isPlaying)
            ApplyLanguageLayout(Localization.instance);
        base.OnEnable();
    }

    protected override void OnDisable()
    {
        Unsubscribe();
        base.OnDisable();
    }

    public void OnLanguageChanged(Localization loc)
    {
        if (Application.isPlaying)
            ApplyLanguageLayout(loc);
    }

    public void SaveBaseTransform()
    {
        if (mBaseSaved)
            return;
        mBaseScale = cachedTransform.localScale;
        mBasePosition = cachedTransform.localPosition;
        mBaseSaved = true;
    }

    // A label without a font keeps its transform: the offsets come from the font.
    public void ApplyLanguageLayout(Localization loc)
    {
        if (!Application.isPlaying)
            return;
        SaveBaseTransform();
        Transform t = cachedTransform;
        if (mLanguageScales != null && loc != null)
        {
            string current = loc.currentLanguage;
            for (int i = 0; i < mLanguageScales.Length; ++i)
            {
                UILabelLanguageScale entry = mLanguageScales[i];
                if (entry != null && entry.language == current)
                {
                    t.localScale = new Vector3(entry.scaleX, entry.scaleY, 1f);
                    return;
                }
            }
        }
        if (mFont == null)
            return;
        t.localScale = new Vector3(Mathf.Ceil(mBaseScale.x * languageScale), Mathf.Ceil(mBaseScale.y * languageScale), 1f);
        t.localPosition = mBasePosition + new Vector3(mFont.labelOffsetX, mFont.labelOffsetY, 0f);
    }

    float panelAlpha { get { return mPanel != null ? mPanel.alpha : 1f; } }

    public override void OnFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        if (mFont == null)
            return;
        int offset = verts.size;
        Color col = mColor;
        col.a *= panelAlpha;
        if (mFont.premultipliedAlpha)
            col = UITools.PremultiplyAlpha(col);
        Pivot p = pivot;
        UIFont.LineAlignment alignment;
        int width = 0;
        if (p == Pivot.Left || p == Pivot.TopLeft || p == Pivot.BottomLeft)
        {
            alignment = UIFont.LineAlignment.Left;
        }
        else
        {
            alignment = p == Pivot.Right || p == Pivot.TopRight || p == Pivot.BottomRight
                ? UIFont.LineAlignment.Right
                : UIFont.LineAlignment.Center;
            width = Mathf.RoundToInt(relativeSize.x * mFont.size);
        }
        mFont.Print(printedText, col, verts, uvs, cols, mProcessCodes, mSymbolMode, alignment, width, mPremultiply);

        if (mEffect != TextEffect.None)
        {
            int end = verts.size;
            float pixel = 1f / (mFont.size * mFont.pixelSize);
            float dx = pixel * mEffectOffset.x;
            float dy = pixel * mEffectOffset.y;
            ApplyShadow(verts, uvs, cols, offset, end, dx, -dy);
            if (mEffect == TextEffect.Outline)
            {
                offset = end;
                end = verts.size;
                ApplyShadow(verts, uvs, cols, offset, end, -dx, dy);
                offset = end;
                end = verts.size;
                ApplyShadow(verts, uvs, cols, offset, end, dx, dy);
                offset = end;
                end = verts.size;
                ApplyShadow(verts, uvs, cols, offset, end, -dx, -dy);
            }
        }
    }

    // The quads in [start, end) are copied to the end of the lists, and the originals become the
    // effect layer: moved and in the effect colour, drawn beneath the text.
    public void ApplyShadow(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols, int start,
                            int end, float x, float y)
    {
        Color c = mEffectColor;
        c.a *= alpha * panelAlpha;
        Color32 col = mFont.premultipliedAlpha ? UITools.PremultiplyAlpha(c) : c;
        for (int i = start; i < end; ++i)
        {
            verts.Add(verts.buffer[i]);
            uvs.Add(uvs.buffer[i]);
            cols.Add(cols.buffer[i]);
            Vector3 v = verts.buffer[i];
            v.x += x;
            v.y += y;
            verts.buffer[i] = v;
            cols.buffer[i] = col;
        }
    }
}
