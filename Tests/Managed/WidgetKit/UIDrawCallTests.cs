using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The draw call: quads into two alternating meshes, batches it refuses (and says so once),
    // the clip parameters written before the draw, and the depth pass drawn first.
    [TestFixture]
    public class UIDrawCallTests : KitFixture
    {
        UIDrawCall MakeDrawCall(Material material)
        {
            UIDrawCall dc = Make("draw call").AddComponent<UIDrawCall>();
            dc.material = material;
            return dc;
        }

        static void Upload(UIDrawCall dc, int vertices, int uvs, int colours)
        {
            var v = new BetterList<Vector3>();
            var u = new BetterList<Vector2>();
            var c = new BetterList<Color32>();
            for (int i = 0; i < vertices; ++i)
                v.Add(new Vector3((i >> 1) & 1, (i ^ (i >> 1)) & 1, 0f));
            for (int i = 0; i < uvs; ++i)
                u.Add(Vector2.zero);
            for (int i = 0; i < colours; ++i)
                c.Add(new Color32(255, 255, 255, 255));
            dc.Set(v, null, null, u, c);
        }

        static Mesh Drawn(UIDrawCall dc)
        {
            return dc.GetComponent<MeshFilter>().sharedMesh;
        }

        [Test]
        public void QuadsShareTheirDiagonalAndMeshesAlternate()
        {
            UIDrawCall dc = MakeDrawCall(KitMaterial("quads", SolidTexture(new Color32(255, 255, 255, 255))));
            Upload(dc, 8, 8, 8);
            Mesh first = Drawn(dc);
            Assert.AreEqual(new[] { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }, first.triangles);
            Assert.AreEqual(4, dc.triangles);
            Upload(dc, 8, 8, 8);
            Mesh second = Drawn(dc);
            Assert.AreNotSame(first, second, "the mesh handed to the renderer is not rewritten by the next upload");
            Upload(dc, 8, 8, 8);
            Assert.AreSame(first, Drawn(dc));
            Assert.AreEqual(8, first.vertexCount);
            Assert.AreEqual(new[] { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }, first.triangles, "an unchanged count keeps its triangles");
        }

        [Test]
        public void BatchesThatCannotBeDrawnEmptyTheMeshAndAreReportedOncePerChange()
        {
            UIDrawCall dc = MakeDrawCall(KitMaterial("refused", SolidTexture(new Color32(255, 255, 255, 255))));
            Upload(dc, 4, 4, 4);
            // (vertices, texture coordinates, colours, drawn)
            int[,] cases = { { 6, 6, 6, 0 }, { 8, 8, 7, 0 }, { 8, 7, 8, 0 }, { 65000, 65000, 65000, 0 }, { 64996, 64996, 64996, 1 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                int vertices = cases[i, 0];
                string log;
                using (var console = new ConsoleCapture())
                {
                    Upload(dc, vertices, cases[i, 1], cases[i, 2]);
                    Upload(dc, vertices, cases[i, 1], cases[i, 2]);
                    log = console.Text;
                }
                bool drawn = cases[i, 3] == 1;
                Assert.AreEqual(drawn ? vertices : 0, Drawn(dc).vertexCount, "case " + i);
                string warning = "The widgets of material 'refused' are not drawn: a batch of " + vertices + " vertices";
                int reported = log.Split(new[] { warning }, System.StringSplitOptions.None).Length - 1;
                if (!drawn)
                    StringAssert.Contains(warning + ", but", log);
                Assert.AreEqual(drawn ? 0 : 1, reported, "case " + i + ": " + log);
            }
        }

        [Test]
        public void TheClipRectangleReachesTheMaterialBeforeTheDraw()
        {
            Camera cam = OrthographicCamera("camera");
            cam.clearFlags = CameraClearFlags.SolidColor;
            cam.backgroundColor = Color.black;

            Material material = KitMaterial("soft", SolidTexture(new Color32(255, 255, 255, 255)));
            UIDrawCall dc = MakeDrawCall(material);
            dc.clipping = UIDrawCall.Clipping.SoftClip;
            dc.clipRange = new Vector4(10f, 20f, 100f, 50f);
            dc.clipSoftness = new Vector2(0f, 25f);
            // One quad over the whole clip rectangle and beyond.
            var v = new BetterList<Vector3>();
            var u = new BetterList<Vector2>();
            var c = new BetterList<Color32>();
            v.Add(new Vector3(-200f, -200f, 0f));
            v.Add(new Vector3(-200f, 200f, 0f));
            v.Add(new Vector3(200f, 200f, 0f));
            v.Add(new Vector3(200f, -200f, 0f));
            for (int i = 0; i < 4; ++i)
            {
                u.Add(Vector2.zero);
                c.Add(new Color32(255, 255, 255, 255));
            }
            dc.Set(v, null, null, u, c);
            GraphicsHost.RenderFrame(FrameSeconds);

            Material drawn = dc.GetComponent<Renderer>().sharedMaterial;
            Assert.AreEqual("Kit/Unlit Transparent Colored (SoftClip)", drawn.shader.name);
            Assert.AreEqual(UIDrawCall.Clipping.SoftClip, dc.clipping);
            Assert.AreEqual(-0.1f, drawn.mainTextureOffset.x, 1e-6f);
            Assert.AreEqual(-0.4f, drawn.mainTextureOffset.y, 1e-6f);
            Assert.AreEqual(0.01f, drawn.mainTextureScale.x, 1e-6f);
            Assert.AreEqual(0.02f, drawn.mainTextureScale.y, 1e-6f);
            Assert.AreEqual(new Vector4(1000f, 2f, 0f, 0f), drawn.GetVector("_ClipSharpness"));

            // The first rendered frame is already clipped: the parameters came before the draw.
            // The screen (960 x 640) shows 1 unit per pixel around its centre (480, 320).
            byte[] inside = GraphicsHost.ReadPixels(480 + 10, 320 + 20, 1, 1);
            byte[] outside = GraphicsHost.ReadPixels(480 + 10 + 120, 320 + 20, 1, 1);
            byte[] fading = GraphicsHost.ReadPixels(480 + 10, 320 + 20 + 40, 1, 1);
            Assert.AreEqual(255, inside[0], "inside the clip");
            Assert.AreEqual(0, outside[0], "outside the clip");
            // The pixel's centre 40.5 of the 50 units up: (1 - 0.81) * 2 = 0.38 of the colour.
            Assert.AreEqual(0.38f * 255f, fading[0], 2f, "in the soft edge");
        }

        [Test]
        public void AClippingVariantThatIsMissingDrawsUnclipped()
        {
            Material material = KitMaterial("no variant", SolidTexture(new Color32(255, 255, 255, 255)));
            material.shader = KitShader("Kit/Depth");
            UIDrawCall dc = MakeDrawCall(material);
            dc.clipping = UIDrawCall.Clipping.SoftClip;
            Upload(dc, 4, 4, 4);
            dc.SendMessage("OnWillRenderObject");
            Assert.AreEqual(UIDrawCall.Clipping.None, dc.clipping);
        }

        [Test]
        public void TheDepthPassIsTheFirstOfTwoMaterialsDrawnInOrder()
        {
            Camera cam = OrthographicCamera("camera");
            cam.clearFlags = CameraClearFlags.SolidColor;
            cam.backgroundColor = Color.black;

            UIDrawCall dc = MakeDrawCall(KitMaterial("depth", SolidTexture(new Color32(255, 255, 255, 255))));
            dc.depthPass = true;
            Upload(dc, 4, 4, 4);
            GraphicsHost.RenderFrame(FrameSeconds);
            Material[] materials = dc.GetComponent<Renderer>().sharedMaterials;
            Assert.AreEqual(2, materials.Length);
            Assert.AreEqual("Kit/Depth", materials[0].shader.name);
            Assert.AreEqual("Kit/Unlit Transparent Colored", materials[1].shader.name);
            dc.depthPass = false;
            dc.SendMessage("OnWillRenderObject");
            Assert.AreEqual(1, dc.GetComponent<Renderer>().sharedMaterials.Length);

            // A renderer's two materials draw the whole mesh once each, in list order: an opaque
            // red, then a half-transparent green over it.
            GameObject quad = Make("two materials");
            quad.transform.localScale = new Vector3(100f, 100f, 1f);
            quad.AddComponent<MeshFilter>().sharedMesh = Drawn(dc) != null ? Drawn(dc) : null;
            MeshRenderer renderer = quad.AddComponent<MeshRenderer>();
            var red = Keep(new Material("Shader \"Test/Red\" { SubShader { Pass { Cull Off ZWrite Off Color (1, 0, 0, 1) } } }"));
            var green = Keep(new Material("Shader \"Test/Green\" { SubShader { Pass { Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha Color (0, 1, 0, 0.5) } } }"));
            renderer.sharedMaterials = new[] { red, green };
            dc.enabled = false;
            dc.GetComponent<Renderer>().enabled = false;
            GraphicsHost.RenderFrame(FrameSeconds);
            byte[] both = GraphicsHost.ReadPixels(480 + 50, 320 + 50, 1, 1);
            Assert.AreEqual(127.5f, both[0], 1.5f, "red first, half covered");
            Assert.AreEqual(127.5f, both[1], 1.5f, "green second, over it");
        }
    }
}
