using KorvaEngine;

namespace KorvaGame.Tests
{
    // A bitmap font of size 20 whose metrics are easy to add up: 'A' advances 10, 'B' 12 with
    // kerning -2 after 'A', the other letters and digits 10, space 5, '*' 8; every glyph is its
    // advance wide and a line high, laid out in a row of a 1024 x 32 texture.
    static class FontFixture
    {
        public const int Size = 20;

        public static UIFont GlyphFont()
        {
            var go = new GameObject("glyph font");
            UIFont font = go.AddComponent<UIFont>();
            BMGlyphSet set = font.glyphSet;
            set.lineHeight = Size;
            set.textureWidth = 1024;
            set.textureHeight = 32;
            int x = 0;
            string characters = " *ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:)";
            foreach (char c in characters)
            {
                BMGlyph g = set.GetGlyph(c, true);
                g.advance = c == ' ' ? 5 : c == '*' ? 8 : c == 'B' ? 12 : 10;
                g.x = x;
                g.y = 0;
                g.width = g.advance;
                g.height = Size;
                x += g.advance;
            }
            set.GetGlyph('B').SetKerning('A', -2);
            return font;
        }
    }
}
