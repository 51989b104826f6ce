using KorvaEngine;

// A character sequence (an emoticon, say) that a font draws as an atlas sprite instead of as
// glyphs. The sprite's metrics are cached until the symbol is marked dirty.
[System.Serializable]
public class BMSpriteSymbol
{
    public string sequence;
    public string spriteName;

    UIAtlas.Sprite mSprite = null;
    bool mIsValid = false;
    int mLength = 0;
    string mLengthOf;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mAdvance = 0;
    Rect mUV = new Rect();

    public int length
    {
        get
        {
            if (mLength == 0 || mLengthOf != sequence)
            {
                mLengthOf = sequence;
                mLength = string.IsNullOrEmpty(sequence) ? 0 : sequence.Length;
            }
            return mLength;
        }
    }

    public int offsetX { get { return mOffsetX; } }
    public int offsetY { get { return mOffsetY; } }
    public int width { get { return mWidth; } }
    public int height { get { return mHeight; } }
    public int advance { get { return mAdvance; } }
    public Rect uvRect { get { return mUV; } }

    public void MarkAsDirty()
    {
        mIsValid = false;
    }

    // True when the atlas holds the symbol's sprite; the metrics are then current.
    public bool Validate(UIAtlas atlas)
    {
        if (atlas == null)
            return false;
        if (!mIsValid)
        {
            if (string.IsNullOrEmpty(spriteName))
                return false;
            mSprite = atlas.GetSprite(spriteName);
            if (mSprite != null)
            {
                Texture tex = atlas.texture;
                if (tex == null)
                {
                    mSprite = null;
                }
                else
                {
                    Rect outer = mSprite.outer;
                    mUV = outer;
                    if (atlas.coordinates == UIAtlas.Coordinates.TexCoords)
                        outer = UIMath.UVRectToPixels(outer, tex.width, tex.height, true);
                    else
                        mUV = UIMath.PixelRectToUV(outer, tex.width, tex.height);
                    mOffsetX = Mathf.RoundToInt(mSprite.paddingLeft * outer.width);
                    mOffsetY = Mathf.RoundToInt(mSprite.paddingTop * outer.height);
                    mWidth = Mathf.RoundToInt(outer.width);
                    mHeight = Mathf.RoundToInt(outer.height);
                    mAdvance = Mathf.RoundToInt(outer.width + (mSprite.paddingRight + mSprite.paddingLeft) * outer.width);
                    mIsValid = true;
                }
            }
        }
        return mSprite != null;
    }
}
