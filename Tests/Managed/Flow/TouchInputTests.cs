using System;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // What the touch queries answered in the frame's update.
    public class TouchInputProbe : MonoBehaviour
    {
        public bool began;
        public bool touching;
        public Vector3 position;
        public Vector3 viewport;
        public Vector3[] positions;

        void Update()
        {
            began = TouchInput.AnyTouchBegan();
            touching = TouchInput.IsTouching();
            position = TouchInput.GetTouchPosition();
            viewport = TouchInput.GetTouchViewportPosition();
            positions = TouchInput.GetTouchPositions();
        }
    }

    // The touch queries and the touch follower on the host's touch table (a 960 x 640 screen).
    [TestFixture]
    public class TouchInputTests : GameFixture
    {
        const float Began = 0f, Moved = 1f, Stationary = 2f, Ended = 3f;

        TouchInputProbe m_Probe;

        protected override void BeforeEachTest()
        {
            // The table moves on only when touches are set: clear what an earlier test left.
            GraphicsHost.ClearTouches();
            RunFrames(1);
            m_Probe = Make("probe").AddComponent<TouchInputProbe>();
        }

        static void Same(Vector3 expected, Vector3 actual, string message = "")
        {
            // Positions pass through the shell's points and pixels in floats.
            Assert.Less(Vector3.Distance(expected, actual), 1e-3f,
                        message + ": expected " + expected + ", was (" + actual.x.ToString("R") + ", " + actual.y.ToString("R") + ")");
        }

        static void Touch(params float[] touches)
        {
            Assert.IsTrue(GraphicsHost.SetTouches(touches));
            RunFrames(1);
        }

        [Test]
        public void QueriesReadTheFramesTouches()
        {
            Touch();
            Assert.IsFalse(m_Probe.began);
            Assert.IsFalse(m_Probe.touching);
            Same(Vector3.zero, m_Probe.position);
            Same(Vector3.zero, m_Probe.viewport, "no touch: the origin, not the last touch");
            Assert.AreEqual(0, m_Probe.positions.Length);

            Touch(0f, Began, 240f, 160f);
            Assert.IsTrue(m_Probe.began);
            Assert.IsTrue(m_Probe.touching);
            Same(new Vector3(240f, 160f, 0f), m_Probe.position);
            Same(new Vector3(0.25f, 0.25f, 0f), m_Probe.viewport);

            Touch(0f, Moved, 480f, 320f, 1f, Began, 96f, 64f);
            Assert.IsTrue(m_Probe.began, "the second finger began");
            Assert.AreEqual(2, m_Probe.positions.Length);
            Same(new Vector3(480f, 320f, 0f), m_Probe.positions[0]);
            Same(new Vector3(96f, 64f, 0f), m_Probe.positions[1]);
            Same(new Vector3(0.5f, 0.5f, 0f), m_Probe.viewport, "the first touch");

            Touch(0f, Stationary, 480f, 320f, 1f, Moved, 100f, 64f);
            Assert.IsFalse(m_Probe.began, "nothing began");
            Assert.IsTrue(m_Probe.touching);
            Touch(0f, Ended, 480f, 320f, 1f, Ended, 100f, 64f);
            Touch();
            Assert.IsFalse(m_Probe.touching);
            Same(Vector3.zero, m_Probe.viewport);
        }

        [Test]
        public void TheFollowerStartsTheFrameAfterTheTouchAndStopsWhenItEnds()
        {
            GameObject cameraObject = Make("follow camera");
            Camera view = cameraObject.AddComponent<Camera>();
            GameObject followed = Make("followed");
            followed.SetActive(false);
            TouchFollower follower = followed.AddComponent<TouchFollower>();
            follower.viewCamera = view;
            followed.SetActive(true);
            Assert.AreSame(followed.transform, follower.targetTransform);
            Vector3 start = followed.transform.position;

            Touch(0f, Began, 700f, 200f);
            Assert.IsTrue(follower.following);
            Same(start, followed.transform.position, "no move on the frame the touch begins");
            Touch(0f, Moved, 700f, 200f);
            Vector3 expected = view.ScreenToWorldPoint(new Vector3(700f, 200f, 1f));
            Same(expected, followed.transform.position, "one unit before the camera under the finger");
            Assert.AreEqual(1f, Vector3.Dot(followed.transform.position - cameraObject.transform.position,
                                            cameraObject.transform.forward), 1e-4f);
            Touch(0f, Ended, 700f, 200f);
            Touch();
            Assert.IsFalse(follower.following, "stopped on the first frame without a touch");

            follower.BeginFollow();
            Assert.IsTrue(follower.following);
            follower.EndFollow();
            Assert.IsFalse(follower.following);
        }

        [Test]
        public void ViewportOfTheMouseKeepsItsDepth()
        {
            Assert.IsTrue(GraphicsHost.SetMouse(240f, 320f, false));
            Vector3 mouse = TouchInput.GetMousePosition();
            Same(new Vector3(240f, 320f, 0f), mouse);
            Same(new Vector3(0.25f, 0.5f, 0f), TouchInput.GetMouseViewportPosition());
            Same(Input.acceleration, TouchInput.GetAcceleration());
        }
    }
}
