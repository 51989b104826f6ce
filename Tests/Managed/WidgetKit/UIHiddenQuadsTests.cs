using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // An atlas panel leaves out what lies under later opaque quads of its draw, and the screen is
    // the same, byte for byte, as the widgets' own quads drawn whole by a plain mesh renderer with
    // the atlas's material. The 32 x 32 atlas (rows from the top, as sprite records count them):
    // "back" a translucent gradient, "card" an opaque gradient with a one-texel ring of alpha 100,
    // "block" opaque to its edges, "side" the card's left part without its ring but on the left (its
    // right edge against the card's opaque middle); the screen (960 x 640) shows one unit per pixel.
    [TestFixture]
    public class UIHiddenQuadsTests : KitFixture
    {
        const int Width = 960, Height = 640;
        UIAtlas mAtlas;
        UIPanel mPanel;
        Camera mCamera;
        Texture2D mTexture;

        [SetUp]
        public void MakeScene()
        {
            var texels = new Color32[32 * 32];
            for (int top = 0; top < 32; ++top)
                for (int x = 0; x < 32; ++x)
                {
                    Color32 texel = new Color32(0, 0, 0, 0);
                    if (x < 16 && top < 16)
                        texel = new Color32((byte)(x * 16), (byte)(top * 16), 90, 160);
                    else if (x >= 16 && x < 28 && top < 12)
                    {
                        bool ring = x == 16 || x == 27 || top == 0 || top == 11;
                        texel = new Color32(200, (byte)((x - 16) * 21), (byte)(top * 21), (byte)(ring ? 100 : 255));
                    }
                    else if (x < 16 && top >= 16)
                        texel = new Color32((byte)(255 - x * 9), 60, (byte)((top - 16) * 15), 255);
                    texels[(31 - top) * 32 + x] = texel;
                }
            var texture = Keep(new Texture2D(32, 32, TextureFormat.ARGB32, false));
            texture.SetPixels32(texels);
            texture.Apply();
            mTexture = texture;
            mAtlas = MakeAtlas("hidden quads", 0, 0, Record("back", 0, 0, 16, 16), Record("card", 16, 0, 12, 12),
                               Record("block", 0, 16, 16, 16), Record("inner", 2, 18, 12, 12), Record("side", 17, 1, 5, 10));
            mAtlas.spriteMaterial = KitMaterial("hidden quads", texture);

            mCamera = OrthographicCamera("camera");
            mCamera.clearFlags = CameraClearFlags.SolidColor;
            mCamera.backgroundColor = Color.black;
            mPanel = Make("panel").AddComponent<UIPanel>();
            Sprite("back", 0f, 0f, 400f, 300f, 0, 1f);
            // Inside the back, under the block; across the back's corner; translucent by its colour.
            Sprite("card", -100f, 50f, 120f, 90f, 1, 1f);
            Sprite("card", 180f, -130f, 100f, 100f, 2, 1f);
            Sprite("card", 100f, 80f, 80f, 60f, 3, 0.99f);
            Sprite("block", -110f, 40f, 50f, 40f, 4, 1f);
        }

        UISprite Sprite(string spriteName, float x, float y, float width, float height, int depth, float alpha)
        {
            UISprite sprite = MakeChild(mPanel.gameObject, spriteName + depth).AddComponent<UISprite>();
            sprite.transform.localPosition = new Vector3(x, y, 0f);
            sprite.transform.localScale = new Vector3(width, height, 1f);
            sprite.atlas = mAtlas;
            sprite.spriteName = spriteName;
            sprite.type = UISprite.Type.Simple;
            sprite.depth = depth;
            sprite.color = new Color(1f, 1f, 1f, alpha);
            return sprite;
        }

        Mesh Drawn()
        {
            return mPanel.GetDrawCall(mAtlas.spriteMaterial, false).GetComponent<MeshFilter>().sharedMesh;
        }

        // The screen with the panel's draw, then with the widgets' own quads drawn whole instead.
        void ScreensWithAndWithoutTheCut(out byte[] panel, out byte[] whole)
        {
            GraphicsHost.RenderFrame(FrameSeconds);
            panel = GraphicsHost.ReadPixels(0, 0, Width, Height);
            int shown = 0;
            for (int i = 0; i < panel.Length; i += 4)
                if (panel[i] != 0 || panel[i + 1] != 0 || panel[i + 2] != 0)
                    ++shown;
            // The back alone is 400 x 300 units, a unit a pixel at the panel's scale 1.
            float scale = mPanel.transform.lossyScale.x;
            Assert.Greater(shown, (int)(400 * 300 * scale * scale), "the widgets are on the screen");

            var verts = new BetterList<Vector3>();
            var uvs = new BetterList<Vector2>();
            var cols = new BetterList<Color32>();
            var widgets = new List<UIWidget>(mPanel.GetComponentsInChildren<UIWidget>());
            widgets.Sort((a, b) => a.depth.CompareTo(b.depth));
            foreach (UIWidget w in widgets)
                w.WriteToBuffers(verts, uvs, cols, null, null);
            var indices = new List<int>();
            for (int i = 0; i < verts.size; i += 4)
                indices.AddRange(new[] { i, i + 1, i + 2, i + 2, i + 3, i });
            var mesh = Keep(new Mesh());
            mesh.vertices = verts.ToArray();
            mesh.uv = uvs.ToArray();
            mesh.colors32 = cols.ToArray();
            mesh.triangles = indices.ToArray();
            GameObject plain = Make("whole quads");
            plain.transform.position = mPanel.transform.position;
            plain.transform.rotation = mPanel.transform.rotation;
            plain.transform.localScale = mPanel.transform.lossyScale;
            plain.AddComponent<MeshFilter>().sharedMesh = mesh;
            plain.AddComponent<MeshRenderer>().sharedMaterial = mAtlas.spriteMaterial;
            mPanel.GetDrawCall(mAtlas.spriteMaterial, false).GetComponent<Renderer>().enabled = false;
            GraphicsHost.RenderFrame(FrameSeconds);
            whole = GraphicsHost.ReadPixels(0, 0, Width, Height);
            Object.DestroyImmediate(plain);
            mPanel.GetDrawCall(mAtlas.spriteMaterial, false).GetComponent<Renderer>().enabled = true;
        }

        static void AreSame(byte[] expected, byte[] actual)
        {
            Assert.AreEqual(expected.Length, actual.Length);
            int differ = 0, first = -1;
            for (int i = 0; i < expected.Length; ++i)
                if (expected[i] != actual[i])
                {
                    ++differ;
                    if (first < 0)
                        first = i;
                }
            Assert.AreEqual(0, differ, "bytes differ, the first at pixel (" + (first / 4 % Width) + ", " +
                                       (first / 4 / Width) + ")");
        }

        void TheScreenIsTheSameWithoutTheCut()
        {
            byte[] panel, whole;
            ScreensWithAndWithoutTheCut(out panel, out whole);
            AreSame(whole, panel);
        }

        void DrawnWholeAndTheSame()
        {
            Assert.AreEqual(5 * 4, Drawn().vertexCount, "the batch drawn whole");
            TheScreenIsTheSameWithoutTheCut();
        }

        static Color32[] Filled(int count, Color32 colour)
        {
            var texels = new Color32[count];
            for (int i = 0; i < texels.Length; ++i)
                texels[i] = colour;
            return texels;
        }

        [Test]
        public void WhatLiesUnderOpaqueQuadsIsLeftOutAndTheScreenIsTheSame()
        {
            Frames(2);
            // The back cut round the two cards' opaque middles, the first card round the block;
            // nothing under the translucent card or the cards' rings.
            Assert.Greater(Drawn().vertexCount, 5 * 4, "the quads under opaque ones are cut");
            TheScreenIsTheSameWithoutTheCut();
        }

        // An opaque sprite (every texel its samples reach, inside the block, of alpha 255) with nothing
        // of the batch under it (drawn first by depth) is drawn by itself,
        // unblended, just before the rest of the batch: the mesh's second subset, the kit's opaque
        // material in the slot after the batch's; the screen is the same.
        [Test]
        public void AnOpaqueQuadWithNothingUnderItGoesFirstUnblendedAndTheScreenIsTheSame()
        {
            Sprite("inner", -350f, 220f, 60f, 60f, -1, 1f);
            Frames(2);
            Mesh drawn = Drawn();
            Assert.AreEqual(2, drawn.subMeshCount, "the opaque quad a subset of its own");
            Assert.AreEqual(6, drawn.GetTriangles(1).Length, "that sprite alone goes first");
            Material[] materials = mPanel.GetDrawCall(mAtlas.spriteMaterial, false).GetComponent<Renderer>().sharedMaterials;
            Assert.AreEqual(2, materials.Length);
            Assert.AreEqual(mAtlas.spriteMaterial.shader.name, materials[0].shader.name);
            Assert.AreEqual("Kit/Unlit Opaque Colored", materials[1].shader.name);
            TheScreenIsTheSameWithoutTheCut();
            // Hidden again: nothing goes first, one subset.
            mPanel.transform.Find("inner-1").gameObject.SetActive(false);
            Frames(2);
            Assert.AreEqual(1, Drawn().subMeshCount);
            Assert.AreEqual(1, mPanel.GetDrawCall(mAtlas.spriteMaterial, false).GetComponent<Renderer>().sharedMaterials.Length);
            TheScreenIsTheSameWithoutTheCut();
        }

        // The rectangles, in panel units, of the quads in one of the mesh's subsets, in their order.
        static List<Rect> QuadsOf(Mesh drawn, int subset)
        {
            var rects = new List<Rect>();
            Vector3[] verts = drawn.vertices;
            int[] indices = drawn.GetTriangles(subset);
            for (int i = 0; i + 6 <= indices.Length; i += 6)
            {
                float x0 = float.MaxValue, x1 = float.MinValue, y0 = float.MaxValue, y1 = float.MinValue;
                for (int k = 0; k < 6; ++k)
                {
                    Vector3 v = verts[indices[i + k]];
                    x0 = Mathf.Min(x0, v.x);
                    x1 = Mathf.Max(x1, v.x);
                    y0 = Mathf.Min(y0, v.y);
                    y1 = Mathf.Max(y1, v.y);
                }
                rects.Add(new Rect(x0, y0, x1 - x0, y1 - y0));
            }
            return rects;
        }

        static List<Rect> OpaqueQuads(Mesh drawn)
        {
            return QuadsOf(drawn, 1);
        }

        // Wholly opaque sprites over earlier quads of the batch go first too: those quads (the first
        // card and the block under the one, the second card under the other) are cut at their edges,
        // so nothing of the batch's blended draw after them reaches under them. The second one's
        // edges fall on pixel centres (half units), where only one side of a shared edge draws; the
        // screen is the same.
        [Test]
        public void AnOpaqueQuadOverEarlierQuadsGoesFirstAndTheScreenIsTheSame()
        {
            Sprite("inner", -100f, 50f, 40f, 30f, 5, 1f);
            Sprite("inner", 180.5f, -129.5f, 40f, 30f, 6, 1f);
            Frames(2);
            Mesh drawn = Drawn();
            Assert.AreEqual(2, drawn.subMeshCount, "the opaque quads a subset of their own");
            CollectionAssert.AreEqual(new[] { new Rect(-120f, 35f, 40f, 30f), new Rect(160.5f, -144.5f, 40f, 30f) },
                                      OpaqueQuads(drawn), "both go first");
            TheScreenIsTheSameWithoutTheCut();
        }

        // The rectangles of every quad the batch draws, both subsets.
        static List<Rect> DrawnQuads(Mesh drawn)
        {
            var rects = new List<Rect>();
            for (int subset = 0; subset < drawn.subMeshCount; ++subset)
                rects.AddRange(QuadsOf(drawn, subset));
            return rects;
        }

        static bool Inside(Rect inner, Rect outer)
        {
            return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin && inner.yMax <= outer.yMax;
        }

        // A sprite opaque up to one edge (its texels past it opaque too) but translucent at the
        // others hides, up to that very edge, an earlier block lying under it: drawn nowhere. A
        // second block reaching under its translucent left end keeps that part; the screen is the
        // same. The side is 100 units over five texels, so half a texel is 10 units.
        [Test]
        public void WhatLiesUnderASpriteOpaqueUpToOneEdgeIsLeftOutAndTheScreenIsTheSame()
        {
            Sprite("side", -300f, -200f, 100f, 100f, 6, 1f);
            // Up to two units from its right edge, within its half texel there; from two units off its left edge.
            Sprite("block", -271f, -200f, 38f, 60f, 5, 1f);
            Sprite("block", -329f, -200f, 38f, 60f, 5, 1f);
            Frames(2);
            var right = new Rect(-290f, -230f, 38f, 60f);
            var left = new Rect(-348f, -230f, 38f, 60f);
            List<Rect> quads = DrawnQuads(Drawn());
            Assert.IsFalse(quads.Exists(q => q.width > 0f && q.height > 0f && Inside(q, right)), "the right block left out");
            Assert.IsTrue(quads.Exists(q => q.width > 0f && q.height > 0f && Inside(q, left)), "the left block's edge kept");
            TheScreenIsTheSameWithoutTheCut();
        }

        [Test]
        public void ATurnedCameraDrawsTheQuadsWholeAgain()
        {
            Frames(2);
            Assert.Greater(Drawn().vertexCount, 5 * 4);
            // Turned a quarter round its view: the pieces' corners would no longer fall on the
            // same screen lines, so the next frame refills the batch whole.
            mCamera.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
            Frames(1);
            DrawnWholeAndTheSame();
        }

        // A cut stays while the panel is drawn at no less than half the scale it was cut at; below
        // that the batch is filled again, cut for the new scale, in the frame the panel shrank.
        [TestCase(0.6f, false)]
        [TestCase(0.4f, true)]
        public void APanelShrunkBelowHalfItsCutScaleIsFilledAgainForIt(float scale, bool filled)
        {
            Frames(2);
            Mesh before = Drawn();
            Assert.Greater(before.vertexCount, 5 * 4);
            mPanel.transform.localScale = new Vector3(scale, scale, 1f);
            Frames(1);
            Assert.AreEqual(filled, !ReferenceEquals(before, Drawn()), "scale " + scale + ": the batch filled again");
            Assert.Greater(Drawn().vertexCount, 5 * 4, "scale " + scale + ": still cut");
            TheScreenIsTheSameWithoutTheCut();
        }

        [Test]
        public void AnAtlasTextureGivenAnotherSizeIsReadAgain()
        {
            Frames(2);
            Assert.Greater(Drawn().vertexCount, 5 * 4);
            // Twice the size and translucent everywhere: no quad hides another any more.
            Assert.IsTrue(mTexture.Resize(64, 64));
            mTexture.SetPixels32(Filled(64 * 64, new Color32(120, 40, 200, 100)));
            mTexture.Apply();
            mPanel.MarkAllMaterialsAsChanged();
            Frames(1);
            DrawnWholeAndTheSame();
        }

        [Test]
        public void ADestroyedAtlasTexturesAlphaIsLetGoAtTheNextRead()
        {
            Frames(2);
            Assert.Greater(Drawn().vertexCount, 5 * 4);
            int destroyed = mTexture.GetInstanceID();
            Assert.IsTrue(UIHiddenQuads.HoldsAlphaOf(destroyed));
            var other = Keep(new Texture2D(32, 32, TextureFormat.ARGB32, false));
            other.SetPixels32(Filled(32 * 32, new Color32(40, 200, 120, 100)));
            other.Apply();
            mAtlas.spriteMaterial.mainTexture = other;
            Object.DestroyImmediate(mTexture);
            Frames(1);
            Assert.IsFalse(UIHiddenQuads.HoldsAlphaOf(destroyed), "a destroyed texture's alpha is held");
            Assert.IsTrue(UIHiddenQuads.HoldsAlphaOf(other.GetInstanceID()));
            DrawnWholeAndTheSame();
        }

        [Test]
        public void AnAtlasMaterialGivenAnotherTextureIsCutForIt()
        {
            Frames(2);
            Assert.Greater(Drawn().vertexCount, 5 * 4);
            // The same size, translucent everywhere: the widgets themselves do not change.
            var other = Keep(new Texture2D(32, 32, TextureFormat.ARGB32, false));
            other.SetPixels32(Filled(32 * 32, new Color32(40, 200, 120, 100)));
            other.Apply();
            mAtlas.spriteMaterial.mainTexture = other;
            Frames(1);
            DrawnWholeAndTheSame();
        }
    }
}
