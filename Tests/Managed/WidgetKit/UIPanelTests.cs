using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The panel: widgets join the nearest panel, re-sorted by depth; one draw call per material
    // however the depths interleave; clipping culls; an unchanged frame refills nothing.
    [TestFixture]
    public class UIPanelTests : KitFixture
    {
        UIPanel MakePanel(string name)
        {
            return Make(name).AddComponent<UIPanel>();
        }

        static UIDrawCall DrawCallOf(UIPanel panel, Material material)
        {
            return panel.GetDrawCall(material, false);
        }

        static Mesh MeshOf(UIDrawCall dc)
        {
            return dc.GetComponent<MeshFilter>().sharedMesh;
        }

        [Test]
        public void WidgetsAreSortedByDepthAndEachMaterialIsOneDrawCall()
        {
            UIPanel panel = MakePanel("panel");
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            Material green = KitMaterial("green", SolidTexture(new Color32(0, 255, 0, 255)));
            UITexture deep = TextureWidget(panel.gameObject, "deep", grey, 0f, 0f, 10f, 10f, 3);
            UITexture shallow = TextureWidget(panel.gameObject, "shallow", grey, 100f, 0f, 10f, 10f, 1);
            TextureWidget(panel.gameObject, "between", green, 50f, 0f, 10f, 10f, 2);
            TextureWidget(panel.gameObject, "deepest", green, 150f, 0f, 10f, 10f, 4);
            Frames(2);
            Assert.AreEqual(4, panel.widgets.size);
            Assert.AreSame(shallow, panel.widgets[0], "depth 1 first after the re-sort");
            Assert.AreSame(deep, panel.widgets[2], "depth 3 after depths 1 and 2");
            Assert.AreEqual(2, panel.drawCalls.size, "one draw call per material");
            Mesh mesh = MeshOf(DrawCallOf(panel, grey));
            Assert.AreEqual(8, mesh.vertexCount);
            Assert.AreEqual(100f + 5f, mesh.vertices[0].x, 1e-4f, "the depth-1 widget's quad comes first");
        }

        [Test]
        public void AnUnchangedFrameRefillsNoMesh()
        {
            UIPanel panel = MakePanel("panel");
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture widget = TextureWidget(panel.gameObject, "widget", grey, 0f, 0f, 10f, 10f, 0);
            Frames(2);
            UIDrawCall dc = DrawCallOf(panel, grey);
            Mesh before = MeshOf(dc);
            Frames(3);
            Assert.AreSame(before, MeshOf(dc), "no upload: the meshes alternate on each");
            widget.color = new Color(1f, 0f, 0f, 1f);
            Frames(1);
            Assert.AreNotSame(before, MeshOf(dc), "a changed widget refills its material");
            Assert.AreEqual(new Color32(255, 0, 0, 255), MeshOf(dc).colors32[0]);
        }

        [Test]
        public void ABatchIsPlacedAgainOnlyWhenItsPanelMoves()
        {
            UIPanel panel = MakePanel("panel");
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            TextureWidget(panel.gameObject, "widget", grey, 0f, 0f, 10f, 10f, 0);
            Frames(2);
            Transform batch = DrawCallOf(panel, grey).transform;
            batch.hasChanged = false;
            Frames(3);
            Assert.IsFalse(batch.hasChanged, "an unmoved panel sets nothing on its batch's transform");
            // Turned 90 degrees about z: the rotation (0, 0, sin 45, cos 45).
            panel.transform.position = new Vector3(3f, -2f, 0.5f);
            panel.transform.rotation = new Quaternion(0f, 0f, 0.70710678f, 0.70710678f);
            panel.transform.localScale = new Vector3(2f, 2f, 1f);
            Frames(1);
            Assert.IsTrue(batch.hasChanged, "a moved panel places its batch");
            Assert.AreEqual(new Vector3(3f, -2f, 0.5f), batch.position);
            Assert.AreEqual(0.70710678f, batch.rotation.z, 1e-6f);
            Assert.AreEqual(0.70710678f, batch.rotation.w, 1e-6f);
            Assert.AreEqual(2f, batch.localScale.x, 1e-5f, "the panel's world scale");
            Assert.AreEqual(2f, batch.localScale.y, 1e-5f);
            Assert.AreEqual(1f, batch.localScale.z, 1e-5f);
            batch.hasChanged = false;
            Frames(2);
            Assert.IsFalse(batch.hasChanged, "once placed, the still panel's batch is left alone");
        }

        [Test]
        public void AlphaClipCullsWidgetsWhollyOutside()
        {
            UIPanel panel = MakePanel("clipped");
            panel.clipping = UIDrawCall.Clipping.AlphaClip;
            panel.clipRange = new Vector4(0f, 0f, 200f, 100f);
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            // Corners from x 90 to 130, and from 101 to 130 (centre, width).
            UITexture across = TextureWidget(panel.gameObject, "across", grey, 110f, 0f, 40f, 10f, 0);
            UITexture outside = TextureWidget(panel.gameObject, "outside", grey, 115.5f, 0f, 29f, 10f, 0);
            Assert.IsTrue(panel.IsVisible(across));
            Assert.IsFalse(panel.IsVisible(outside));
            panel.cullWhileDragging = true;
            Frames(2);
            Assert.AreEqual(4, MeshOf(DrawCallOf(panel, grey)).vertexCount, "only the widget across the edge is drawn");
        }

        // A world position is tested against the clip rectangle in the panel's own space, edges
        // included; a faded-out panel shows nothing and an unclipped one everything.
        [Test]
        public void AWorldPositionIsVisibleInsideTheClipRectangleOfAShownPanel()
        {
            UIPanel panel = MakePanel("window");
            panel.transform.position = new Vector3(30f, -10f, 0f);
            panel.clipping = UIDrawCall.Clipping.AlphaClip;
            // Centre (0, 0), 200 x 100: local x from -100 to 100, y from -50 to 50.
            panel.clipRange = new Vector4(0f, 0f, 200f, 100f);
            var cases = new[]
            {
                new { world = new Vector3(125f, -10f, 0f), visible = true },
                new { world = new Vector3(130f, 40f, 5f), visible = true },
                new { world = new Vector3(-70f, -60f, 0f), visible = true },
                new { world = new Vector3(131f, -10f, 0f), visible = false },
                new { world = new Vector3(30f, 41f, 0f), visible = false },
                new { world = new Vector3(-71f, -10f, 0f), visible = false },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.visible, panel.IsVisible(c.world), c.world.ToString());
            panel.alpha = 0.0009f;
            Assert.IsFalse(panel.IsVisible(new Vector3(30f, -10f, 0f)), "faded out");
            panel.alpha = 1f;
            panel.clipping = UIDrawCall.Clipping.None;
            Assert.IsTrue(panel.IsVisible(new Vector3(5000f, 0f, 0f)), "no clipping");
            panel.alpha = 0f;
            Assert.IsFalse(panel.IsVisible(new Vector3(30f, -10f, 0f)), "faded out without clipping");
        }

        [Test]
        public void AlphaIsClampedAndReachesTheWidgets()
        {
            UIPanel panel = MakePanel("faded");
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture widget = TextureWidget(panel.gameObject, "widget", grey, 0f, 0f, 10f, 10f, 0);
            panel.alpha = 1.5f;
            Assert.AreEqual(1f, panel.alpha);
            panel.alpha = 0.5f;
            widget.alpha = 0.5f;
            Assert.AreEqual(0.25f, widget.finalAlpha);
            Frames(2);
            Assert.AreEqual(63, MeshOf(DrawCallOf(panel, grey)).colors32[0].a, "0.25 of 255, truncated");
        }

        [Test]
        public void AWidgetBelowAnObjectWithoutPanelGetsOneOnItsTopMostAncestor()
        {
            GameObject root = Make("root");
            GameObject middle = MakeChild(root, "middle");
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture widget = TextureWidget(middle, "widget", grey, 0f, 0f, 10f, 10f, 0);
            Assert.IsNull(UIPanel.Find(root.transform, true), "the top-most object itself gets none");
            Frames(2);
            UIPanel made = root.GetComponent<UIPanel>();
            Assert.IsNotNull(made);
            Assert.IsTrue(made.sortByDepth);
            Assert.AreSame(made, widget.panel);
        }
    }
}
