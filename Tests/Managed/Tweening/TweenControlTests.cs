using System.Collections;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Pausing, resuming, stopping and counting running tweens in the host's frames of 1/60 s.
    [TestFixture]
    public class TweenControlTests : TweenFixture
    {
        static Tween Find(GameObject target, string kind, string variant)
        {
            foreach (Component component in target.GetComponents(typeof(Tween)))
            {
                var tween = (Tween)component;
                if (tween.kind == kind && tween.variant == variant)
                    return tween;
            }
            Assert.Fail("no " + kind + variant + " tween on " + target.name);
            return null;
        }

        // A move-to, a move-by and a rotate-to, all running.
        GameObject ThreeKinds()
        {
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(10, 0, 0), "duration", 5f));
            Tween.MoveBy(cube, Tween.MakeArgs("amount", new Vector3(0, 1, 0), "duration", 5f));
            Tween.RotateTo(cube, Tween.MakeArgs("rotation", new Vector3(0, 90, 0), "duration", 5f));
            RunFrames(2);
            return cube;
        }

        static string Paused(GameObject cube)
        {
            return (Find(cube, "move", "to").isPaused ? "T" : "-") + (Find(cube, "move", "by").isPaused ? "B" : "-") +
                   (Find(cube, "rotate", "to").isPaused ? "R" : "-");
        }

        [Test]
        public void AKindPrefixSelectsByTheFullNameInAnyCase()
        {
            var cases = new[]
            {
                new { prefix = "move", paused = "TB-" },
                new { prefix = "MOVE", paused = "TB-" },
                new { prefix = "moveb", paused = "-B-" },
                new { prefix = "moveTo", paused = "T--" },
                new { prefix = "", paused = "TBR" },
                new { prefix = "rotatetoolong", paused = "---" },
                new { prefix = "scale", paused = "---" },
            };
            foreach (var c in cases)
            {
                GameObject cube = ThreeKinds();
                Tween.Pause(cube, c.prefix);
                Assert.AreEqual(c.paused, Paused(cube), "pause " + c.prefix);
                Assert.AreEqual(c.paused.Replace("-", "").Length, Tween.Count(cube, c.prefix), "count " + c.prefix);
                Assert.AreEqual(c.paused.Replace("-", "").Length, Tween.Count(c.prefix), "registry count " + c.prefix);
                KorvaEngine.Object.DestroyImmediate(cube);
            }

            GameObject three = ThreeKinds();
            Tween.Pause(three, "move");
            Vector3 held = three.transform.position;
            RunFrames(5);
            Assert.IsTrue(held == three.transform.position, "a paused move applies no steps");
            Assert.IsFalse(Find(three, "move", "to").enabled);
            Tween.Resume(three, "MOVE");
            Assert.AreEqual("---", Paused(three));
            RunFrame();
            Assert.IsTrue(held != three.transform.position, "both moves step again");
        }

        // Under Turkish casing rules a capital I lowers to a dotless i: the full names' letters are
        // matched by the invariant rules, so a prefix in capitals still finds its tweens.
        [Test]
        public void AKindPrefixInCapitalsMatchesWhateverTheCulture()
        {
            System.Globalization.CultureInfo culture = System.Threading.Thread.CurrentThread.CurrentCulture;
            System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("tr-TR");
            try
            {
                GameObject shaken = Make("Shaken");
                Tween.ShakePosition(shaken, Tween.MakeArgs("amount", Vector3.one, "duration", 5f));
                RunFrame();
                Assert.AreEqual(1, Tween.Count(shaken, "SHAKEPOSITION"));
                Assert.AreEqual(1, Tween.Count("SHAKEPOSITION"));
                Tween.Pause(shaken, "SHAKEPOSI");
                Assert.IsTrue(Find(shaken, "shake", "position").isPaused);
            }
            finally
            {
                System.Threading.Thread.CurrentThread.CurrentCulture = culture;
            }
        }

        [Test]
        public void APausedDelayWaitsOnlyItsRemainderAfterTheResume()
        {
            GameObject cube = Make("Cube", typeof(TweenReceiver));
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(1, 0, 0), "duration", 1f, "delay", 2f, "startmessage", "OnTweenStart"));
            RunFrame();
            var tween = cube.GetComponent<Tween>();
            float began = Time.time;
            RunFrames(30);
            float elapsed = Time.time - began;
            Tween.Pause(cube);
            Assert.AreEqual(2f - elapsed, tween.delay, 1e-4f);
            // A second pause, and the registry-wide one, take nothing more off.
            Tween.Pause(cube);
            Tween.Pause();
            Assert.AreEqual(2f - elapsed, tween.delay, 1e-4f);
            RunFrames(600);
            Assert.AreEqual("", TweenReceiver.Take(), "no start while paused");
            Tween.Resume(cube);
            float resumed = Time.time;
            int frames = 0;
            while (TweenReceiver.Calls.Count == 0 && frames < 300)
            {
                RunFrame();
                ++frames;
            }
            Assert.AreEqual(1, TweenReceiver.Calls.Count, TweenReceiver.Take());
            // 1.5 s at 60 frames a second, within a frame.
            Assert.AreEqual(1.5f, Time.time - resumed, 1.5f / 60f + 1e-4f);
            Assert.IsTrue(tween.isRunning);
        }

        // Frames until the next start message, which is taken.
        static int FramesUntilStart()
        {
            int frames = 0;
            while (TweenReceiver.Calls.Count == 0 && frames < 600)
            {
                RunFrame();
                ++frames;
            }
            Assert.AreEqual(1, TweenReceiver.Calls.Count, "one start");
            StringAssert.StartsWith("start", TweenReceiver.Take());
            return frames;
        }

        // The delay is 30.6 frames, so every wait ends 0.4 of a frame past a frame's start: a wait of
        // whole frames ends on a frame's first instant, where the float clock and due times round
        // it into that frame or the next as the clock stands (one frame late at some clock values).
        // The counts: the first wait begins in the Start of the first frame; a pass of 30 steps
        // completes, and begins its restart's wait, in the frame after its last step.
        [Test]
        public void ALoopPausedAroundItsRestartsKeepsItsDelay()
        {
            GameObject cube = Make("Cube", typeof(TweenReceiver));
            Tween.MoveBy(cube, Tween.MakeArgs("amount", new Vector3(1, 0, 0), "duration", 0.5f, "delay", 0.51f, "loop", "loop",
                                              "startmessage", "OnTweenStart"));
            Assert.AreEqual(1 + 31, FramesUntilStart());

            // Paused 14 frames into the wait before the first restart: nothing starts while
            // paused, and the resume waits the other 16.6.
            RunFrames(30 + 1 + 14);
            Assert.AreEqual("", TweenReceiver.Take(), "still waiting to restart");
            Tween.Pause(cube);
            RunFrames(600);
            Assert.AreEqual("", TweenReceiver.Take(), "no restart while paused");
            Tween.Resume(cube);
            Assert.AreEqual(17, FramesUntilStart());

            // Paused in the middle of a pass: the next restart still waits the whole delay.
            RunFrames(10);
            Tween.Pause(cube);
            RunFrames(60);
            Tween.Resume(cube);
            Assert.AreEqual(20 + 1 + 31, FramesUntilStart());
            Assert.AreEqual(30 + 1 + 31, FramesUntilStart(), "and so does every later one");
        }

        [Test]
        public void TheRegistryWidePauseHandlesEachObjectOnce()
        {
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(1, 0, 0), "delay", 2f));
            Tween.ScaleTo(cube, Tween.MakeArgs("scale", new Vector3(2, 2, 2), "delay", 2f));
            Tween.RotateTo(cube, Tween.MakeArgs("rotation", new Vector3(0, 9, 0), "delay", 2f));
            GameObject other = Make("Other");
            Tween.MoveTo(other, Tween.MakeArgs("position", new Vector3(1, 0, 0), "duration", 3f));
            RunFrame();
            float began = Time.time;
            RunFrames(30);
            float elapsed = Time.time - began;
            Tween.Pause();
            foreach (Component component in cube.GetComponents(typeof(Tween)))
            {
                var tween = (Tween)component;
                Assert.IsTrue(tween.isPaused);
                Assert.AreEqual(2f - elapsed, tween.delay, 1e-4f, tween.kind);
            }
            Assert.IsTrue(other.GetComponent<Tween>().isPaused);
            Tween.Resume();
            foreach (Component component in cube.GetComponents(typeof(Tween)))
                Assert.IsFalse(((Tween)component).isPaused);
            Assert.IsTrue(other.GetComponent<Tween>().enabled);
        }

        [Test]
        public void ARealTimeTweenDoesNotCountThePauseOnResuming()
        {
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(1, 0, 0), "duration", 100f, "realtime", true));
            RunFrames(3);
            var tween = cube.GetComponent<Tween>();
            Tween.Pause(cube);
            float before = tween.runningTime;
            // A second of the host's clock, real time included, passes while paused.
            RunFrames(60);
            Assert.AreEqual(before, tween.runningTime, "no steps while paused");
            Tween.Resume(cube);
            RunFrame();
            Assert.AreEqual(FrameSeconds, tween.runningTime - before, 0.5f * FrameSeconds, "one frame's time, not the pause's");
        }

        [Test]
        public void StoppingByNameComparesExactly()
        {
            GameObject cube = Make("Cube");
            Tween.RotateTo(cube, Tween.MakeArgs("rotation", new Vector3(0, 90, 0), "name", "spin"));
            Tween.RotateBy(cube, Tween.MakeArgs("amount", new Vector3(0, 1, 0), "name", "Spin"));
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(1, 0, 0)));
            RunFrame();
            Tween.StopNamed(cube, "spin");
            // The stopped component stays until the end of the frame; its entry is gone at once.
            Assert.AreEqual(3, Tween.Count(cube));
            Assert.AreEqual(2, Tween.Count());
            RunFrame();
            Assert.AreEqual(2, Tween.Count(cube));
            Assert.AreEqual("Spin", Find(cube, "rotate", "by").tweenName);
            Find(cube, "move", "to");
            Tween.StopNamed(null);
            RunFrame();
            Assert.AreEqual(1, Tween.Count(cube), "the unnamed move by the absent name");
        }

        [Test]
        public void StopWithoutArgumentsEmptiesTheRegistry()
        {
            GameObject a = Make("A");
            GameObject b = Make("B");
            Tween.MoveTo(a, Tween.MakeArgs("position", new Vector3(1, 0, 0)));
            Tween.ScaleTo(a, Tween.MakeArgs("scale", new Vector3(2, 2, 2), "delay", 1f));
            Tween.MoveTo(b, Tween.MakeArgs("position", new Vector3(1, 0, 0)));
            RunFrame();
            Assert.AreEqual(3, Tween.Count());
            Assert.AreEqual(1, Tween.Count("scale"));
            // A stopped object's components count until the end of the frame; its entries are gone.
            Tween.Stop(b);
            Assert.AreEqual(1, Tween.Count(b));
            Assert.AreEqual(2, Tween.Count());
            Tween.Stop();
            Assert.AreEqual(0, Tween.Count());
            Assert.AreEqual(2, Tween.Count(a), "until the end of the frame");
            RunFrame();
            Assert.AreEqual(0, Tween.Count(a));
            Assert.AreEqual(0, Tween.Count(b));
        }

        [Test]
        public void WithChildrenCoversTheWholeSubtree()
        {
            GameObject root = Make("Root");
            GameObject child = MakeChild(root, "Child");
            GameObject grandchild = MakeChild(child, "Grandchild");
            GameObject sibling = MakeChild(root, "Sibling");
            GameObject outside = Make("Outside");
            foreach (GameObject made in new[] { root, child, grandchild, sibling, outside })
                Tween.ScaleTo(made, Tween.MakeArgs("scale", new Vector3(3, 3, 3), "duration", 5f));
            RunFrame();
            Tween.Pause(root, false);
            Assert.IsTrue(root.GetComponent<Tween>().isPaused);
            Assert.IsFalse(child.GetComponent<Tween>().isPaused);
            Tween.Pause(root, "scale", true);
            foreach (GameObject made in new[] { root, child, grandchild, sibling })
                Assert.IsTrue(made.GetComponent<Tween>().isPaused, made.name);
            Assert.IsFalse(outside.GetComponent<Tween>().isPaused);
            Tween.Resume(root, true);
            foreach (GameObject made in new[] { root, child, grandchild, sibling })
                Assert.IsFalse(made.GetComponent<Tween>().isPaused, made.name);
            Tween.Stop(root, "scaleto", true);
            Assert.AreEqual(1, Tween.Count());
        }

        [Test]
        public void WalksPassOverADestroyedObject()
        {
            GameObject gone = Make("Gone");
            KorvaEngine.Object.DestroyImmediate(gone);
            Hashtable stale = Tween.MakeArgs("target", gone, "kind", "move", "variant", "to", "id", "stale");
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(1, 0, 0)));
            RunFrame();
            Tween.registry.Add(stale);
            try
            {
                Tween.Pause();
                Assert.IsTrue(cube.GetComponent<Tween>().isPaused);
                Tween.Resume("move");
                Assert.IsFalse(cube.GetComponent<Tween>().isPaused);
                Tween.StopNamed("none");
                Tween.Stop("move");
                Assert.AreEqual(1, Tween.Count(), "the stale entry only");
            }
            finally
            {
                Tween.registry.Remove(stale);
            }
            Assert.Throws<System.ArgumentNullException>(() => Tween.Pause((GameObject)null));
        }
    }
}
