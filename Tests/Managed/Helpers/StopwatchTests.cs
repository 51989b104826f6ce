using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The real-time stopwatch on the host's stepped real time.
    [TestFixture]
    public class StopwatchTests : GameFixture
    {
        const float Tolerance = 1e-3f;

        [Test]
        public void PausedTimeIsNotCountedOnceResumed()
        {
            Stopwatch watch = Make("watch").AddComponent<Stopwatch>();
            Assert.IsFalse(watch.IsRunning());
            Assert.AreEqual(0f, watch.Elapsed(), "before it starts");

            // The engine's start message starts it too; Reset stops it.
            RunFrame(FrameSeconds);
            Assert.IsTrue(watch.IsRunning(), "started with the component");
            watch.Reset();
            RunFrame(1f);
            Assert.IsFalse(watch.IsRunning());
            Assert.AreEqual(0f, watch.Elapsed(), "a reset watch counts nothing");

            // The game's time scale does not slow it.
            Time.timeScale = 0f;
            watch.Start();
            RunFrame(1f);
            Assert.AreEqual(1f, watch.Elapsed(), Tolerance);

            watch.Pause();
            RunFrame(2f);
            Assert.AreEqual(3f, watch.Elapsed(), Tolerance, "the time grows while paused");
            watch.Resume();
            Assert.AreEqual(1f, watch.Elapsed(), Tolerance, "the 2 s of the pause are not counted");
            RunFrame(0.5f);
            Assert.AreEqual(1.5f, watch.Elapsed(), Tolerance);

            // A second Resume without a pause between does not take the pause off again.
            watch.Resume();
            Assert.AreEqual(1.5f, watch.Elapsed(), Tolerance);

            watch.Start();
            watch.Resume();
            RunFrame(0.25f);
            Assert.AreEqual(0.25f, watch.Elapsed(), Tolerance, "a restart forgets the old pause");
        }
    }
}
