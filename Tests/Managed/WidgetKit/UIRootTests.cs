using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Counts the messages a root's broadcast brings.
    public class RootBroadcastReceiver : MonoBehaviour
    {
        public int plain;
        public object argument;
        void OnKitMessage() { ++plain; }
        void OnKitArgument(object value) { argument = value; }
    }

    [TestFixture]
    public class UIRootTests : KitFixture
    {
        UIRoot Root(UIRoot.Scaling style)
        {
            UIRoot root = Make("root").AddComponent<UIRoot>();
            root.scalingStyle = style;
            return root;
        }

        [Test]
        public void TheScreenHeightStyleFollowsTheScreenWithinItsBounds()
        {
            UIRoot root = Root(UIRoot.Scaling.ScreenHeight);
            Assert.AreEqual(1080, root.ActiveHeight(1080));
            Assert.AreEqual(1f, root.GetPixelSizeAdjustment(1080));
            Assert.AreEqual(1536, root.ActiveHeight(2048));
            Assert.AreEqual(0.75f, root.GetPixelSizeAdjustment(2048));
            Assert.AreEqual(320, root.ActiveHeight(240));
            Assert.AreEqual(1.3333334f, root.GetPixelSizeAdjustment(240));
            Assert.AreEqual(320, root.ActiveHeight(1), "a screen of 1 pixel is taken as 2");
            Assert.AreEqual(160f, root.GetPixelSizeAdjustment(0));
        }

        [Test]
        public void TheFixedStylesAnswerTheManualHeight()
        {
            foreach (UIRoot.Scaling style in new[] { UIRoot.Scaling.FixedHeight, UIRoot.Scaling.FixedHeightAlt })
            {
                UIRoot root = Root(style);
                Assert.AreEqual(720, root.ActiveHeight(1536));
                Assert.AreEqual(0.46875f, root.GetPixelSizeAdjustment(1536));
                Assert.AreEqual(360f, root.GetPixelSizeAdjustment(1));
            }
        }

        [Test]
        public void TheOlderAutomaticFlagBecomesTheScreenHeightStyle()
        {
            GameObject go = Make("root");
            go.SetActive(false);
            UIRoot root = go.AddComponent<UIRoot>();
            root.automatic = true;
            go.SetActive(true);
            Assert.AreEqual(UIRoot.Scaling.ScreenHeight, root.scalingStyle);
            Assert.IsFalse(root.automatic);
        }

        [Test]
        public void TheRootScalesItsObjectToTheActiveHeightEveryFrame()
        {
            UIRoot root = Root(UIRoot.Scaling.ScreenHeight);
            Frames(1);
            // The host's screen is 640 pixels high, inside 320 .. 1536.
            Assert.AreEqual(new Vector3(2f / 640f, 2f / 640f, 2f / 640f), root.transform.localScale);
            root.scalingStyle = UIRoot.Scaling.FixedHeight;
            Frames(1);
            Assert.AreEqual(new Vector3(2f / 720f, 2f / 720f, 2f / 720f), root.transform.localScale);
            GameObject child = MakeChild(root.gameObject, "child");
            Assert.AreEqual(720f / 640f, UIRoot.GetPixelSizeAdjustment(child));
            Assert.AreEqual(1f, UIRoot.GetPixelSizeAdjustment(Make("elsewhere")));
        }

        [Test]
        public void AHeightFitBelowTheRootIsSwitchedOffAndItsCameraSizedOne()
        {
            UIRoot root = Root(UIRoot.Scaling.FixedHeight);
            GameObject cameraObject = MakeChild(root.gameObject, "camera");
            Camera cam = cameraObject.AddComponent<Camera>();
            UICameraHeightFit fit = cameraObject.AddComponent<UICameraHeightFit>();
            Frames(2);
            Assert.IsFalse(fit.enabled);
            Assert.AreEqual(1f, cam.orthographicSize);
        }

        [Test]
        public void BroadcastReachesEveryObjectUnderEveryRoot()
        {
            RootBroadcastReceiver first = MakeChild(Root(UIRoot.Scaling.FixedHeight).gameObject, "a").AddComponent<RootBroadcastReceiver>();
            RootBroadcastReceiver second = MakeChild(Root(UIRoot.Scaling.FixedHeight).gameObject, "b").AddComponent<RootBroadcastReceiver>();
            RootBroadcastReceiver outside = Make("outside").AddComponent<RootBroadcastReceiver>();
            UIRoot.Broadcast("OnKitMessage");
            UIRoot.Broadcast("OnKitArgument", "text");
            UIRoot.Broadcast("OnKitArgument", null);
            UIRoot.Broadcast("NoOneHasThis");
            Assert.AreEqual(1, first.plain);
            Assert.AreEqual(1, second.plain);
            Assert.AreEqual(0, outside.plain);
            Assert.AreEqual("text", first.argument);
            Assert.AreEqual("text", second.argument);
        }

        [Test]
        public void ADestroyedRootLeavesTheList()
        {
            int before = UIRoot.list.size;
            UIRoot root = Root(UIRoot.Scaling.FixedHeight);
            Assert.AreEqual(before + 1, UIRoot.list.size);
            Object.DestroyImmediate(root.gameObject);
            Assert.AreEqual(before, UIRoot.list.size);
        }
    }

    [TestFixture]
    public class CameraFitTests : KitFixture
    {
        [Test]
        public void TheHeightFitMakesOneUnitOnePixel()
        {
            Assert.AreEqual(384f, UICameraHeightFit.FitSize(new Rect(0f, 0f, 1f, 1f), 768f, 1f));
            Assert.AreEqual(192f, UICameraHeightFit.FitSize(new Rect(0f, 0f, 1f, 0.5f), 768f, 1f));
            Assert.AreEqual(192f, UICameraHeightFit.FitSize(new Rect(0f, 0f, 1f, 1f), 768f, 0.5f));
            GameObject cameraObject = Make("camera");
            Camera cam = cameraObject.AddComponent<Camera>();
            cameraObject.AddComponent<UICameraHeightFit>();
            Frames(2);
            Assert.IsTrue(cam.orthographic);
            Assert.AreEqual(320f, cam.orthographicSize, "half the host's 640-pixel screen");
        }

        [Test]
        public void AHeightFitWithoutACameraSaysSoAndThrowsNothing()
        {
            using (var console = new ConsoleCapture())
            {
                Make("no camera").AddComponent<UICameraHeightFit>();
                Frames(2);
                StringAssert.Contains("UICameraHeightFit on no camera has no camera to fit", console.Text);
                StringAssert.DoesNotContain("NullReferenceException", console.Text);
            }
        }

        [Test]
        public void TheViewportIsTheRectangleBetweenTheMarkers()
        {
            Rect rect = UIViewport.ViewportBetween(new Vector3(100f, 500f, 0f), new Vector3(300f, 200f, 0f), 1000f, 1000f);
            Assert.AreEqual(0.1f, rect.x, 1e-6f);
            Assert.AreEqual(0.2f, rect.y, 1e-6f);
            Assert.AreEqual(0.2f, rect.width, 1e-6f);
            Assert.AreEqual(0.3f, rect.height, 1e-6f);
            Rect swapped = UIViewport.ViewportBetween(new Vector3(300f, 200f, 0f), new Vector3(100f, 500f, 0f), 1000f, 1000f);
            Assert.AreEqual(-0.2f, swapped.width, 1e-6f);
            Assert.AreEqual(-0.3f, swapped.height, 1e-6f);
        }

        [Test]
        public void TheViewportCameraFollowsTheMarkersAsTheSourceSeesThem()
        {
            Camera source = OrthographicCamera("source");
            GameObject viewObject = Make("view");
            Camera view = viewObject.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 5f;
            UIViewport viewport = viewObject.AddComponent<UIViewport>();
            viewport.sourceCamera = source;
            viewport.topLeft = Make("top left").transform;
            Frames(1);
            Assert.AreEqual(new Rect(0f, 0f, 1f, 1f), view.rect, "one marker missing changes nothing");
            Assert.AreEqual(5f, view.orthographicSize);
            // The source sees 640 units on the host's 960 x 640 screen: a unit is a pixel.
            viewport.topLeft.position = new Vector3(-380f, 180f, 0f);
            viewport.bottomRight = Make("bottom right").transform;
            viewport.bottomRight.position = new Vector3(-188f, -128f, 0f);
            viewport.fullSize = 2f;
            Frames(1);
            Assert.AreEqual(100f / 960f, view.rect.x, 1e-5f);
            Assert.AreEqual(192f / 640f, view.rect.y, 1e-5f);
            Assert.AreEqual(192f / 960f, view.rect.width, 1e-5f);
            Assert.AreEqual(308f / 640f, view.rect.height, 1e-5f);
            Assert.AreEqual(2f * 308f / 640f, view.orthographicSize, 1e-5f);
        }

        // On a screen with no size the markers span no rectangle: the camera keeps its viewport
        // and size until the screen has one. Without a camera of its own the component says so.
        [Test]
        public void TheViewportWaitsForAScreenWithASizeAndNeedsACamera()
        {
            Camera source = OrthographicCamera("source");
            Camera view = Make("view").AddComponent<Camera>();
            view.orthographic = true;
            UIViewport viewport = view.gameObject.AddComponent<UIViewport>();
            viewport.sourceCamera = source;
            viewport.topLeft = Make("top left").transform;
            viewport.topLeft.position = new Vector3(-380f, 180f, 0f);
            viewport.bottomRight = Make("bottom right").transform;
            viewport.bottomRight.position = new Vector3(-188f, -128f, 0f);
            Frames(1);
            var expected = new Rect(100f / 960f, 192f / 640f, 192f / 960f, 308f / 640f);
            try
            {
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 0, false);
                // The new size is taken at the end of the first frame; the second runs on it.
                Frames(2);
                Assert.AreEqual(0, Screen.height);
                Assert.AreEqual(expected.x, view.rect.x, 1e-5f, "the viewport kept");
                Assert.AreEqual(expected.height, view.rect.height, 1e-5f, "the viewport kept");
                Assert.AreEqual(308f / 640f, view.orthographicSize, 1e-5f, "the size kept");
            }
            finally
            {
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 640, false);
                GraphicsHost.RunFrame();
            }
            Frames(2);
            Assert.AreEqual(expected.width, view.rect.width, 1e-5f);
            Assert.AreEqual(expected.y, view.rect.y, 1e-5f);

            GameObject bare = Make("no camera");
            using (var console = new ConsoleCapture())
            {
                UIViewport lone = bare.AddComponent<UIViewport>();
                lone.sourceCamera = source;
                lone.topLeft = viewport.topLeft;
                lone.bottomRight = viewport.bottomRight;
                Frames(2);
                StringAssert.Contains("UIViewport on no camera has no camera to restrict", console.Text);
                StringAssert.DoesNotContain("NullReferenceException", console.Text);
            }
        }
    }
}
