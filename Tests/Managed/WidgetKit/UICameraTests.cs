using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The UI camera's event routing on two side-by-side trigger boxes, a (screen x 380..480) and
    // b (480..580), both 100 pixels high around y 320, under an orthographic camera of one unit
    // per pixel; fed through the host's touches, mouse and keys.
    [TestFixture]
    public class UICameraTests : KitFixture
    {
        const float Y = 320f;
        UICamera mUICam;
        EventProbe mA;
        EventProbe mB;

        EventProbe Box(GameObject parent, string name, float x, float z)
        {
            GameObject go = parent != null ? MakeChild(parent, name) : Make(name);
            go.transform.position = new Vector3(x, 0f, z);
            BoxCollider box = go.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(100f, 100f, 1f);
            return go.AddComponent<EventProbe>();
        }

        void MakeScene(int cullingMask)
        {
            Camera cam = OrthographicCamera("ui camera");
            cam.cullingMask = cullingMask;
            mUICam = cam.gameObject.AddComponent<UICamera>();
            mA = Box(null, "a", -50f, 0f);
            mB = Box(null, "b", 50f, 0f);
            Frames(1);
        }

        // The host's touch table moves on only when touches are set: a finger an earlier test
        // lifted would be seen again.
        [SetUp]
        public void MakeTwoBoxes()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            MakeScene(-1);
        }

        [TearDown]
        public void LeaveNoSelection()
        {
            UICamera.selectedObject = null;
            UICamera.genericEventHandler = null;
        }

        static void Touch(params float[] touches)
        {
            Assert.IsTrue(GraphicsHost.SetTouches(touches));
            Frames(1);
        }

        const float Began = 0f, Moved = 1f, Ended = 3f;

        [Test]
        public void RaycastAllReportsTriggerColliders()
        {
            Camera cam = mUICam.cachedCamera;
            RaycastHit[] hits = Physics.RaycastAll(cam.ScreenPointToRay(new Vector3(430f, Y, 0f)), 100f);
            Assert.AreEqual(1, hits.Length);
            Assert.AreSame(mA.gameObject, hits[0].collider.gameObject);
            RaycastHit hit = new RaycastHit();
            Assert.IsTrue(UICamera.Raycast(new Vector3(530f, Y, 0f), ref hit));
            Assert.AreSame(mB.gameObject, hit.collider.gameObject);
        }

        // A release 39 pixels away over the other box still clicks the pressed one; 41 pixels
        // drag it with the whole motion at once and drop it on the other.
        [TestCase(39f, "OnPress True; OnPress False; OnSelect True; OnClick", "")]
        [TestCase(41f, "OnPress True; OnDrag 41,0; OnPress False", "OnDrop a")]
        public void APressMovedOverTheOtherBoxClicksOrDrops(float distance, string pressedLog, string otherLog)
        {
            Touch(0f, Began, 450f, Y);
            Touch(0f, Moved, 450f + distance, Y);
            Touch(0f, Ended, 450f + distance, Y);
            Assert.AreEqual(pressedLog, mA.Joined());
            Assert.AreEqual(otherLog, mB.Joined());
            Assert.AreEqual(0, UICamera.touchCount, "the release clears the press");
        }

        [Test]
        public void ATapCountOfTwoIsADoubleClickAndOneIsNot()
        {
            Touch(0f, Began, 430f, Y);
            Touch(0f, Ended, 430f, Y);
            Assert.AreEqual("OnPress True; OnPress False; OnSelect True; OnClick", mA.Joined(),
                            "no double click for the first click, however early it comes");
            mA.log.Clear();
            Assert.IsTrue(GraphicsHost.SetTappedTouches(new float[] { 0f, Began, 430f, Y, 2f }));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetTappedTouches(new float[] { 0f, Ended, 430f, Y, 2f }));
            Frames(1);
            Assert.AreEqual("OnPress True; OnPress False; OnClick; OnDoubleClick", mA.Joined());
        }

        [Test]
        public void TwoFingersOnOneBoxAreTwoPresses()
        {
            Touch(0f, Began, 400f, Y, 1f, Began, 460f, Y);
            Assert.AreEqual(2, UICamera.touchCount);
            Touch(0f, Ended, 400f, Y, 1f, Ended, 460f, Y);
            Assert.AreEqual(2, mA.log.FindAll(line => line == "OnPress True").Count, mA.Joined());
            Assert.AreEqual(2, mA.log.FindAll(line => line == "OnPress False").Count, mA.Joined());
            Assert.AreEqual(2, mA.log.FindAll(line => line == "OnClick").Count, mA.Joined());
        }

        [Test]
        public void AHitOutsideItsPanelsClipIsSkipped()
        {
            // The clipped box sits in front of a plain one; its panel shows only x -50..0.
            GameObject panelObject = Make("panel");
            UIPanel panel = panelObject.AddComponent<UIPanel>();
            panel.clipping = UIDrawCall.Clipping.AlphaClip;
            panel.clipRange = new Vector4(-25f, 0f, 50f, 100f);
            EventProbe clipped = Box(panelObject, "clipped", -50f, -5f);
            Frames(1);
            Touch(0f, Began, 400f, Y);
            Touch(0f, Ended, 400f, Y);
            Assert.AreEqual("", clipped.Joined(), "world x -80 is outside the clip");
            StringAssert.StartsWith("OnPress True", mA.Joined(), "the box behind gets it");
            Touch(0f, Began, 460f, Y);
            Touch(0f, Ended, 460f, Y);
            StringAssert.StartsWith("OnPress True", clipped.Joined(), "world x -20 is inside");
        }

        [Test]
        public void SelectingOnALayerNoCameraSeesSendsNoSelect()
        {
            foreach (UICamera cam in Object.FindObjectsOfType(typeof(UICamera)))
                Object.DestroyImmediate(cam.gameObject);
            MakeScene(~(1 << 9));
            EventProbe hidden = Box(null, "hidden", 0f, 200f);
            hidden.gameObject.layer = 9;
            UICamera.selectedObject = hidden.gameObject;
            Assert.AreSame(hidden.gameObject, UICamera.selectedObject);
            UICamera.selectedObject = mA.gameObject;
            Assert.AreEqual("", hidden.Joined());
            Assert.AreEqual("OnSelect True", mA.Joined());
        }

        [Test]
        public void MessagesCopyToTheGenericHandlerAndListenersCallDelegatesInOrder()
        {
            EventProbe generic = Box(null, "generic", 0f, 500f);
            UICamera.genericEventHandler = generic.gameObject;
            var calls = new List<string>();
            UIEventListener listener = UIEventListener.Get(mA.gameObject);
            Assert.AreSame(listener, UIEventListener.Get(mA.gameObject));
            Assert.AreEqual(1, mA.GetComponents<UIEventListener>().Length);
            listener.onClick += go => calls.Add("first " + go.name);
            UIEventListener.Get(mA.gameObject).onClick += go => calls.Add("second " + go.name);
            listener.onPress += (go, down) => calls.Add("press " + down);
            Touch(0f, Began, 430f, Y);
            Touch(0f, Ended, 430f, Y);
            Assert.AreEqual(new[] { "press True", "press False", "first a", "second a" }, calls.ToArray());
            Assert.AreEqual(mA.Joined(), generic.Joined());
        }

        [Test]
        public void TheForwarderForwardsOnlyWhatItsSwitchesSay()
        {
            UIForwardEvents forward = mA.gameObject.AddComponent<UIForwardEvents>();
            forward.target = mB.gameObject;
            forward.forwardClick = true;
            Touch(0f, Began, 430f, Y);
            Touch(0f, Ended, 430f, Y);
            Assert.AreEqual("OnClick", mB.Joined(), "no press, no select");
            Assert.AreEqual("OnPress True; OnPress False; OnSelect True; OnClick", mA.Joined());
            Object.DestroyImmediate(mB.gameObject);
            Touch(0f, Began, 430f, Y);
            Touch(0f, Ended, 430f, Y);
            Assert.AreEqual("OnPress True; OnPress False; OnSelect True; OnClick; OnPress True; OnPress False; OnClick",
                            mA.Joined(), "a destroyed target is ignored");
        }

        // The mouse is off on this platform; switched on, a press moved 11 pixels drags without
        // a click (mouse click threshold 10) and still selects when released over the box.
        [Test]
        public void AMouseDragOfElevenPixelsSelectsWithoutAClick()
        {
            mUICam.useMouse = true;
            Assert.IsTrue(GraphicsHost.SetMouse(440f, Y, false));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetMouse(440f, Y, true));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetMouse(451f, Y, true));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetMouse(451f, Y, false));
            Frames(1);
            mUICam.useMouse = false;
            List<string> log = mA.log;
            Assert.Contains("OnHover True", log);
            Assert.Contains("OnPress True", log);
            Assert.Contains("OnDrag 11,0", log);
            Assert.Contains("OnSelect True", log);
            Assert.IsFalse(log.Contains("OnClick"), mA.Joined());
        }

        // Hovering starts the tooltip's delay (1 s); once it passes the tooltip shows, and the
        // mouse leaving hides it and ends the hover.
        [Test]
        public void AMouseHoverShowsTheTooltipAfterItsDelay()
        {
            mUICam.useMouse = true;
            Assert.IsTrue(GraphicsHost.SetMouse(430f, Y, false));
            Frames(30);
            Assert.AreEqual("OnHover True", mA.Joined(), "half a second: no tooltip yet");
            Frames(40);
            Assert.AreEqual("OnHover True; OnTooltip True", mA.Joined());
            Assert.IsTrue(GraphicsHost.SetMouse(300f, Y, false));
            Frames(2);
            mUICam.useMouse = false;
            Assert.AreEqual("OnHover True; OnTooltip True; OnTooltip False; OnHover False", mA.Joined());
        }

        [Test]
        public void AnImageButtonFollowsTheMouse()
        {
            UIAtlas atlas = MakeAtlas("atlas", 64, 64, Record("idle", 0, 0, 10, 6), Record("hover", 0, 0, 12, 8),
                                      Record("pressed", 0, 0, 14, 10), Record("disabled", 0, 0, 16, 12));
            UISprite sprite = MakeChild(mA.gameObject, "image").AddComponent<UISprite>();
            sprite.atlas = atlas;
            UIImageButton button = mA.gameObject.AddComponent<UIImageButton>();
            button.targetSprite = sprite;
            button.idleSpriteName = "idle";
            button.hoverSpriteName = "hover";
            button.pressedSpriteName = "pressed";
            button.disabledSpriteName = "disabled";
            mUICam.useMouse = true;
            var seen = new List<string>();
            float[] steps = { 300f, 0f, 430f, 0f, 430f, 1f, 430f, 0f };
            for (int i = 0; i < steps.Length; i += 2)
            {
                Assert.IsTrue(GraphicsHost.SetMouse(steps[i], Y, steps[i + 1] != 0f));
                Frames(2);
                seen.Add(sprite.spriteName);
            }
            button.isEnabled = false;
            seen.Add(sprite.spriteName);
            button.isEnabled = true;
            seen.Add(sprite.spriteName);
            Assert.IsTrue(GraphicsHost.SetMouse(300f, Y, false));
            Frames(2);
            seen.Add(sprite.spriteName);
            mUICam.useMouse = false;
            Assert.AreEqual(new[] { "idle", "hover", "pressed", "hover", "disabled", "hover", "idle" }, seen.ToArray(),
                            "released and re-enabled under the mouse, it is still highlighted");
            Assert.AreEqual(new Vector3(10f, 6f, 1f), sprite.transform.localScale, "pixel-perfect to its idle image");
        }

        [Test]
        public void AHeldKeySendsOneKeyMessage()
        {
            mUICam.useKeyboard = true;
            UICamera.selectedObject = mA.gameObject;
            mA.log.Clear();
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.UpArrow, true));
            Frames(10);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.UpArrow, false));
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Tab, true));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Tab, false));
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
            Frames(1);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
            Frames(1);
            mUICam.useKeyboard = false;
            Assert.AreEqual("OnKey UpArrow; OnKey Tab; OnKey Escape", mA.Joined());
            Assert.IsFalse(GraphicsHost.SetKey((KeyCode)100000, true), "outside the key table");
        }

        [Test]
        public void AHeldAxisStepsOncePerQuarterSecond()
        {
            mUICam.useController = true;
            UICamera.selectedObject = mA.gameObject;
            mA.log.Clear();
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.UpArrow, true));
            Frames(90);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.UpArrow, false));
            Frames(60);
            mUICam.useController = false;
            List<float> times = mA.keyTimes;
            Assert.GreaterOrEqual(times.Count, 4, mA.Joined());
            Assert.IsTrue(mA.log.TrueForAll(line => line == "OnKey UpArrow"), mA.Joined());
            for (int i = 1; i < times.Count; ++i)
            {
                float gap = times[i] - times[i - 1];
                Assert.GreaterOrEqual(gap, 0.25f - 1e-4f);
                Assert.LessOrEqual(gap, 0.25f + FrameSeconds + 1e-4f);
            }
        }

        // A mouse drag of 6 pixels is past the drag threshold (4) and short of the click one (10):
        // it clicks box b, but on a, whose drag spins a target, it only turns the target.
        [Test]
        public void ADragThatSpinsATargetNeverClicks()
        {
            GameObject turned = Make("turned");
            SpinWithMouse spin = mA.gameObject.AddComponent<SpinWithMouse>();
            spin.target = turned.transform;
            spin.speed = 2f;
            mUICam.useMouse = true;
            foreach (float x in new[] { 440f, 540f })
            {
                Assert.IsTrue(GraphicsHost.SetMouse(x, Y, false));
                Frames(1);
                Assert.IsTrue(GraphicsHost.SetMouse(x, Y, true));
                Frames(1);
                Assert.IsTrue(GraphicsHost.SetMouse(x + 6f, Y, true));
                Frames(1);
                Assert.IsTrue(GraphicsHost.SetMouse(x + 6f, Y, false));
                Frames(1);
            }
            Assert.IsTrue(GraphicsHost.SetMouse(0f, 0f, false));
            Frames(1);
            mUICam.useMouse = false;
            Assert.Contains("OnDrag 6,0", mA.log);
            Assert.IsFalse(mA.log.Contains("OnClick"), mA.Joined());
            Assert.Contains("OnClick", mB.log, "the same drag clicks a box that does not spin");
            // -0.5 x 6 pixels x speed 2 about the parent's vertical axis.
            Assert.AreEqual(-6f, UIMath.NormalizeAngle(turned.transform.localEulerAngles.y), 1e-3f);
            Assert.AreEqual(Quaternion.identity, mA.transform.localRotation, "its own object stays");
        }
    }
}
