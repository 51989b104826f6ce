using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The widget base: the pivot change that keeps the rectangle, pixel-perfect rounding, the
    // changed flag of a repeated colour, and the raycast's order.
    [TestFixture]
    public class UIWidgetTests : KitFixture
    {
        [Test]
        public void ChangingThePivotKeepsTheRectangle()
        {
            GameObject panel = Make("panel");
            panel.AddComponent<UIPanel>();
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture widget = TextureWidget(panel, "widget", grey, 30f, 20f, 100f, 40f, 0);
            Vector3[] before = UIMath.GetWidgetCorners(widget);
            Assert.AreEqual(new Vector3(-20f, 40f, 0f), before[0], "Center: the top-left corner half the size away");
            widget.pivot = UIWidget.Pivot.TopLeft;
            Vector3[] after = UIMath.GetWidgetCorners(widget);
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(before[i], after[i], "corner " + i);
            Assert.AreEqual(new Vector3(-20f, 40f, 0f), widget.transform.localPosition);
            Assert.AreEqual(new Vector2(0f, 0f), widget.pivotOffset);
            widget.pivot = UIWidget.Pivot.BottomRight;
            Assert.AreEqual(new Vector2(-1f, 1f), widget.pivotOffset);
        }

        [Test]
        public void PixelPerfectRoundsTheScaleAndPutsOddSizesOnHalfUnits()
        {
            GameObject panel = Make("panel");
            Material grey = KitMaterial("no texture", null);
            UITexture widget = TextureWidget(panel, "widget", grey, 10.3f, 20.2f, 101.4f, 40.6f, 0);
            widget.transform.localPosition = new Vector3(10.3f, 20.2f, 2.5f);
            widget.MakePixelPerfect();
            Assert.AreEqual(new Vector3(101f, 41f, 1f), widget.transform.localScale);
            Assert.AreEqual(new Vector3(10.5f, 20.5f, 2f), widget.transform.localPosition,
                            "x = floor(x) + 0.5, y = ceil(y) - 0.5, z rounded to even");
            // A texture widget sizes itself to its texture's part first: 256 x 128, half of it.
            UITexture sized = TextureWidget(panel, "sized", grey, 0f, 0f, 1f, 1f, 0);
            var texture = Keep(new Texture2D(256, 128));
            sized.material = null;
            sized.mainTexture = texture;
            sized.uvRect = new Rect(0f, 0f, 0.5f, 1f);
            sized.MakePixelPerfect();
            Assert.AreEqual(new Vector3(128f, 128f, 1f), sized.transform.localScale);
        }

        [Test]
        public void OnlyARealChangeOrAMoveRebuilds()
        {
            UIPanel panel = Make("panel").AddComponent<UIPanel>();
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture widget = TextureWidget(panel.gameObject, "widget", grey, 0f, 0f, 10f, 10f, 0);
            Frames(2);
            Assert.IsFalse(widget.UpdateGeometry(panel, true), "nothing changed");
            widget.color = widget.color;
            Assert.IsFalse(widget.UpdateGeometry(panel, true), "the same colour again");
            widget.color = new Color(1f, 1f, 1f, 0.5f);
            Assert.IsTrue(widget.UpdateGeometry(panel, true), "only the alpha differs");
            widget.transform.localPosition += new Vector3(0.0009f, 0f, 0f);
            Assert.IsFalse(widget.UpdateGeometry(panel, true), "a move below 0.001 units");
            widget.transform.localPosition += new Vector3(0.01f, 0f, 0f);
            Assert.IsTrue(widget.UpdateGeometry(panel, true));
            widget.alpha = 0.001f;
            Assert.IsTrue(widget.UpdateGeometry(panel, true), "cleared once when it turns invisible");
            Assert.IsFalse(widget.UpdateGeometry(panel, true));
        }

        [Test]
        public void RaycastAnswersTheDeeperWidgetFirst()
        {
            Camera cam = OrthographicCamera("ui camera");
            GameObject root = Make("root");
            Assert.AreEqual(0, UIWidget.Raycast(root, new Vector2(480f, 320f)).size, "no UI camera draws the layer");
            cam.gameObject.AddComponent<UICamera>();
            root.AddComponent<UIPanel>();
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            UITexture low = TextureWidget(root, "low", grey, 0f, 0f, 100f, 100f, 1);
            UITexture high = TextureWidget(root, "high", grey, 20f, 0f, 100f, 100f, 7);
            TextureWidget(root, "elsewhere", grey, 300f, 0f, 10f, 10f, 9);
            BetterList<UIWidget> hits = UIWidget.Raycast(root, new Vector2(480f + 10f, 320f));
            Assert.AreEqual(2, hits.size);
            Assert.AreSame(high, hits[0]);
            Assert.AreSame(low, hits[1]);
        }
    }
}
