using System;
using System.Text;
using System.Text.RegularExpressions;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Textures made, filled, read, loaded and encoded by scripts.
    [TestFixture]
    public class TextureApiTests
    {
        [SetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        static Texture2D Patterned(int width, int height)
        {
            var texture = new Texture2D(width, height, TextureFormat.ARGB32, false);
            var colors = new Color32[width * height];
            for (int i = 0; i < colors.Length; ++i)
                colors[i] = new Color32((byte)(i * 7), (byte)(255 - i * 3), (byte)(i * 13), (byte)(128 + i));
            texture.SetPixels32(colors);
            texture.Apply();
            return texture;
        }

        [Test]
        public void DefaultsAndLevelSizes()
        {
            var texture = new Texture2D(64, 32);
            Assert.AreEqual(TextureFormat.ARGB32, texture.format);
            Assert.AreEqual(7, texture.mipmapCount);
            Assert.AreEqual(64, texture.width);
            Assert.AreEqual(32, texture.height);
            Assert.AreEqual(512, texture.GetPixels32(1).Length);
            Assert.AreEqual(64 * 32, texture.GetPixels().Length);
            var single = new Texture2D(1, 1);
            for (int level = 0; level < 3; ++level)
                Assert.AreEqual(1, single.GetPixels32(level).Length, "level " + level);
            // Level 3 of 16 x 4 is 2 x 1: the height shifts to 0 and is raised to 1.
            var narrow = new Texture2D(16, 4);
            Assert.AreEqual(2, narrow.GetPixels(3).Length);
            narrow.SetPixels(new[] { Color.red, Color.green }, 3);
            Assert.AreEqual(Color.green, narrow.GetPixels(3)[1]);
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(single);
            Object.DestroyImmediate(narrow);
        }

        [Test]
        public void SizeSettersRaiseOnTexturesButNotOnRenderTextures()
        {
            var texture = new Texture2D(4, 4);
            Assert.Throws<Exception>(() => texture.width = 8);
            Assert.AreEqual(4, texture.width);
            var target = new RenderTexture(4, 4, 0);
            target.width = 8;
            Assert.AreEqual(8, target.width);
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(target);
        }

        [Test]
        public void InvalidCreationRaisesAndLeavesNoObject()
        {
            int before = Object.FindObjectsOfType(typeof(Texture2D)).Length;
            using (var console = new ConsoleCapture())
            {
                var error = Assert.Throws<KorvaException>(() => new Texture2D(20000, 4));
                Assert.AreEqual("Failed to create texture because of invalid parameters.", error.Message);
                StringAssert.Contains("Texture has out of range widht / height", console.Text);
            }
            Assert.AreEqual(before, Object.FindObjectsOfType(typeof(Texture2D)).Length);
            int cubemaps = Object.FindObjectsOfType(typeof(Cubemap)).Length;
            Assert.Throws<KorvaException>(() => new Cubemap(100, TextureFormat.ARGB32, false));
            Assert.AreEqual(cubemaps, Object.FindObjectsOfType(typeof(Cubemap)).Length);
            Assert.Throws<KorvaException>(() => new Texture3D(3, 4, 4, TextureFormat.ARGB32, false));
        }

        [Test]
        public void UnreadableTexturesRaiseWithTheirName()
        {
            var texture = Patterned(4, 4);
            texture.name = "Locked";
            texture.Apply(false, true);
            var error = Assert.Throws<KorvaException>(() => texture.GetPixel(0, 0));
            Assert.AreEqual("Texture 'Locked' is not readable, the texture memory can not be accessed from scripts. " +
                            "You can make the texture readable in the Texture Import Settings.", error.Message);
            Assert.Throws<KorvaException>(() => texture.GetPixels32());
            Assert.Throws<KorvaException>(() => texture.SetPixel(0, 0, Color.red));
            Assert.Throws<KorvaException>(() => texture.EncodeToPNG());
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void BlockReadsOutsideTheLevelAllocateNothing()
        {
            var texture = Patterned(8, 8);
            using (var console = new ConsoleCapture())
            {
                Assert.AreEqual(0, texture.GetPixels(6, 0, 4, 4).Length);
                Assert.AreEqual(0, texture.GetPixels(0, 0, 1 << 20, 1 << 20).Length);
                Assert.AreEqual(0, texture.GetPixels(0, 0, -1, 4).Length);
                StringAssert.Contains("Texture rectangle is out of bounds (6 + 4 > 8)", console.Text);
                StringAssert.Contains("Width and height must be positive", console.Text);
            }
            Assert.AreEqual(16, texture.GetPixels(4, 4, 4, 4).Length);
            Object.DestroyImmediate(texture);
        }

        // The PNG's rows as Pillow reads them, top row first, as hexadecimal RGBA.
        const string kDecodePng =
            "import sys, io\nfrom PIL import Image\nimage = Image.open(io.BytesIO(sys.stdin.buffer.read())).convert('RGBA')\n" +
            "print(image.size[0], image.size[1], image.tobytes().hex())";

        [Test]
        public void EncodeToPNGAgreesWithPillow()
        {
            var texture = Patterned(5, 3);
            string[] decoded = PythonOracle.Run(kDecodePng, texture.EncodeToPNG()).Split(' ');
            Assert.AreEqual("5", decoded[0]);
            Assert.AreEqual("3", decoded[1]);
            Color32[] pixels = texture.GetPixels32();
            var expected = new StringBuilder();
            // The texture's row 0 is its bottom row, the image's first row its top.
            for (int row = 2; row >= 0; --row)
                for (int x = 0; x < 5; ++x)
                {
                    Color32 c = pixels[row * 5 + x];
                    expected.AppendFormat("{0:x2}{1:x2}{2:x2}{3:x2}", c.r, c.g, c.b, c.a);
                }
            Assert.AreEqual(expected.ToString(), decoded[2]);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void LoadImageReadsAPillowPNG()
        {
            // 3 x 2: top row red, green, blue; bottom row white, black, half-transparent grey.
            byte[] png = PythonOracle.RunForBytes(
                "import io\nfrom PIL import Image\nimage = Image.new('RGBA', (3, 2))\n" +
                "image.putdata([(255,0,0,255),(0,255,0,255),(0,0,255,255),(255,255,255,255),(0,0,0,255),(128,128,128,64)])\n" +
                "out = io.BytesIO()\nimage.save(out, 'PNG')\nprint(out.getvalue().hex())", null);
            var texture = new Texture2D(1, 1);
            Assert.IsTrue(texture.LoadImage(png));
            Assert.AreEqual(3, texture.width);
            Assert.AreEqual(2, texture.height);
            Color32[] pixels = texture.GetPixels32();
            Assert.AreEqual(new Color32(255, 255, 255, 255), pixels[0]);
            Assert.AreEqual(new Color32(128, 128, 128, 64), pixels[2]);
            Assert.AreEqual(new Color32(255, 0, 0, 255), pixels[3]);
            Assert.AreEqual(new Color32(0, 0, 255, 255), pixels[5]);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void LoadImageOfOtherBytesAnswersFalseWithTheErrorImage()
        {
            var texture = new Texture2D(16, 16);
            Assert.IsFalse(texture.LoadImage(Encoding.ASCII.GetBytes("no image here")));
            Assert.AreEqual(8, texture.width);
            Assert.AreEqual(8, texture.height);
            // A texture locked for scripts still loads.
            var locked = Patterned(2, 2);
            locked.Apply(false, true);
            byte[] png = Patterned(4, 2).EncodeToPNG();
            Assert.IsTrue(locked.LoadImage(png));
            Assert.AreEqual(4, locked.width);
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(locked);
        }

        [Test]
        public void NativeHandlesMustBeDeviceTextures()
        {
            var texture = new Texture2D(4, 4);
            texture.Apply();
            int name = texture.GetNativeTextureID();
            Assert.AreNotEqual(0, name);
            var external = Texture2D.CreateExternalTexture(4, 4, TextureFormat.ARGB32, false, false, new IntPtr(name));
            Assert.AreEqual(name, external.GetNativeTextureID());
            using (var console = new ConsoleCapture())
            {
                Assert.Throws<KorvaException>(() => Texture2D.CreateExternalTexture(4, 4, TextureFormat.ARGB32, false, false, new IntPtr(987654)));
                external.UpdateExternalTexture(new IntPtr(-5));
                StringAssert.Contains("The native texture handle is not a texture of the graphics device", console.Text);
            }
            Assert.AreEqual(name, external.GetNativeTextureID());
            Object.DestroyImmediate(external);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void EveryPixelCallOnATextureWithoutPixelsSaysSo()
        {
            var texture = new Texture2D(4, 4);
            texture.Apply();
            var external = Texture2D.CreateExternalTexture(4, 4, TextureFormat.ARGB32, false, false,
                                                           new IntPtr(texture.GetNativeTextureID()));
            external.name = "outside";
            using (var console = new ConsoleCapture())
            {
                external.SetPixel(0, 0, Color.red);
                external.SetPixels32(new Color32[16]);
                Color32[] read = external.GetPixels32();
                Assert.AreEqual(16, read.Length);
                Assert.AreEqual(new Color32(0, 0, 0, 0), read[0]);
                Assert.AreEqual(3, Regex.Matches(console.Text, Regex.Escape("Texture 'outside' has no data")).Count,
                                console.Text);
            }
            Object.DestroyImmediate(external);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void PackedTexturesKeepTheirPixelsAndSize()
        {
            Texture2D wide = Patterned(5, 3), tall = Patterned(2, 6);
            var locked = Patterned(4, 4);
            locked.Apply(false, true);
            var atlas = new Texture2D(1, 1);
            Rect[] rects;
            using (var console = new ConsoleCapture())
            {
                rects = atlas.PackTextures(new[] { wide, tall, null, locked }, 1, 64);
                StringAssert.Contains("Texture atlas needs textures to have Readable flag set!", console.Text);
            }
            Assert.AreEqual(4, rects.Length);
            Assert.AreEqual(new Rect(0, 0, 0, 0), rects[2]);
            Assert.AreEqual(new Rect(0, 0, 0, 0), rects[3]);
            foreach (int i in new[] { 0, 1 })
            {
                Texture2D source = i == 0 ? wide : tall;
                int x = (int)(rects[i].x * atlas.width), y = (int)(rects[i].y * atlas.height);
                Assert.AreEqual(source.width, (int)(rects[i].width * atlas.width));
                Assert.AreEqual(source.height, (int)(rects[i].height * atlas.height));
                Color32[] own = source.GetPixels32();
                for (int row = 0; row < source.height; ++row)
                    for (int column = 0; column < source.width; ++column)
                        Assert.AreEqual(own[row * source.width + column], (Color32)atlas.GetPixel(x + column, y + row), "source " + i);
            }
            // The two rectangles are apart by the padding at least.
            Rect a = rects[0], b = rects[1];
            bool apart = a.xMax * atlas.width + 1 <= b.x * atlas.width + 0.01f || b.xMax * atlas.width + 1 <= a.x * atlas.width + 0.01f ||
                         a.yMax * atlas.height + 1 <= b.y * atlas.height + 0.01f || b.yMax * atlas.height + 1 <= a.y * atlas.height + 0.01f;
            Assert.IsTrue(apart);
            // Sources of 4 x 4 are never shrunk: five of them cannot share an 8 x 8 atlas.
            var small = new Texture2D[5];
            for (int i = 0; i < small.Length; ++i)
                small[i] = Patterned(4, 4);
            Assert.IsNull(atlas.PackTextures(small, 0, 8));
            Object.DestroyImmediate(atlas);
        }

        [Test]
        public void CubemapAndVolumePixels()
        {
            var cubemap = new Cubemap(8, TextureFormat.ARGB32, true);
            Assert.AreEqual(TextureFormat.ARGB32, cubemap.format);
            Assert.AreEqual(16, cubemap.GetPixels(CubemapFace.NegativeY, 1).Length);
            cubemap.SetPixel(CubemapFace.PositiveZ, 3, 4, Color.blue);
            Assert.AreEqual(Color.blue, cubemap.GetPixel(CubemapFace.PositiveZ, 3, 4));
            Assert.AreNotEqual(Color.blue, cubemap.GetPixel(CubemapFace.NegativeZ, 3, 4));
            cubemap.Apply(false, true);
            Assert.Throws<KorvaException>(() => cubemap.GetPixel(CubemapFace.PositiveZ, 0, 0));

            var volume = new Texture3D(4, 2, 8, TextureFormat.ARGB32, true);
            Assert.AreEqual(8, volume.depth);
            Assert.AreEqual(64, volume.GetPixels().Length);
            Assert.AreEqual(2 * 1 * 4, volume.GetPixels(1).Length);
            Object.DestroyImmediate(cubemap);
            Object.DestroyImmediate(volume);
        }

        [Test]
        public void GlobalAnisotropyLimits()
        {
            AnisotropicFiltering before = Texture.anisotropicFiltering;
            Texture.anisotropicFiltering = AnisotropicFiltering.ForceEnable;
            Assert.AreEqual(AnisotropicFiltering.ForceEnable, Texture.anisotropicFiltering);
            Texture.anisotropicFiltering = before;
            var texture = new Texture2D(4, 4);
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.filterMode = FilterMode.Point;
            Assert.AreEqual(TextureWrapMode.Clamp, texture.wrapMode);
            Assert.AreEqual(FilterMode.Point, texture.filterMode);
            Assert.AreEqual(0.25f, texture.texelSize.x);
            Object.DestroyImmediate(texture);
        }
    }
}
