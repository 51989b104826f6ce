using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Meshes queued for cameras and drawn at once, blits and render targets, read back from
    // render textures.
    [TestFixture]
    public class GraphicsApiTests : SceneFixture
    {
        const string kGreen = "Shader \"Test/Green\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off Color (0,1,0,1) } } }";
        const string kTextured =
            "Shader \"Test/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { " +
            "Cull Off ZTest Always ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } } }";
        // The vertex colour times the texture, as the GUI texture material draws.
        const string kTinted =
            "Shader \"Test/Tinted\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { " +
            "Cull Off ZTest Always ZWrite Off Lighting Off BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord } " +
            "SetTexture [_MainTex] { combine primary * texture } } } }";
        // The second pass draws its own texture over the first's.
        const string kTwoPasses =
            "Shader \"Test/TwoPasses\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Second (\"Second\", 2D) = \"white\" {} } SubShader { " +
            "Pass { Cull Off ZTest Always ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } " +
            "Pass { Cull Off ZTest Always ZWrite Off Lighting Off SetTexture [_Second] { combine texture } } } }";

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            GraphicsHost.ResetSettings();
        }

        [TearDown]
        public void ScreenActive()
        {
            RenderTexture.active = null;
            Camera.SetupCurrent(null);
            GraphicsHost.ClearQueuedDraws();
        }

        // An orthographic camera two units high at (0, 0, -5) drawing into its own 64 x 64
        // texture cleared to black.
        Camera MakeCamera(string name)
        {
            var camera = (Camera)Make(name, typeof(Camera)).GetComponent(typeof(Camera));
            camera.transform.position = new Vector3(0, 0, -5);
            camera.orthographic = true;
            camera.orthographicSize = 1;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.targetTexture = new RenderTexture(64, 64, 16);
            return camera;
        }

        static void Release(params Camera[] cameras)
        {
            foreach (Camera camera in cameras)
            {
                RenderTexture target = camera.targetTexture;
                camera.targetTexture = null;
                Object.DestroyImmediate(target);
            }
        }

        static Color32 PixelAt(RenderTexture target, int x, int y)
        {
            RenderTexture.active = target;
            byte[] p = GraphicsHost.ReadPixels(x, y, 1, 1);
            RenderTexture.active = null;
            return new Color32(p[0], p[1], p[2], p[3]);
        }

        static readonly Color32 kGreenPixel = new Color32(0, 255, 0, 255);
        static readonly Color32 kBlackPixel = new Color32(0, 0, 0, 255);

        // Two quads of half-size 0.25 left and right of the centre, one submesh each.
        static Mesh TwoQuads()
        {
            var mesh = new Mesh();
            var vertices = new Vector3[8];
            for (int q = 0; q < 2; ++q)
            {
                float x = q == 0 ? -0.5f : 0.5f;
                vertices[q * 4 + 0] = new Vector3(x - 0.25f, -0.25f, 0);
                vertices[q * 4 + 1] = new Vector3(x - 0.25f, 0.25f, 0);
                vertices[q * 4 + 2] = new Vector3(x + 0.25f, 0.25f, 0);
                vertices[q * 4 + 3] = new Vector3(x + 0.25f, -0.25f, 0);
            }
            mesh.vertices = vertices;
            mesh.subMeshCount = 2;
            mesh.SetTriangles(new[] { 0, 1, 2, 2, 3, 0 }, 0);
            mesh.SetTriangles(new[] { 4, 5, 6, 6, 7, 4 }, 1);
            mesh.RecalculateBounds();
            return mesh;
        }

        [Test]
        public void AQueuedMeshShowsInTheCamerasItWasQueuedFor()
        {
            Camera first = MakeCamera("First"), second = MakeCamera("Second");
            Mesh mesh = TwoQuads();
            var green = new Material(kGreen);
            var cases = new[] { new { camera = (Camera)null, inFirst = true, inSecond = true },
                                new { camera = first, inFirst = true, inSecond = false },
                                new { camera = second, inFirst = false, inSecond = true } };
            foreach (var c in cases)
            {
                Graphics.DrawMesh(mesh, Vector3.zero, Quaternion.identity, green, 0, c.camera, 1);
                first.Render();
                second.Render();
                string name = c.camera == null ? "every camera" : c.camera.name;
                Assert.AreEqual(c.inFirst ? kGreenPixel : kBlackPixel, PixelAt(first.targetTexture, 48, 32), name);
                Assert.AreEqual(c.inSecond ? kGreenPixel : kBlackPixel, PixelAt(second.targetTexture, 48, 32), name);
                // Submesh 0 was not queued.
                Assert.AreEqual(kBlackPixel, PixelAt(first.targetTexture, 16, 32), name);
                // The frame's end empties the queues.
                GraphicsHost.ClearQueuedDraws();
            }
            first.Render();
            Assert.AreEqual(kBlackPixel, PixelAt(first.targetTexture, 48, 32));
            // Submesh 0, moved one unit right.
            Graphics.DrawMesh(mesh, Matrix4x4.TRS(new Vector3(1, 0, 0), Quaternion.identity, Vector3.one), green, 0, first);
            first.Render();
            Assert.AreEqual(kGreenPixel, PixelAt(first.targetTexture, 48, 32));
            Assert.AreEqual(kBlackPixel, PixelAt(first.targetTexture, 16, 32));
            Release(first, second);
            Object.DestroyImmediate(green);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void DrawMeshNowDrawsTheChosenSubmeshesWithThePassSetLast()
        {
            Camera camera = MakeCamera("Now");
            camera.Render();
            Mesh mesh = TwoQuads();
            var cases = new[] { new { index = -1, left = kGreenPixel, right = kGreenPixel },
                                new { index = 1, left = kBlackPixel, right = kGreenPixel },
                                new { index = 0, left = kGreenPixel, right = kBlackPixel } };
            var green = new Material(kGreen);
            foreach (var c in cases)
            {
                RenderTexture.active = camera.targetTexture;
                GL.Clear(true, true, Color.black);
                Camera.SetupCurrent(camera);
                Assert.IsTrue(green.SetPass(0));
                Graphics.DrawMeshNow(mesh, Vector3.zero, Quaternion.identity, c.index);
                Camera.SetupCurrent(null);
                Assert.AreEqual(c.left, PixelAt(camera.targetTexture, 16, 32), "index " + c.index);
                Assert.AreEqual(c.right, PixelAt(camera.targetTexture, 48, 32), "index " + c.index);
            }
            Assert.Throws<NullReferenceException>(() => Graphics.DrawMeshNow(null, Matrix4x4.identity));
            // Once the pass's shader is gone nothing draws.
            var doomed = new Material(kGreen);
            Assert.IsTrue(doomed.SetPass(0));
            Object.DestroyImmediate(doomed.shader);
            using (var console = new ConsoleCapture())
            {
                Graphics.DrawMeshNow(mesh, Matrix4x4.identity);
                StringAssert.Contains("DrawMesh requires material.SetPass before!", console.Text);
            }
            Release(camera);
            Object.DestroyImmediate(green.shader);
            Object.DestroyImmediate(green);
            Object.DestroyImmediate(doomed);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void APassOfAShaderlessMaterialLeavesNothingToDrawWith()
        {
            Camera camera = MakeCamera("Shaderless");
            camera.Render();
            Mesh mesh = TwoQuads();
            var green = new Material(kGreen);
            var bare = new Material(kGreen);
            Shader bareShader = bare.shader;
            bare.shader = null;
            RenderTexture.active = camera.targetTexture;
            GL.Clear(true, true, Color.black);
            Camera.SetupCurrent(camera);
            Assert.IsTrue(green.SetPass(0));
            // The pass is set up with the default shader, but the material names none.
            bare.SetPass(0);
            using (var console = new ConsoleCapture())
            {
                Graphics.DrawMeshNow(mesh, Vector3.zero, Quaternion.identity, -1);
                StringAssert.Contains("DrawMesh requires material.SetPass before!", console.Text);
            }
            Camera.SetupCurrent(null);
            Assert.AreEqual(kBlackPixel, PixelAt(camera.targetTexture, 16, 32));
            Release(camera);
            Object.DestroyImmediate(green.shader);
            Object.DestroyImmediate(bareShader);
            Object.DestroyImmediate(green);
            Object.DestroyImmediate(bare);
            Object.DestroyImmediate(mesh);
        }

        static Texture2D Solid(Color32 colour)
        {
            var texture = new Texture2D(4, 4, TextureFormat.ARGB32, false);
            var pixels = new Color32[16];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = colour;
            texture.SetPixels32(pixels);
            texture.Apply();
            return texture;
        }

        [Test]
        public void BlitsDrawTheSourceThroughTheMaterial()
        {
            Texture2D red = Solid(new Color32(255, 0, 0, 255));
            var destination = new RenderTexture(32, 32, 0);
            var textured = new Material(kTextured);
            Graphics.Blit(red, destination, textured);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(destination, 5, 27));
            Assert.AreSame(red, textured.mainTexture);
            // Every pass runs for -1: the second (blue) is drawn last.
            var twoPasses = new Material(kTwoPasses);
            Texture2D blue = Solid(new Color32(0, 0, 255, 255));
            twoPasses.SetTexture("_Second", blue);
            Graphics.Blit(red, destination, twoPasses);
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(destination, 16, 16));
            Graphics.Blit(red, destination, twoPasses, 0);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(destination, 16, 16));
            using (var console = new ConsoleCapture())
            {
                Graphics.Blit(red, destination, twoPasses, 5);
                Graphics.Blit(red, destination, null);
                Graphics.BlitMultiTap(red, destination, null, Vector2.zero);
                StringAssert.Contains("Invalid pass number for Graphics.Blit", console.Text);
                StringAssert.Contains("Graphics.Blit: material is null", console.Text);
                StringAssert.Contains("Graphics.BlitMultiTap: material is null", console.Text);
            }
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(destination, 16, 16));
            // More taps than the device has texture units draw with the units there are.
            var taps = new Vector2[40];
            Texture2D green = Solid(new Color32(0, 255, 0, 255));
            using (var console = new ConsoleCapture())
            {
                Graphics.BlitMultiTap(green, destination, textured, taps);
                StringAssert.DoesNotContain("Invalid unit for texcoord", console.Text);
            }
            Object.DestroyImmediate(green);
            Assert.AreEqual(new Color32(0, 255, 0, 255), PixelAt(destination, 16, 16));
            // Into the active target.
            RenderTexture.active = destination;
            Graphics.Blit(red, textured);
            Assert.AreSame(destination, RenderTexture.active);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(destination, 16, 16));
            Object.DestroyImmediate(destination);
            Object.DestroyImmediate(textured.shader);
            Object.DestroyImmediate(textured);
            Object.DestroyImmediate(twoPasses.shader);
            Object.DestroyImmediate(twoPasses);
            Object.DestroyImmediate(blue);
            Object.DestroyImmediate(red);
        }

        // GUI coordinates: pixels from the top left. The default tint is 128 in every channel;
        // a colour is clamped and truncated to bytes.
        [Test]
        public void TexturesDrawInGUICoordinatesWithTheirTintAndPart()
        {
            var target = new RenderTexture(64, 64, 0);
            var tinted = new Material(kTinted);
            Texture2D white = Solid(new Color32(255, 255, 255, 255));
            var halves = new Texture2D(2, 1, TextureFormat.ARGB32, false);
            halves.filterMode = FilterMode.Point;
            halves.SetPixels32(new[] { new Color32(255, 0, 0, 255), new Color32(0, 0, 255, 255) });
            halves.Apply();
            RenderTexture.active = target;
            GL.Clear(true, true, Color.black);
            GL.PushMatrix();
            GL.LoadPixelMatrix(0, 64, 64, 0);
            Graphics.DrawTexture(new Rect(0, 0, 32, 16), white, tinted);
            Graphics.DrawTexture(new Rect(32, 0, 32, 16), white, new Rect(0, 0, 1, 1), 0, 0, 0, 0, new Color(1.5f, -0.5f, 0.5f, 1), tinted);
            Graphics.DrawTexture(new Rect(0, 32, 64, 32), halves, new Rect(0.5f, 0, 0.5f, 1), 0, 0, 0, 0, Color.white, tinted);
            using (var console = new ConsoleCapture())
            {
                Graphics.DrawTexture(new Rect(0, 16, 64, 16), null, tinted);
                StringAssert.Contains("DrawGUITexture: texture is null", console.Text);
            }
            GL.PopMatrix();
            RenderTexture.active = null;
            // Read back from the bottom row up.
            Assert.AreEqual(new Color32(128, 128, 128, 128), PixelAt(target, 10, 56));
            Assert.AreEqual(new Color32(255, 0, 127, 255), PixelAt(target, 50, 56));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(target, 10, 40));
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(target, 5, 10));
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(target, 60, 10));
            Object.DestroyImmediate(target);
            Object.DestroyImmediate(tinted.shader);
            Object.DestroyImmediate(tinted);
            Object.DestroyImmediate(white);
            Object.DestroyImmediate(halves);
        }

        [Test]
        public void BlitCopiesWithTheCopyShader()
        {
            var copy = new Material("Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { " +
                                    "Cull Off ZTest Always ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } } }");
            GraphicsHost.MapShader(copy.shader, "Hidden/BlitCopy");
            Texture2D blue = Solid(new Color32(0, 0, 255, 255));
            var destination = new RenderTexture(16, 16, 0);
            Graphics.Blit(blue, destination);
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(destination, 8, 8));
            Object.DestroyImmediate(destination);
            Object.DestroyImmediate(blue);
        }

        [Test]
        public void RenderTargetsAreCheckedBeforeTheySwitch()
        {
            var texture = new RenderTexture(32, 32, 16);
            Assert.IsTrue(texture.Create());
            Graphics.SetRenderTarget(texture);
            Assert.AreSame(texture, RenderTexture.active);
            RenderBuffer color = Graphics.activeColorBuffer, depth = Graphics.activeDepthBuffer;
            Graphics.SetRenderTarget((RenderTexture)null);
            Assert.IsNull(RenderTexture.active);
            Assert.AreEqual(new RenderBuffer(), Graphics.activeColorBuffer);
            RenderBuffer screen = Graphics.activeColorBuffer;
            var gone = new RenderTexture(32, 32, 16);
            Assert.IsTrue(gone.Create());
            RenderBuffer goneColor = gone.colorBuffer;
            Object.DestroyImmediate(gone);
            using (var console = new ConsoleCapture())
            {
                Graphics.SetRenderTarget(new[] { color, color, color, color, color }, depth);
                Graphics.SetRenderTarget(new RenderBuffer[0], depth);
                Graphics.SetRenderTarget(color, screen);
                Graphics.SetRenderTarget(screen, depth);
                // Each colour buffer is checked: the screen's, or one whose texture is gone, after a texture's.
                Graphics.SetRenderTarget(new[] { color, screen }, depth);
                Graphics.SetRenderTarget(new[] { color, goneColor }, depth);
                string text = console.Text;
                Assert.AreEqual(2, text.Split(new[] { "Invalid color buffer count for SetRenderTarget" }, StringSplitOptions.None).Length - 1);
                StringAssert.Contains("You're trying to set depth buffer from the screen.", text);
                Assert.AreEqual(3, text.Split(new[] { "You're trying to set color buffer from the screen." }, StringSplitOptions.None).Length - 1);
            }
            Assert.IsNull(RenderTexture.active);
            Graphics.SetRenderTarget(color, depth);
            Assert.AreSame(texture, RenderTexture.active);
            Assert.AreEqual(color, Graphics.activeColorBuffer);
            Graphics.SetRenderTarget(screen, screen);
            Assert.IsNull(RenderTexture.active);
            Assert.Throws<NullReferenceException>(() => Graphics.SetRandomWriteTarget(0, (ComputeBuffer)null));
            Object.DestroyImmediate(texture);
        }

        // The ES 2.0 device has neither instancing nor compute: one instance draws quietly, more
        // or an indirect draw is refused with its message.
        [Test]
        public void ProceduralDrawsNeedTheDevicesInstancingAndCompute()
        {
            Assert.IsFalse(SystemInfo.supportsInstancing);
            Assert.IsFalse(SystemInfo.supportsComputeShaders);
            using (var console = new ConsoleCapture())
            {
                Graphics.DrawProcedural(MeshTopology.Triangles, 3);
                Assert.AreEqual("", console.Text);
            }
            using (var console = new ConsoleCapture())
            {
                Graphics.DrawProcedural(MeshTopology.Triangles, 3, 2);
                Graphics.DrawProceduralIndirect(MeshTopology.Points, null);
                StringAssert.Contains("Can't do instanced Graphics.DrawProcedural", console.Text);
                StringAssert.Contains("Can't do indirect Graphics.DrawProcedural", console.Text);
            }
        }

        [Test]
        public void VertexLightsTakeTheLivingLights()
        {
            RenderSettings.ambientLight = new Color(0.4f, 0.2f, 0.6f, 0.8f);
            var light = (Light)Make("Lamp", typeof(Light)).GetComponent(typeof(Light));
            light.color = new Color(1f, 0.5f, 0.25f, 1f);
            light.intensity = 0.5f;
            var gone = (Light)Make("Gone", typeof(Light)).GetComponent(typeof(Light));
            Object.DestroyImmediate(gone);
            Graphics.SetupVertexLights(new[] { null, gone, light });
            // Half the ambient in all four channels; the one living light takes device light 0
            // with its colour times its intensity; the others are off.
            Assert.AreEqual(new[]
            {
                0.2f, 0.1f, 0.3f, 0.4f,
                0.5f, 0.25f, 0.125f, 0.5f,
                0f, 0f, 0f, 0f,
                0f, 0f, 0f, 0f,
                0f, 0f, 0f, 0f,
            }, GraphicsHost.DeviceLightColors());

            Graphics.SetupVertexLights(null);
            float[] off = GraphicsHost.DeviceLightColors();
            for (int i = 4; i < off.Length; ++i)
                Assert.AreEqual(0f, off[i], "value " + i + ": no lights");
        }
    }
}
