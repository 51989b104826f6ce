using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The real-time clock in whole milliseconds with the fractions carried, and the spring that
    // runs on it.
    [TestFixture]
    public class IgnoreTimeScaleTests : KitFixture
    {
        [Test]
        public void DeltasAreWholeMillisecondsCarriedAndAtMostOneSecond()
        {
            RealTimeClock early = Make("early clock").AddComponent<RealTimeClock>();
            GraphicsHost.RunFrame(0.5f);
            Assert.AreEqual(0f, early.Step(), "a first step before the start starts the clock");
            RealTimeClock clock = Make("clock").AddComponent<RealTimeClock>();
            GraphicsHost.RunFrame(0f);
            // (real seconds passed, delta)
            float[,] steps = { { 0.0004f, 0f }, { 0.0004f, 0.001f }, { 0.0004f, 0f }, { 5f, 1f }, { 0.0166f, 0.017f } };
            for (int i = 0; i < steps.GetLength(0); ++i)
            {
                GraphicsHost.RunFrame(steps[i, 0]);
                Assert.AreEqual(steps[i, 1], clock.Step(), 1e-6f, "step " + i);
            }
        }

        [Test]
        public void AClockSwitchedOffAndOnStartsAfresh()
        {
            RealTimeClock clock = Make("clock").AddComponent<RealTimeClock>();
            GraphicsHost.RunFrame(0f);
            GraphicsHost.RunFrame(0.25f);
            Assert.AreEqual(0.25f, clock.Step(), 1e-6f);
            clock.enabled = false;
            GraphicsHost.RunFrame(3f);
            clock.enabled = true;
            Assert.AreEqual(0f, clock.Step(), "the time it was off is no delta");
            GraphicsHost.RunFrame(0.1f);
            Assert.AreEqual(0.1f, clock.Step(), 1e-6f);
        }

        [Test]
        public void TheTimeScaleDoesNotSlowTheSpring()
        {
            GameObject go = Make("sprung");
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                SpringPosition spring = SpringPosition.Begin(go, new Vector3(100f, 0f, 0f), 8f);
                spring.ignoreTimeScale = true;
                Frames(3);
                Assert.Greater(go.transform.localPosition.x, 10f, "moved with the game's time stopped");
            }
            finally
            {
                Time.timeScale = scale;
            }
            SpringPosition still = SpringPosition.Begin(Make("at target"), Vector3.zero, 8f);
            Frames(2);
            Assert.IsFalse(still.enabled, "a spring that starts on its target ends at its first step");
        }
    }
}
