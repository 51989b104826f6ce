using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Render textures shaped, created and lent by scripts.
    [TestFixture]
    public class RenderTextureApiTests
    {
        [SetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [TearDown]
        public void RestoreTheDevice()
        {
            GraphicsHost.SetNPOTRenderTextures(true);
            RenderTexture.active = null;
        }

        [Test]
        public void DepthBitsReadBackAsTheBufferKinds()
        {
            int[][] cases = { new[] { 0, 0 }, new[] { -1, 0 }, new[] { 8, 16 }, new[] { 16, 16 }, new[] { 24, 24 }, new[] { 32, 24 } };
            foreach (int[] c in cases)
            {
                var texture = new RenderTexture(16, 16, c[0]);
                Assert.AreEqual(c[1], texture.depth, "depth " + c[0]);
                Object.DestroyImmediate(texture);
            }
        }

        [Test]
        public void PowerOfTwoFollowsTheSize()
        {
            var square = new RenderTexture(512, 512, 16);
            square.isPowerOfTwo = false;
            Assert.IsTrue(square.isPowerOfTwo);
            var wide = new RenderTexture(500, 512, 16);
            Assert.IsFalse(wide.isPowerOfTwo);
            Object.DestroyImmediate(square);
            Object.DestroyImmediate(wide);
        }

        [Test]
        public void ShapeIsFixedOnceCreated()
        {
            var texture = new RenderTexture(64, 32, 24);
            Assert.IsFalse(texture.IsCreated());
            Assert.IsTrue(texture.Create());
            Assert.IsTrue(texture.IsCreated());
            using (var console = new ConsoleCapture())
            {
                texture.width = 128;
                texture.depth = 0;
                texture.antiAliasing = 3;
                StringAssert.Contains("Resizing of render texture that is loaded not supported!", console.Text);
                StringAssert.Contains("Setting depth of render texture that is loaded not supported!", console.Text);
                StringAssert.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)", console.Text);
            }
            Assert.AreEqual(64, texture.width);
            Assert.AreEqual(24, texture.depth);
            Assert.AreEqual(1, texture.antiAliasing);
            texture.Release();
            Assert.IsFalse(texture.IsCreated());
            texture.width = 128;
            Assert.AreEqual(128, texture.width);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void WithoutNonPowerOfTwoTargetsOddSizesFail()
        {
            GraphicsHost.SetNPOTRenderTextures(false);
            var texture = new RenderTexture(300, 200, 0);
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(texture.Create());
                StringAssert.Contains("RenderTexture.Create failed: non-power-of-two sizes not supported.", console.Text);
            }
            Assert.IsFalse(texture.IsCreated());
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void TemporaryTexturesAreReusedOnceReleased()
        {
            RenderTexture first = RenderTexture.GetTemporary(256, 256);
            RenderTexture second = RenderTexture.GetTemporary(256, 256);
            Assert.AreNotSame(first, second);
            StringAssert.StartsWith("TempBuffer ", first.name);
            RenderTexture.ReleaseTemporary(first);
            Assert.AreSame(first, RenderTexture.GetTemporary(256, 256));
            Assert.AreNotSame(first, RenderTexture.GetTemporary(256, 256, 16));
            Assert.IsNull(RenderTexture.GetTemporary(64, 64, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 3));
            var own = new RenderTexture(8, 8, 0);
            using (var console = new ConsoleCapture())
            {
                RenderTexture.ReleaseTemporary(own);
                StringAssert.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer", console.Text);
            }
            RenderTexture.ReleaseTemporary(first);
            RenderTexture.ReleaseTemporary(second);
            Object.DestroyImmediate(own);
        }

        static object Field(RenderBuffer buffer, string name)
        {
            var flags = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
            return typeof(RenderBuffer).GetField(name, flags).GetValue(buffer);
        }

        [Test]
        public void BuffersAndTheActiveTarget()
        {
            var texture = new RenderTexture(32, 32, 16);
            RenderBuffer color = texture.colorBuffer;
            Assert.IsTrue(texture.IsCreated());
            Assert.AreEqual(texture.GetInstanceID(), Field(color, "m_RenderTextureInstanceID"));
            Assert.AreNotEqual(System.IntPtr.Zero, Field(color, "m_BufferPtr"));
            RenderTexture.active = texture;
            Assert.AreSame(texture, RenderTexture.active);
            RenderTexture.active = null;
            Assert.IsNull(RenderTexture.active);
            Assert.AreEqual(Vector2.zero, texture.GetTexelOffset());
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void GlobalShaderPropertyBindsTheTextureWithoutAMatrix()
        {
            var first = new RenderTexture(16, 16, 0);
            var second = new RenderTexture(8, 8, 0);
            bool identity;
            first.SetGlobalShaderProperty("_GrabbedScene");
            Assert.AreEqual(first.GetInstanceID(), GraphicsHost.GlobalTexture("_GrabbedScene", out identity));
            Shader.SetGlobalTextureMatrixName("_GrabbedScene", "_GrabMatrix");
            GraphicsHost.GlobalTexture("_GrabbedScene", out identity);
            Assert.IsFalse(identity, "the matrix name is bound");
            second.SetGlobalShaderProperty("_GrabbedScene");
            Assert.AreEqual(second.GetInstanceID(), GraphicsHost.GlobalTexture("_GrabbedScene", out identity));
            Assert.IsTrue(identity, "the texture replaces the matrix property");
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(second);
        }
    }
}
