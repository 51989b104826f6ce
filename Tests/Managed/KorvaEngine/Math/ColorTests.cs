using System;
using KorvaEngine;
using NUnit.Framework;
using R = KorvaEngine.Tests.MathReferenceValues;

namespace KorvaEngine.Tests
{
    // Float and byte colours: conversions, interpolation, equality and the colour-space views.
    [TestFixture]
    public class ColorTests
    {
        [Test]
        public void ByteConversionTruncatesAndRoundTripsEveryByte()
        {
            Color32 c = new Color(0.999f, 1.5f, -0.2f, 0.5f);
            Assert.AreEqual(254, c.r);
            Assert.AreEqual(255, c.g);
            Assert.AreEqual(0, c.b);
            Assert.AreEqual(127, c.a);
            for (int value = 0; value < 256; ++value)
            {
                byte b = (byte)value;
                Color32 back = (Color)new Color32(b, b, b, b);
                Assert.AreEqual(b, back.r, "byte " + value);
                Assert.AreEqual(b, back.a, "byte " + value);
            }
            Color32 half = Color32.Lerp(new Color32(0, 0, 0, 0), new Color32(255, 255, 255, 255), 0.5f);
            Assert.AreEqual(127, half.r);
            Assert.AreEqual(255, Color32.Lerp(new Color32(0, 0, 0, 0), new Color32(255, 10, 0, 0), 3f).r);
            Assert.AreEqual("RGBA(1, 2, 3, 4)", new Color32(1, 2, 3, 4).ToString());
        }

        [Test]
        public void EqualityOperatorsAreApproximateAndEqualsExact()
        {
            Color a = new Color(0.5f, 0.25f, 0.125f, 1f);
            Color b = new Color(0.5f + 1e-6f, 0.25f, 0.125f, 1f);
            Assert.IsTrue(a == b);
            Assert.IsFalse(a != b);
            Assert.IsFalse(a.Equals(b));
            Assert.IsTrue(a != new Color(0.5f, 0.25f, 0.125f, 0.99f));
            Assert.AreEqual(((Vector4)a).GetHashCode(), a.GetHashCode());
            Color fromVector = new Vector4(1f, 2f, 3f, 4f);
            Assert.AreEqual(new Color(1f, 2f, 3f, 4f), fromVector);
        }

        [Test]
        public void ArithmeticAndInterpolationCoverAllFourChannels()
        {
            Color a = new Color(0.2f, 0.4f, 0.6f, 0.8f);
            Color b = new Color(1f, 0f, 0.5f, 0f);
            Assert.AreEqual(b, Color.Lerp(a, b, 2f));
            Assert.AreEqual(a, Color.Lerp(a, b, -1f));
            Assert.IsTrue(Color.Lerp(a, b, 0.5f) == new Color(0.6f, 0.2f, 0.55f, 0.4f));
            Assert.IsTrue(a + b == new Color(1.2f, 0.4f, 1.1f, 0.8f));
            Assert.IsTrue(a - b == new Color(-0.8f, 0.4f, 0.1f, 0.8f));
            Assert.IsTrue(a * b == new Color(0.2f, 0f, 0.3f, 0f));
            Assert.IsTrue(a * 2f == 2f * a);
            Assert.IsTrue(a / 2f == new Color(0.1f, 0.2f, 0.3f, 0.4f));
            Assert.IsTrue(float.IsPositiveInfinity((a / 0f).r));
            Assert.AreEqual(1f, Color.white.grayscale, 1e-6f);
            foreach (Color named in new[] {Color.red, Color.green, Color.blue, Color.white, Color.black, Color.yellow, Color.cyan,
                                           Color.magenta, Color.gray, Color.grey})
                Assert.AreEqual(1f, named.a);
            Assert.Throws<IndexOutOfRangeException>(delegate { float c = Color.white[-1]; });
        }

        [Test]
        public void LinearAndGammaViewsConvertTheColourChannelsOnly()
        {
            for (int i = 0; i < R.SrgbInputs.Length; ++i)
            {
                float v = R.SrgbInputs[i];
                Color linear = new Color(v, v, v, 0.3f).linear;
                Assert.AreEqual(R.SrgbToLinear[i], linear.r, 2e-6f, "linear of " + v);
                Assert.AreEqual(R.SrgbToLinear[i], linear.b, 2e-6f, "linear of " + v);
                Assert.AreEqual(0.3f, linear.a);
                Color gamma = new Color(v, v, v, 0.3f).gamma;
                Assert.AreEqual(R.LinearToSrgb[i], gamma.g, 1e-4f, "gamma of " + v);
                Assert.AreEqual(0.3f, gamma.a);
            }
        }
    }
}
