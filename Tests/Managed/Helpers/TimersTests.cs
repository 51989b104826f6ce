using System.Globalization;
using System.Threading;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The use counter, the scrambled countdown on the host's game time and the stage gauge.
    [TestFixture]
    public class TimersTests : GameFixture
    {
        const float Tolerance = 1e-4f;

        // The countdown reads the game clock in single precision, whose step grows with the time
        // the run's earlier tests reached: a difference of two readings that straddle a power of
        // two is off by a step or two of the larger. Four steps of the clock `ahead` seconds from now.
        static float ClockTolerance(float ahead)
        {
            return Mathf.Max(Tolerance, 4f * (GameBehaviour.GetTime() + ahead) / (1 << 23));
        }

        // Game time in quarter seconds, below any frame clamp.
        static void Advance(float seconds)
        {
            float start = GameBehaviour.GetTime();
            for (int i = 0; i < (int)(seconds * 4); ++i)
                RunFrame(0.25f);
            Assert.AreEqual(seconds, GameBehaviour.GetTime() - start, ClockTolerance(0f), "the game clock ran");
        }

        [Test]
        public void UseCounter()
        {
            var none = new UseCounter();
            none.AddToLimit(5);
            none.Use();
            Assert.AreEqual(0, none.GetLimit(), "a limit of 0 is not raised");
            Assert.AreEqual(1, none.GetUsed());
            Assert.AreEqual(0, none.GetRemaining());

            var three = new UseCounter(3);
            three.Use();
            Assert.AreEqual(2, three.GetRemaining());
            three.AddToLimit(2);
            Assert.AreEqual(5, three.GetLimit());
            for (int i = 0; i < 6; ++i)
                three.Use();
            Assert.AreEqual(7, three.GetUsed());
            Assert.AreEqual(0, three.GetRemaining(), "never below 0");
        }

        [Test]
        public void CountdownPausedForFiveSecondsLosesNone()
        {
            Time.timeScale = 1f;
            // The test runs 32.25 s of game time.
            float tolerance = ClockTolerance(33f);
            var countdown = new ScrambledCountdown();
            Assert.AreEqual(0f, countdown.GetDuration());
            countdown.Extend(4f);
            Assert.AreEqual(0f, countdown.GetDuration(), "a zero duration is not extended");
            countdown.SetDuration(10f);
            Assert.IsFalse(countdown.IsRunning());
            Assert.AreEqual(10f, countdown.Remaining());

            RunFrame(0.25f);
            countdown.Start();
            Advance(3f);
            Assert.AreEqual(7f, countdown.Remaining(), tolerance);
            countdown.Pause();
            Assert.IsTrue(countdown.IsPaused());
            Advance(5f);
            Assert.AreEqual(7f, countdown.Remaining(), tolerance, "during the pause");
            countdown.Resume();
            Assert.IsFalse(countdown.IsPaused());
            Assert.AreEqual(7f, countdown.Remaining(), tolerance, "right after resuming");
            Advance(2f);
            Assert.AreEqual(5f, countdown.Remaining(), tolerance);

            countdown.Extend(2.5f);
            Assert.AreEqual(12.5f, countdown.GetDuration());
            countdown.Stop();
            Assert.IsFalse(countdown.IsRunning());
            Advance(1f);
            Assert.AreEqual(5f, countdown.Elapsed(), tolerance, "a stopped countdown keeps its elapsed time");
            Advance(8f);
            countdown.Start();
            Advance(13f);
            Assert.AreEqual(0f, countdown.Remaining(), "never below 0");
        }

        [Test]
        public void CountdownDurationReadsBackUnderAnyCulture()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                var countdown = new ScrambledCountdown();
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                countdown.SetDuration(12.75f);
                Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
                Assert.AreEqual(12.75f, countdown.GetDuration());
                countdown.SetDuration(0.1f);
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                Assert.AreEqual(0.1f, countdown.GetDuration());
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        StageGauge MakeGauge()
        {
            StageGauge gauge = Make("gauge").AddComponent<StageGauge>();
            gauge.stepGains = new[] { 10f, 5f, 2f };
            gauge.stageThresholds = new[] { 0f, 30f, 60f };
            gauge.decayRates = new[] { 2f, 0f, 4f };
            gauge.stageValues = new[] { 1f, 1.5f, 3f };
            RunFrame(FrameSeconds);
            return gauge;
        }

        [Test]
        public void GaugeClimbsThroughItsThresholdsWithOneTopBonus()
        {
            StageGauge gauge = MakeGauge();
            Assert.AreEqual(0, gauge.GetStage());
            Assert.AreEqual(2, gauge.GetMaxStage());
            Assert.AreEqual(60f, gauge.GetCap());

            gauge.AddSteps(2);
            Assert.AreEqual(0, gauge.GetStage(), "20 is below 30");
            gauge.AddStep();
            Assert.AreEqual(1, gauge.GetStage(), "30 reaches the second stage");
            Assert.AreEqual(1.5f, gauge.GetCurrentStageValue());
            Assert.AreEqual(30f, gauge.GetCurrentThreshold());

            gauge.AddGainBonus(1f);
            gauge.AddTopBonus(2f);
            gauge.AddStep();
            Assert.AreEqual(40f, gauge.GetFill() * 60f, Tolerance, "a step of 5 doubled by the bonus");
            gauge.AddStepsOfStage(4, 0);
            Assert.AreEqual(2, gauge.GetStage());
            Assert.IsTrue(gauge.IsAtMaxStage());
            Assert.AreEqual(68f, gauge.GetFill() * 60f, Tolerance, "capped at 60, then the top bonus of 4 x 2 once");
            gauge.AddStep();
            gauge.Add(100f);
            Assert.AreEqual(68f, gauge.GetFill() * 60f, Tolerance, "the top stage takes no more");
            Assert.AreEqual(17f, gauge.GetTimeLeft(), Tolerance);
        }

        [Test]
        public void GaugeDecaysToStageZeroButNotAtRateZero()
        {
            StageGauge gauge = MakeGauge();
            gauge.SetClock(100f);
            gauge.Add(20f);
            gauge.SetClock(105f);
            Assert.AreEqual(10f, gauge.GetFill() * 60f, Tolerance, "2 per second for 5 s");
            gauge.SetClock(120f);
            Assert.AreEqual(0, gauge.GetStage());
            Assert.AreEqual(0f, gauge.GetFill());

            gauge.SetClock(200f);
            gauge.SetState(1, 45f);
            gauge.SetClock(1000f);
            Assert.AreEqual(1, gauge.GetStage(), "a rate of 0 holds the stage");
            Assert.AreEqual(45f, gauge.GetFill() * 60f, Tolerance);
            Assert.IsTrue(float.IsPositiveInfinity(gauge.GetTimeLeft()));

            // Held decay keeps the fill one tick below the last gain.
            gauge.SetState(2, 50f);
            gauge.SetDecayHeld(true);
            gauge.SetClock(1001f);
            gauge.SetClock(1002f);
            gauge.SetClock(1010f);
            Assert.AreEqual(18f, gauge.GetFill() * 60f, Tolerance, "one tick of 8 s at 4 per second below 50");
            gauge.SetDecayHeld(false);
            gauge.SetClock(1011f);
            Assert.AreEqual(14f, gauge.GetFill() * 60f, Tolerance, "from 50, counted since the last held tick");

            // A drained gauge starts again at stage 0.
            gauge.SetClock(1100f);
            Assert.AreEqual(0, gauge.GetStage());
            Assert.AreEqual(0f, gauge.GetFill());
        }

        [Test]
        public void GaugeWithMissingEntriesReportsAndDoesNothing()
        {
            StageGauge gauge = Make("short gauge").AddComponent<StageGauge>();
            gauge.stepGains = new[] { 10f, 5f };
            gauge.stageThresholds = new[] { 0f, 30f };
            gauge.decayRates = new[] { 1f };
            gauge.stageValues = new[] { 1f, 2f };
            var log = new System.Collections.Generic.List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(type + " " + text));
            try
            {
                RunFrame(FrameSeconds);
                gauge.AddStep();
                gauge.Add(50f);
                gauge.SetClock(5f);
                gauge.SetState(1, 10f);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.AreEqual(1, log.Count, "reported once: " + string.Join(" | ", log.ToArray()));
            StringAssert.StartsWith("Error StageGauge on short gauge", log[0]);
            Assert.AreEqual(0, gauge.GetStage());
            Assert.AreEqual(0f, gauge.GetFill());
            Assert.AreEqual(0f, gauge.GetStageValue(1));
        }
    }
}
