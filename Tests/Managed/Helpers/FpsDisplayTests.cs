using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The frame-rate window's reading over the host's frames: binary frame lengths, so that the
    // averages are exact.
    [TestFixture]
    public class FpsDisplayTests : GameFixture
    {
        static void Frames(float seconds, int count)
        {
            for (int i = 0; i < count; ++i)
                RunFrame(seconds);
        }

        [TestCase(0.125f, "8.0")]
        [TestCase(0.0625f, "16.0")]
        [TestCase(0.03125f, "32.0")]
        public void TheReadingIsTheMeanRateAndItsColour(float frame, string expected)
        {
            Time.timeScale = 1f;
            FpsDisplay display = Make("fps").AddComponent<FpsDisplay>();
            Frames(frame, (int)(2f / frame));
            Assert.AreEqual(expected, display.text);
            Assert.AreEqual(FpsDisplay.ColourOf(float.Parse(expected, System.Globalization.CultureInfo.InvariantCulture)), display.color);
        }

        [TestCase(8f, "yellow")]
        [TestCase(10f, "yellow")]
        [TestCase(10.5f, "red")]
        [TestCase(29.9f, "red")]
        [TestCase(30f, "green")]
        [TestCase(60f, "green")]
        public void TenIsYellowAndThirtyGreen(float fps, string name)
        {
            Color expected = name == "yellow" ? Color.yellow : name == "red" ? Color.red : Color.green;
            Assert.AreEqual(expected, FpsDisplay.ColourOf(fps));
        }
    }
}
