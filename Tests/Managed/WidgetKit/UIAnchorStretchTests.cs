using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Objects kept on a side of a camera's screen, a panel or a widget, and scaled to them.
    [TestFixture]
    public class UIAnchorStretchTests : KitFixture
    {
        // An orthographic camera drawing into a 1024 x 768 target, 384 units from the centre to the top.
        Camera TargetCamera()
        {
            Camera cam = OrthographicCamera("ui camera");
            cam.orthographicSize = 384f;
            cam.targetTexture = Keep(new RenderTexture(1024, 768, 0));
            return cam;
        }

        static void AssertNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-3f, what + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-3f, what + " y");
            Assert.AreEqual(expected.z, actual.z, 1e-3f, what + " z");
        }

        [Test]
        public void APanelBeatsAWidgetWhichBeatsTheCamera()
        {
            Camera cam = TargetCamera();
            Assert.AreEqual(new Rect(0f, 0f, 1024f, 768f), cam.pixelRect);
            GameObject anchored = Make("anchored");
            UIAnchor anchor = anchored.AddComponent<UIAnchor>();
            anchor.uiCamera = cam;
            anchor.side = UIAnchor.Side.TopRight;
            Frames(1);
            AssertNear(new Vector3(1024f, 768f, 10f), cam.WorldToScreenPoint(anchored.transform.position), "camera, top right");

            GameObject holder = Make("holder");
            holder.transform.position = new Vector3(-5f, 0f, 0f);
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture widget = TextureWidget(holder, "box", grey, 30f, 40f, 100f, 50f, 0);
            anchor.widgetContainer = widget;
            Frames(1);
            // The box spans x -20 .. 80 and y 15 .. 65 in the holder.
            AssertNear(new Vector3(75f, 65f, 0f), anchored.transform.position, "widget, top right");

            UIPanel panel = Make("clipped").AddComponent<UIPanel>();
            panel.transform.position = new Vector3(100f, 0f, 0f);
            panel.clipping = UIDrawCall.Clipping.AlphaClip;
            panel.clipRange = new Vector4(10f, 20f, 200f, 100f);
            anchor.panelContainer = panel;
            anchor.side = UIAnchor.Side.BottomLeft;
            anchor.relativeOffset = new Vector2(0.5f, 0f);
            anchor.pixelOffset = new Vector2(0.5f, 2f);
            anchored.transform.position = new Vector3(0f, 0f, 4f);
            Frames(1);
            // Bottom left (-90, -30) of the clip area, half its width to the right, then the pixels.
            AssertNear(new Vector3(100f + 10f + 0.5f, -30f + 2f, 4f), anchored.transform.position, "panel, bottom left");

            panel.clipping = UIDrawCall.Clipping.None;
            anchor.side = UIAnchor.Side.Right;
            anchor.relativeOffset = Vector2.zero;
            anchor.pixelOffset = Vector2.zero;
            Frames(1);
            AssertNear(new Vector3(100f + Screen.width * 0.5f, 0f, 4f), anchored.transform.position, "unclipped panel: the screen");
        }

        [Test]
        public void WithNothingToFollowTheAnchorStaysAndRunOnlyOnceRemovesIt()
        {
            GameObject lone = Make("lone");
            lone.layer = 30;
            lone.transform.position = new Vector3(3f, 4f, 5f);
            lone.AddComponent<UIAnchor>().side = UIAnchor.Side.TopLeft;
            Frames(2);
            Assert.AreEqual(new Vector3(3f, 4f, 5f), lone.transform.position);

            Camera cam = TargetCamera();
            GameObject once = Make("once");
            UIAnchor anchor = once.AddComponent<UIAnchor>();
            anchor.uiCamera = cam;
            anchor.side = UIAnchor.Side.BottomLeft;
            anchor.runOnlyOnce = true;
            Frames(2);
            AssertNear(new Vector3(0f, 0f, 10f), cam.WorldToScreenPoint(once.transform.position), "placed at start");
            Assert.IsTrue(once.GetComponent<UIAnchor>() == null, "then removed");
        }

        [Test]
        public void StretchStylesFollowTheContainer()
        {
            UIPanel screen = Make("screen panel").AddComponent<UIPanel>();
            UIPanel clipped = Make("clipped panel").AddComponent<UIPanel>();
            clipped.clipping = UIDrawCall.Clipping.AlphaClip;
            clipped.clipRange = new Vector4(0f, 0f, 1600f, 900f);
            var cases = new[]
            {
                new { panel = screen, style = UIStretch.Style.Both, size = new Vector2(1f, 0.5f), initial = Vector2.one,
                      scale = new Vector3(Screen.width, Screen.height * 0.5f, 7f) },
                new { panel = clipped, style = UIStretch.Style.FillKeepAspect, size = Vector2.one, initial = new Vector2(4f, 3f),
                      scale = new Vector3(1600f, 1200f, 7f) },
                new { panel = clipped, style = UIStretch.Style.FitKeepAspect, size = Vector2.one, initial = new Vector2(4f, 3f),
                      scale = new Vector3(1200f, 900f, 7f) },
                new { panel = clipped, style = UIStretch.Style.ByHeight, size = new Vector2(0.5f, 0.25f), initial = Vector2.one,
                      scale = new Vector3(450f, 225f, 7f) },
                new { panel = clipped, style = UIStretch.Style.Vertical, size = new Vector2(2f, 2f), initial = Vector2.one,
                      scale = new Vector3(3f, 1800f, 7f) },
            };
            foreach (var c in cases)
            {
                GameObject go = Make("stretched");
                go.transform.localScale = new Vector3(3f, 3f, 7f);
                UIStretch stretch = go.AddComponent<UIStretch>();
                stretch.panelContainer = c.panel;
                stretch.style = c.style;
                stretch.relativeSize = c.size;
                stretch.initialSize = c.initial;
                Frames(1);
                Assert.AreEqual(c.scale, go.transform.localScale, c.style.ToString());
            }
        }

        [Test]
        public void APlayingAnimationFreezesTheStretch()
        {
            UIPanel clipped = Make("clipped panel").AddComponent<UIPanel>();
            clipped.clipping = UIDrawCall.Clipping.AlphaClip;
            clipped.clipRange = new Vector4(0f, 0f, 100f, 50f);
            GameObject go = Make("animated");
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, 10f, 1f));
            Animation anim = go.AddComponent<Animation>();
            anim.AddClip(clip, "idle");
            anim.Play("idle");
            UIStretch stretch = go.AddComponent<UIStretch>();
            stretch.panelContainer = clipped;
            stretch.style = UIStretch.Style.Horizontal;
            Frames(1);
            Assert.AreEqual(1f, go.transform.localScale.x, "frozen while the clip plays");
            anim.Stop();
            Frames(1);
            Assert.AreEqual(100f, go.transform.localScale.x);
        }

        // The screen as the camera sees it, in UI units through the root: 640 pixels high under
        // a root fixed at 320 units is half the size. Run once, the stretch then leaves.
        [Test]
        public void ACameraContainerIsMeasuredInUIUnitsAndRunOnceLeaves()
        {
            UIRoot root = Make("root").AddComponent<UIRoot>();
            root.scalingStyle = UIRoot.Scaling.FixedHeight;
            root.manualHeight = 320;
            Camera cam = OrthographicCamera("ui camera");
            cam.enabled = false;
            GameObject go = MakeChild(root.gameObject, "stretched");
            go.transform.localScale = new Vector3(3f, 3f, 7f);
            UIStretch stretch = go.AddComponent<UIStretch>();
            stretch.uiCamera = cam;
            stretch.style = UIStretch.Style.Both;
            stretch.runOnlyOnce = true;
            Frames(1);
            Rect pixels = cam.pixelRect;
            Assert.Greater(pixels.height, 1f);
            Assert.AreEqual(new Vector3(pixels.width * 320f / pixels.height, 320f, 7f), go.transform.localScale);
            Assert.IsTrue(go.GetComponent<UIStretch>() == null, "gone after its first update");

            // A widget's area, placed by its pivot, is the container too.
            UITexture box = Make("box").AddComponent<UITexture>();
            box.pivot = UIWidget.Pivot.TopLeft;
            box.transform.localScale = new Vector3(40f, 30f, 1f);
            GameObject second = Make("by widget");
            UIStretch byWidget = second.AddComponent<UIStretch>();
            byWidget.widgetContainer = box;
            byWidget.style = UIStretch.Style.ByHeight;
            byWidget.relativeSize = new Vector2(2f, 1f);
            Frames(1);
            Assert.AreEqual(new Vector3(60f, 30f, 1f), second.transform.localScale);
        }

        // The host's landscape screen with its height taken away; and the host's own 960 x 640.
        static void ScreenOfNoHeight()
        {
            GraphicsHost.SetScreenOrientation(3);
            Screen.SetResolution(960, 0, false);
            Frames(1);
            Assert.AreEqual(0, Screen.height);
        }

        static void LandscapeScreen()
        {
            GraphicsHost.SetScreenOrientation(3);
            Screen.SetResolution(960, 640, false);
            Frames(1);
            Assert.AreEqual(960, Screen.width);
        }

        // The screen as a panel's area: with no size yet there is nothing to anchor to, and an
        // anchor that runs once waits for the first real size instead of going to NaN.
        [Test]
        public void AnAnchorWaitsForAScreenWithASize()
        {
            UIPanel screen = Make("screen panel").AddComponent<UIPanel>();
            GameObject anchored = Make("anchored");
            anchored.transform.position = new Vector3(1f, 2f, 3f);
            try
            {
                ScreenOfNoHeight();
                UIAnchor anchor = anchored.AddComponent<UIAnchor>();
                anchor.panelContainer = screen;
                anchor.side = UIAnchor.Side.Right;
                anchor.runOnlyOnce = true;
                Frames(2);
                Assert.AreEqual(new Vector3(1f, 2f, 3f), anchored.transform.position, "no size: unchanged");
                Assert.IsTrue(anchored.GetComponent<UIAnchor>() != null, "still waiting");
                LandscapeScreen();
                Frames(1);
                Assert.AreEqual(960, Screen.width);
                AssertNear(new Vector3(480f, 0f, 3f), anchored.transform.position, "the screen's right edge");
                Assert.IsTrue(anchored.GetComponent<UIAnchor>() == null, "run once, then gone");
            }
            finally
            {
                LandscapeScreen();
            }
        }

        // A stretch to the screen (a panel that does not clip, or the UI camera's rectangle) that
        // runs once waits for the first real size: it set the scale to 0 and left.
        [Test]
        public void ARunOnceStretchWaitsForAScreenWithASize()
        {
            UIPanel screen = Make("screen panel").AddComponent<UIPanel>();
            Camera cam = OrthographicCamera("ui camera");
            GameObject byPanel = Make("by panel");
            GameObject byCamera = Make("by camera");
            byPanel.transform.localScale = byCamera.transform.localScale = new Vector3(5f, 6f, 1f);
            try
            {
                ScreenOfNoHeight();
                UIStretch panelStretch = byPanel.AddComponent<UIStretch>();
                panelStretch.panelContainer = screen;
                UIStretch cameraStretch = byCamera.AddComponent<UIStretch>();
                cameraStretch.uiCamera = cam;
                foreach (UIStretch stretch in new[] { panelStretch, cameraStretch })
                {
                    stretch.style = UIStretch.Style.Both;
                    stretch.runOnlyOnce = true;
                }
                Frames(2);
                Assert.AreEqual(new Vector3(5f, 6f, 1f), byPanel.transform.localScale, "no size: unchanged");
                Assert.AreEqual(new Vector3(5f, 6f, 1f), byCamera.transform.localScale, "no size: unchanged");
                Assert.IsTrue(byPanel.GetComponent<UIStretch>() != null, "still waiting");
                Assert.IsTrue(byCamera.GetComponent<UIStretch>() != null, "still waiting");
                LandscapeScreen();
                Frames(1);
                AssertNear(new Vector3(960f, 640f, 1f), byPanel.transform.localScale, "the screen");
                AssertNear(new Vector3(960f, 640f, 1f), byCamera.transform.localScale, "the camera's rectangle");
                Assert.IsTrue(byPanel.GetComponent<UIStretch>() == null, "run once, then gone");
                Assert.IsTrue(byCamera.GetComponent<UIStretch>() == null, "run once, then gone");
            }
            finally
            {
                LandscapeScreen();
            }
        }
}
}
