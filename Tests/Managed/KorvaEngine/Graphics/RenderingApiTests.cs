using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Materials that draw: passes set up by scripts, renderers drawn on demand and by cameras,
    // read back from render textures through GL.
    [TestFixture]
    public class RenderingApiTests : SceneFixture
    {
        const string kGreen = "Shader \"Test/Green\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off Color (0,1,0,1) } } }";
        const string kVertexColoured =
            "Shader \"Test/VertexColoured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { " +
            "Cull Off ZTest Always ZWrite Off Lighting Off BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord } " +
            "SetTexture [_MainTex] { combine texture * primary } } } }";
        const string kBlend =
            "Shader \"Test/Blend\" { Properties { _Color (\"Main\", Color) = (1,1,1,1) _Shininess (\"Shine\", Float) = 0.5 } " +
            "SubShader { Pass { Color [_Color] } } }";

        RenderTexture m_Target;
        Camera m_Camera;

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        // An orthographic camera two units high at (0, 0, -5), drawing into a 64 x 64 texture
        // cleared to black.
        void MakeCamera()
        {
            m_Target = new RenderTexture(64, 64, 16);
            m_Camera = (Camera)Make("Camera", typeof(Camera)).GetComponent(typeof(Camera));
            m_Camera.transform.position = new Vector3(0, 0, -5);
            m_Camera.orthographic = true;
            m_Camera.orthographicSize = 1;
            m_Camera.clearFlags = CameraClearFlags.SolidColor;
            m_Camera.backgroundColor = Color.black;
            m_Camera.targetTexture = m_Target;
        }

        [TearDown]
        public void ReleaseTheTarget()
        {
            RenderTexture.active = null;
            if (m_Camera != null)
                m_Camera.targetTexture = null;
            if (m_Target != null)
                Object.DestroyImmediate(m_Target);
            m_Camera = null;
            m_Target = null;
        }

        static Color32 PixelAt(int x, int y)
        {
            byte[] p = GraphicsHost.ReadPixels(x, y, 1, 1);
            return new Color32(p[0], p[1], p[2], p[3]);
        }

        // Quads of half-size 0.5 at the centres, one colour each.
        static Mesh Quads(Vector2[] centres, Color32[] colours)
        {
            var mesh = new Mesh();
            mesh.MarkDynamic();
            var vertices = new Vector3[centres.Length * 4];
            var uv = new Vector2[vertices.Length];
            var colors = new Color32[vertices.Length];
            var triangles = new int[centres.Length * 6];
            for (int q = 0; q < centres.Length; ++q)
            {
                Vector2 c = centres[q];
                vertices[q * 4 + 0] = new Vector3(c.x - 0.25f, c.y - 0.25f, 0);
                vertices[q * 4 + 1] = new Vector3(c.x - 0.25f, c.y + 0.25f, 0);
                vertices[q * 4 + 2] = new Vector3(c.x + 0.25f, c.y + 0.25f, 0);
                vertices[q * 4 + 3] = new Vector3(c.x + 0.25f, c.y - 0.25f, 0);
                uv[q * 4 + 0] = new Vector2(0, 0);
                uv[q * 4 + 1] = new Vector2(0, 1);
                uv[q * 4 + 2] = new Vector2(1, 1);
                uv[q * 4 + 3] = new Vector2(1, 0);
                for (int v = 0; v < 4; ++v)
                    colors[q * 4 + v] = colours[q];
                int[] quad = { 0, 1, 2, 2, 3, 0 };
                for (int i = 0; i < 6; ++i)
                    triangles[q * 6 + i] = q * 4 + quad[i];
            }
            mesh.vertices = vertices;
            mesh.uv = uv;
            mesh.colors32 = colors;
            mesh.triangles = triangles;
            mesh.RecalculateBounds();
            return mesh;
        }

        MeshRenderer MakeRenderer(Mesh mesh)
        {
            GameObject holder = Make("Quads", typeof(MeshFilter), typeof(MeshRenderer));
            ((MeshFilter)holder.GetComponent(typeof(MeshFilter))).mesh = mesh;
            return (MeshRenderer)holder.GetComponent(typeof(MeshRenderer));
        }

        [Test]
        public void SetPassThenRenderDrawsTheRenderer()
        {
            MakeCamera();
            m_Camera.cullingMask = 0;
            m_Camera.Render();
            var material = new Material(kGreen);
            material.name = "Green";
            Assert.AreEqual(1, material.passCount);
            MeshRenderer renderer = MakeRenderer(Quads(new[] { Vector2.zero }, new[] { new Color32(255, 255, 255, 255) }));
            renderer.sharedMaterial = material;
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(material.SetPass(1));
                StringAssert.Contains("Trying to access pass 1, but material 'Green' subshader (0) has only 1 valid passes.", console.Text);
            }
            Camera.SetupCurrent(m_Camera);
            Assert.IsTrue(material.SetPass(0));
            renderer.Render(0);
            using (var console = new ConsoleCapture())
            {
                renderer.Render(3);
                StringAssert.Contains("Renderer.Render: material index 3 is out of range", console.Text);
            }
            Camera.SetupCurrent(null);
            RenderTexture.active = m_Target;
            Assert.AreEqual(new Color32(0, 255, 0, 255), PixelAt(32, 32));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(4, 4));
        }

        [Test]
        public void AWidgetMeshBuiltByScriptDrawsItsQuads()
        {
            MakeCamera();
            var white = new Texture2D(2, 2, TextureFormat.ARGB32, false);
            white.SetPixels32(new[] { new Color32(255, 255, 255, 255), new Color32(255, 255, 255, 255), new Color32(255, 255, 255, 255), new Color32(255, 255, 255, 255) });
            white.Apply();
            var material = new Material(kVertexColoured);
            material.mainTexture = white;
            Assert.AreSame(white, material.mainTexture);
            Mesh mesh = Quads(new[] { new Vector2(-0.5f, 0), new Vector2(0.5f, 0) },
                              new[] { new Color32(255, 0, 0, 255), new Color32(0, 0, 255, 255) });
            MeshRenderer renderer = MakeRenderer(mesh);
            renderer.material = material;
            m_Camera.Render();
            RenderTexture.active = m_Target;
            // The quads are a quarter of the view wide, centred at a quarter and three quarters across.
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(16, 32));
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(48, 32));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(32, 32));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(16, 56));
            Object.DestroyImmediate(white);
        }

        [Test]
        public void LerpBeyondOneGivesTheEnd()
        {
            Material a = new Material(kBlend), b = new Material(kBlend), blended = new Material(kBlend);
            a.SetColor("_Color", new Color(0, 0, 0, 0));
            a.SetFloat("_Shininess", 0);
            b.SetColor("_Color", new Color(0.25f, 0.5f, 0.75f, 1));
            b.SetFloat("_Shininess", 2);
            blended.Lerp(a, b, 1.5f);
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1), blended.GetColor("_Color"));
            Assert.AreEqual(2f, blended.GetFloat("_Shininess"));
            blended.Lerp(a, b, 0.5f);
            Assert.AreEqual(1f, blended.GetFloat("_Shininess"));
            // Vectors travel as colours.
            blended.SetVector("_Color", new Vector4(4, 3, 2, 1));
            Assert.AreEqual(new Color(4, 3, 2, 1), blended.GetColor("_Color"));
            Assert.AreEqual(new Vector4(4, 3, 2, 1), blended.GetVector("_Color"));
            Assert.IsTrue(blended.HasProperty("_Shininess"));
            Assert.IsFalse(blended.HasProperty("_Missing"));
            Assert.AreEqual(Matrix4x4.identity, blended.GetMatrix("_Shininess"));
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
            Object.DestroyImmediate(blended);
        }
    }
}
