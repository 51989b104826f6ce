using System.Collections.Generic;
using System.Text;
using KorvaEngine;

// The kit's font: a bitmap glyph table drawn from its own material, or an engine font that
// renders glyphs on request. It measures, wraps and prints text in line units (one unit is the
// font size; printed lines run down from y 0 to -1), reading inline colour codes when asked. A
// font may hand everything to a replacement, so that one reference switches many labels.
public class UIFont : MonoBehaviour
{
    public enum SymbolMode
    {
        None,
        Untinted,
        Tinted,
    }

    public enum LineAlignment
    {
        Left,
        Center,
        Right,
    }

    // Fonts may chain replacements; a longer chain than this is taken as a cycle.
    const int MaxReplacementChain = 64;

    [SerializeField] Material mMaterial;
    [SerializeField] BMGlyphSet mGlyphSet = new BMGlyphSet();
    [SerializeField] UIAtlas mAtlas;
    [SerializeField] UIFont mReplacement;
    [SerializeField] List<BMSpriteSymbol> mSymbols = new List<BMSpriteSymbol>();
    [SerializeField] Font mDynamicFont;
    [SerializeField] Rect mUVRect = new Rect(0f, 0f, 1f, 1f);
    [SerializeField] int mSpacingX = 0;
    [SerializeField] int mSpacingY = 0;
    [SerializeField] float mPixelSize = 1f;
    [SerializeField] int mDynamicFontSize = 16;
    [SerializeField] FontStyle mDynamicFontStyle = FontStyle.Normal;
    [SerializeField] int mLabelOffsetX = 0;
    [SerializeField] int mLabelOffsetY = 0;

    UIAtlas.Sprite mSprite;
    BetterList<Color> mColors = new BetterList<Color>();
    float mDynamicBaseline = 0f;
    int mPMA = -1;
    bool mSpriteResolved = false;

    static CharacterInfo mTempChar;
    static CharacterInfo mBaselineChar;

    public BMGlyphSet glyphSet { get { return mReplacement != null ? mReplacement.glyphSet : mGlyphSet; } }

    public int textureWidth
    {
        get { return mReplacement != null ? mReplacement.textureWidth : (mGlyphSet != null ? mGlyphSet.textureWidth : 1); }
    }

    public int textureHeight
    {
        get { return mReplacement != null ? mReplacement.textureHeight : (mGlyphSet != null ? mGlyphSet.textureHeight : 1); }
    }

    public bool hasSymbols { get { return mReplacement != null ? mReplacement.hasSymbols : mSymbols.Count != 0; } }

    public List<BMSpriteSymbol> symbols { get { return mReplacement != null ? mReplacement.symbols : mSymbols; } }

    // A font in an atlas draws from the atlas's material; leaving the atlas keeps drawing from
    // the same texture area through a material of the font's own.
    public UIAtlas atlas
    {
        get { return mReplacement != null ? mReplacement.atlas : mAtlas; }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.atlas = value;
                return;
            }
            if (mAtlas == value)
                return;
            if (value == null && mAtlas != null)
            {
                mMaterial = mAtlas.spriteMaterial;
                if (sprite != null)
                    mUVRect = uvRect;
            }
            mPMA = -1;
            mAtlas = value;
            MarkAsDirty();
        }
    }

    public Material material
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.material;
            if (mAtlas != null)
                return mAtlas.spriteMaterial;
            if (mMaterial != null)
            {
                // A material of the font's own draws the dynamic font's current glyph texture.
                if (mDynamicFont != null && mMaterial != mDynamicFont.material && mDynamicFont.material != null)
                    mMaterial.mainTexture = mDynamicFont.material.mainTexture;
                return mMaterial;
            }
            return mDynamicFont != null ? mDynamicFont.material : null;
        }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.material = value;
                return;
            }
            if (mMaterial != value)
            {
                mPMA = -1;
                mMaterial = value;
                MarkAsDirty();
            }
        }
    }

    public bool premultipliedAlpha
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.premultipliedAlpha;
            if (mAtlas != null)
                return mAtlas.premultipliedAlpha;
            if (mPMA == -1)
            {
                Material mat = material;
                mPMA = mat != null && mat.shader != null && mat.shader.name.Contains(UILiterals.PremultipliedShaderMarker) ? 1 : 0;
            }
            return mPMA == 1;
        }
    }

    public Texture2D texture
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.texture;
            Material mat = material;
            if (mat == null)
                return null;
            Texture tex = mat.mainTexture;
            return tex != null && tex.GetType() == typeof(Texture2D) ? (Texture2D)tex : null;
        }
    }

    public Texture dynamicTexture
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.dynamicTexture;
            return mDynamicFont != null && mDynamicFont.material != null ? mDynamicFont.material.mainTexture : null;
        }
    }

    public float pixelSize
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.pixelSize;
            return mAtlas != null ? mAtlas.pixelSize : mPixelSize;
        }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.pixelSize = value;
                return;
            }
            if (mAtlas != null)
            {
                mAtlas.pixelSize = value;
                return;
            }
            float clamped = Mathf.Clamp(value, 0.25f, 4f);
            if (mPixelSize != clamped)
            {
                mPixelSize = clamped;
                MarkAsDirty();
            }
        }
    }

    // The atlas sprite that holds the glyph texture, looked up once until the font is marked dirty.
    public UIAtlas.Sprite sprite
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.sprite;
            if (!mSpriteResolved)
                mSprite = null;
            if (mSprite == null)
            {
                if (mAtlas != null && !string.IsNullOrEmpty(mGlyphSet.spriteName))
                {
                    mSprite = mAtlas.GetSprite(mGlyphSet.spriteName);
                    if (mSprite == null)
                        mSprite = mAtlas.GetSprite(name);
                    mSpriteResolved = true;
                    if (mSprite == null)
                        mGlyphSet.spriteName = null;
                }
                for (int i = 0, imax = mSymbols.Count; i < imax; ++i)
                    mSymbols[i].MarkAsDirty();
            }
            return mSprite;
        }
    }

    // The glyph texture's rectangle in texture coordinates; from the atlas sprite, widened by its
    // padding, when the font lives in an atlas.
    public Rect uvRect
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.uvRect;
            if (mAtlas != null && mSprite == null && sprite != null)
            {
                Texture tex = mAtlas.texture;
                if (tex != null)
                {
                    mUVRect = mSprite.outer;
                    if (mAtlas.coordinates == UIAtlas.Coordinates.Pixels)
                        mUVRect = UIMath.PixelRectToUV(mUVRect, tex.width, tex.height);
                    if (mSprite.hasPadding)
                    {
                        Rect rect = mUVRect;
                        mUVRect.xMin = rect.xMin - mSprite.paddingLeft * rect.width;
                        mUVRect.xMax = rect.xMax + mSprite.paddingRight * rect.width;
                        mUVRect.yMin = rect.yMin - mSprite.paddingBottom * rect.height;
                        mUVRect.yMax = rect.yMax + mSprite.paddingTop * rect.height;
                        Trim();
                    }
                }
            }
            return mUVRect;
        }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.uvRect = value;
                return;
            }
            if (sprite == null && mUVRect != value)
            {
                mUVRect = value;
                MarkAsDirty();
            }
        }
    }

    public string spriteName
    {
        get { return mReplacement != null ? mReplacement.spriteName : mGlyphSet.spriteName; }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.spriteName = value;
                return;
            }
            if (mGlyphSet.spriteName != value)
            {
                mGlyphSet.spriteName = value;
                MarkAsDirty();
            }
        }
    }

    public int horizontalSpacing
    {
        get { return mReplacement != null ? mReplacement.horizontalSpacing : mSpacingX; }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.horizontalSpacing = value;
                return;
            }
            if (mSpacingX != value)
            {
                mSpacingX = value;
                MarkAsDirty();
            }
        }
    }

    public int verticalSpacing
    {
        get { return mReplacement != null ? mReplacement.verticalSpacing : mSpacingY; }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.verticalSpacing = value;
                return;
            }
            if (mSpacingY != value)
            {
                mSpacingY = value;
                MarkAsDirty();
            }
        }
    }

    // Pixels that labels of this font add to their saved position in a language's layout.
    public int labelOffsetX
    {
        get { return mLabelOffsetX; }
        set
        {
            if (mLabelOffsetX != value)
            {
                mLabelOffsetX = value;
                MarkAsDirty();
            }
        }
    }

    public int labelOffsetY
    {
        get { return mLabelOffsetY; }
        set
        {
            if (mLabelOffsetY != value)
            {
                mLabelOffsetY = value;
                MarkAsDirty();
            }
        }
    }

    public int size
    {
        get
        {
            if (mReplacement != null)
                return mReplacement.size;
            return mDynamicFont != null ? mDynamicFontSize : mGlyphSet.lineHeight;
        }
    }

    public bool isValid { get { return mDynamicFont != null || mGlyphSet.isValid; } }

    public bool isDynamic { get { return mDynamicFont != null; } }

    public Font dynamicFont
    {
        get { return mReplacement != null ? mReplacement.dynamicFont : mDynamicFont; }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.dynamicFont = value;
                return;
            }
            if (mDynamicFont != value)
            {
                if (mDynamicFont != null)
                    material = null;
                mDynamicFont = value;
                MarkAsDirty();
            }
        }
    }

    public int dynamicFontSize
    {
        get { return mReplacement != null ? mReplacement.dynamicFontSize : mDynamicFontSize; }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.dynamicFontSize = value;
                return;
            }
            value = Mathf.Clamp(value, 4, 128);
            if (mDynamicFontSize != value)
            {
                mDynamicFontSize = value;
                MarkAsDirty();
            }
        }
    }

    public FontStyle dynamicFontStyle
    {
        get { return mReplacement != null ? mReplacement.dynamicFontStyle : mDynamicFontStyle; }
        set
        {
            if (mReplacement != null)
            {
                mReplacement.dynamicFontStyle = value;
                return;
            }
            if (mDynamicFontStyle != value)
            {
                mDynamicFontStyle = value;
                MarkAsDirty();
            }
        }
    }

    // Two fonts never replace each other; a longer loop of replacements is refused, as every
    // forwarding member would follow it for ever.
    public UIFont replacement
    {
        get { return mReplacement; }
        set
        {
            UIFont rep = value;
            if (rep == this)
                rep = null;
            if (mReplacement == rep)
                return;
            if (rep != null && rep.replacement == this)
                rep.replacement = null;
            if (rep != null && rep.ChainReaches(this))
            {
                Debug.LogError("The font " + name + " cannot be replaced by " + rep.name + ": its replacements lead back to it");
                return;
            }
            if (mReplacement != null)
                MarkAsDirty();
            mReplacement = rep;
            MarkAsDirty();
        }
    }

    bool ChainReaches(UIFont font)
    {
        UIFont f = this;
        for (int i = 0; f != null && i < MaxReplacementChain; ++i)
        {
            if (f == font)
                return true;
            f = f.mReplacement;
        }
        return f != null;
    }

    public bool References(UIFont font)
    {
        if (font == null)
            return false;
        if (font == this)
            return true;
        return mReplacement != null && mReplacement.References(font);
    }

    public static bool CheckIfRelated(UIFont a, UIFont b)
    {
        if (a == null || b == null)
            return false;
        if (a.isDynamic && b.isDynamic)
        {
            string[] na = a.dynamicFont.fontNames;
            string[] nb = b.dynamicFont.fontNames;
            // Faces without names are told apart only by identity.
            if (na != null && nb != null && na.Length > 0 && nb.Length > 0 && na[0] == nb[0])
                return true;
        }
        return a == b || a.References(b) || b.References(a);
    }

    // Every active label of a related font rebuilds.
    public void MarkAsDirty()
    {
        if (mReplacement != null)
            mReplacement.MarkAsDirty();
        mSprite = null;
        UILabel[] labels = UITools.FindAllActive<UILabel>();
        for (int i = 0; i < labels.Length; ++i)
        {
            UILabel lbl = labels[i];
            if (lbl.enabled && UITools.IsActiveInScene(lbl.gameObject) && CheckIfRelated(this, lbl.font))
            {
                UIFont fnt = lbl.font;
                lbl.font = null;
                lbl.font = fnt;
            }
        }
        for (int i = 0, imax = mSymbols.Count; i < imax; ++i)
            mSymbols[i].MarkAsDirty();
    }

    // Cuts the glyph rectangles to the part of the texture that the atlas sprite covers.
    void Trim()
    {
        Texture tex = mAtlas.texture;
        Texture2D own = texture;
        if (tex == null || mSprite == null || own == null)
            return;
        Rect full = UIMath.UVRectToPixels(mUVRect, own.width, own.height, true);
        Rect trimmed = mSprite.outer;
        if (mAtlas.coordinates == UIAtlas.Coordinates.TexCoords)
            trimmed = UIMath.UVRectToPixels(trimmed, tex.width, tex.height, true);
        int xMin = Mathf.RoundToInt(trimmed.xMin - full.xMin);
        int yMin = Mathf.RoundToInt(trimmed.yMin - full.yMin);
        int xMax = Mathf.RoundToInt(trimmed.xMax - full.xMin);
        int yMax = Mathf.RoundToInt(trimmed.yMax - full.yMin);
        mGlyphSet.Trim(xMin, yMin, xMax, yMax);
    }

    // The first symbol, in list order, whose sequence starts at offset and whose sprite exists.
    public BMSpriteSymbol MatchSymbol(string text, int offset, int textLength)
    {
        int count = mSymbols.Count;
        if (count == 0)
            return null;
        textLength -= offset;
        for (int i = 0; i < count; ++i)
        {
            BMSpriteSymbol sym = mSymbols[i];
            int symbolLength = sym.length;
            if (symbolLength == 0 || textLength < symbolLength)
                continue;
            bool match = true;
            for (int c = 0; c < symbolLength; ++c)
            {
                if (text[offset + c] != sym.sequence[c])
                {
                    match = false;
                    break;
                }
            }
            if (match && sym.Validate(atlas))
                return sym;
        }
        return null;
    }

    BMSpriteSymbol GetSymbol(string sequence, bool createIfMissing)
    {
        for (int i = 0, imax = mSymbols.Count; i < imax; ++i)
        {
            BMSpriteSymbol sym = mSymbols[i];
            if (sym.sequence == sequence)
                return sym;
        }
        if (!createIfMissing)
            return null;
        var created = new BMSpriteSymbol();
        created.sequence = sequence;
        mSymbols.Add(created);
        return created;
    }

    public void AddSymbol(string sequence, string spriteName)
    {
        BMSpriteSymbol symbol = GetSymbol(sequence, true);
        symbol.spriteName = spriteName;
        MarkAsDirty();
    }

    public void RemoveSymbol(string sequence)
    {
        BMSpriteSymbol symbol = GetSymbol(sequence, false);
        if (symbol != null)
            mSymbols.Remove(symbol);
        MarkAsDirty();
    }

    public void RenameSymbol(string sequence, string newSequence)
    {
        BMSpriteSymbol symbol = GetSymbol(sequence, false);
        if (symbol != null)
            symbol.sequence = newSequence;
        MarkAsDirty();
    }

    public bool UsesSprite(string s)
    {
        if (string.IsNullOrEmpty(s))
            return false;
        if (s == spriteName)
            return true;
        for (int i = 0, imax = symbols.Count; i < imax; ++i)
        {
            if (s == symbols[i].spriteName)
                return true;
        }
        return false;
    }

    // Makes sure a dynamic font holds the text's glyphs in its style, and places the baseline
    // at the lowest point of 'j'.
    public void PrepareText(string text)
    {
        if (string.IsNullOrEmpty(text))
            return;
        if (mReplacement != null)
        {
            mReplacement.PrepareText(text);
            return;
        }
        if (mDynamicFont == null)
            return;
        mDynamicFont.RequestCharactersInTexture(UILiterals.BaselineProbe, mDynamicFontSize, mDynamicFontStyle);
        mDynamicFont.GetCharacterInfo('j', out mBaselineChar, mDynamicFontSize, mDynamicFontStyle);
        mDynamicBaseline = mDynamicFontSize + mBaselineChar.vert.y + mBaselineChar.vert.height;
        mDynamicFont.RequestCharactersInTexture(text, mDynamicFontSize, mDynamicFontStyle);
    }

    void RequestNormal(string text)
    {
        if (mDynamicFont != null && !string.IsNullOrEmpty(text))
            mDynamicFont.RequestCharactersInTexture(text, mDynamicFontSize, FontStyle.Normal);
    }

    // The codes Print reads at a '[' with encoding on: 8 for a colour, 3 for "[-]", else 0.
    int CodeLength(string text, int index)
    {
        if (mColors.size == 0)
            mColors.Add(Color.white);
        int n = UITools.ParseColorSymbol(text, index, mColors, false);
        // The stack only keeps the parser honest here; never let it grow with the text.
        while (mColors.size > 1)
            mColors.RemoveAt(mColors.size - 1);
        return n;
    }

    // The printed size in line units. Only the codes that Print takes are left out, so a label
    // is measured as wide as it is drawn.
    public Vector2 MeasureText(string text, bool encoding, SymbolMode symbols)
    {
        if (mReplacement != null)
            return mReplacement.MeasureText(text, encoding, symbols);
        if (text == null)
            text = string.Empty;
        if (mDynamicFont == null && (!mGlyphSet.isValid || text.Length == 0))
            return Vector2.zero;
        RequestNormal(text);
        int fontSize = size;
        int x = 0, y = 0, widest = 0, prev = 0;
        int lineHeight = fontSize + mSpacingY;
        bool useSymbols = encoding && symbols != SymbolMode.None && hasSymbols;
        for (int i = 0, imax = text.Length; i < imax; ++i)
        {
            char c = text[i];
            if (c == '\n')
            {
                if (x > widest)
                    widest = x;
                x = 0;
                y += lineHeight;
                prev = 0;
                continue;
            }
            if (c < ' ')
            {
                prev = 0;
                continue;
            }
            if (encoding && c == '[')
            {
                int n = CodeLength(text, i);
                if (n > 0)
                {
                    i += n - 1;
                    continue;
                }
            }
            if (mDynamicFont == null)
            {
                BMSpriteSymbol symbol = useSymbols ? MatchSymbol(text, i, imax) : null;
                if (symbol != null)
                {
                    x += mSpacingX + symbol.advance;
                    i += symbol.length - 1;
                    prev = 0;
                    continue;
                }
                BMGlyph glyph = mGlyphSet.GetGlyph(c);
                if (glyph != null)
                {
                    x += mSpacingX + (prev != 0 ? glyph.advance + glyph.GetKerning(prev) : glyph.advance);
                    prev = c;
                }
            }
            else if (mDynamicFont.GetCharacterInfo(c, out mTempChar, mDynamicFontSize))
            {
                x += (int)(mSpacingX + mTempChar.width);
            }
        }
        float scale = fontSize > 0 ? 1f / fontSize : 1f;
        return new Vector2(scale * (x > widest ? x : widest), scale * (y + lineHeight));
    }

    // The longest end of the text that fits maxWidth line units.
    public string GetFittingTail(string text, float maxWidth, bool encoding, SymbolMode symbols)
    {
        if (mReplacement != null)
            return mReplacement.GetFittingTail(text, maxWidth, encoding, symbols);
        if (text == null)
            return string.Empty;
        int remaining = Mathf.RoundToInt(maxWidth * size);
        if (remaining < 1)
            return text;
        RequestNormal(text);
        int textLength = text.Length;
        int currentCharacterIndex = textLength;
        BMGlyph followingGlyph = null;
        bool useSymbols = encoding && symbols != SymbolMode.None && hasSymbols;
        while (currentCharacterIndex > 0 && remaining > 0)
        {
            char c = text[--currentCharacterIndex];
            int width = mSpacingX;
            BMSpriteSymbol symbol = mDynamicFont == null && useSymbols ? MatchSymbol(text, currentCharacterIndex, textLength) : null;
            if (symbol != null)
            {
                width += symbol.advance;
            }
            else if (mDynamicFont == null)
            {
                BMGlyph glyph = mGlyphSet.GetGlyph(c);
                if (glyph != null)
                {
                    width += glyph.advance + (followingGlyph != null ? followingGlyph.GetKerning(c) : 0);
                    followingGlyph = glyph;
                }
                else
                {
                    followingGlyph = null;
                }
            }
            else if (mDynamicFont.GetCharacterInfo(c, out mTempChar, mDynamicFontSize))
            {
                width += (int)mTempChar.width;
            }
            remaining -= width;
        }
        if (remaining < 0)
            ++currentCharacterIndex;
        return text.Substring(currentCharacterIndex, textLength - currentCharacterIndex);
    }

    public bool WrapText(string text, out string finalText, float width, float height, int lines)
    {
        return WrapText(text, out finalText, width, height, lines, false, SymbolMode.None);
    }

    public bool WrapText(string text, out string finalText, float width, float height, int lines, bool encoding)
    {
        return WrapText(text, out finalText, width, height, lines, encoding, SymbolMode.None);
    }

    // Breaks the text into lines of at most width and height line units (0: no limit) and at most
    // lines lines (0: any). True when all of it fits.
    public bool WrapText(string text, out string finalText, float width, float height, int lines, bool encoding,
                         SymbolMode symbols)
    {
        if (mReplacement != null)
            return mReplacement.WrapText(text, out finalText, width, height, lines, encoding, symbols);
        if (text == null)
            text = string.Empty;
        if (width == 0f)
            width = 100000f;
        if (height == 0f)
            height = 100000f;
        int fontSize = size;
        int lineWidth = Mathf.FloorToInt(width * fontSize);
        int lineHeight = Mathf.FloorToInt(height * fontSize);
        if (lineWidth < 1 || lineHeight < 1)
        {
            finalText = string.Empty;
            return false;
        }
        int maxLineCount = lines > 0 ? lines : 999999;
        maxLineCount = Mathf.Min(maxLineCount, Mathf.FloorToInt(height));
        if (maxLineCount == 0)
        {
            finalText = string.Empty;
            return false;
        }
        RequestNormal(text);
        var sb = new StringBuilder();
        int textLength = text.Length;
        int remainingWidth = lineWidth;
        int previousChar = 0;
        int start = 0;
        int offset = 0;
        bool lineIsEmpty = true;
        bool multiline = lines != 1;
        int lineCount = 1;
        bool useSymbols = encoding && symbols != SymbolMode.None && hasSymbols;

        for (; offset < textLength; ++offset)
        {
            char ch = text[offset];
            if (ch == '\n')
            {
                if (!multiline || lineCount == maxLineCount)
                    break;
                remainingWidth = lineWidth;
                if (start < offset)
                    sb.Append(text, start, offset - start + 1);
                else
                    sb.Append(ch);
                lineIsEmpty = true;
                ++lineCount;
                start = offset + 1;
                previousChar = 0;
                continue;
            }
            if (ch == ' ' && previousChar != ' ' && start < offset)
            {
                sb.Append(text, start, offset - start + 1);
                lineIsEmpty = false;
                start = offset + 1;
                previousChar = ch;
            }
            if (encoding && ch == '[' && offset + 2 < textLength)
            {
                if (text[offset + 1] == '-' && text[offset + 2] == ']')
                {
                    offset += 2;
                    continue;
                }
                if (offset + 7 < textLength && text[offset + 7] == ']' &&
                    UITools.FormatColorCode(UITools.ParseColorCode(text, offset + 1)) == text.Substring(offset + 1, 6).ToUpperInvariant())
                {
                    offset += 7;
                    continue;
                }
            }
            int charWidth = mSpacingX;
            BMSpriteSymbol symbol = mDynamicFont == null && useSymbols ? MatchSymbol(text, offset, textLength) : null;
            if (symbol != null)
            {
                charWidth += symbol.advance;
            }
            else if (mDynamicFont == null)
            {
                BMGlyph glyph = mGlyphSet.GetGlyph(ch);
                if (glyph == null)
                    continue;
                charWidth += previousChar != 0 ? glyph.advance + glyph.GetKerning(previousChar) : glyph.advance;
            }
            else if (mDynamicFont.GetCharacterInfo(ch, out mTempChar, mDynamicFontSize))
            {
                charWidth += Mathf.RoundToInt(mTempChar.width);
            }
            remainingWidth -= charWidth;
            if (remainingWidth < 0)
            {
                if (!lineIsEmpty && multiline && lineCount != maxLineCount)
                {
                    // Word wrap: the word moves to the next line whole.
                    while (start < textLength && text[start] == ' ')
                        ++start;
                    lineIsEmpty = true;
                    remainingWidth = lineWidth;
                    offset = start - 1;
                    previousChar = 0;
                    ++lineCount;
                    EndLine(sb);
                    continue;
                }
                // Character wrap: the word does not fit a line of its own.
                if (offset > start)
                    sb.Append(text, start, offset - start);
                if (!multiline || lineCount == maxLineCount)
                {
                    start = offset;
                    break;
                }
                EndLine(sb);
                lineIsEmpty = true;
                ++lineCount;
                if (ch == ' ')
                {
                    start = offset + 1;
                    remainingWidth = lineWidth;
                }
                else
                {
                    start = offset;
                    remainingWidth = lineWidth - charWidth;
                }
                previousChar = 0;
            }
            else
            {
                previousChar = ch;
            }
            if (symbol != null)
            {
                offset += symbol.length - 1;
                previousChar = 0;
            }
        }
        if (start < offset)
            sb.Append(text, start, offset - start);
        finalText = sb.ToString();
        return !multiline || offset == textLength || (lines > 0 && lineCount <= lines);
    }

    // Ends a line, turning a trailing space into the break.
    public static void EndLine(StringBuilder s)
    {
        int i = s.Length - 1;
        if (i > 0 && s[i] == ' ')
            s[i] = '\n';
        else
            s.Append('\n');
    }

    // Appends one quad per glyph: four colours, four vertices and four texture coordinates.
    public void Print(string text, Color32 color, BetterList<Vector3> verts, BetterList<Vector2> uvs,
                      BetterList<Color32> cols, bool encoding, SymbolMode symbolStyle, LineAlignment alignment,
                      int lineWidth, bool premultiply)
    {
        if (mReplacement != null)
        {
            mReplacement.Print(text, color, verts, uvs, cols, encoding, symbolStyle, alignment, lineWidth, premultiply);
            return;
        }
        if (text == null || !isValid)
            return;
        RequestNormal(text);
        mColors.Clear();
        mColors.Add(color);
        int fontSize = size;
        float scale = fontSize > 0 ? 1f / fontSize : 1f;
        int indexOffset = verts.size;
        int x = 0, y = 0, prev = 0;
        int lineHeight = fontSize + mSpacingY;
        Rect uvRect = new Rect();
        float invX = 0f, invY = 0f;
        if (mDynamicFont == null)
        {
            uvRect = this.uvRect;
            invX = uvRect.width / mGlyphSet.textureWidth;
            invY = uvRect.height / mGlyphSet.textureHeight;
        }
        Vector3 v0 = Vector3.zero, v1 = Vector3.zero;
        Vector2 u0 = Vector2.zero, u1 = Vector2.zero;
        bool useSymbols = encoding && symbolStyle != SymbolMode.None && hasSymbols && sprite != null;

        for (int i = 0, imax = text.Length; i < imax; ++i)
        {
            char c = text[i];
            if (c == '\n')
            {
                if (alignment != LineAlignment.Left)
                {
                    Align(verts, indexOffset, alignment, x, lineWidth);
                    indexOffset = verts.size;
                }
                x = 0;
                y += lineHeight;
                prev = 0;
                continue;
            }
            if (c < ' ')
            {
                prev = 0;
                continue;
            }
            if (encoding && c == '[')
            {
                int retVal = UITools.ParseColorSymbol(text, i, mColors, premultiply);
                if (retVal > 0)
                {
                    color = mColors[mColors.size - 1];
                    i += retVal - 1;
                    continue;
                }
            }

            BMSpriteSymbol symbol = mDynamicFont == null && useSymbols ? MatchSymbol(text, i, imax) : null;
            if (symbol != null)
            {
                v0.x = scale * (x + symbol.offsetX);
                v0.y = -scale * (y + symbol.offsetY);
                v1.x = v0.x + scale * symbol.width;
                v1.y = v0.y - scale * symbol.height;
                Rect uv = symbol.uvRect;
                u0.x = uv.xMin;
                u0.y = uv.yMax;
                u1.x = uv.xMax;
                u1.y = uv.yMin;
                x += mSpacingX + symbol.advance;
                i += symbol.length - 1;
                prev = 0;
                Color32 symbolColor = color;
                if (symbolStyle != SymbolMode.Tinted)
                    symbolColor = new Color32(255, 255, 255, color.a);
                for (int b = 0; b < 4; ++b)
                    cols.Add(symbolColor);
                AddQuad(verts, uvs, v0, v1, u0, u1);
            }
            else if (mDynamicFont == null)
            {
                BMGlyph glyph = mGlyphSet.GetGlyph(c);
                if (glyph == null)
                    continue;
                if (prev != 0)
                    x += glyph.GetKerning(prev);
                if (c == ' ')
                {
                    x += mSpacingX + glyph.advance;
                    prev = c;
                    continue;
                }
                v0.x = scale * (x + glyph.offsetX);
                v0.y = -scale * (y + glyph.offsetY);
                v1.x = v0.x + scale * glyph.width;
                v1.y = v0.y - scale * glyph.height;
                u0.x = uvRect.xMin + invX * glyph.x;
                u0.y = uvRect.yMax - invY * glyph.y;
                u1.x = u0.x + invX * glyph.width;
                u1.y = u0.y - invY * glyph.height;
                x += mSpacingX + glyph.advance;
                prev = c;

                if (glyph.channel == 0 || glyph.channel == 15)
                {
                    for (int b = 0; b < 4; ++b)
                        cols.Add(color);
                }
                else
                {
                    // A glyph in one channel of a packed texture: the shader reads the channel the
                    // colour leans towards.
                    Color col = color;
                    col *= 0.49f;
                    switch (glyph.channel)
                    {
                        case 1: col.b += 0.51f; break;
                        case 2: col.g += 0.51f; break;
                        case 4: col.r += 0.51f; break;
                        case 8: col.a += 0.51f; break;
                    }
                    for (int b = 0; b < 4; ++b)
                        cols.Add(col);
                }
                AddQuad(verts, uvs, v0, v1, u0, u1);
            }
            else if (mDynamicFont.GetCharacterInfo(c, out mTempChar, mDynamicFontSize, mDynamicFontStyle))
            {
                v0.x = scale * (x + mTempChar.vert.x);
                v0.y = -scale * (y - (mTempChar.vert.y + mTempChar.vert.height) + mDynamicBaseline);
                v1.x = v0.x + scale * mTempChar.vert.width;
                v1.y = v0.y - scale * mTempChar.vert.height;
                u0.x = mTempChar.uv.x;
                u0.y = mTempChar.uv.y;
                u1.x = u0.x + mTempChar.uv.width;
                u1.y = u0.y + mTempChar.uv.height;
                x += mSpacingX + (int)mTempChar.width;
                for (int b = 0; b < 4; ++b)
                    cols.Add(color);
                if (mTempChar.flipped)
                {
                    uvs.Add(new Vector2(u0.x, u1.y));
                    uvs.Add(new Vector2(u0.x, u0.y));
                    uvs.Add(new Vector2(u1.x, u0.y));
                    uvs.Add(new Vector2(u1.x, u1.y));
                }
                else
                {
                    uvs.Add(new Vector2(u1.x, u0.y));
                    uvs.Add(new Vector2(u0.x, u0.y));
                    uvs.Add(new Vector2(u0.x, u1.y));
                    uvs.Add(new Vector2(u1.x, u1.y));
                }
                verts.Add(new Vector3(v1.x, v0.y));
                verts.Add(new Vector3(v0.x, v0.y));
                verts.Add(new Vector3(v0.x, v1.y));
                verts.Add(new Vector3(v1.x, v1.y));
            }
        }
        if (alignment != LineAlignment.Left && indexOffset < verts.size)
            Align(verts, indexOffset, alignment, x, lineWidth);
    }

    static void AddQuad(BetterList<Vector3> verts, BetterList<Vector2> uvs, Vector3 v0, Vector3 v1, Vector2 u0, Vector2 u1)
    {
        verts.Add(new Vector3(v1.x, v0.y));
        verts.Add(new Vector3(v1.x, v1.y));
        verts.Add(new Vector3(v0.x, v1.y));
        verts.Add(new Vector3(v0.x, v0.y));
        uvs.Add(new Vector2(u1.x, u0.y));
        uvs.Add(new Vector2(u1.x, u1.y));
        uvs.Add(new Vector2(u0.x, u1.y));
        uvs.Add(new Vector2(u0.x, u0.y));
    }

    // Shifts the vertices of one printed line (from indexOffset on) for Center or Right.
    public void Align(BetterList<Vector3> verts, int indexOffset, LineAlignment alignment, int x, int lineWidth)
    {
        if (alignment == LineAlignment.Left)
            return;
        int fontSize = size;
        if (fontSize < 1)
            return;
        float offset;
        if (alignment == LineAlignment.Right)
        {
            int padding = lineWidth - x;
            if (padding < 0)
                padding = 0;
            offset = padding / (float)fontSize;
        }
        else
        {
            int padding = Mathf.RoundToInt((lineWidth - x) * 0.5f);
            if (padding < 0)
                padding = 0;
            offset = padding / (float)fontSize;
            if ((lineWidth & 1) == 1)
                offset += 0.5f / fontSize;
        }
        for (int i = indexOffset; i < verts.size; ++i)
        {
            Vector3 v = verts.buffer[i];
            v.x += offset;
            verts.buffer[i] = v;
        }
    }
}
