namespace KorvaEngine
{
    // One glyph of a font: where it lies in the font texture, the quad to draw relative to the
    // pen, and how far the pen moves.
    public struct CharacterInfo
    {
        public int index;
        public Rect uv;
        public Rect vert;
        public float width;
        // 0 for the font's own size.
        public int size;
        public FontStyle style;
        // The glyph lies rotated in the texture.
        public bool flipped;
    }
}
