using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Dragging a window by its handle and panning a camera over a map, through the UI camera's
    // real touch routing (one unit per pixel, the world origin at the screen centre (480, 320)).
    [TestFixture]
    public class UIDragObjectTests : KitFixture
    {
        const float Began = TouchSteps.Began, Moved = TouchSteps.Moved, Ended = TouchSteps.Ended;

        static BoxCollider Trigger(GameObject go, float width, float height)
        {
            BoxCollider box = go.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(width, height, 1f);
            return box;
        }

        static void AssertAt(Vector3 expected, Vector3 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-3f, what + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-3f, what + " y");
        }

        [SetUp]
        public void MakeCamera()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
        }

        [Test]
        public void OnlyThePressingFingerDragsAndWithoutAPanelTheMomentumMovesNothing()
        {
            GameObject window = Make("window");
            GameObject handle = MakeChild(window, "handle");
            Trigger(handle, 100f, 100f);
            UIDragObject drag = handle.AddComponent<UIDragObject>();
            drag.target = window.transform;
            Frames(1);
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Moved, 530f, 320f);
            Assert.AreEqual(Vector3.zero, window.transform.position, "the first drag frame moves nothing");
            TouchSteps.Touch(0f, Moved, 550f, 330f);
            AssertAt(new Vector3(20f, 10f, 0f), window.transform.position, "dragged");
            // A second finger on the handle is ignored, its drag included.
            TouchSteps.Touch(0f, Moved, 550f, 330f, 1f, Began, 560f, 330f);
            TouchSteps.Touch(0f, Moved, 550f, 330f, 1f, Moved, 620f, 330f);
            TouchSteps.Touch(0f, Moved, 550f, 330f, 1f, Moved, 640f, 330f);
            TouchSteps.Touch(0f, Moved, 550f, 330f, 1f, Ended, 640f, 330f);
            AssertAt(new Vector3(20f, 10f, 0f), window.transform.position, "the second finger moved nothing");
            TouchSteps.Touch(0f, Moved, 580f, 330f);
            AssertAt(new Vector3(50f, 10f, 0f), window.transform.position, "the first still drags");
            TouchSteps.Touch(0f, Ended, 580f, 330f);
            Frames(30);
            AssertAt(new Vector3(50f, 10f, 0f), window.transform.position, "no panel: the momentum fades unmoving");
        }

        [Test]
        public void InAClippedPanelTheWindowGlidesAndIsKeptInside()
        {
            UIPanel panel = Make("panel").AddComponent<UIPanel>();
            panel.clipping = UIDrawCall.Clipping.AlphaClip;
            panel.clipRange = new Vector4(0f, 0f, 400f, 400f);
            GameObject window = MakeChild(panel.gameObject, "window");
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            TextureWidget(window, "frame", grey, 0f, 0f, 100f, 100f, 0);
            Trigger(window, 100f, 100f);
            UIDragObject drag = window.AddComponent<UIDragObject>();
            drag.target = window.transform;
            drag.restrictWithinPanel = true;
            drag.dragEffect = UIDragObject.DragEffect.Momentum;
            Frames(1);
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Moved, 530f, 320f);
            TouchSteps.Touch(0f, Moved, 560f, 320f);
            TouchSteps.Touch(0f, Moved, 590f, 320f);
            Assert.AreEqual(60f, window.transform.localPosition.x, 1e-3f);
            TouchSteps.Touch(0f, Ended, 590f, 320f);
            float released = window.transform.localPosition.x;
            Frames(1);
            Assert.Greater(window.transform.localPosition.x, released, "glides on in a panel");
            Frames(180);
            float glided = window.transform.localPosition.x;
            Frames(2);
            Assert.AreEqual(glided, window.transform.localPosition.x, "the glide stopped");
            Assert.Greater(glided, released);
            Assert.LessOrEqual(glided, 150f, "inside the clip");

            float screenX = 480f + glided;
            TouchSteps.Touch(0f, Began, screenX, 320f);
            TouchSteps.Touch(0f, Moved, screenX + 50f, 320f);
            TouchSteps.Touch(0f, Moved, screenX + 150f, 320f);
            Assert.AreEqual(150f, window.transform.localPosition.x, 1e-3f, "pushed back inside at once");
            TouchSteps.Touch(0f, Ended, screenX + 150f, 320f);
        }

        [Test]
        public void TheCameraPansAgainstTheDragFromItsSecondEvent()
        {
            GameObject map = Make("map");
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            TextureWidget(map, "ground", grey, 0f, 0f, 2000f, 640f, 0);
            GameObject pad = MakeChild(map, "pad");
            Trigger(pad, 2000f, 640f);
            GameObject cameraObject = Make("map camera");
            cameraObject.SetActive(false);
            cameraObject.transform.position = new Vector3(0f, 0f, -10f);
            Camera cam = cameraObject.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 320f;
            cam.depth = 5f;
            cameraObject.AddComponent<UICamera>();
            UIDraggableCamera panner = cameraObject.AddComponent<UIDraggableCamera>();
            panner.rootForBounds = map.transform;
            panner.dragEffect = UIDragObject.DragEffect.None;
            cameraObject.SetActive(true);
            pad.AddComponent<UIDragCamera>().draggableCamera = panner;
            Frames(1);
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Moved, 430f, 320f);
            Assert.AreEqual(0f, cameraObject.transform.position.x, "the first drag event only starts the drag");
            TouchSteps.Touch(0f, Moved, 400f, 320f);
            Assert.AreEqual(30f, cameraObject.transform.position.x, 1e-3f, "moved against the drag");
            TouchSteps.Touch(0f, Moved, 0f, 320f);
            Assert.AreEqual(430f, cameraObject.transform.position.x, 1e-3f, "the map still covers the view");
            TouchSteps.Touch(0f, Ended, 0f, 320f);
            TouchSteps.Touch(0f, Began, 900f, 320f);
            TouchSteps.Touch(0f, Moved, 850f, 320f);
            TouchSteps.Touch(0f, Moved, 700f, 320f);
            Assert.AreEqual(520f, cameraObject.transform.position.x, 1e-3f, "kept within the map: 1000 - 480");
            TouchSteps.Touch(0f, Ended, 700f, 320f);
            Frames(10);
            Assert.AreEqual(520f, cameraObject.transform.position.x, 1e-3f);

            Object.DestroyImmediate(map);
            Assert.AreEqual(Vector3.zero, panner.CalculateConstrainOffset(), "no root, no constraint");
        }
    }
}
