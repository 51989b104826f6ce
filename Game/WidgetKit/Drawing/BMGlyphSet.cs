using System.Collections.Generic;

// A bitmap font's glyph table as stored, with a lookup map rebuilt from it on first use after
// loading, and the metrics of the texture area the glyph rectangles refer to.
[System.Serializable]
public class BMGlyphSet
{
    // The atlas sprite that holds the glyph texture, when the font lives in an atlas.
    public string spriteName;
    [KorvaEngine.SerializeField] List<BMGlyph> mSaved = new List<BMGlyph>();
    Dictionary<int, BMGlyph> mDict = new Dictionary<int, BMGlyph>();
    // The height of one line in pixels: the font's size.
    public int lineHeight;
    // From the line top to the baseline, in pixels; kept with the font data only.
    public int baseline;
    // The texture area the glyph rectangles refer to, in pixels.
    public int textureWidth;
    public int textureHeight;

    public bool isValid { get { return mSaved.Count > 0; } }

    public int glyphCount { get { return isValid ? mSaved.Count : 0; } }

    public BMGlyph GetGlyph(int index)
    {
        return GetGlyph(index, false);
    }

    public BMGlyph GetGlyph(int index, bool createIfMissing)
    {
        if (mDict == null)
            mDict = new Dictionary<int, BMGlyph>();
        if (mDict.Count == 0)
        {
            // A stored table with a code twice keeps its first glyph for lookups.
            for (int i = 0; i < mSaved.Count; ++i)
            {
                BMGlyph saved = mSaved[i];
                if (saved != null && !mDict.ContainsKey(saved.index))
                    mDict.Add(saved.index, saved);
            }
        }
        BMGlyph glyph;
        if (mDict.TryGetValue(index, out glyph))
            return glyph;
        if (!createIfMissing)
            return null;
        glyph = new BMGlyph();
        glyph.index = index;
        mSaved.Add(glyph);
        mDict.Add(index, glyph);
        return glyph;
    }

    public void Clear()
    {
        if (mDict != null)
            mDict.Clear();
        mSaved.Clear();
    }

    public void Trim(int xMin, int yMin, int xMax, int yMax)
    {
        if (!isValid)
            return;
        for (int i = 0; i < mSaved.Count; ++i)
        {
            BMGlyph glyph = mSaved[i];
            if (glyph != null)
                glyph.Trim(xMin, yMin, xMax, yMax);
        }
    }
}
