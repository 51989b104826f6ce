using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Counts the physics steps the host runs.
    public class FixedStepCounter : MonoBehaviour
    {
        public int count;

        void FixedUpdate() { ++count; }
    }

    // The motion components on the host's clock and mouse.
    [TestFixture]
    public class MotionComponentTests : KitFixture
    {
        [Test]
        public void ARealTimeLagFollowsItsParentWhileTheGameIsStopped()
        {
            GameObject parent = Make("parent");
            GameObject real = MakeChild(parent, "real");
            real.transform.localPosition = new Vector3(0f, 10f, 0f);
            real.AddComponent<LagPosition>().ignoreTimeScale = true;
            GameObject frame = MakeChild(parent, "frame");
            frame.AddComponent<LagPosition>();
            Frames(1);
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                parent.transform.position = new Vector3(100f, 0f, 0f);
                Frames(1);
                float firstStep = real.transform.position.x;
                Assert.That(firstStep, Is.GreaterThan(0f).And.LessThan(100f), "a lagged step");
                // Each step closes speed x delta of the distance left.
                Assert.AreEqual(100f * 10f / 60f, firstStep, 1f);
                Frames(120);
                Assert.AreEqual(new Vector3(100f, 10f, 0f).x, real.transform.position.x, 0.01f, "caught up in real time");
                Assert.AreEqual(10f, real.transform.position.y, 0.01f, "at its offset from the parent");
                Assert.AreEqual(0f, frame.transform.position.x, "the game's delta is 0 with its time stopped");
            }
            finally
            {
                Time.timeScale = scale;
            }
            Frames(120);
            Assert.AreEqual(100f, frame.transform.position.x, 0.01f, "and follows once it runs");
        }

        [Test]
        public void ALagUnderAScaledParentRestsAtItsPlaceUnderIt()
        {
            GameObject root = Make("root");
            GameObject card = MakeChild(root, "card");
            card.transform.localPosition = new Vector3(60f, 0f, 0f);
            GameObject tag = MakeChild(card, "tag");
            tag.transform.localPosition = new Vector3(0f, 48f, 0f);
            // A UI root's scale: one unit a pixel of a 480-pixel-high screen.
            root.transform.localScale = new Vector3(1f / 240f, 1f / 240f, 1f / 240f);
            tag.AddComponent<LagPosition>().ignoreTimeScale = true;
            Frames(2);
            Assert.AreEqual(0.25f, tag.transform.position.x, 1e-4f, "at rest where its parent carries it");
            Assert.AreEqual(0.2f, tag.transform.position.y, 1e-4f, "at rest where its parent carries it");
            card.transform.localPosition = new Vector3(-60f, 0f, 0f);
            Frames(1);
            Assert.That(tag.transform.position.x, Is.GreaterThan(-0.25f).And.LessThan(0.25f), "a lagged step");
            Frames(120);
            Assert.AreEqual(-0.25f, tag.transform.position.x, 1e-4f, "caught up");
            Assert.AreEqual(0.2f, tag.transform.position.y, 1e-4f);
            Assert.AreEqual(48f, tag.transform.localPosition.y, 0.01f, "its place under the card kept");
        }

        [Test]
        public void ASidewaysStepTiltsTheWindowAndTheSpringBringsItBack()
        {
            GameObject window = Make("window");
            window.AddComponent<WindowDragTilt>();
            Frames(2);
            window.transform.position = new Vector3(0.1f, 0f, 0f);
            Frames(1);
            // 3 degrees from the move, less what one spring step of 1/60 s takes back.
            float tilt = -UIMath.NormalizeAngle(window.transform.localEulerAngles.z);
            Assert.That(tilt, Is.GreaterThan(2f).And.LessThan(3f));
            Frames(120);
            Assert.AreEqual(0f, UIMath.NormalizeAngle(window.transform.localEulerAngles.z), 0.01f, "back to rest");
        }

        [Test]
        public void LookAtKeepsItsRotationOnItsTargetAndTurnsTowardsOneAway()
        {
            GameObject looker = Make("looker");
            LookAtTarget look = looker.AddComponent<LookAtTarget>();
            look.target = looker.transform;
            looker.transform.rotation = Quaternion.Euler(0f, 30f, 0f);
            Frames(3);
            Assert.AreEqual(30f, looker.transform.eulerAngles.y, 1e-3f, "a target on itself: no turn");
            GameObject right = Make("right");
            right.transform.position = new Vector3(10f, 0f, 0f);
            look.target = right.transform;
            Frames(120);
            Assert.AreEqual(90f, looker.transform.eulerAngles.y, 0.1f, "facing +x");
        }

        [Test]
        public void APanRangeOfAHalfReachesTheFullAnglesHalfwayToTheEdge()
        {
            GameObject panned = Make("panned");
            PanWithMouse pan = panned.AddComponent<PanWithMouse>();
            pan.range = 0.5f;
            // The host's screen is 960 x 640: halfway from the centre to the right and top edges.
            Assert.IsTrue(GraphicsHost.SetMouse(720f, 480f, false));
            Frames(200);
            Vector3 angles = panned.transform.localEulerAngles;
            Assert.AreEqual(5f, UIMath.NormalizeAngle(angles.y), 0.01f, "full yaw");
            Assert.AreEqual(-3f, UIMath.NormalizeAngle(angles.x), 0.01f, "full pitch");
            Assert.IsTrue(GraphicsHost.SetMouse(0f, 0f, false));
        }

        // While the screen has no size the tilt holds still, and follows the mouse again after.
        [Test]
        public void APanOnAScreenWithNoSizeHoldsAndResumes()
        {
            GameObject panned = Make("panned");
            panned.AddComponent<PanWithMouse>();
            try
            {
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 0, false);
                Assert.IsTrue(GraphicsHost.SetMouse(0f, 0f, false));
                Frames(5);
                Assert.AreEqual(0, Screen.height);
                Quaternion held = panned.transform.localRotation;
                Assert.IsFalse(float.IsNaN(held.x) || float.IsNaN(held.w), "no NaN rotation");
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 640, false);
                Assert.IsTrue(GraphicsHost.SetMouse(960f, 320f, false));
                Frames(200);
                Assert.AreEqual(5f, UIMath.NormalizeAngle(panned.transform.localEulerAngles.y), 0.01f, "full yaw at the right edge");
            }
            finally
            {
                // Back to the host's landscape 960 x 640 screen.
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 640, false);
                GraphicsHost.SetMouse(0f, 0f, false);
                GraphicsHost.RunFrame();
            }
        }

        [Test]
        public void AWindowYawsByItsPlaceOnScreen()
        {
            Camera cam = OrthographicCamera("camera");
            GameObject window = Make("window");
            WindowAutoYaw yaw = window.AddComponent<WindowAutoYaw>();
            yaw.uiCamera = cam;
            // The camera sees 960 units across: x 240 is at viewport 0.75.
            window.transform.position = new Vector3(240f, 0f, 0f);
            Frames(2);
            Assert.AreEqual(10f, UIMath.NormalizeAngle(window.transform.localEulerAngles.y), 1e-3f);
            yaw.enabled = false;
            Assert.AreEqual(Quaternion.identity, window.transform.localRotation);
        }

        [Test]
        public void SpinsTurnAboutTheWorldOrLocalAxesAndThroughTheRigidbodyOnlyInPhysicsSteps()
        {
            // Tilted 90 degrees about x, its local y axis lies along the world's z: a spin about the
            // world's y and one about its own y end on different rotations.
            GameObject world = Make("world spin");
            world.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
            world.AddComponent<WorldSpin>().eulerPerSecond = new Vector3(0f, 90f, 0f);
            GameObject local = Make("local spin");
            local.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
            local.AddComponent<Spin>().rotationsPerSecond = new Vector3(0f, 0.25f, 0f);
            GameObject body = Make("rigid spin");
            Rigidbody rb = body.AddComponent<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            body.AddComponent<Spin>().rotationsPerSecond = new Vector3(0f, 0.25f, 0f);
            FixedStepCounter steps = body.AddComponent<FixedStepCounter>();
            Frames(1);
            int stepsBefore = steps.count;
            float before = UIMath.NormalizeAngle(body.transform.eulerAngles.y);
            Frames(30);
            // 31 frames of a 60th of a second at 90 degrees a second.
            Quaternion expectedWorld = Quaternion.Euler(0f, 46.5f, 0f) * Quaternion.Euler(90f, 0f, 0f);
            Quaternion expectedLocal = Quaternion.Euler(90f, 0f, 0f) * Quaternion.Euler(0f, 46.5f, 0f);
            Assert.AreEqual(0f, Quaternion.Angle(expectedWorld, world.transform.rotation), 0.05f, "46.5 degrees about the world's y");
            Assert.AreEqual(0f, Quaternion.Angle(expectedLocal, local.transform.rotation), 0.05f, "a quarter turn a second about its own y");
            Assert.Greater(Quaternion.Angle(expectedWorld, expectedLocal), 10f, "the two axes differ");
            int taken = steps.count - stepsBefore;
            Assert.Greater(taken, 0, "the host ran physics steps");
            // 90 degrees a second, one fixed step's worth per step, none between them.
            float turned = UIMath.NormalizeAngle(body.transform.eulerAngles.y) - before;
            Assert.AreEqual(taken * Time.fixedDeltaTime * 90f, turned, 0.05f, taken + " steps");
        }

        [Test]
        public void ARealTimeLagRotationTrailsItsParentWhileTheGameIsStopped()
        {
            GameObject parent = Make("parent");
            GameObject real = MakeChild(parent, "real");
            real.AddComponent<LagRotation>().ignoreTimeScale = true;
            GameObject frame = MakeChild(parent, "frame");
            frame.AddComponent<LagRotation>();
            Frames(1);
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                parent.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
                Frames(1);
                float first = real.transform.eulerAngles.z;
                // One step slerps speed x delta of the way: 10/60 of 90 degrees.
                Assert.AreEqual(90f * 10f / 60f, first, 0.5f, "a lagged step");
                Frames(120);
                Assert.AreEqual(90f, real.transform.eulerAngles.z, 0.05f, "caught up in real time");
                Assert.AreEqual(0f, UIMath.NormalizeAngle(frame.transform.eulerAngles.z), 1e-3f, "the game's delta is 0");
            }
            finally
            {
                Time.timeScale = scale;
            }
            Frames(120);
            Assert.AreEqual(90f, frame.transform.eulerAngles.z, 0.05f, "and follows once it runs");
        }
    }
}
