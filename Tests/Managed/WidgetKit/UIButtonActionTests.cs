using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Tinted buttons and the button action components through the UI camera's real touch, mouse
    // and key routing. The camera shows one unit per pixel with the world origin at the screen
    // centre (480, 320); each button is a 100 x 100 trigger box.
    [TestFixture]
    public class UIButtonActionTests : KitFixture
    {
        const float Began = TouchSteps.Began, Moved = TouchSteps.Moved, Ended = TouchSteps.Ended;
        UICamera mUICam;

        GameObject Box(string name, float x)
        {
            GameObject go = Make(name);
            go.transform.position = new Vector3(x, 0f, 0f);
            BoxCollider box = go.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(100f, 100f, 1f);
            return go;
        }

        // The hovered object is refreshed in the physics steps, which not every frame has.
        static void Mouse(float x, float y, bool held)
        {
            Assert.IsTrue(GraphicsHost.SetMouse(x, y, held));
            Frames(4);
        }

        static void Key(KeyCode key, bool down)
        {
            Assert.IsTrue(GraphicsHost.SetKey(key, down));
            Frames(1);
        }

        [SetUp]
        public void MakeCamera()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            Assert.IsTrue(GraphicsHost.SetMouse(0f, 0f, false));
            mUICam = OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
        }

        [TearDown]
        public void Reset()
        {
            mUICam.useMouse = false;
            mUICam.useKeyboard = false;
            UICamera.selectedObject = null;
            UICamera.inputHasFocus = false;
        }

        [Test]
        public void HoverBlendsToTheHoverColourAndADisabledButtonIgnoresIt()
        {
            GameObject go = Box("button", 0f);
            UITexture face = go.AddComponent<UITexture>();
            face.color = new Color(0.2f, 0.4f, 0.6f, 1f);
            UIButton button = go.AddComponent<UIButton>();
            Frames(1);
            mUICam.useMouse = true;
            Mouse(480f, 320f, false);
            Assert.AreNotEqual(button.hoverColor, face.color, "a blend, not a jump");
            Frames(12);
            Assert.AreEqual(new Color(0.6f, 1f, 0.2f, 1f), face.color, "the default hover colour after 0.2 s");
            Mouse(0f, 0f, false);
            Frames(15);
            Assert.AreEqual(new Color(0.2f, 0.4f, 0.6f, 1f), face.color, "back to its colour at start");

            // A new default colour shows only when a blend next ends on it.
            button.defaultColor = Color.red;
            Frames(2);
            Assert.AreEqual(new Color(0.2f, 0.4f, 0.6f, 1f), face.color, "an idle button is not repainted");
            Mouse(480f, 320f, false);
            Mouse(0f, 0f, false);
            Frames(15);
            Assert.AreEqual(Color.red, face.color);

            button.isEnabled = false;
            Frames(12);
            Assert.AreEqual(button.disabledColor, face.color);
            Mouse(480f, 320f, false);
            Frames(15);
            Assert.AreEqual(button.disabledColor, face.color, "no hover while disabled");
            Assert.IsFalse(button.isEnabled);
            Mouse(0f, 0f, false);
            button.isEnabled = true;
            Frames(12);
            Assert.AreEqual(Color.red, face.color, "enabled again: the default colour");
        }

        // Its collider off from the start, the button takes its disabled colour on its first
        // frame, without a blend. A light is tinted from its own colour.
        [Test]
        public void AButtonStartedDisabledShowsTheDisabledColourAtOnce()
        {
            GameObject go = Box("button", 0f);
            UITexture face = go.AddComponent<UITexture>();
            face.color = new Color(0.2f, 0.4f, 0.6f, 1f);
            go.collider.enabled = false;
            UIButton button = go.AddComponent<UIButton>();
            Frames(1);
            Assert.AreEqual(button.disabledColor, face.color);
            Assert.AreEqual(new Color(0.2f, 0.4f, 0.6f, 1f), button.defaultColor, "its own colour is kept for later");

            GameObject lit = Make("lit");
            lit.AddComponent<Light>().color = new Color(1f, 0.5f, 0.25f, 1f);
            UIButtonColor tint = lit.AddComponent<UIButtonColor>();
            Frames(1);
            Assert.IsTrue(tint.enabled);
            Assert.AreEqual(new Color(1f, 0.5f, 0.25f, 1f), tint.defaultColor, "a light's colour is the default");
        }

        [Test]
        public void AButtonWithoutWidgetRendererOrLightSwitchesItsTintOff()
        {
            GameObject go = Box("bare", 0f);
            UIButton button = go.AddComponent<UIButton>();
            Frames(1);
            Assert.IsFalse(button.enabled);
            Object.DestroyImmediate(go.collider);
            Assert.IsFalse(button.isEnabled, "no collider: not enabled");
            button.isEnabled = true;
            Assert.IsFalse(button.isEnabled, "and the setter does nothing");
        }

        [Test]
        public void AKeyBindingPressesAndClicksUnlessAnInputHasTheKeys()
        {
            GameObject go = Box("bound", 0f);
            EventProbe probe = go.AddComponent<EventProbe>();
            go.AddComponent<UIButtonKeyBinding>().keyCode = KeyCode.Return;
            Frames(1);
            Key(KeyCode.Return, true);
            Assert.AreEqual("OnPress True", probe.Joined());
            Key(KeyCode.Return, false);
            Assert.AreEqual("OnPress True; OnPress False; OnClick", probe.Joined());

            // A selected text input has the keys.
            probe.log.Clear();
            GameObject input = Make("input");
            GameObject labelObject = MakeChild(input, "label");
            labelObject.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            labelObject.AddComponent<UILabel>().font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            input.AddComponent<UIInput>();
            mUICam.useKeyboard = true;
            UICamera.selectedObject = input;
            Frames(1);
            Assert.IsTrue(UICamera.inputHasFocus);
            Key(KeyCode.Return, true);
            Key(KeyCode.Return, false);
            Assert.AreEqual("", probe.Joined());
        }

        [Test]
        public void ArrowsAndTabMoveTheSelectionAlongTheLinks()
        {
            UIButtonKeys a = Box("a", -200f).AddComponent<UIButtonKeys>();
            UIButtonKeys b = Box("b", 0f).AddComponent<UIButtonKeys>();
            UIButtonKeys c = Box("c", 200f).AddComponent<UIButtonKeys>();
            a.selectOnRight = b;
            a.selectOnUp = c;
            b.selectOnLeft = a;
            c.selectOnRight = a;
            c.selectOnClick = b;
            a.startsSelected = true;
            mUICam.useKeyboard = true;
            Frames(2);
            Assert.AreSame(a.gameObject, UICamera.selectedObject, "starts selected");

            Key(KeyCode.RightArrow, true);
            Key(KeyCode.RightArrow, false);
            Assert.AreSame(b.gameObject, UICamera.selectedObject);
            Key(KeyCode.DownArrow, true);
            Key(KeyCode.DownArrow, false);
            Assert.AreSame(b.gameObject, UICamera.selectedObject, "no link down: stays");
            Key(KeyCode.Tab, true);
            Key(KeyCode.Tab, false);
            Assert.AreSame(a.gameObject, UICamera.selectedObject, "Tab falls back to the left link");
            Key(KeyCode.Tab, true);
            Key(KeyCode.Tab, false);
            Assert.AreSame(b.gameObject, UICamera.selectedObject, "Tab: right first");
            UICamera.selectedObject = c.gameObject;
            Key(KeyCode.LeftShift, true);
            Key(KeyCode.Tab, true);
            Key(KeyCode.Tab, false);
            Key(KeyCode.LeftShift, false);
            Assert.AreSame(a.gameObject, UICamera.selectedObject, "shift-Tab with only a right link takes it");

            a.enabled = false;
            Key(KeyCode.RightArrow, true);
            Key(KeyCode.RightArrow, false);
            Assert.AreSame(a.gameObject, UICamera.selectedObject, "a disabled component ignores keys");

            TouchSteps.Touch(0f, Began, 680f, 320f);
            TouchSteps.Touch(0f, Ended, 680f, 320f);
            Assert.AreSame(b.gameObject, UICamera.selectedObject, "a click on c selects its click link");
        }

        [Test]
        public void MessagesGoOutOnTheirTriggerOnly()
        {
            GameObject go = Box("button", 0f);
            MessageReceiver target = Make("target").AddComponent<MessageReceiver>();
            MessageReceiver child = MakeChild(target.gameObject, "child").AddComponent<MessageReceiver>();
            UIButtonMessage outMessage = go.AddComponent<UIButtonMessage>();
            outMessage.target = target.gameObject;
            outMessage.functionName = "Ping";
            outMessage.trigger = UIButtonMessage.Trigger.OnMouseOut;
            UIButtonMessage release = go.AddComponent<UIButtonMessage>();
            release.target = target.gameObject;
            release.functionName = "Ping";
            release.trigger = UIButtonMessage.Trigger.OnRelease;
            release.includeChildren = true;
            UIButtonMessage empty = go.AddComponent<UIButtonMessage>();
            empty.trigger = UIButtonMessage.Trigger.OnRelease;
            Frames(1);

            mUICam.useMouse = true;
            Mouse(480f, 320f, false);
            Assert.AreEqual(0, target.got.Count, "not on entering");
            Mouse(0f, 0f, false);
            Assert.AreEqual(new[] { "target from button" }, target.got.ToArray(), "on leaving");
            mUICam.useMouse = false;

            target.got.Clear();
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Moved, 800f, 320f);
            TouchSteps.Touch(0f, Ended, 800f, 320f);
            Assert.AreEqual(new[] { "target from button" }, target.got.ToArray(), "a release outside sends too");
            Assert.AreEqual(new[] { "child from button" }, child.got.ToArray(), "and to the descendants");
            Assert.IsNull(empty.target, "no message name: the target stays empty");
        }

        [Test]
        public void ActivationHidesItsTargetOnEveryClick()
        {
            GameObject go = Box("button", 0f);
            GameObject shown = Make("shown");
            UIButtonActivate activate = go.AddComponent<UIButtonActivate>();
            activate.state = false;
            Frames(1);
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Ended, 480f, 320f);
            Assert.IsTrue(shown.activeSelf, "without a target nothing happens");
            activate.target = shown;
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Ended, 480f, 320f);
            Assert.IsFalse(shown.activeSelf);
            shown.SetActive(true);
            Frames(20);
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Ended, 480f, 320f);
            Assert.IsFalse(shown.activeSelf, "again on the next click");
        }
    }
}
