using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The tooltip window: it fades in towards the text's target with the square of its visibility
    // as the widgets' alpha, snaps when within 0.001, and an empty text fades it out keeping the
    // last text.
    [TestFixture]
    public class UITooltipTests : KitFixture
    {
        UITooltip Window(string name)
        {
            GameObject window = Make(name);
            GameObject labelObject = MakeChild(window, "label");
            labelObject.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel label = labelObject.AddComponent<UILabel>();
            label.font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            UITooltip tooltip = window.AddComponent<UITooltip>();
            tooltip.text = label;
            tooltip.scalingTransitions = false;
            return tooltip;
        }

        [Test]
        public void TheWindowFadesWithTheSquareOfItsVisibility()
        {
            UILabel label = Window("tooltip").text;
            Frames(1);
            Assert.AreEqual(0f, label.alpha, "hidden once started");
            UITooltip.ShowText("tip");
            Assert.AreEqual("tip", label.text);
            Frames(1);
            // One step of a 60th of a second at speed 10: a sixth of the way, squared.
            float current = 10f * FrameSeconds;
            Assert.AreEqual(current * current, label.alpha, 1e-4f);
            int frames = 1;
            while (label.alpha < 1f && frames < 200)
            {
                Frames(1);
                ++frames;
            }
            Assert.AreEqual(1f, label.alpha, "snapped to the target");
            // (5/6)^n below 0.001 from n = 38 on: the step that gets within it snaps.
            Assert.AreEqual(38, frames);
            UITooltip.ShowText("");
            Frames(60);
            Assert.AreEqual(0f, label.alpha);
            Assert.AreEqual("tip", label.text, "fading out keeps the last text");
        }

        // The newest window is the one addressed; an older one going away (its screen closed)
        // leaves the newest addressed rather than none.
        [Test]
        public void AnOlderWindowGoingAwayLeavesTheNewestAddressed()
        {
            UITooltip older = Window("older");
            UITooltip newer = Window("newer");
            Frames(1);
            KorvaEngine.Object.DestroyImmediate(older.gameObject);
            UITooltip.ShowText("tip");
            Assert.AreEqual("tip", newer.text.text);
        }

        // Shown on a screen with no height, the window takes its text but keeps its place: the
        // viewport point of the pointer divided by the screen's size and moved the window away.
        [Test]
        public void AWindowShownOnAScreenWithNoSizeKeepsItsPlace()
        {
            GameObject root = Make("root");
            UITooltip tooltip = Window("tooltip");
            tooltip.transform.parent = root.transform;
            tooltip.transform.localPosition = new Vector3(7f, 8f, 0f);
            tooltip.uiCamera = OrthographicCamera("ui camera");
            Frames(1);
            try
            {
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 0, false);
                Frames(1);
                Assert.AreEqual(0, Screen.height);
                UITooltip.ShowText("tip");
                Assert.AreEqual("tip", tooltip.text.text);
                Assert.AreEqual(new Vector3(7f, 8f, 0f), tooltip.transform.localPosition);
            }
            finally
            {
                // Back to the host's landscape 960 x 640 screen.
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 640, false);
                GraphicsHost.RunFrame();
            }
        }

        // A window at the scene root is in world units (it read its missing parent's scale and
        // threw): shown with the pointer at (300, 400) it lands there, on the camera's
        // one-unit-a-pixel screen centred on (480, 320).
        [Test]
        public void AWindowAtTheSceneRootIsPlacedInWorldUnits()
        {
            UITooltip tooltip = Window("tooltip");
            tooltip.uiCamera = OrthographicCamera("ui camera");
            Frames(1);
            Assert.IsNull(tooltip.transform.parent);
            Assert.AreEqual(960, Screen.width);
            Assert.AreEqual(640, Screen.height);
            try
            {
                Assert.IsTrue(GraphicsHost.SetMouse(300f, 400f, false));
                Frames(1);
                UITooltip.ShowText("tip");
                Assert.AreEqual("tip", tooltip.text.text);
                Assert.AreEqual(new Vector3(-180f, 80f, 0f), tooltip.transform.localPosition);
            }
            finally
            {
                GraphicsHost.SetMouse(0f, 0f, false);
            }
        }
    }
}
