using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The swipe tracker's strokes from the host's touches, one frame of 1/60 s each unless said;
    // positions in screen pixels. (Named to run after TouchInputTests, whose first test needs the
    // host's touch table untouched by earlier fixtures.)
    [TestFixture]
    public class TouchStrokeTests : GameFixture
    {
        protected override void BeforeEachTest()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            RunFrames(1);
            Make("tracker").AddComponent<SwipeTracker>();
            RunFrames(1);
        }

        static readonly System.Collections.Generic.HashSet<int> s_Down = new System.Collections.Generic.HashSet<int>();

        // Lifts the fingers a test left down, so that later fixtures start without touches.
        [TearDown]
        public void ClearFingers()
        {
            var ends = new System.Collections.Generic.List<float>();
            foreach (int finger in s_Down)
                ends.AddRange(new float[] { finger, 3, 0, 0 });
            if (ends.Count > 0)
                Frame(ends.ToArray());
            Frame();
            // The runner calls one tear-down, the first by name: the base's goes here.
            DestroyMade();
        }

        // Touches as (finger, phase, x, y) fours; phase 0 began, 1 moved, 2 stationary, 3 ended.
        static void Frame(params float[] touches)
        {
            FrameAfter(FrameSeconds, touches);
        }

        static void FrameAfter(float seconds, params float[] touches)
        {
            for (int i = 0; i + 3 < touches.Length; i += 4)
            {
                if (touches[i + 1] >= 3)
                    s_Down.Remove((int)touches[i]);
                else
                    s_Down.Add((int)touches[i]);
            }
            Assert.IsTrue(GraphicsHost.SetTouches(touches));
            RunFrame(seconds);
        }

        // Durations are differences of the game clock, a single-precision time that every earlier
        // fixture has moved on: a few of its steps at the present time, well under a frame.
        static float ClockTolerance()
        {
            float now = GameBehaviour.GetTime();
            int bits = System.BitConverter.ToInt32(System.BitConverter.GetBytes(now), 0);
            float step = System.BitConverter.ToSingle(System.BitConverter.GetBytes(bits + 1), 0) - now;
            return 1e-4f + 8f * step;
        }

        static void Same(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less(Vector3.Distance(expected, actual), 1e-3f, what + ": expected " + expected + ", was " + actual);
        }

        [Test]
        public void ATapIsAStrokeWithoutVectorLastingWhileTheFingerWasDown()
        {
            Frame(0, 0, 100, 100);
            Assert.IsTrue(SwipeTracker.HasBegun());
            Assert.IsTrue(SwipeTracker.IsTracking());
            Frame(0, 2, 100, 100);
            Frame(0, 3, 100, 100);
            Frame();
            Assert.IsTrue(SwipeTracker.HasEnded());
            Assert.IsFalse(SwipeTracker.IsTracking());
            Same(Vector3.zero, SwipeTracker.GetEndVector(), "end vector");
            // Down from the first frame to the one that found no touch: three frames.
            Assert.AreEqual(3f / 60f, SwipeTracker.GetEndDuration(), ClockTolerance());
            Frame();
            Assert.IsFalse(SwipeTracker.HasEnded());
        }

        [Test]
        public void ADragGrowsSampleBySampleWithThePreviousVectorOneSampleBehind()
        {
            Frame(0, 0, 100, 100);
            Frame(0, 1, 100, 120);
            // 20 pixels from the last sample: no new sample yet.
            Same(Vector3.zero, SwipeTracker.GetCurrentVector(), "under the sample distance");
            Frame(0, 1, 100, 140);
            Same(new Vector3(0, 40, 0), SwipeTracker.GetCurrentVector(), "first sample");
            Assert.AreEqual(2f / 60f, SwipeTracker.GetCurrentDuration(), ClockTolerance());
            Frame(0, 1, 100, 180);
            Frame(0, 1, 100, 220);
            Same(new Vector3(0, 120, 0), SwipeTracker.GetCurrentVector(), "third sample");
            Same(new Vector3(0, 80, 0), SwipeTracker.GetPreviousVector(), "previous");
            Assert.AreEqual(4f / 60f, SwipeTracker.GetCurrentDuration(), ClockTolerance());
            Same(new Vector3(0, 40f / Screen.height, 0), SwipeTracker.GetVectorChangeOnScreen(), "change on screen");
        }

        [Test]
        public void AVTurningMoreThan45DegreesIsTwoStrokes()
        {
            Frame(0, 0, 100, 100);
            Frame(0, 1, 140, 140);
            Frame(0, 1, 180, 180);
            Frame(0, 1, 220, 140);
            // The first arm ended as a stroke of its own; the second starts where the turn was seen.
            Assert.IsTrue(SwipeTracker.HasEnded());
            Assert.IsTrue(SwipeTracker.HasBegun());
            Same(new Vector3(80, 80, 0), SwipeTracker.GetEndVector(), "first arm");
            Frame(0, 1, 260, 100);
            Same(new Vector3(40, -40, 0), SwipeTracker.GetCurrentVector(), "second arm");
            // A gentle turn (8 degrees) does not cut a stroke.
            Frame(0, 1, 300, 70);
            Assert.IsFalse(SwipeTracker.HasEnded());
            Same(new Vector3(80, -70, 0), SwipeTracker.GetCurrentVector(), "after a gentle turn");
        }

        [Test]
        public void AFingerRestingOverATenthOfASecondRestartsTheStrokeWhereItRests()
        {
            Frame(0, 0, 100, 100);
            Frame(0, 1, 100, 140);
            // Frames of 0.03 s: the fourth is the first past 0.1 s since the newest sample.
            int frames = 0;
            do
            {
                FrameAfter(0.03f, 0, 1, 100, 145);
                ++frames;
            } while (!SwipeTracker.HasEnded() && frames < 20);
            Assert.AreEqual(4, frames);
            Assert.IsTrue(SwipeTracker.HasBegun());
            Same(new Vector3(0, 40, 0), SwipeTracker.GetEndVector(), "the cut-off stroke");
            Frame(0, 1, 100, 185);
            Same(new Vector3(0, 40, 0), SwipeTracker.GetCurrentVector(), "the new stroke from the rest");
        }

        [Test]
        public void ASecondFingerNeitherStartsAStrokeNorIsSampled()
        {
            Frame(0, 0, 100, 100);
            Frame(0, 1, 100, 140, 1, 0, 300, 300);
            Assert.IsFalse(SwipeTracker.HasBegun());
            Same(new Vector3(0, 40, 0), SwipeTracker.GetCurrentVector(), "first finger");
            Frame(0, 1, 100, 180, 1, 1, 400, 400);
            Same(new Vector3(0, 80, 0), SwipeTracker.GetCurrentVector(), "first finger still");
        }
    
        static bool Finite(Vector3 v)
        {
            return !float.IsNaN(v.x + v.y + v.z) && !float.IsInfinity(v.x + v.y + v.z);
        }

        // An upward drag from (100, 100) to (100, 340), 40 pixels a frame.
        static void DragUp()
        {
            Frame(0, 0, 100, 100);
            for (int y = 140; y <= 340; y += 40)
                Frame(0, 1, 100, y);
        }

        // On a screen with no width a stroke has no fraction of it: the on-screen queries give 0
        // where they divided by the height, and the throw control neither swings the arm nor
        // throws (the divided touch put NaN into the ball's pose). On a real screen the same drag
        // swings to the forward limit and throws.
        [Test]
        public void AStrokeOnAScreenWithNoSizeIsNoFractionAndThrowsNothing()
        {
            GameObject ballObject = Make("ball", typeof(Rigidbody));
            Ball ball = ballObject.AddComponent<Ball>();
            ThrowControl control = ballObject.AddComponent<ThrowControl>();
            RunFrames(1);
            try
            {
                // Portrait, or the host turns a screen of no width to one of no height.
                GraphicsHost.SetScreenOrientation(1);
                Screen.SetResolution(0, 640, false);
                RunFrames(1);
                Assert.AreEqual(0, Screen.width);
                control.Arm(false);
                DragUp();
                // The touch has no x on a screen of no width: 0 pixels over 0 was NaN.
                Same(new Vector3(0, 240f / 640f, 0), SwipeTracker.GetCurrentVectorOnScreen(), "current on screen");
                Same(new Vector3(0, 240, 0), SwipeTracker.GetCurrentVector(), "the pixels stay");
                Same(new Vector3(0, 240f / 640f, 0), SwipeTracker.GetSpanOnScreen(), "span on screen");
                Same(new Vector3(0, 40f / 640f, 0), SwipeTracker.GetVectorChangeOnScreen(), "change on screen");
                Assert.IsTrue(Finite(ballObject.transform.eulerAngles), "arm angle " + ballObject.transform.eulerAngles);
                Assert.IsTrue(Finite(ballObject.transform.position), "ball place " + ballObject.transform.position);
                Assert.AreEqual(ThrowControl.StateReady, control.GetState(), "no swing");
                Assert.IsFalse(ball.IsLaunched(), "no throw");
                Frame(0, 3, 100, 340);
                Frame();
                Same(new Vector3(0, 240f / 640f, 0), SwipeTracker.GetEndVectorOnScreen(), "end on screen");

                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 640, false);
                RunFrames(1);
                DragUp();
                Same(new Vector3(0, 240f / 640f, 0), SwipeTracker.GetCurrentVectorOnScreen(), "current on a real screen");
                Assert.AreEqual(ThrowControl.StateRolling, control.GetState(), "swung to the limit and thrown");
                Assert.IsTrue(ball.IsLaunched());
            }
            finally
            {
                control.Disarm();
                // Back to the host's landscape 960 x 640 screen.
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 640, false);
                RunFrames(1);
            }
        }
}
}
