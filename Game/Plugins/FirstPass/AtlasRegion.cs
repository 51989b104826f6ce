using KorvaEngine;

// A region of the 256 x 256 test-button atlas: its on-screen size (the atlas size times the
// overlay's scale) and its texture coordinates, which keep the atlas size.
public class AtlasRegion
{
    public const float AtlasSize = 256f;
    // The atlas keeps a two-pixel gutter round its regions.
    const float Gutter = 2f;

    public Rect sizeRect;
    public Rect texCoords;

    public AtlasRegion(float width, float height, float x, float y, float scale)
    {
        sizeRect = new Rect(x + Gutter, y + Gutter, width * scale, height * scale);
        texCoords = new Rect((x + Gutter) / AtlasSize, 1f - (y + Gutter + height) / AtlasSize, width / AtlasSize, height / AtlasSize);
    }

    public float width
    {
        get { return sizeRect.width; }
    }

    public float height
    {
        get { return sizeRect.height; }
    }

    // The same strip upside down.
    public void FlipVertically()
    {
        texCoords = new Rect(texCoords.x, texCoords.y + texCoords.height, texCoords.width, -texCoords.height);
    }
}
