using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The time manager's settings as scripts change them; each test restores what it changed.
    [TestFixture]
    public class TimeTests
    {
        float m_FixedDeltaTime;
        float m_MaximumDeltaTime;
        float m_TimeScale;

        [SetUp]
        public void Save()
        {
            m_FixedDeltaTime = Time.fixedDeltaTime;
            m_MaximumDeltaTime = Time.maximumDeltaTime;
            m_TimeScale = Time.timeScale;
        }

        [TearDown]
        public void Restore()
        {
            Time.fixedDeltaTime = m_FixedDeltaTime;
            Time.maximumDeltaTime = m_MaximumDeltaTime;
            Time.timeScale = m_TimeScale;
            Time.captureFramerate = 0;
        }

        [Test]
        public void TheFixedStepIsClampedAndRaisesTheMaximumStep()
        {
            Time.maximumDeltaTime = 0.001f;
            Time.fixedDeltaTime = 0f;
            Assert.AreEqual(0.0001f, Time.fixedDeltaTime);
            Time.fixedDeltaTime = 20f;
            Assert.AreEqual(10f, Time.fixedDeltaTime);
            Assert.AreEqual(10f, Time.maximumDeltaTime);
        }

        [Test]
        public void TheMaximumStepIsNeverBelowTheFixedStep()
        {
            Time.fixedDeltaTime = 0.02f;
            Time.maximumDeltaTime = 0.001f;
            Assert.AreEqual(0.02f, Time.maximumDeltaTime);
            Time.maximumDeltaTime = 1000f;
            Assert.AreEqual(1000f, Time.maximumDeltaTime);
        }

        [Test]
        public void ATimeScaleOutsideZeroToAHundredKeepsTheFormerScale()
        {
            Time.timeScale = 0.5f;
            Time.timeScale = -1f;
            Assert.AreEqual(0.5f, Time.timeScale);
            Time.timeScale = 101f;
            Assert.AreEqual(0.5f, Time.timeScale);
            Time.timeScale = 0f;
            Assert.AreEqual(0f, Time.timeScale);
            Time.timeScale = 100f;
            Assert.AreEqual(100f, Time.timeScale);
        }

        [Test]
        public void AnyCaptureFramerateIsStored()
        {
            Time.captureFramerate = -3;
            Assert.AreEqual(-3, Time.captureFramerate);
        }
    }
}
