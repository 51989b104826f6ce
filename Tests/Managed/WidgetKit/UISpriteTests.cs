using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Sprites of a 64 x 64 atlas in pixel units: name resolution, pixel-perfect sizing and the
    // geometry each type writes, in widget space (x 0..1 left to right, y 0..-1 top to bottom).
    [TestFixture]
    public class UISpriteTests : KitFixture
    {
        UIAtlas mAtlas;

        [SetUp]
        public void MakeAtlas()
        {
            UIAtlas.Sprite sliced = Record("sliced", 0, 0, 48, 48);
            sliced.inner = new Rect(16, 16, 16, 16);
            UIAtlas.Sprite tile = Record("tile", 0, 0, 12, 12);
            UIAtlas.Sprite sliver = Record("sliver", 0, 0, 1, 64);
            mAtlas = MakeAtlas("atlas", 64, 64, Record("first", 16, 8, 32, 16), Record("odd", 0, 0, 31, 31), sliced,
                               tile, sliver);
        }

        UISprite Sprite(string spriteName, UISprite.Type type, float width, float height)
        {
            UISprite sprite = Make(spriteName).AddComponent<UISprite>();
            sprite.transform.localScale = new Vector3(width, height, 1f);
            sprite.atlas = mAtlas;
            sprite.spriteName = spriteName;
            sprite.type = type;
            sprite.UpdateUVs(true);
            return sprite;
        }

        class Geometry
        {
            public readonly BetterList<Vector3> verts = new BetterList<Vector3>();
            public readonly BetterList<Vector2> uvs = new BetterList<Vector2>();
            public readonly BetterList<Color32> cols = new BetterList<Color32>();
        }

        static Geometry Fill(UISprite sprite)
        {
            var g = new Geometry();
            sprite.OnFill(g.verts, g.uvs, g.cols);
            Assert.AreEqual(g.verts.size, g.uvs.size);
            Assert.AreEqual(g.verts.size, g.cols.size);
            return g;
        }

        static void AreNear(float[] expected, BetterList<Vector3> actual, string what)
        {
            Assert.AreEqual(expected.Length / 2, actual.size, what);
            for (int i = 0; i < actual.size; ++i)
            {
                Assert.AreEqual(expected[2 * i], actual[i].x, 1e-5f, what + " vertex " + i + " x");
                Assert.AreEqual(expected[2 * i + 1], actual[i].y, 1e-5f, what + " vertex " + i + " y");
            }
        }

        static void AreNear(float[] expected, BetterList<Vector2> actual, string what)
        {
            Assert.AreEqual(expected.Length / 2, actual.size, what);
            for (int i = 0; i < actual.size; ++i)
            {
                Assert.AreEqual(expected[2 * i], actual[i].x, 1e-5f, what + " uv " + i + " x");
                Assert.AreEqual(expected[2 * i + 1], actual[i].y, 1e-5f, what + " uv " + i + " y");
            }
        }

        static List<float> DistinctX(BetterList<Vector3> verts)
        {
            var xs = new List<float>();
            for (int i = 0; i < verts.size; ++i)
                if (!xs.Exists(x => Mathf.Abs(x - verts[i].x) < 1e-5f))
                    xs.Add(verts[i].x);
            xs.Sort();
            return xs;
        }

        [Test]
        public void NamesResolveInTheAtlasWithoutFallback()
        {
            UISprite nameless = Make("nameless").AddComponent<UISprite>();
            nameless.atlas = mAtlas;
            Assert.AreEqual("first", nameless.spriteName, "an atlas on a nameless sprite gives its first image");
            Assert.IsTrue(nameless.isValid);
            nameless.spriteName = "missing";
            Assert.AreEqual("missing", nameless.spriteName);
            Assert.IsFalse(nameless.isValid, "no fallback to the first image");
            Frames(2);
            Assert.IsFalse(nameless.isValid);
            mAtlas.spriteList.Add(Record("missing", 0, 0, 2, 2));
            Assert.IsTrue(nameless.isValid, "found once the atlas holds it");
            nameless.fillAmount = 1.5f;
            Assert.AreEqual(1f, nameless.fillAmount);
            nameless.fillAmount = -1f;
            Assert.AreEqual(0f, nameless.fillAmount);
        }

        [TestCase("odd", UISprite.Type.Simple, UIWidget.Pivot.Center, 5f, 5f, 10.3f, 31f, 31f, 10.5f)]
        [TestCase("odd", UISprite.Type.Simple, UIWidget.Pivot.Left, 5f, 5f, 10.3f, 31f, 31f, 10f)]
        [TestCase("sliced", UISprite.Type.Sliced, UIWidget.Pivot.Center, 101f, 33f, 10.5f, 100f, 32f, 10f)]
        [TestCase("tile", UISprite.Type.Tiled, UIWidget.Pivot.Center, 101.4f, 32.6f, 11.5f, 101f, 33f, 12f)]
        public void MakePixelPerfect(string spriteName, UISprite.Type type, UIWidget.Pivot pivot, float width, float height,
                                     float x, float width2, float height2, float x2)
        {
            UISprite sprite = Sprite(spriteName, type, width, height);
            sprite.pivot = pivot;
            sprite.transform.localPosition = new Vector3(x, 0f, 0f);
            sprite.MakePixelPerfect();
            Assert.AreEqual(new Vector3(width2, height2, 1f), sprite.transform.localScale);
            Assert.AreEqual(x2, sprite.transform.localPosition.x);
        }

        [Test]
        public void ASimpleSpriteIsOneQuadOverItsImage()
        {
            Geometry g = Fill(Sprite("first", UISprite.Type.Simple, 32f, 16f));
            AreNear(new[] { 1f, 0f, 1f, -1f, 0f, -1f, 0f, 0f }, g.verts, "simple");
            AreNear(new[] { 0.75f, 0.875f, 0.75f, 0.625f, 0.25f, 0.625f, 0.25f, 0.875f }, g.uvs, "simple");
        }

        // Borders of 16 pixels on a sprite 20 units wide stay whole and overflow away from the pivot.
        [TestCase(UIWidget.Pivot.Left, new[] { 0f, 0.8f, 1.6f })]
        [TestCase(UIWidget.Pivot.Right, new[] { -0.6f, 0.2f, 1f })]
        public void SlicedColumnsKeepTheirBorders(UIWidget.Pivot pivot, float[] columns)
        {
            UISprite sprite = Sprite("sliced", UISprite.Type.Sliced, 20f, 48f);
            sprite.pivot = pivot;
            Geometry g = Fill(sprite);
            Assert.AreEqual(36, g.verts.size, "nine quads");
            List<float> xs = DistinctX(g.verts);
            Assert.AreEqual(columns.Length, xs.Count, string.Join(" ", xs.ConvertAll(x => x.ToString(CultureInfo.InvariantCulture)).ToArray()));
            for (int i = 0; i < columns.Length; ++i)
                Assert.AreEqual(columns[i], xs[i], 1e-5f);
            // The first quad is the top-left corner cell: 16 of 48 pixels high, its image's corner.
            AreNear(new[] { 0.25f, 1f, 0.25f, 0.75f, 0f, 0.75f, 0f, 1f }, SubList(g.uvs, 0, 4), "top-left cell");
            Assert.AreEqual(-1f / 3f, g.verts[1].y, 1e-5f);
        }

        static BetterList<Vector2> SubList(BetterList<Vector2> list, int start, int count)
        {
            var part = new BetterList<Vector2>();
            for (int i = start; i < start + count; ++i)
                part.Add(list[i]);
            return part;
        }

        [Test]
        public void SlicedWithoutCentreOrBorder()
        {
            UISprite sprite = Sprite("sliced", UISprite.Type.Sliced, 96f, 96f);
            sprite.fillCenter = false;
            Assert.AreEqual(32, Fill(sprite).verts.size, "eight quads without the centre");
            Assert.AreEqual(4, Fill(Sprite("first", UISprite.Type.Sliced, 96f, 96f)).verts.size,
                            "no border: one quad");
        }

        [Test]
        public void TilesRepeatAndTheLastIsCut()
        {
            Geometry g = Fill(Sprite("tile", UISprite.Type.Tiled, 40f, 12f));
            List<float> xs = DistinctX(g.verts);
            Assert.AreEqual(new[] { 0f, 0.3f, 0.6f, 0.9f, 1f }.Length, xs.Count);
            float[] expected = { 0f, 0.3f, 0.6f, 0.9f, 1f };
            for (int i = 0; i < expected.Length; ++i)
                Assert.AreEqual(expected[i], xs[i], 1e-5f);
            Assert.AreEqual(16, g.verts.size, "one row of four");
            Assert.AreEqual(12f / 64f, g.uvs[0].x, 1e-6f, "a whole tile spans the image");
            Assert.AreEqual(12f / 64f / 3f, g.uvs[12].x, 1e-5f, "the last, a third of a tile, a third of the image");
        }

        [Test]
        public void TilesHaveAFloor()
        {
            // Tiles of 1e-10 square units become 0.01 on each side; float steps of 0.01 stay below
            // 1 for 101 of them (numpy: float32 sums), the last a sliver.
            Geometry g = Fill(Sprite("tile", UISprite.Type.Tiled, 1.2e6f, 1.2e6f));
            Assert.AreEqual(4 * 101 * 101, g.verts.size);
            Assert.AreEqual(0.01f, g.verts[0].x, 1e-6f);
            // A tile 1e-5 wide and 64 high passes the area floor: stopped at one draw call's worth.
            Geometry thin;
            string log;
            using (var console = new ConsoleCapture())
            {
                thin = Fill(Sprite("sliver", UISprite.Type.Tiled, 1e5f, 1f));
                log = console.Text;
            }
            StringAssert.Contains("The tiled sprite 'sliver' stops at 16249 tiles", log);
            Assert.AreEqual(4 * UISprite.MaxTiles, thin.verts.size);
            Assert.AreEqual(64996, thin.verts.size);
        }

        [TestCase(UISprite.FillDirection.Horizontal, false, new[] { 0.25f, 0f, 0.25f, -1f, 0f, -1f, 0f, 0f }, 0.25f, 0.375f)]
        [TestCase(UISprite.FillDirection.Horizontal, true, new[] { 1f, 0f, 1f, -1f, 0.75f, -1f, 0.75f, 0f }, 0.625f, 0.75f)]
        public void BarsFillFromAnEdge(UISprite.FillDirection direction, bool inverted, float[] verts, float uMin, float uMax)
        {
            UISprite sprite = Sprite("first", UISprite.Type.Filled, 32f, 16f);
            sprite.fillDirection = direction;
            sprite.invert = inverted;
            sprite.fillAmount = 0.25f;
            Geometry g = Fill(sprite);
            AreNear(verts, g.verts, "bar");
            Assert.AreEqual(uMax, g.uvs[0].x, 1e-6f);
            Assert.AreEqual(uMin, g.uvs[2].x, 1e-6f);
        }

        // Not inverted, the quarter sweep pivots on the bottom-left corner and starts along the
        // bottom edge: below half it cuts the right edge at tan(fill x 90 degrees) above the
        // bottom, beyond half the top edge at tan((1 - fill) x 90 degrees) from the left.
        [Test]
        public void RadialNinetyCutsAtTheTangent()
        {
            float[] fills = { 0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f };
            string script = "import sys, numpy as np\n" +
                            "for f in sys.argv[1:]:\n" +
                            "    a = np.float32(f)\n" +
                            "    print(repr(float(np.tan(np.float64(a) * np.pi / 2))), repr(float(np.tan((1 - np.float64(a)) * np.pi / 2))))\n";
            string[] rows = PythonOracle.RunWithArguments(script, "0.1 0.25 0.4 0.6 0.75 0.9").Split('\n');
            UISprite sprite = Sprite("first", UISprite.Type.Filled, 32f, 16f);
            sprite.fillDirection = UISprite.FillDirection.Radial90;
            for (int i = 0; i < fills.Length; ++i)
            {
                string[] tangents = rows[i].Trim().Split(' ');
                float below = (float)double.Parse(tangents[0], CultureInfo.InvariantCulture);
                float above = (float)double.Parse(tangents[1], CultureInfo.InvariantCulture);
                sprite.fillAmount = fills[i];
                Geometry g = Fill(sprite);
                float[] expected = fills[i] < 0.5f
                    ? new[] { 1f, -1f + below, 1f, -1f, 0f, -1f, 1f, -1f + below }
                    : new[] { 1f, 0f, 1f, -1f, 0f, -1f, above, 0f };
                AreNear(expected, g.verts, "fill " + fills[i]);
            }
            sprite.fillAmount = 0.0005f;
            Assert.AreEqual(0, Fill(sprite).verts.size, "nothing left");
            sprite.fillAmount = 1f;
            AreNear(new[] { 1f, 0f, 1f, -1f, 0f, -1f, 0f, 0f }, Fill(sprite).verts, "whole");
            sprite.fillAmount = 0.5f;
            AreNear(new[] { 1f, 0f, 1f, -1f, 0f, -1f, 1f, 0f }, Fill(sprite).verts, "half: the triangle");
        }

        [Test]
        public void RadialThreeSixtyFillsQuartersInTurn()
        {
            UISprite sprite = Sprite("first", UISprite.Type.Filled, 32f, 16f);
            sprite.fillDirection = UISprite.FillDirection.Radial360;
            sprite.fillAmount = 0.25f;
            Geometry quarter = Fill(sprite);
            Assert.AreEqual(4, quarter.verts.size);
            foreach (float x in DistinctX(quarter.verts))
                Assert.That(x, Is.InRange(0f, 0.5f), "the first quarter is the top left");
            for (int i = 0; i < 4; ++i)
                Assert.That(quarter.verts[i].y, Is.InRange(-0.5f, 0f));
            sprite.fillAmount = 0.3f;
            Geometry more = Fill(sprite);
            Assert.AreEqual(8, more.verts.size, "the first quarter whole, the second cut, no third");
            for (int i = 4; i < 8; ++i)
            {
                Assert.That(more.verts[i].x, Is.InRange(0f, 0.5f), "the second quarter is the bottom left");
                Assert.That(more.verts[i].y, Is.InRange(-1f, -0.5f));
            }
        }

        // The half sweep pivots on the middle of the left edge: not inverted, the lower half
        // fills first and the upper half after; inverted, the upper half first.
        [Test]
        public void RadialOneEightyFillsItsHalvesInTurn()
        {
            UISprite sprite = Sprite("first", UISprite.Type.Filled, 32f, 16f);
            sprite.fillDirection = UISprite.FillDirection.Radial180;
            var cases = new[] {
                new { amount = 0.5f, invert = false, quads = 1, low = -1f, high = -0.5f },
                new { amount = 0.5f, invert = true, quads = 1, low = -0.5f, high = 0f },
                new { amount = 0.25f, invert = false, quads = 1, low = -1f, high = -0.5f },
                new { amount = 0.0002f, invert = false, quads = 0, low = 0f, high = 0f },
            };
            foreach (var c in cases)
            {
                sprite.fillAmount = c.amount;
                sprite.invert = c.invert;
                Geometry g = Fill(sprite);
                string what = c.amount + (c.invert ? " inverted" : "");
                Assert.AreEqual(4 * c.quads, g.verts.size, what);
                for (int i = 0; i < g.verts.size; ++i)
                {
                    Assert.That(g.verts[i].y, Is.InRange(c.low - 1e-5f, c.high + 1e-5f), what + " vertex " + i);
                    Assert.That(g.verts[i].x, Is.InRange(-1e-5f, 1f + 1e-5f), what + " vertex " + i);
                }
            }
            // A quarter of the sweep is half the lower half: a triangle, two of its corners one.
            sprite.fillAmount = 0.25f;
            sprite.invert = false;
            Geometry quarter = Fill(sprite);
            var corners = new List<Vector3>();
            for (int i = 0; i < 4; ++i)
                if (!corners.Exists(v => (v - quarter.verts[i]).sqrMagnitude < 1e-8f))
                    corners.Add(quarter.verts[i]);
            Assert.AreEqual(3, corners.Count);

            sprite.fillAmount = 0.75f;
            Geometry more = Fill(sprite);
            Assert.AreEqual(8, more.verts.size, "the lower half whole, the upper one cut");
            for (int i = 4; i < 8; ++i)
                Assert.That(more.verts[i].y, Is.InRange(-0.5f - 1e-5f, 1e-5f), "the second half is the upper one");
        }

        // One colour for every vertex: the widget's, its alpha faded by the panel, premultiplied
        // for an atlas whose shader needs it (worked by hand: 0.5 x 0.5 alpha, 255 x 0.25 = 63.75).
        [Test]
        public void TheFillColourIsFadedByThePanelAndPremultiplied()
        {
            mAtlas.spriteMaterial = Keep(new Material(KitShader("Kit/Premultiplied Colored")));
            mAtlas.spriteMaterial.mainTexture = Keep(new Texture2D(64, 64));
            UIPanel panel = Make("panel").AddComponent<UIPanel>();
            panel.alpha = 0.5f;
            UISprite sprite = MakeChild(panel.gameObject, "sprite").AddComponent<UISprite>();
            sprite.transform.localScale = new Vector3(32f, 16f, 1f);
            sprite.atlas = mAtlas;
            sprite.spriteName = "first";
            sprite.color = new Color(1f, 0.5f, 0f, 0.5f);
            Frames(1);
            Assert.AreSame(panel, sprite.panel);
            Assert.IsTrue(mAtlas.premultipliedAlpha);
            Geometry g = Fill(sprite);
            for (int i = 0; i < g.cols.size; ++i)
                Assert.AreEqual(new Color32(63, 31, 0, 63), g.cols[i], "vertex " + i);
        }

        [Test]
        public void AFixedTypeIgnoresItsTypeSetting()
        {
            UISprite sliced = Make("sliced").AddComponent<UISlicedSprite>();
            sliced.type = UISprite.Type.Simple;
            Assert.AreEqual(UISprite.Type.Sliced, sliced.type);
            Assert.AreEqual(UISprite.Type.Tiled, Make("tiled").AddComponent<UITiledSprite>().type);
            Assert.AreEqual(UISprite.Type.Filled, Make("filled").AddComponent<UIFilledSprite>().type);
        }

        [Test]
        public void SpriteHelpers()
        {
            GameObject parent = Make("parent");
            UISprite made = UITools.CreateSprite(parent, mAtlas, "sliced");
            Keep(made.gameObject);
            Assert.AreEqual(UISprite.Type.Sliced, made.type);
            UISprite missing = UITools.CreateSprite(parent, mAtlas, "nowhere");
            Keep(missing.gameObject);
            Assert.AreEqual(UISprite.Type.Simple, missing.type);
            Assert.AreSame(mAtlas, missing.atlas);
            Assert.AreEqual("nowhere", missing.spriteName);

            made.transform.localScale = new Vector3(96f, 96f, 1f);
            Bounds inner = UIMath.GetSpriteInnerBoundsLocal(parent.transform, made);
            Assert.AreEqual(new Vector3(0f, 0f, 0f), inner.center);
            Assert.AreEqual(96f - 32f, inner.size.x, 1e-4f, "16 pixels of border each side");
            Assert.AreEqual(96f - 32f, inner.size.y, 1e-4f);
        }
    }
}
