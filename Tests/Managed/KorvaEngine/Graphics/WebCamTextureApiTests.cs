using System;
using System.Threading;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Web-camera textures on the stand-in cameras of the services' settings, whose frames are
    // moving colour bars.
    [TestFixture]
    public class WebCamTextureApiTests
    {
        const string kCameras = "camera = back 1280 Rear\ncamera = front 640 Front\ncamera = front 640 Front\n";

        // The standard bars, left to right.
        static readonly Color32[] kBars = {
            new Color32(255, 255, 255, 255), new Color32(255, 255, 0, 255), new Color32(0, 255, 255, 255),
            new Color32(0, 255, 0, 255), new Color32(255, 0, 255, 255), new Color32(255, 0, 0, 255),
            new Color32(0, 0, 255, 255), new Color32(0, 0, 0, 255)
        };

        [SetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            ServiceHost.Configure(kCameras);
            GraphicsHost.SetScreenOrientation(1);
        }

        [TearDown]
        public void NoCameras()
        {
            ServiceHost.Configure("");
            GraphicsHost.SetScreenOrientation(3);
            Screen.SetResolution(960, 640, false);
            GraphicsHost.RunFrame();
        }

        // Frames until the texture took a camera frame (at most two seconds).
        static void WaitForFrame(WebCamTexture texture)
        {
            for (int i = 0; i < 400; ++i)
            {
                GraphicsHost.RunFrame();
                if (texture.didUpdateThisFrame)
                    return;
                Thread.Sleep(5);
            }
            Assert.Fail("no camera frame arrived");
        }

        static bool Same(Color32 a, Color32 b)
        {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }

        // How far the bars have moved: the shift that explains every pixel; -1 when none does.
        static int BarShift(Color32[] pixels, int width, int height)
        {
            for (int shift = 0; shift < width; ++shift)
            {
                bool all = true;
                for (int y = 0; y < height && all; y += height / 4)
                    for (int x = 0; x < width && all; ++x)
                        all = Same(pixels[y * width + x], kBars[((x + shift) % width) * 8 / width]);
                if (all)
                    return shift;
            }
            return -1;
        }

        [Test]
        public void DevicesAreListedWithUniqueNamesAndTheirFacing()
        {
            WebCamDevice[] devices = WebCamTexture.devices;
            Assert.AreEqual(3, devices.Length);
            Assert.AreEqual("Rear", devices[0].name);
            Assert.AreEqual("Front", devices[1].name);
            Assert.AreEqual("Front 1", devices[2].name);
            Assert.IsFalse(devices[0].isFrontFacing);
            Assert.IsTrue(devices[2].isFrontFacing);

            var texture = new WebCamTexture();
            Assert.AreEqual("Rear", texture.deviceName, "no name: the first camera");
            Assert.AreEqual(0, texture.requestedWidth);
            Assert.AreEqual(0, texture.requestedHeight);
            Assert.AreEqual(0.0f, texture.requestedFPS);
            texture.requestedFPS = 12.5f;
            texture.requestedWidth = 320;
            Assert.AreEqual(12.5f, texture.requestedFPS);
            Assert.AreEqual(320, texture.requestedWidth);
            Assert.IsFalse(texture.isPlaying);
            Object.DestroyImmediate(texture);
        }

        // A name already listed takes the first free number after the localized name, each try
        // numbering that name afresh; the numbered name opens its own camera.
        [Test]
        public void CamerasOfOneNameAreNumberedFromTheirOwnName()
        {
            ServiceHost.Configure("camera = front 640 Cam\ncamera = back 1280 Cam\ncamera = front 640 Cam 2\n" +
                                  "camera = back 480 Cam\n");
            string[] expected = { "Cam", "Cam 1", "Cam 2", "Cam 3" };
            WebCamDevice[] devices = WebCamTexture.devices;
            Assert.AreEqual(expected.Length, devices.Length);
            for (int i = 0; i < expected.Length; ++i)
                Assert.AreEqual(expected[i], devices[i].name, "camera " + i);
            Assert.AreEqual(expected.Length, WebCamTexture.devices.Length, "listed again: the same names");
            Assert.AreEqual("Cam 3", WebCamTexture.devices[3].name, "listed again: the same names");

            var texture = new WebCamTexture("Cam 3", 480, 360, 30);
            texture.Play();
            WaitForFrame(texture);
            Assert.AreEqual(480, texture.width, "the fourth camera's largest preset");
            texture.Stop();
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void APlayingTextureShowsTheMovingBarsOfThePresetClosestToTheRequestedWidth()
        {
            var texture = new WebCamTexture("Rear", 600, 10, 60);
            texture.Play();
            Assert.IsTrue(texture.isPlaying);
            WaitForFrame(texture);
            Assert.AreEqual(640, texture.width);
            Assert.AreEqual(480, texture.height);
            Color32[] first = texture.GetPixels32();
            Assert.AreEqual(640 * 480, first.Length);
            int firstShift = BarShift(first, 640, 480);
            Assert.GreaterOrEqual(firstShift, 0, "the pixels are the bars");
            Color bottomLeft = texture.GetPixel(0, 0);
            Assert.AreEqual(first[0].r / 255.0f, bottomLeft.r, 1e-6f);
            Color[] block = texture.GetPixels(10, 20, 4, 3);
            Assert.AreEqual(12, block.Length);
            Assert.AreEqual(first[20 * 640 + 10].g / 255.0f, block[0].g, 1e-6f);

            // The bars move from frame to frame; the same array can be filled again.
            int secondShift = firstShift;
            for (int i = 0; i < 20 && secondShift == firstShift; ++i)
            {
                Thread.Sleep(20);
                WaitForFrame(texture);
                Assert.AreSame(first, texture.GetPixels32(first));
                secondShift = BarShift(first, 640, 480);
            }
            Assert.GreaterOrEqual(secondShift, 0);
            Assert.AreNotEqual(firstShift, secondShift);

            // Paused, no frame arrives; played again, the same capture goes on.
            texture.Pause();
            Assert.IsFalse(texture.isPlaying);
            GraphicsHost.RunFrame();
            Assert.IsFalse(texture.didUpdateThisFrame);
            texture.Play();
            WaitForFrame(texture);
            texture.Stop();
            Assert.IsFalse(texture.isPlaying);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void RequestedWidthsChooseAmongThePresetsTheCameraTakes()
        {
            var cases = new[] {
                new { device = "Rear", width = 0, frameWidth = 192, frameHeight = 144 },
                new { device = "Rear", width = 1000, frameWidth = 1280, frameHeight = 720 },
                new { device = "Front", width = 1000, frameWidth = 640, frameHeight = 480 },
                new { device = "Front 1", width = 400, frameWidth = 480, frameHeight = 360 },
            };
            foreach (var c in cases)
            {
                var texture = new WebCamTexture(c.device, c.width, 0, 60);
                texture.Play();
                WaitForFrame(texture);
                Assert.AreEqual(c.frameWidth, texture.width, c.device + " " + c.width);
                Assert.AreEqual(c.frameHeight, texture.height, c.device + " " + c.width);
                Assert.GreaterOrEqual(BarShift(texture.GetPixels32(), c.frameWidth, c.frameHeight), 0);
                Object.DestroyImmediate(texture);
            }
        }

        [Test]
        public void RotationFollowsTheScreenAndTheCamerasFacing()
        {
            var back = new WebCamTexture("Rear", 192, 144, 60);
            var front = new WebCamTexture("Front", 192, 144, 60);
            back.Play();
            front.Play();
            var cases = new[] {
                new { orientation = 1, back = 90, front = 90 },
                new { orientation = 2, back = 270, front = 270 },
                new { orientation = 3, back = 0, front = 180 },
                new { orientation = 4, back = 180, front = 0 },
            };
            foreach (var c in cases)
            {
                GraphicsHost.SetScreenOrientation(c.orientation);
                Assert.AreEqual(c.back, back.videoRotationAngle, "back, orientation " + c.orientation);
                Assert.AreEqual(c.front, front.videoRotationAngle, "front, orientation " + c.orientation);
            }
            Assert.IsFalse(back.videoVerticallyMirrored);
            Object.DestroyImmediate(back);
            Object.DestroyImmediate(front);
        }

        [Test]
        public void WithoutACameraPlayingShowsNothingAndThePixelCallsSaySo()
        {
            ServiceHost.Configure("");
            Assert.AreEqual(0, WebCamTexture.devices.Length);
            var texture = new WebCamTexture();
            Assert.AreEqual("no camera available.", texture.deviceName);
            using (var console = new ConsoleCapture())
            {
                texture.Play();
                StringAssert.Contains("No available webcams are found.", console.Text);
            }
            Assert.IsTrue(texture.isPlaying, "playing is set all the same");
            GraphicsHost.RunFrame();
            Assert.IsFalse(texture.didUpdateThisFrame);
            using (var console = new ConsoleCapture())
            {
                Color32[] pixels = texture.GetPixels32();
                Assert.AreEqual(texture.width * texture.height, pixels.Length);
                foreach (Color32 pixel in pixels)
                    Assert.IsTrue(Same(pixel, new Color32(0, 0, 0, 0)), "no frame: the array stays zero");
                Assert.AreEqual(new Color(0, 0, 0, 0), texture.GetPixel(3, 3));
                StringAssert.Contains("Cannot get pixels when webcam is not running", console.Text);
            }
            // A block of the texture's size is still handed back, all zero, with the reason.
            var neverPlayed = new WebCamTexture();
            foreach (WebCamTexture idle in new[] { texture, neverPlayed })
            {
                using (var console = new ConsoleCapture())
                {
                    Color[] block = idle.GetPixels();
                    Assert.AreEqual(idle.width * idle.height, block.Length);
                    Assert.Greater(block.Length, 0);
                    foreach (Color pixel in block)
                        Assert.AreEqual(new Color(0, 0, 0, 0), pixel);
                    StringAssert.Contains("Cannot get pixels when webcam is not running", console.Text);
                    StringAssert.DoesNotContain("GetPixels: a block of", console.Text);
                }
            }
            Object.DestroyImmediate(neverPlayed);
            var named = new WebCamTexture("Side");
            using (var console = new ConsoleCapture())
            {
                named.Play();
                StringAssert.Contains("Cannot find webcam device Side.", console.Text);
            }
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(named);
        }

        [Test]
        public void PixelReadsCheckTheirSizesBeforeAnything()
        {
            var texture = new WebCamTexture("Front", 192, 144, 60);
            texture.Play();
            WaitForFrame(texture);
            using (var console = new ConsoleCapture())
            {
                Assert.AreEqual(0, texture.GetPixels(0, 0, 0, 10).Length);
                Assert.AreEqual("", console.Text, "an empty block is no error");
            }
            var refused = new[] { new[] { -1, 10 }, new[] { 10, -3 }, new[] { 100000, 100000 }, new[] { 193, 1 },
                                  new[] { int.MaxValue, 2 } };
            foreach (int[] size in refused)
            {
                using (var console = new ConsoleCapture())
                {
                    Assert.AreEqual(0, texture.GetPixels(0, 0, size[0], size[1]).Length, size[0] + " x " + size[1]);
                    StringAssert.Contains("GetPixels: a block of", console.Text);
                }
            }
            Assert.AreEqual(192 * 144, texture.GetPixels().Length, "the whole frame is a block that fits");
            using (var console = new ConsoleCapture())
            {
                Assert.IsNull(texture.GetPixels32(new Color32[10]));
                StringAssert.Contains("Input color array length needs to match width * height, but 10 != 192 * 144",
                                      console.Text);
            }
            Object.DestroyImmediate(texture);
        }

        // The engine host has no shell, so no video texture cache (EndToEnd.WebCamRun plays
        // non-readable textures in the player, which has one).
        [Test]
        public void ReadabilityCannotChangeWhilePlayingNorToNonReadableHere()
        {
            var texture = new WebCamTexture("Rear", 192, 144, 60);
            texture.Play();
            using (var console = new ConsoleCapture())
            {
                texture.MarkNonReadable();
                StringAssert.Contains("Can't change readable state while already playing.", console.Text);
            }
            Assert.IsTrue(texture.isReadable);
            texture.Stop();
            using (var console = new ConsoleCapture())
            {
                texture.MarkNonReadable();
                StringAssert.Contains("Can't change readable state because CVOpenGLESTextureCache is not supported.",
                                      console.Text);
            }
            Assert.IsTrue(texture.isReadable);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void ADestroyedTextureRaisesNullReference()
        {
            var texture = new WebCamTexture();
            Object.DestroyImmediate(texture);
            Assert.Throws<NullReferenceException>(() => texture.Play());
            Assert.Throws<NullReferenceException>(() => { bool playing = texture.isPlaying; });
        }
    }
}
