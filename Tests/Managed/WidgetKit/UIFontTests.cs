using System.Text;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The bitmap font: glyph tables and kerning, measuring with kerning and codes, wrapping by
    // word and by character within line limits, printing quads in code colours, alignment and
    // replacement chains.
    [TestFixture]
    public class UIFontTests : KitFixture
    {
        UIFont mFont;

        [SetUp]
        public void MakeFont()
        {
            mFont = FontFixture.GlyphFont();
            Keep(mFont.gameObject);
        }

        [Test]
        public void GlyphTablesLookUpKernAndTrim()
        {
            var set = new BMGlyphSet();
            Assert.IsFalse(set.isValid);
            Assert.AreEqual(0, set.glyphCount);
            Assert.IsNull(set.GetGlyph(65));
            BMGlyph a = set.GetGlyph(65, true);
            Assert.AreSame(a, set.GetGlyph(65, true), "a second call finds the same glyph");
            Assert.AreEqual(1, set.glyphCount);
            Assert.AreEqual(0, a.GetKerning(86), "no kerning list");
            a.SetKerning(65, -2);
            a.SetKerning(86, -3);
            a.SetKerning(86, -4);
            Assert.AreEqual(4, a.kerning.Count, "an existing pair is overwritten");
            Assert.AreEqual(-4, a.GetKerning(86));
            Assert.AreEqual(0, a.GetKerning(66));
            var g = new BMGlyph { x = 0, y = 0, width = 12, height = 12, offsetX = 1, offsetY = 1 };
            g.Trim(2, 2, 10, 10);
            Assert.AreEqual(new[] { 2, 2, 8, 8, 3, 3 }, new[] { g.x, g.y, g.width, g.height, g.offsetX, g.offsetY });
        }

        [Test]
        public void MeasuringCountsKerningAndOnlyTheCodesThatPrint()
        {
            var cases = new[] {
                new { text = "AB", encoding = true, width = 1f, height = 1f },
                new { text = "", encoding = true, width = 0f, height = 0f },
                new { text = (string)null, encoding = true, width = 0f, height = 0f },
                new { text = "A[FF0000]B[-]", encoding = true, width = 1f, height = 1f },
                new { text = "A[FF0000]B", encoding = false, width = 4.1f, height = 1f },
                // Not a colour: printed, so measured ('[' and ']' have no glyph, the rest do).
                new { text = "[GG0000]", encoding = true, width = 3f, height = 1f },
                new { text = "ab\nabcd", encoding = true, width = 2f, height = 2f },
            };
            foreach (var c in cases)
            {
                Vector2 size = mFont.MeasureText(c.text, c.encoding, UIFont.SymbolMode.None);
                Assert.AreEqual(c.width, size.x, 1e-5f, c.text);
                Assert.AreEqual(c.height, size.y, 1e-5f, c.text);
            }
        }

        [Test]
        public void WrappingBreaksAtSpacesThenInsideWordsWithinTheLimits()
        {
            var cases = new[] {
                // "aaa b" is 45 pixels.
                new { text = "aaa bbb", width = 2.25f, height = 0f, lines = 0, wrapped = "aaa\nbbb", fits = true },
                new { text = "aaaaaa", width = 1.75f, height = 0f, lines = 0, wrapped = "aaa\naaa", fits = true },
                new { text = "aaaaaaa", width = 1.5f, height = 0f, lines = 0, wrapped = "aaa\naaa\na", fits = true },
                new { text = "aaa bbb", width = 2.25f, height = 0f, lines = 1, wrapped = "aaa b", fits = true },
                new { text = "a\nb c", width = 0f, height = 0f, lines = 0, wrapped = "a\nb c", fits = true },
                // Cut at the line limit, and still "fits": the limit was kept.
                new { text = "aaa bbb ccc", width = 2.25f, height = 0f, lines = 2, wrapped = "aaa\nbbb c", fits = true },
                new { text = "a[FF0000]aa bbb", width = 2.25f, height = 0f, lines = 0, wrapped = "a[FF0000]aa\nbbb", fits = true },
                new { text = "aaa", width = 0.01f, height = 0f, lines = 0, wrapped = "", fits = false },
            };
            foreach (var c in cases)
            {
                string wrapped;
                bool fits = mFont.WrapText(c.text, out wrapped, c.width, c.height, c.lines, true);
                Assert.AreEqual(c.wrapped, wrapped, c.text);
                Assert.AreEqual(c.fits, fits, c.text);
            }
            var b = new StringBuilder("ab ");
            UIFont.EndLine(b);
            Assert.AreEqual("ab\n", b.ToString(), "a trailing space becomes the break");
        }

        static Color32 C(int r, int g, int b, int a)
        {
            return new Color32((byte)r, (byte)g, (byte)b, (byte)a);
        }

        [Test]
        public void PrintingLaysQuadsOutInCodeColours()
        {
            var verts = new BetterList<Vector3>();
            var uvs = new BetterList<Vector2>();
            var cols = new BetterList<Color32>();
            mFont.Print("A[FF0000]B[-]a [GG0000]", C(255, 255, 255, 255), verts, uvs, cols, true, UIFont.SymbolMode.None,
                        UIFont.LineAlignment.Left, 0, false);
            // A, B, a, then "[GG0000]" as glyphs: G, G, 0, 0, 0, 0 (brackets have none).
            Assert.AreEqual(9 * 4, verts.size);
            Assert.AreEqual(new Vector3(0.5f, 0f, 0f), verts[0], "A's top right");
            Assert.AreEqual(new Vector3(0f, -1f, 0f), verts[2], "A's bottom left");
            Assert.AreEqual(new Vector3(0.4f, 0f, 0f), verts[7], "B kerned back 2 pixels");
            Assert.AreEqual(C(255, 255, 255, 255), cols[0]);
            Assert.AreEqual(C(255, 0, 0, 255), cols[4], "reddened");
            Assert.AreEqual(C(255, 255, 255, 255), cols[8], "restored");
            Assert.AreEqual(new Vector3(1.75f, 0f, 0f), verts[15], "after the space, the plain text");
            Assert.AreEqual(new Vector2(23f / 1024f, 1f), uvs[0], "A's texture rectangle (13 to 23) from the top");

            // Premultiplied: a half-transparent base colour makes the red (0.5, 0, 0, 0.25).
            verts.Clear();
            cols.Clear();
            mFont.Print("[FF0000]A", C(255, 255, 255, 128), verts, uvs, cols, true, UIFont.SymbolMode.None,
                        UIFont.LineAlignment.Left, 0, true);
            Color red = cols[0];
            Assert.AreEqual(0.5f, red.r, 0.01f);
            Assert.AreEqual(0.25f, red.a, 0.01f);
            Assert.AreEqual(0f, red.g);

            // Codes off: the code is text.
            verts.Clear();
            mFont.Print("[FF0000]", C(255, 255, 255, 255), verts, uvs, cols, false, UIFont.SymbolMode.None,
                        UIFont.LineAlignment.Left, 0, false);
            Assert.AreEqual(6 * 4, verts.size, "F, F, 0, 0, 0, 0 as glyphs");
        }

        [Test]
        public void ChannelGlyphsAndAlignment()
        {
            mFont.glyphSet.GetGlyph('a').channel = 2;
            var verts = new BetterList<Vector3>();
            var cols = new BetterList<Color32>();
            mFont.Print("aaaaa", C(255, 255, 255, 255), verts, new BetterList<Vector2>(), cols, false, UIFont.SymbolMode.None,
                        UIFont.LineAlignment.Center, 101, false);
            Assert.AreEqual(C(124, 255, 124, 124), cols[0], "0.49 of white and 0.51 more green");
            // A 50-pixel line in 101: (round(25.5) = 26 + 0.5) / 20.
            Assert.AreEqual(26.5f / 20f, verts[3].x, 1e-5f);
            verts.Clear();
            mFont.Print("ab\na", C(255, 255, 255, 255), verts, new BetterList<Vector2>(), new BetterList<Color32>(), false,
                        UIFont.SymbolMode.None, UIFont.LineAlignment.Right, 40, false);
            Assert.AreEqual(1f, verts[3].x, 1e-5f, "the first line ends at 40 pixels");
            Assert.AreEqual(1.5f, verts[11].x, 1e-5f, "each line on its own");
            Assert.AreEqual(-1f, verts[11].y, 1e-5f, "the second line one line down");
        }

        [Test]
        public void SymbolsPrintAsAtlasSpritesFirstMatchFirst()
        {
            UIAtlas atlas = MakeAtlas("atlas", 1024, 64, Record("glyphs", 0, 0, 1024, 32), Record("smile", 0, 32, 16, 16),
                                      Record("grin", 16, 32, 24, 16));
            mFont.atlas = atlas;
            mFont.spriteName = "glyphs";
            mFont.AddSymbol(":)", "smile");
            mFont.AddSymbol(":))", "grin");
            Assert.AreSame(atlas.spriteMaterial, mFont.material);
            Assert.IsTrue(mFont.UsesSprite("grin"));
            Assert.IsFalse(mFont.UsesSprite(""));
            var verts = new BetterList<Vector3>();
            var uvs = new BetterList<Vector2>();
            var cols = new BetterList<Color32>();
            mFont.Print(":))", C(255, 0, 0, 200), verts, uvs, cols, true, UIFont.SymbolMode.Untinted, UIFont.LineAlignment.Left, 0,
                        false);
            Assert.AreEqual(8, verts.size, "the first symbol, then ')' as a glyph");
            Assert.AreEqual(new Vector3(0.8f, -0.8f, 0f), verts[1], "the smile is 16 pixels square");
            Assert.AreEqual(new Vector2(16f / 1024f, 0.25f), uvs[1], "from the atlas, bottom-up");
            Assert.AreEqual(C(255, 255, 255, 200), cols[0], "untinted: white with the text's alpha");
            Assert.AreEqual(C(255, 0, 0, 200), cols[4]);
            Assert.AreEqual(0.8f, verts[7].x, 1e-5f, "the glyph after the smile's advance");
            Assert.AreEqual(new Vector2(645f / 1024f, 1f), uvs[7], "glyphs in the atlas sprite's upper half (the 65th glyph, at 645)");
            Assert.AreEqual(1.3f, mFont.MeasureText(":))", true, UIFont.SymbolMode.Untinted).x, 1e-5f);
            Assert.AreEqual(1.5f, mFont.MeasureText(":))", true, UIFont.SymbolMode.None).x, 1e-5f, "symbols off: three glyphs");
            string wrapped;
            mFont.WrapText(":):)", out wrapped, 1f, 0f, 0, true, UIFont.SymbolMode.Tinted);
            Assert.AreEqual(":)\n:)", wrapped, "a symbol wraps whole");
            cols.Clear();
            verts.Clear();
            mFont.Print(":)", C(255, 0, 0, 200), verts, uvs, cols, true, UIFont.SymbolMode.Tinted, UIFont.LineAlignment.Left, 0, false);
            Assert.AreEqual(C(255, 0, 0, 200), cols[0], "tinted: the text's colour");
        }

        [Test]
        public void ReplacementsForwardAndNeverLoop()
        {
            UIFont other = Keep(new GameObject("other")).AddComponent<UIFont>();
            UIFont third = Keep(new GameObject("third")).AddComponent<UIFont>();
            mFont.replacement = mFont;
            Assert.IsNull(mFont.replacement, "a font does not replace itself");
            other.replacement = mFont;
            Assert.AreEqual(FontFixture.Size, other.size, "answers with its replacement's size");
            Assert.AreEqual(new Vector2(1f, 1f), other.MeasureText("AB", true, UIFont.SymbolMode.None));
            mFont.replacement = other;
            Assert.IsNull(other.replacement, "two fonts never replace each other");
            Assert.AreSame(other, mFont.replacement);
            third.replacement = mFont;
            other.replacement = third;
            Assert.IsNull(other.replacement, "a longer cycle is refused");
            Assert.IsTrue(third.References(other));
            Assert.IsTrue(UIFont.CheckIfRelated(other, third));
            Assert.IsFalse(UIFont.CheckIfRelated(other, null));
            other.dynamicFontSize = 200;
            Assert.AreEqual(128, other.dynamicFontSize);
            other.replacement = null;
            other.pixelSize = 10f;
            Assert.AreEqual(4f, other.pixelSize);
        }
    }
}
