using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The screen adapters on the host's screen turned to the three portrait shapes, and the
    // transform helpers.
    [TestFixture]
    public class ScreenAdapterTests : GameFixture
    {
        const float Tolerance = 1e-3f;

        protected override void BeforeEachTest()
        {
            GraphicsHost.SetScreenOrientation(1);
        }

        [TearDown]
        public void BackToLandscape()
        {
            GraphicsHost.SetScreenOrientation(3);
            Screen.SetResolution(960, 640, false);
            GraphicsHost.RunFrame();
        }

        static void UseScreen(int width, int height)
        {
            Screen.SetResolution(width, height, false);
            GraphicsHost.RunFrame();
            Assert.AreEqual(width, Screen.width);
            Assert.AreEqual(height, Screen.height);
        }

        // Width, height, the expected scale factor of a growing / shrinking scaler, extra height.
        public static readonly object[] Shapes =
        {
            new object[] { 640, 960, 1f, 1f, 0f },
            new object[] { 640, 1136, 1136f / 960f, 1f, 176f },
            new object[] { 768, 1024, 1f, 1024f / 768f / 1.5f, 1024f / 768f / 1.5f * 960f - 960f },
        };

        [TestCaseSource("Shapes")]
        public void AdaptersFollowTheScreenShape(int width, int height, float grown, float shrunk, float extra)
        {
            UseScreen(width, height);
            var baseScale = new Vector3(2f, 3f, 4f);
            AspectScaler growing = MakeScaler("growing", baseScale, true, false);
            AspectScaler shrinking = MakeScaler("shrinking", baseScale, false, true);
            AspectScaler fixedOne = MakeScaler("fixed", baseScale, false, false);

            GameObject background = Make("background");
            background.transform.localScale = new Vector3(640f, 960f, 1f);
            background.AddComponent<HeightStretcher>();

            GameObject panelObject = Make("panel");
            UIPanel panel = panelObject.AddComponent<UIPanel>();
            panel.clipRange = new Vector4(0f, -20f, 600f, 800f);
            var gridObject = new GameObject("grid");
            gridObject.transform.parent = panelObject.transform;
            gridObject.transform.localPosition = new Vector3(5f, 100f, 0f);
            gridObject.AddComponent<UIGrid>();
            panelObject.AddComponent<ClipHeightExtender>();

            GraphicsHost.RunFrame();
            AssertScale(baseScale * grown, growing.transform.localScale, "grow-enabled");
            AssertScale(baseScale * shrunk, shrinking.transform.localScale, "shrink-enabled");
            AssertScale(baseScale, fixedOne.transform.localScale, "neither");
            Assert.AreEqual(960f + extra, background.transform.localScale.y, Tolerance, "stretched by the extra height");
            Assert.AreEqual(640f, background.transform.localScale.x);
            Assert.AreEqual(800f + extra, panel.clipRange.w, Tolerance, "clip height");
            Assert.AreEqual(-20f, panel.clipRange.y, "the clip centre stays");
            Assert.AreEqual(100f + extra / 2f, gridObject.transform.localPosition.y, Tolerance, "content lifted by half");
            Assert.AreEqual(0f, panelObject.transform.localPosition.y, "the panel itself stays");

            // A later frame on the same screen does not scale again.
            GraphicsHost.RunFrame();
            AssertScale(baseScale * grown, growing.transform.localScale, "once per screen size");
        }

        // A screen that has no width yet gives no shape: the stretch and the clip wait for the
        // first real size (they divided by the width, and the background went infinite).
        [Test]
        public void TheHeightAdaptersWaitForAScreenWithASize()
        {
            Screen.SetResolution(0, 960, false);
            GraphicsHost.RunFrame();
            Assert.AreEqual(0, Screen.width);
            GameObject background = Make("background");
            background.transform.localScale = new Vector3(640f, 960f, 1f);
            background.AddComponent<HeightStretcher>();
            GameObject panelObject = Make("panel");
            UIPanel panel = panelObject.AddComponent<UIPanel>();
            panel.clipRange = new Vector4(0f, 0f, 600f, 800f);
            var gridObject = new GameObject("grid");
            gridObject.transform.parent = panelObject.transform;
            gridObject.AddComponent<UIGrid>();
            panelObject.AddComponent<ClipHeightExtender>();
            GraphicsHost.RunFrame();
            Assert.AreEqual(960f, background.transform.localScale.y, "no size: unchanged");
            Assert.AreEqual(800f, panel.clipRange.w);
            Assert.AreEqual(0f, gridObject.transform.localPosition.y);

            UseScreen(640, 1136);
            GraphicsHost.RunFrame();
            Assert.AreEqual(960f + 176f, background.transform.localScale.y, Tolerance, "the first real size");
            Assert.AreEqual(800f + 176f, panel.clipRange.w, Tolerance);
            Assert.AreEqual(88f, gridObject.transform.localPosition.y, Tolerance);
            UseScreen(640, 960);
            GraphicsHost.RunFrame();
            Assert.AreEqual(960f + 176f, background.transform.localScale.y, Tolerance, "once only");
            Assert.AreEqual(800f + 176f, panel.clipRange.w, Tolerance);
        }

        [Test]
        public void AScalerFollowsAScreenChange()
        {
            UseScreen(640, 960);
            AspectScaler growing = MakeScaler("growing", new Vector3(1f, 1f, 1f), true, true);
            GraphicsHost.RunFrame();
            AssertScale(new Vector3(1f, 1f, 1f), growing.transform.localScale, "at 640 x 960");
            UseScreen(640, 1136);
            GraphicsHost.RunFrame();
            float q = 1136f / 960f;
            AssertScale(new Vector3(q, q, q), growing.transform.localScale, "from the first scale, not compounded");
        }

        // Width, height, mode, orthographic, authored size (orthographic size or field of view),
        // the fitted size, the camera's move. The values are worked out by hand from the ratio.
        public static readonly object[] Fits =
        {
            new object[] { 640, 1136, 4, true, 480f, 568f, Vector3.zero },
            new object[] { 640, 1136, 0, true, 480f, 568f, new Vector3(0f, -88f, 0f) },
            new object[] { 640, 1136, 1, true, 480f, 568f, new Vector3(0f, 88f, 0f) },
            new object[] { 640, 1136, 3, true, 480f, 568f, new Vector3(176f, 0f, 0f) },
            new object[] { 640, 1136, 1, false, 60f, 71f, new Vector3(0f, 264f / 71f, 0f) },
            new object[] { 640, 1136, 2, false, 60f, 71f, new Vector3(-176f / 71f, 0f, 0f) },
            new object[] { 640, 960, 0, true, 480f, 480f, Vector3.zero },
            new object[] { 640, 960, 6, true, 480f, 480f, Vector3.zero },
            new object[] { 768, 1024, 0, true, 480f, 480f, Vector3.zero },
            new object[] { 768, 1024, 6, true, 480f, 480f * 1024f / 768f / 1.5f, new Vector3(0f, 480f - 480f * 1024f / 768f / 1.5f, 0f) },
            new object[] { 768, 1024, 5, false, 60f, 60f * 1024f / 768f / 1.5f, Vector3.zero },
        };

        [TestCaseSource("Fits")]
        public void TheCameraFitterScalesAndMovesByItsMode(int width, int height, int mode, bool orthographic,
                                                            float authored, float fitted, Vector3 moved)
        {
            UseScreen(width, height);
            var start = new Vector3(1f, 2f, -10f);
            Camera camera = Make("camera", typeof(Camera)).camera;
            camera.enabled = false;
            camera.orthographic = orthographic;
            if (orthographic)
                camera.orthographicSize = authored;
            else
                camera.fieldOfView = authored;
            camera.transform.position = start;
            AspectCameraFitter fitter = camera.gameObject.AddComponent<AspectCameraFitter>();
            fitter.mode = mode;
            GraphicsHost.RunFrame();
            Assert.AreEqual(fitted, orthographic ? camera.orthographicSize : camera.fieldOfView, Tolerance, "size");
            AssertScale(start + moved, camera.transform.position, "moved");
            Assert.IsFalse(fitter.useGUILayout, "no layout pass");
            GraphicsHost.RunFrame();
            AssertScale(start + moved, camera.transform.position, "once per screen size");
        }

        [Test]
        public void TheFitterFitsAgainOnEveryScreenChangeAndThroughAViewport()
        {
            UseScreen(640, 1136);
            Camera camera = Make("camera", typeof(Camera)).camera;
            camera.enabled = false;
            camera.orthographic = true;
            camera.orthographicSize = 480f;
            AspectCameraFitter fitter = camera.gameObject.AddComponent<AspectCameraFitter>();
            fitter.mode = 0;
            GraphicsHost.RunFrame();
            UseScreen(640, 960);
            GraphicsHost.RunFrame();
            Assert.AreEqual(480f, camera.orthographicSize, Tolerance, "back to the authored size");
            Assert.AreEqual(-88f, camera.transform.position.y, Tolerance, "the first move stays: each fit moves from where it is");
            AspectCameraFitter.ApplyAll();
            Assert.AreEqual(-88f, camera.transform.position.y, Tolerance, "no growth at 2:3, no move");

            GameObject viewed = Make("viewport camera", typeof(Camera));
            viewed.camera.enabled = false;
            viewed.camera.orthographicSize = 3f;
            UIViewport viewport = viewed.AddComponent<UIViewport>();
            viewport.fullSize = 2f;
            viewed.AddComponent<AspectCameraFitter>();
            UseScreen(640, 1136);
            GraphicsHost.RunFrame();
            Assert.AreEqual(2f * 1136f / 960f, viewport.fullSize, Tolerance, "the viewport's size is scaled");
            Assert.AreEqual(3f, viewed.camera.orthographicSize, "the camera is left to the viewport");
        }

        AspectScaler MakeScaler(string name, Vector3 scale, bool grow, bool shrink)
        {
            GameObject made = Make(name);
            made.transform.localScale = scale;
            AspectScaler scaler = made.AddComponent<AspectScaler>();
            scaler.allowGrow = grow;
            scaler.allowShrink = shrink;
            return scaler;
        }

        static void AssertScale(Vector3 expected, Vector3 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, Tolerance, what + " x");
            Assert.AreEqual(expected.y, actual.y, Tolerance, what + " y");
            Assert.AreEqual(expected.z, actual.z, Tolerance, what + " z");
        }

        [Test]
        public void DistanceScalerInterpolatesBetweenNearAndFar()
        {
            UseScreen(640, 960);
            GameObject target = Make("target");
            GameObject scaled = Make("scaled");
            scaled.transform.localScale = new Vector3(2f, 2f, 5f);
            DistanceScaler scaler = scaled.AddComponent<DistanceScaler>();
            scaler.target = target.transform;
            scaler.nearDistance = 2f;
            scaler.farDistance = 10f;
            scaler.minScale = 1f;
            scaler.maxScale = 3f;

            float[][] cases = { new[] { 0f, 1f }, new[] { 2f, 1f }, new[] { 6f, 2f }, new[] { 10f, 3f }, new[] { 40f, 3f } };
            foreach (float[] c in cases)
            {
                target.transform.position = new Vector3(0f, 0f, c[0]);
                GraphicsHost.RunFrame();
                AssertScale(new Vector3(2f * c[1], 2f * c[1], 5f), scaled.transform.localScale, "at distance " + c[0]);
            }

            // Near and far equal: no range to divide by, the scale steps there instead of going NaN.
            scaler.farDistance = 2f;
            float[][] stepCases = { new[] { 1f, 1f }, new[] { 2f, 3f }, new[] { 5f, 3f } };
            foreach (float[] c in stepCases)
            {
                target.transform.position = new Vector3(0f, 0f, c[0]);
                GraphicsHost.RunFrame();
                AssertScale(new Vector3(2f * c[1], 2f * c[1], 5f), scaled.transform.localScale, "equal ends, at distance " + c[0]);
            }
        }

        [Test]
        public void FollowerKeepsItsFirstOffsetAndALateTargetIsFollowedAtZero()
        {
            GameObject target = Make("target");
            target.transform.position = new Vector3(1f, 2f, 3f);
            GameObject follower = Make("follower");
            follower.transform.position = new Vector3(4f, 2f, 3f);
            follower.transform.localScale = new Vector3(2f, 2f, 2f);
            OffsetFollower follows = follower.AddComponent<OffsetFollower>();
            follows.target = target.transform;
            GraphicsHost.RunFrame();
            target.transform.position = new Vector3(0f, 10f, 0f);
            target.transform.localScale = new Vector3(3f, 1f, 1f);
            GraphicsHost.RunFrame();
            AssertScale(new Vector3(3f, 10f, 0f), follower.transform.position, "offset kept");
            AssertScale(new Vector3(4f, 2f, 2f), follower.transform.localScale, "scale offset kept");

            GameObject late = Make("late follower");
            late.transform.position = new Vector3(7f, 7f, 7f);
            OffsetFollower lateFollows = late.AddComponent<OffsetFollower>();
            GraphicsHost.RunFrame();
            AssertScale(new Vector3(7f, 7f, 7f), late.transform.position, "no target, no move");
            lateFollows.target = target.transform;
            GraphicsHost.RunFrame();
            AssertScale(new Vector3(0f, 10f, 0f), late.transform.position, "snaps onto the late target");
        }

        [Test]
        public void RotationLockAndSnapshot()
        {
            GameObject parent = Make("parent");
            var child = new GameObject("locked");
            child.transform.parent = parent.transform;
            child.AddComponent<RotationLock>();
            GraphicsHost.RunFrame();
            parent.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
            GraphicsHost.RunFrame();
            Assert.AreEqual(0f, Quaternion.Angle(Quaternion.identity, child.transform.rotation), 0.01f, "world rotation kept");

            TransformSnapshot snapshot = Make("snapshot").AddComponent<TransformSnapshot>();
            snapshot.transform.position = new Vector3(1f, 2f, 3f);
            snapshot.transform.rotation = Quaternion.Euler(10f, 20f, 30f);
            snapshot.transform.localScale = new Vector3(4f, 5f, 6f);
            snapshot.Save();
            snapshot.transform.position = Vector3.zero;
            snapshot.transform.rotation = Quaternion.identity;
            snapshot.transform.localScale = Vector3.one;
            snapshot.Restore();
            AssertScale(new Vector3(1f, 2f, 3f), snapshot.transform.position, "position");
            AssertScale(new Vector3(4f, 5f, 6f), snapshot.transform.localScale, "scale");
            Assert.AreEqual(0f, Quaternion.Angle(Quaternion.Euler(10f, 20f, 30f), snapshot.transform.rotation), 0.01f);
        }
    }
}
