using System;
using System.Text.RegularExpressions;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Immediate drawing and the device's matrices through GL, read back from a render texture.
    [TestFixture]
    public class GLApiTests
    {
        const string kGreen = "Shader \"Test/Green\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off Color (0,1,0,1) } } }";

        RenderTexture m_Target;
        Material m_Green;

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [SetUp]
        public void MakeTarget()
        {
            m_Target = new RenderTexture(64, 64, 16);
            m_Green = new Material(kGreen);
            RenderTexture.active = m_Target;
            GL.Clear(true, true, Color.black);
        }

        [TearDown]
        public void ReleaseTarget()
        {
            RenderTexture.active = null;
            Object.DestroyImmediate(m_Target);
            // The pass set last goes with its shader, as a fresh player has none.
            Object.DestroyImmediate(m_Green.shader);
            Object.DestroyImmediate(m_Green);
        }

        static Color32 PixelAt(int x, int y)
        {
            byte[] p = GraphicsHost.ReadPixels(x, y, 1, 1);
            return new Color32(p[0], p[1], p[2], p[3]);
        }

        static int Count(string text, string message)
        {
            return Regex.Matches(text, Regex.Escape(message)).Count;
        }

        [Test]
        public void BeginTakesTheFourModes()
        {
            foreach (int mode in new[] { 0, 2, 3, 6, 8, -1 })
            {
                var error = Assert.Throws<KorvaException>(() => GL.Begin(mode), "mode " + mode);
                Assert.AreEqual("Invalid mode for GL.Begin", error.Message);
            }
        }

        [Test]
        public void QuadsFillTheLeftHalf()
        {
            Assert.IsTrue(m_Green.SetPass(0));
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.Begin(GL.QUADS);
            GL.Vertex3(0, 0, 0);
            GL.Vertex3(0, 1, 0);
            GL.Vertex3(0.5f, 1, 0);
            GL.Vertex3(0.5f, 0, 0);
            GL.End();
            GL.PopMatrix();
            Assert.AreEqual(new Color32(0, 255, 0, 255), PixelAt(10, 40));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(50, 40));
        }

        [Test]
        public void ClearsTouchOnlyWhatTheyAreAskedTo()
        {
            GL.Clear(false, true, Color.red);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(5, 5));
            GL.Clear(true, false, Color.blue);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(5, 5));
        }

        [Test]
        public void LoadOrthoIsTheUnitBox()
        {
            GL.PushMatrix();
            GL.LoadOrtho();
            float[] p = GraphicsHost.DeviceProjection();
            // Column by column: m00, m11, m22, then the translation column m03, m13, m23, m33.
            Assert.AreEqual(2f, p[0], 1e-6f);
            Assert.AreEqual(2f, p[5], 1e-6f);
            Assert.AreEqual(-2f / 101f, p[10], 1e-6f);
            Assert.AreEqual(-1f, p[12], 1e-6f);
            Assert.AreEqual(-1f, p[13], 1e-6f);
            Assert.AreEqual(-99f / 101f, p[14], 1e-6f);
            Assert.AreEqual(1f, p[15], 1e-6f);
            foreach (int zero in new[] { 1, 2, 3, 4, 6, 7, 8, 9, 11 })
                Assert.AreEqual(0f, p[zero], "element " + zero);
            Assert.AreEqual(Matrix4x4.identity, GL.modelview);
            GL.PopMatrix();
        }

        [Test]
        public void MatricesWithoutACameraStayAndTheModelViewIsViewTimesWorld()
        {
            Camera.SetupCurrent(null);
            GL.PushMatrix();
            Matrix4x4 projection = Matrix4x4.Perspective(60, 1.5f, 0.3f, 1000);
            GL.LoadProjectionMatrix(projection);
            GL.LoadPixelMatrix();
            Assert.AreEqual(projection, ToMatrix(GraphicsHost.DeviceProjection()));
            Assert.AreEqual(projection, GL.GetGPUProjectionMatrix(projection, true));
            Assert.AreEqual(projection, GL.GetGPUProjectionMatrix(projection, false));
            GL.LoadPixelMatrix(0, 64, 0, 32);
            AssertClose(Matrix4x4.Ortho(0, 64, 0, 32, -1, 100), ToMatrix(GraphicsHost.DeviceProjection()));
            Matrix4x4 world = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.AngleAxis(90, Vector3.up), Vector3.one * 2);
            GL.LoadIdentity();
            GL.MultMatrix(world);
            AssertClose(world, GL.modelview);
            // A new view starts from an identity world.
            Matrix4x4 view = Matrix4x4.TRS(new Vector3(0, 0, -4), Quaternion.identity, Vector3.one);
            GL.modelview = view;
            AssertClose(view, GL.modelview);
            GL.MultMatrix(world);
            AssertClose(view * world, GL.modelview);
            GL.PopMatrix();
        }

        static void AssertClose(Matrix4x4 expected, Matrix4x4 actual)
        {
            for (int i = 0; i < 16; ++i)
                Assert.AreEqual(expected[i % 4, i / 4], actual[i % 4, i / 4], 1e-5f, "element " + i);
        }

        static Matrix4x4 ToMatrix(float[] columns)
        {
            var m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i % 4, i / 4] = columns[i];
            return m;
        }

        [Test]
        public void ViewportsRoundToWholePixels()
        {
            GL.Viewport(new Rect(10.5f, 3.4f, 99.5f, 20.49f));
            Assert.AreEqual(new[] { 11, 3, 100, 20 }, GraphicsHost.DeviceViewport());
            // A size that is not positive is empty and a corner that is not a number 0: the device
            // never gets what GL itself refuses.
            GL.Viewport(new Rect(float.NaN, 2, -5, float.NaN));
            Assert.AreEqual(new[] { 0, 2, 0, 0 }, GraphicsHost.DeviceViewport());
        }

        [Test]
        public void TheMatrixStacksHoldFifteenSaves()
        {
            using (var console = new ConsoleCapture())
            {
                for (int i = 0; i < 15; ++i)
                    GL.PushMatrix();
                Assert.AreEqual(0, Count(console.Text, "Matrix stack full depth reached"));
            }
            using (var console = new ConsoleCapture())
            {
                GL.PushMatrix();
                Assert.AreEqual(3, Count(console.Text, "Matrix stack full depth reached"));
            }
            using (var console = new ConsoleCapture())
            {
                for (int i = 0; i < 15; ++i)
                    GL.PopMatrix();
                Assert.AreEqual(0, Count(console.Text, "Matrix stack empty"));
            }
            using (var console = new ConsoleCapture())
            {
                GL.PopMatrix();
                Assert.AreEqual(3, Count(console.Text, "Matrix stack empty"));
            }
        }

        [Test]
        public void APopWithoutAPushRestoresWhatTheOutermostPushSaved()
        {
            Matrix4x4 view = Matrix4x4.TRS(new Vector3(0, 0, -4), Quaternion.identity, Vector3.one);
            Matrix4x4 projection = Matrix4x4.Ortho(0, 64, 0, 32, -1, 100);
            GL.MultMatrix(Matrix4x4.identity);
            GL.modelview = view;
            GL.LoadProjectionMatrix(projection);
            GL.PushMatrix();
            GL.modelview = Matrix4x4.TRS(new Vector3(5, 0, 0), Quaternion.identity, Vector3.one);
            GL.LoadProjectionMatrix(Matrix4x4.Perspective(60, 1.5f, 0.3f, 1000));
            GL.PopMatrix();
            AssertClose(view, GL.modelview);
            using (var console = new ConsoleCapture())
            {
                GL.PopMatrix();
                Assert.AreEqual(3, Count(console.Text, "Matrix stack empty"));
            }
            // The base slot keeps what the push at depth 1 saved, not the identity it started with.
            AssertClose(view, GL.modelview);
            AssertClose(projection, ToMatrix(GraphicsHost.DeviceProjection()));
        }

        [Test]
        public void DeviceSwitchesReadBack()
        {
            // OpenGL ES draws no wireframes.
            GL.wireframe = true;
            Assert.IsFalse(GL.wireframe);
            GL.SetRevertBackfacing(true);
            GL.SetRevertBackfacing(false);
            GL.InvalidateState();
            GL.ClearWithSkybox(true, null);
            GL.IssuePluginEvent(1);
        }
    }
}
