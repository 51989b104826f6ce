using System;
using System.Globalization;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Cameras driven by scripts on the host's 960 x 640 screen.
    [TestFixture]
    public class CameraApiTests : SceneFixture
    {
        // SceneFixture has the per-test set-up.
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            RenderTexture.active = null;
        }

        Camera MakeCamera(string name)
        {
            return (Camera)Make(name, typeof(Camera)).GetComponent(typeof(Camera));
        }

        // A camera that only clears its target to a colour.
        Camera ClearingCamera(string name, RenderTexture target, Color colour)
        {
            Camera camera = MakeCamera(name);
            camera.targetTexture = target;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = colour;
            return camera;
        }

        [Test]
        public void MainIsTheFirstEnabledTaggedCamera()
        {
            Camera first = MakeCamera("First");
            first.gameObject.tag = "MainCamera";
            first.enabled = false;
            Assert.IsNull(Camera.main);
            Camera second = MakeCamera("Second");
            second.gameObject.tag = "MainCamera";
            Assert.AreSame(second, Camera.main);
            first.enabled = true;
            Assert.AreSame(first, Camera.main);
            MakeCamera("Untagged");
            Assert.AreSame(first, Camera.main);
        }

        [Test]
        public void PixelRectsAreClippedToTheScreen()
        {
            Camera camera = MakeCamera("Viewport");
            Assert.AreEqual(960f, camera.GetScreenWidth());
            Assert.AreEqual(640f, camera.GetScreenHeight());
            camera.rect = new Rect(0.25f, 0, 0.5f, 1);
            Assert.AreEqual(480f, camera.pixelWidth);
            Assert.AreEqual(640f, camera.pixelHeight);
            camera.rect = new Rect(0.75f, 0, 0.5f, 1);
            Assert.AreEqual(240f, camera.pixelWidth);
            Assert.AreEqual(new Rect(720, 0, 240, 640), camera.pixelRect);
            camera.pixelRect = new Rect(96, 64, 480, 320);
            Assert.AreEqual(new Rect(0.1f, 0.1f, 0.5f, 0.5f), camera.rect);
            camera.aspect = 2;
            camera.rect = new Rect(0, 0, 1, 1);
            Assert.AreEqual(2f, camera.aspect);
            camera.ResetAspect();
            Assert.AreEqual(1.5f, camera.aspect, 1e-6f);
        }

        // The engine's conversion, written again from its definition in float64 with numpy.
        const string kScreenToWorld =
            "import numpy as np, sys\n" +
            "px, py, pz, yaw, sx, sy, sz, fov, near, far = [float(v) for v in sys.argv[1:]]\n" +
            "c, s = np.cos(np.radians(yaw)), np.sin(np.radians(yaw))\n" +
            "R = np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])\n" +
            "camToWorld = np.identity(4); camToWorld[:3, :3] = R; camToWorld[:3, 3] = [px, py, pz]\n" +
            "flip = np.diag([1, 1, -1, 1.0])\n" +
            "view = flip @ np.linalg.inv(camToWorld)\n" +
            "aspect = 960 / 640\n" +
            "f = 1 / np.tan(np.radians(fov) / 2)\n" +
            "proj = np.array([[f / aspect, 0, 0, 0], [0, f, 0, 0], [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)], [0, 0, -1, 0]])\n" +
            "inv = np.linalg.inv(proj @ view)\n" +
            "n = np.array([sx * 2 / 960 - 1, sy * 2 / 640 - 1, 0.95, 1])\n" +
            "q = inv @ n; p = q[:3] / q[3]\n" +
            "pos = np.array([px, py, pz]); forward = R @ np.array([0, 0, 1.0])\n" +
            "d = forward @ (p - pos)\n" +
            "r = pos + (p - pos) * (sz / d)\n" +
            "print(' '.join(repr(float(v)) for v in r))";

        [Test]
        public void ScreenToWorldPointAgreesWithNumpy()
        {
            Camera camera = MakeCamera("Projector");
            camera.transform.position = new Vector3(1, 2, -3);
            camera.transform.rotation = Quaternion.Euler(0, 30, 0);
            camera.fieldOfView = 60;
            camera.nearClipPlane = 0.3f;
            camera.farClipPlane = 1000;
            camera.ResetAspect();
            var cases = new[] { new Vector3(200, 100, 10), new Vector3(480, 320, 2.5f), new Vector3(959, 1, 40) };
            foreach (Vector3 screen in cases)
            {
                string arguments = string.Join(" ", Array.ConvertAll(new float[] { 1, 2, -3, 30, screen.x, screen.y, screen.z, 60, 0.3f, 1000 },
                                                                    v => v.ToString("R", CultureInfo.InvariantCulture)));
                string[] expected = PythonOracle.RunWithArguments(kScreenToWorld, arguments).Split(' ');
                Vector3 world = camera.ScreenToWorldPoint(screen);
                for (int i = 0; i < 3; ++i)
                    Assert.AreEqual(double.Parse(expected[i], CultureInfo.InvariantCulture), world[i], 2e-3, screen + " axis " + i);
                Vector3 back = camera.WorldToScreenPoint(world);
                Assert.AreEqual(screen.x, back.x, 0.05f);
                Assert.AreEqual(screen.z, back.z, 1e-3f);
            }
            Ray ray = camera.ScreenPointToRay(new Vector3(480, 320, 0));
            Assert.AreEqual(0, Vector3.Angle(camera.transform.forward, ray.direction), 0.05f);
        }

        [Test]
        public void LayerCullDistancesNeedExactly32()
        {
            Camera camera = MakeCamera("Layers");
            Assert.Throws<NullReferenceException>(() => camera.layerCullDistances = null);
            var wrong = Assert.Throws<KorvaException>(() => camera.layerCullDistances = new float[31]);
            Assert.AreEqual(" Array needs to contain exactly 32 floats for layerCullDistances.", wrong.Message);
            var distances = new float[32];
            distances[5] = 12;
            camera.layerCullDistances = distances;
            float[] read = camera.layerCullDistances;
            Assert.AreEqual(32, read.Length);
            Assert.AreEqual(12f, read[5]);
            Assert.AreNotSame(read, camera.layerCullDistances);
            using (var console = new ConsoleCapture())
            {
                camera.CopyFrom(null);
                StringAssert.Contains("Camera to copy from must not be null", console.Text);
            }
            // A destroyed camera is refused before what it is given is looked at.
            Camera gone = MakeCamera("Gone");
            Object.DestroyImmediate(gone);
            Assert.Throws<NullReferenceException>(() => gone.CopyFrom(null));
            Camera.SetupCurrent(null);
            Assert.IsNull(RenderTexture.active);
        }

        // RGBA bytes of the active target as GL reads them.
        static Color32 PixelAt(int x, int y)
        {
            byte[] p = GraphicsHost.ReadPixels(x, y, 1, 1);
            return new Color32(p[0], p[1], p[2], p[3]);
        }

        [Test]
        public void ACameraWithItsOwnMatricesClearsItsRenderTexture()
        {
            var target = new RenderTexture(128, 64, 16);
            Camera camera = MakeCamera("Offscreen");
            camera.targetTexture = target;
            Assert.AreSame(target, camera.targetTexture);
            camera.worldToCameraMatrix = Matrix4x4.TRS(new Vector3(0, 0, -5), Quaternion.identity, Vector3.one);
            camera.projectionMatrix = Matrix4x4.Ortho(-1, 1, -1, 1, 0.1f, 100);
            camera.transform.position = new Vector3(50, 50, 50);
            Assert.AreEqual(-5f, camera.worldToCameraMatrix.m23);
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(1, 0, 0, 1);
            camera.Render();
            Assert.AreEqual(128f, camera.pixelWidth);
            Assert.IsNull(RenderTexture.active);
            RenderTexture.active = target;
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(3, 60));
            RenderTexture.active = null;
            camera.ResetWorldToCameraMatrix();
            Assert.AreEqual(-50f, camera.worldToCameraMatrix.m03);
            camera.targetTexture = null;
            Object.DestroyImmediate(target);
        }

        // A viewport that is not a number, set by a script as a rectangle or in pixels, leaves the
        // camera out of rendering as any other bad viewport does, and its pixel rectangle stays a
        // part of its target.
        [Test]
        public void AViewportThatIsNotANumberDrawsNothing()
        {
            var target = new RenderTexture(64, 32, 0);
            Camera background = ClearingCamera("Red", target, Color.red);
            Camera broken = ClearingCamera("Blue", target, Color.blue);
            float nan = float.NaN;
            var cases = new[]
            {
                new { rect = new Rect(nan, 0, 1, 1), pixels = false },
                new { rect = new Rect(0, nan, 1, 1), pixels = false },
                new { rect = new Rect(0, 0, nan, 1), pixels = false },
                new { rect = new Rect(0, 0, 1, nan), pixels = false },
                new { rect = new Rect(float.NegativeInfinity, 0, float.PositiveInfinity, 1), pixels = false },
                new { rect = new Rect(nan, 0, 16, 16), pixels = true },
                new { rect = new Rect(0, 0, 16, nan), pixels = true },
            };
            foreach (var c in cases)
            {
                string what = (c.pixels ? "pixel rect " : "rect ") + c.rect;
                background.Render();
                if (c.pixels)
                    broken.pixelRect = c.rect;
                else
                    broken.rect = c.rect;
                broken.Render();
                RenderTexture.active = target;
                foreach (int[] at in new[] { new[] { 0, 0 }, new[] { 32, 16 }, new[] { 63, 31 } })
                    Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(at[0], at[1]), what + " drew at " + at[0] + ", " + at[1]);
                RenderTexture.active = null;
                Rect pixels = broken.pixelRect;
                Assert.IsTrue(pixels.x >= 0 && pixels.y >= 0 && pixels.width >= 0 && pixels.height >= 0, what + " gives " + pixels);
                Assert.IsTrue(pixels.xMax <= 64 && pixels.yMax <= 32, what + " gives " + pixels);
                Assert.IsFalse(float.IsNaN(broken.aspect), what + " aspect");
            }
            background.targetTexture = null;
            broken.targetTexture = null;
            Object.DestroyImmediate(target);
        }

        [Test]
        public void ReadPixelsTruncatesTheRectangle()
        {
            var target = new RenderTexture(256, 128, 0);
            Camera background = ClearingCamera("Red", target, Color.red);
            background.Render();
            Camera block = ClearingCamera("Blue", target, Color.blue);
            block.pixelRect = new Rect(10, 5, 100, 50);
            block.Render();

            var texture = new Texture2D(102, 52, TextureFormat.ARGB32, false);
            var black = new Color32[102 * 52];
            texture.SetPixels32(black);
            RenderTexture.active = target;
            texture.ReadPixels(new Rect(10.7f, 5.2f, 100.9f, 50.5f), 1, 1);
            RenderTexture.active = null;
            texture.Apply();
            Color32[] pixels = texture.GetPixels32();
            for (int y = 0; y < 52; ++y)
                for (int x = 0; x < 102; ++x)
                {
                    bool inside = x >= 1 && x <= 100 && y >= 1 && y <= 50;
                    Color32 expected = inside ? new Color32(0, 0, 255, 255) : new Color32(0, 0, 0, 0);
                    Assert.AreEqual(expected, pixels[y * 102 + x], "at " + x + ", " + y);
                }
            background.targetTexture = null;
            block.targetTexture = null;
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(target);
        }

        static void AssertColor(Color expected, Color actual, string what)
        {
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(expected[i], actual[i], 1.5f / 255, what + " channel " + i);
        }

        [Test]
        public void RenderToCubemapFillsTheMaskedFaces()
        {
            Camera camera = MakeCamera("Cube");
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0.2f, 0.4f, 0.6f, 1);
            camera.fieldOfView = 45;
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(camera.RenderToCubemap((Cubemap)null));
                Assert.IsFalse(camera.RenderToCubemap((RenderTexture)null, 63));
                Assert.AreEqual(2, console.Text.Split(new[] { "Cubemap must not be null" }, StringSplitOptions.None).Length - 1);
            }

            float aspect = camera.aspect;
            var cubemap = new Cubemap(16, TextureFormat.ARGB32, false);
            for (int face = 0; face < 6; ++face)
                cubemap.SetPixels(new Color[16 * 16], (CubemapFace)face);
            Assert.IsTrue(camera.RenderToCubemap(cubemap, 5));
            var sky = new Color(0.2f, 0.4f, 0.6f, 1);
            for (int face = 0; face < 6; ++face)
                AssertColor(face == 0 || face == 2 ? sky : new Color(0, 0, 0, 0), cubemap.GetPixel((CubemapFace)face, 3, 12), "face " + face);
            Assert.IsTrue(camera.RenderToCubemap(cubemap));
            AssertColor(sky, cubemap.GetPixel(CubemapFace.NegativeZ, 8, 8), "all faces");
            Assert.AreEqual(45f, camera.fieldOfView);
            Assert.AreEqual(aspect, camera.aspect);

            var flat = new RenderTexture(16, 16, 16);
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(camera.RenderToCubemap(flat));
                StringAssert.Contains("Render texture must be a cubemap", console.Text);
            }
            var cube = new RenderTexture(16, 16, 16);
            cube.isCubemap = true;
            Assert.IsTrue(camera.RenderToCubemap(cube, 63));
            Assert.IsNull(camera.targetTexture);
            Object.DestroyImmediate(cube);
            Object.DestroyImmediate(flat);
            Object.DestroyImmediate(cubemap);
        }
    }
}
