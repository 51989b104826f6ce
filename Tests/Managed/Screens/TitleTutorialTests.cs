using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The title screen (version, step texts, busy indicator, progress, the intro once per opening
    // and only once the screen is idle) and the tutorial screen (its clip sequence read back from
    // the animated position, the way on revealed after 4.5 s of game time or at once when the
    // screen goes).
    [TestFixture]
    public class TitleTutorialTests : PopupFixture
    {
        const float IntroSeconds = 0.5f;

        static AnimationClip Slide(float from, float to, float seconds)
        {
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, from, seconds, to));
            return clip;
        }

        PanelTitle Title()
        {
            PanelTitle title = PanelOf<PanelTitle>("title");
            Animation own = title.gameObject.AddComponent<Animation>();
            own.AddClip(Clip(0f, 1f), "open");
            title.openClip = "open";
            title.busyIndicator = Child(title.gameObject, "Busy");
            title.statusLabel = Label(title.gameObject, "Status");
            title.descriptionLabel = Label(title.gameObject, "Description");
            title.versionLabel = Label(title.gameObject, "Version");
            GameObject intro = Child(title.gameObject, "Intro");
            title.titleAnimation = intro.AddComponent<Animation>();
            title.titleAnimation.AddClip(Slide(0f, 1f, IntroSeconds), "intro");
            title.titleClip = "intro";
            return title;
        }

        static int IntroLines(string text)
        {
            int count = 0;
            foreach (string line in text.Split('\n'))
            {
                if (line.Contains("title screen: intro played"))
                    ++count;
            }
            return count;
        }

        [Test]
        public void TheTitleShowsTheBuildNumberItsStepsBusyIndicatorAndProgressCutToWholePercent()
        {
            PanelTitle title = Title();
            title.Open();
            StringAssert.Contains("10008", title.versionLabel.text);
            var busy = new Dictionary<int, bool> { { -1, false }, { 0, false }, { 1, true }, { 8, true }, { 15, true }, { 16, false } };
            foreach (KeyValuePair<int, bool> step in busy)
            {
                title.SetState(step.Key);
                Assert.AreEqual(step.Value, title.busyIndicator.activeSelf, "busy indicator at step " + step.Key);
            }
            title.SetState((int)global::TitlePhase.StepId.Login);
            Assert.AreEqual(PanelTitle.StepKeyPrefix + "Login", title.statusLabel.text, "the step's key (no texts loaded)");
            Assert.AreEqual(PanelTitle.StepDescriptionPrefix + "Login", title.descriptionLabel.text);
            // The title phase's table progress: the downloader's float widened, times 100, cut.
            title.ShowTableProgress((int)((double)0.999f * 100.0));
            Assert.AreEqual("99 %", title.statusLabel.text);
            title.ShowBundleProgress(99.99f);
            Assert.AreEqual("99 %", title.statusLabel.text);
            title.ShowBundleProgress(100f);
            Assert.AreEqual("100 %", title.statusLabel.text);
        }

        // A bundle progress no percentage holds shows the nearest end (NaN as 0) and says so.
        [TestCase(float.NaN, "0 %")]
        [TestCase(float.PositiveInfinity, "100 %")]
        [TestCase(float.NegativeInfinity, "0 %")]
        [TestCase(3e9f, "100 %")]
        [TestCase(-5f, "0 %")]
        public void ABundleProgressOutsideEveryPercentShowsTheNearestEnd(float percent, string shown)
        {
            PanelTitle title = Title();
            title.Open();
            title.ShowBundleProgress(50f);
            string log;
            using (var console = new ConsoleCapture())
            {
                title.ShowBundleProgress(percent);
                log = console.Text;
            }
            Assert.AreEqual(shown, title.statusLabel.text);
            StringAssert.Contains("is outside 0 to 100 %", log);
        }

        [Test]
        public void TheIntroWaitsForTheOpeningClipAndPlaysOncePerOpening()
        {
            PanelTitle title = Title();
            using (var console = new ConsoleCapture())
            {
                title.Open();
                RunFrames(3);
                Assert.IsFalse(title.HasPlayedIntro(), "not while the screen's own clip plays");
                Assert.IsFalse(title.titleAnimation.isPlaying);
                RunPastClips();
                Assert.IsTrue(title.HasPlayedIntro());
                Assert.IsTrue(title.titleAnimation.isPlaying, "the title clip");
                RunFrame(IntroSeconds);
                RunFrames(30);
                Assert.IsFalse(title.titleAnimation.isPlaying, "played out");
                Assert.AreEqual(1, IntroLines(console.Text), "once per opening");
            }
            title.CloseImmediately();
            using (var console = new ConsoleCapture())
            {
                title.Open();
                Assert.IsFalse(title.HasPlayedIntro(), "a new opening allows one more");
                RunPastClips();
                RunFrames(5);
                Assert.AreEqual(1, IntroLines(console.Text));
            }
        }

        [Test]
        public void ClosingTheTitleStopsItsAnimation()
        {
            PanelTitle title = Title();
            title.Open();
            RunPastClips();
            Assert.IsTrue(title.titleAnimation.isPlaying);
            title.Close();
            Assert.IsFalse(title.titleAnimation.isPlaying);
        }

        PanelTutorial Tutorial(out Transform demo)
        {
            PanelTutorial tutorial = PanelOf<PanelTutorial>("tutorial");
            GameObject demoObject = Child(tutorial.gameObject, "Demo");
            tutorial.demoAnimation = demoObject.AddComponent<Animation>();
            // A slides x over 0 .. 1, B over 10 .. 11: the position tells which plays.
            tutorial.demoAnimation.AddClip(Slide(0f, 1f, 0.2f), "A");
            tutorial.demoAnimation.AddClip(Slide(10f, 11f, 0.2f), "B");
            tutorial.deviceClips = new[] { "A", "B" };
            tutorial.webPlayerClips = new[] { "B" };
            tutorial.repeatCounts = new[] { 2, 1 };
            tutorial.delayedObject = Child(tutorial.gameObject, "Close");
            tutorial.deviceObjects = new[] { Child(tutorial.gameObject, "Touch hint") };
            tutorial.webPlayerObjects = new[] { Child(tutorial.gameObject, "Mouse hint") };
            demo = demoObject.transform;
            return tutorial;
        }

        [Test]
        public void TheTutorialPlaysEachClipItsCountOfTimesAndLoops()
        {
            Transform demo;
            PanelTutorial tutorial = Tutorial(out demo);
            tutorial.Open();
            Assert.IsTrue(tutorial.deviceObjects[0].activeSelf, "the device's hints here");
            Assert.IsFalse(tutorial.webPlayerObjects[0].activeSelf);
            var played = new List<string>();
            float last = float.MaxValue;
            string lastClip = "";
            for (int frame = 0; frame < 80 && played.Count < 6; ++frame)
            {
                RunFrame(0.02f);
                float x = demo.localPosition.x;
                string clip = x >= 10f ? "B" : "A";
                // A new play starts the clip's slide again from its start.
                if (clip != lastClip || x < last - 0.5f)
                    played.Add(clip);
                lastClip = clip;
                last = x;
            }
            Assert.AreEqual(new[] { "A", "A", "B", "A", "A", "B" }, played.ToArray());
        }

        [Test]
        public void TheWayOnShowsAfterFourAndAHalfSecondsOrAtOnceWhenTheScreenGoes()
        {
            Transform demo;
            PanelTutorial tutorial = Tutorial(out demo);
            tutorial.Open();
            float opened = Time.time;
            RunFrame(FrameSeconds);
            Assert.IsFalse(tutorial.delayedObject.activeSelf);
            while (Time.time - opened < 4.4f)
                RunFrame(0.1f);
            Assert.IsFalse(tutorial.delayedObject.activeSelf, "not before 4.5 s");
            RunFrame(0.15f);
            RunFrame(FrameSeconds);
            Assert.IsTrue(tutorial.delayedObject.activeSelf, "after 4.5 s");

            tutorial.CloseImmediately();
            tutorial.Open();
            for (int i = 0; i < 10; ++i)
                RunFrame(0.1f);
            Assert.IsFalse(tutorial.delayedObject.activeSelf, "hidden again by the new opening");
            tutorial.gameObject.SetActive(false);
            Assert.IsTrue(tutorial.delayedObject.activeSelf, "shown when the screen goes");
            tutorial.gameObject.SetActive(true);
            for (int i = 0; i < 50; ++i)
                RunFrame(0.1f);
            Assert.IsTrue(tutorial.delayedObject.activeSelf, "the stopped routine hides nothing later");
        }

        // Opened again while still active (a second tap, or during its close clip): the earlier
        // opening's delay must not reveal the way on before the new one's 4.5 s.
        [Test]
        public void OpeningAgainWhileActiveRestartsTheDelay()
        {
            Transform demo;
            PanelTutorial tutorial = Tutorial(out demo);
            tutorial.Open();
            float first = Time.time;
            while (Time.time - first < 3f)
                RunFrame(0.1f);
            tutorial.Open();
            float second = Time.time;
            while (Time.time - second < 4.3f)
            {
                RunFrame(0.1f);
                Assert.IsFalse(tutorial.delayedObject.activeSelf,
                               "hidden " + (Time.time - second) + " s after the second opening");
            }
            for (int i = 0; i < 5; ++i)
                RunFrame(0.1f);
            Assert.IsTrue(tutorial.delayedObject.activeSelf, "shown 4.5 s after the second opening");
        }
    }
}
