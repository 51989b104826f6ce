using System;
using System.Globalization;
using System.Threading;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The lane's four-decimal text (LaneBowler's pin positions, PinSound's knock time) against the
    // runtime's own float.ToString("F4"), in the cultures a player's machine may give.
    [TestFixture]
    public class LaneFourDecimalsTests
    {
        static CultureInfo[] Cultures()
        {
            var custom = (CultureInfo)CultureInfo.InvariantCulture.Clone();
            custom.NumberFormat.NegativeSign = "~-";
            custom.NumberFormat.NumberDecimalSeparator = "<dec>";
            return new[] { CultureInfo.InvariantCulture, new CultureInfo("de-DE"), new CultureInfo("fa-IR"), custom };
        }

        static void InEachCulture(Action check)
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                foreach (CultureInfo culture in Cultures())
                {
                    Thread.CurrentThread.CurrentCulture = culture;
                    check();
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        [Test]
        public void RoundsToTheFloatsSevenDigitsThenToFourDecimals()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
                // 12.34565f is 12.3456497...: its 7 digits 12.34565 round up to 12.3457; 8388607.5
                // has 8 and keeps 7.
                var cases = new[] {
                    new { value = 12.34565f, text = "12.3457" }, new { value = 18.29f, text = "18.2900" },
                    new { value = -0.4575f, text = "-0.4575" }, new { value = 1.23456789f, text = "1.2346" },
                    new { value = 9999.99995f, text = "10000.0000" }, new { value = 0.00005f, text = "0.0001" },
                    new { value = -0.00005f, text = "-0.0001" }, new { value = 0.000049999f, text = "0.0000" },
                    // What rounds to zero has no sign.
                    new { value = -0.00001f, text = "0.0000" }, new { value = -0.0f, text = "0.0000" },
                    new { value = 0.0f, text = "0.0000" }, new { value = 1e-30f, text = "0.0000" },
                    new { value = 8388607.5f, text = "8388608.0000" }, new { value = 8388608.0f, text = "8388608.0000" },
                    new { value = -123456.7f, text = "-123456.7000" },
                };
                foreach (var c in cases)
                    Assert.AreEqual(c.text, FourDecimals.Format(c.value), c.value.ToString("R"));
                foreach (float special in new[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity, 1e10f, -3e38f })
                    Assert.AreEqual(special.ToString("F4"), FourDecimals.Format(special), special.ToString("R"));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        [Test]
        public void WritesWhatTheRuntimeWritesAcrossEveryMagnitudeInEachCulture()
        {
            InEachCulture(() => {
                string culture = Thread.CurrentThread.CurrentCulture.Name;
                for (long bits = 0; bits <= 0x7F800000L; bits += 10007)
                {
                    float value = BitConverter.Int32BitsToSingle((int)bits);
                    Assert.AreEqual(value.ToString("F4"), FourDecimals.Format(value), culture + " " + value.ToString("R"));
                    Assert.AreEqual((-value).ToString("F4"), FourDecimals.Format(-value), culture + " " + (-value).ToString("R"));
                }
            });
        }

        [Test]
        public void WritesWhatTheRuntimeWritesForEveryFloatOfTwoSpansInEachCulture()
        {
            // Every float from 18 m on (the pins' rows) and every one across 0.00005 (where the
            // text turns from zero to 0.0001), with their negatives.
            InEachCulture(() => {
                string culture = Thread.CurrentThread.CurrentCulture.Name;
                foreach (float start in new[] { 18.0f, 0.0000499f })
                {
                    int first = BitConverter.SingleToInt32Bits(start);
                    for (int i = 0; i < 50000; ++i)
                    {
                        float value = BitConverter.Int32BitsToSingle(first + i);
                        Assert.AreEqual(value.ToString("F4"), FourDecimals.Format(value), culture + " " + value.ToString("R"));
                        Assert.AreEqual((-value).ToString("F4"), FourDecimals.Format(-value), culture + " " + (-value).ToString("R"));
                    }
                }
            });
        }
    }
}
