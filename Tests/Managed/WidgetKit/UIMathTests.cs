using System.Globalization;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The kit's math: wrapping, colour packing and hexadecimal text, rectangles, keeping content
    // inside an area, springs and damping in whole milliseconds, and the distance to a quad.
    [TestFixture]
    public class UIMathTests
    {
        [Test]
        public void IndicesAndAnglesWrap()
        {
            // (angle, normalized)
            float[,] angles = { { 190, -170 }, { -190, 170 }, { 180, 180 }, { -180, -180 }, { 540, 180 }, { 0, 0 } };
            for (int i = 0; i < angles.GetLength(0); ++i)
                Assert.AreEqual(angles[i, 1], UIMath.NormalizeAngle(angles[i, 0]), "angle " + angles[i, 0]);
            // (value, max, wrapped)
            int[,] wraps = { { -1, 4, 3 }, { 9, 4, 1 }, { 3, 0, 0 }, { -9, 4, 3 }, { 2, 4, 2 } };
            for (int i = 0; i < wraps.GetLength(0); ++i)
                Assert.AreEqual(wraps[i, 2], UIMath.WrapIndex(wraps[i, 0], wraps[i, 1]));
            Assert.AreEqual(3, UIMath.ClampToIndex(7, 4));
            Assert.AreEqual(0, UIMath.ClampToIndex(-2, 4));
            Assert.AreEqual(0.25f, UIMath.Fraction(-1.75f));
            Assert.AreEqual(-170f, UIMath.StepAngleTowards(0f, 190f, 360f));
            Assert.AreEqual(-10f, UIMath.StepAngleTowards(0f, 190f, 10f));
            Assert.AreEqual(3f, UIMath.LerpUnclamped(1f, 2f, 2f));
        }

        [Test]
        public void ColoursPackAndPrintAsHex()
        {
            Assert.AreEqual(-1, UIMath.PackColor(Color.white));
            Assert.AreEqual(128 << 24, UIMath.PackColor(new Color(0.5f, 0f, 0f, 0f)), "127.5 rounds to the even 128");
            Assert.AreEqual(unchecked((int)0x12345678), UIMath.PackColor(UIMath.UnpackColor(0x12345678)));
            Color unpacked = UIMath.UnpackColor(0x00FF0080u);
            Assert.AreEqual(1f, unpacked.g);
            Assert.AreEqual(128 * 0.003921568859368563f, unpacked.a);
            Assert.AreEqual("0000FF", UIMath.ToHexString(255));
            Assert.AreEqual("FFFFFF", UIMath.ToHexString(-1));
            // Every digit value and character, against the platform's own formatting.
            for (int n = 0; n < 16; ++n)
            {
                char c = n.ToString("X", CultureInfo.InvariantCulture)[0];
                Assert.AreEqual(c, UIMath.HexDigitChar(n));
                Assert.AreEqual(n, UIMath.HexDigitValue(c));
                Assert.AreEqual(n, UIMath.HexDigitValue(char.ToLowerInvariant(c)));
            }
            Assert.AreEqual('F', UIMath.HexDigitChar(99));
            Assert.AreEqual(15, UIMath.HexDigitValue('g'));
            Assert.AreEqual(15, UIMath.HexDigitValue(':'));
            Assert.AreEqual("1010 00000101", UIMath.ToBinaryString(0xA05, 12));
            Assert.AreEqual("11111111 11111111 11111111 11111111", UIMath.ToBinaryString(-1, 32));
        }

        [Test]
        public void RectanglesFlipBetweenPixelsAndTextureCoordinates()
        {
            Rect uv = UIMath.PixelRectToUV(new Rect(10, 20, 30, 40), 100, 200);
            Assert.AreEqual(new Rect(0.1f, 0.7f, 0.3f, 0.2f).ToString("F4"), uv.ToString("F4"));
            Rect unchanged = new Rect(1, 2, 3, 4);
            Assert.AreEqual(unchanged, UIMath.PixelRectToUV(unchanged, 0, 200));
            Rect pixels = UIMath.UVRectToPixels(new Rect(0.1f, 0.7f, 0.3f, 0.2f), 100, 200, true);
            Assert.AreEqual(new Rect(10, 20, 30, 40), pixels);
            Rect snapped = UIMath.SnapUVRectToPixels(new Rect(0.104f, 0.7f, 0.3f, 0.2f), 100, 200);
            Assert.AreEqual(0.1f, snapped.xMin, 1e-6f);
            Assert.AreEqual(new Vector3(1, 2, 3), UIMath.HalfPixelOffset(new Vector3(1, 2, 3)), "this platform has no half-pixel offset");
        }

        [Test]
        public void ContentIsKeptInsideItsArea()
        {
            // (content min, content max, area min, area max, offset)
            float[,] cases = { { 60, 90, 0, 50, -40 }, { 0, 100, 20, 50, 0 }, { -10, 20, 0, 50, 10 }, { 10, 20, 0, 50, 0 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Vector2 offset = UIMath.KeepInsideOffset(new Vector2(cases[i, 0], 0), new Vector2(cases[i, 1], 0),
                                                         new Vector2(cases[i, 2], 0), new Vector2(cases[i, 3], 0));
                Assert.AreEqual(cases[i, 4], offset.x, "case " + i);
                Assert.AreEqual(0f, offset.y);
            }
        }

        [Test]
        public void SpringsStepWholeMillisecondsAsNumpyComputes()
        {
            float[] strengths = { 1f, 8f, 13f, 150f };
            string script = "import sys, numpy as np\n" +
                            "for s in sys.argv[1:]:\n" +
                            "    step = np.float64(float(s)) * 0.001\n" +
                            "    print(repr(float(1 - (1 - step) ** 62)), repr(float(1 - (1 - step) ** 63)), repr(float(1 - (1 - step) ** 1000)))\n";
            string[] rows = PythonOracle.RunWithArguments(script, "1 8 13 150").Split('\n');
            for (int i = 0; i < strengths.Length; ++i)
            {
                string[] expected = rows[i].Trim().Split(' ');
                double at62 = double.Parse(expected[0], CultureInfo.InvariantCulture);
                double at63 = double.Parse(expected[1], CultureInfo.InvariantCulture);
                double at1000 = double.Parse(expected[2], CultureInfo.InvariantCulture);
                float factor = UIMath.SpringFactor(strengths[i], 0.0625f);
                Assert.AreEqual(at62, factor, 1e-6, "62.5 ms rounds to the even 62 steps, strength " + strengths[i]);
                if (at63 - at62 > 1e-5)
                    Assert.Greater(System.Math.Abs(at63 - factor), 1e-6);
                Assert.AreEqual(at1000, UIMath.SpringFactor(strengths[i], 2f), 1e-6, "a long step is capped at 1 s");
                Assert.AreEqual(at62 * 10.0, UIMath.SpringTowards(0f, 10f, strengths[i], 0.0625f), 1e-5);
            }
            Vector3 moved = UIMath.SpringTowards(Vector3.zero, new Vector3(10, 0, 0), 8f, 0.0625f);
            Assert.AreEqual(10f * UIMath.SpringFactor(8f, 0.0625f), moved.x, 1e-5f);
        }

        [Test]
        public void DampingDecaysTheVelocityInClosedForm()
        {
            Vector3 velocity = new Vector3(100, 0, 0);
            Vector3 moved = UIMath.DampenVelocity(ref velocity, 9f, 0.1f);
            double total = System.Math.Pow(1 - 0.009, 100);
            Assert.AreEqual(100 * total, velocity.x, 1e-3);
            Assert.AreEqual(100 * (total - 1) / System.Math.Log(1 - 0.009) * 0.06, moved.x, 1e-2);
        }

        [Test]
        public void DistancesToAQuadAndASegment()
        {
            Vector2[] quad = { new Vector2(0, 0), new Vector2(0, 10), new Vector2(10, 10), new Vector2(10, 0) };
            Assert.AreEqual(0f, UIMath.DistanceToQuad(quad, new Vector2(5, 5)));
            Assert.AreEqual(3f, UIMath.DistanceToQuad(quad, new Vector2(-3, 5)));
            Assert.AreEqual(5f, UIMath.DistanceToQuad(quad, new Vector2(13, 14)));
            Assert.AreEqual(5f, UIMath.DistanceToSegment(new Vector2(3, 4), Vector2.zero, Vector2.zero));
            Assert.AreEqual(2f, UIMath.DistanceToSegment(new Vector2(5, 2), Vector2.zero, new Vector2(10, 0)));
        }
    }
}
