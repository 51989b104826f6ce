using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The texture widget's own material: made once around its texture, replaced by a given one,
    // and the shader and texture changes that reach it.
    [TestFixture]
    public class UITextureTests : KitFixture
    {
        [Test]
        public void AWidgetWithoutMaterialMakesOneOfItsOwn()
        {
            Texture2D texture = Keep(new Texture2D(256, 128));
            UITexture widget = Make("picture").AddComponent<UITexture>();
            widget.mainTexture = texture;
            Material own = widget.material;
            Assert.IsNotNull(own);
            Assert.IsTrue(widget.hasDynamicMaterial);
            Assert.AreSame(own, widget.material, "made once");
            Assert.AreEqual(UILiterals.TextureDefaultShader, own.shader.name);
            Assert.AreSame(texture, own.mainTexture);
            Assert.AreEqual((HideFlags)4, own.hideFlags, "not saved with the scene");
            Assert.IsFalse(widget.premultipliedAlpha);

            // The same shader again changes nothing; another reaches the own material and the
            // premultiplied answer is taken from its name again.
            Shader premultiplied = KitShader("Kit/Premultiplied Colored");
            widget.shader = own.shader;
            Assert.AreSame(own, widget.material);
            widget.shader = premultiplied;
            Assert.AreSame(premultiplied, own.shader);
            Assert.IsTrue(widget.premultipliedAlpha);
        }

        [Test]
        public void AGivenMaterialReplacesTheOwnOne()
        {
            UITexture widget = Make("picture").AddComponent<UITexture>();
            Material own = widget.material;
            Material given = KitMaterial("given", SolidTexture(new Color32(1, 2, 3, 255)));
            widget.material = given;
            Frames(1);
            Assert.IsTrue(own == null, "the own material is destroyed");
            Assert.IsFalse(widget.hasDynamicMaterial);
            Assert.AreSame(given, widget.material);
            Assert.AreSame(given.mainTexture, widget.mainTexture, "the given material's texture");

            widget.material = null;
            Material again = widget.material;
            Assert.IsNotNull(again, "a new own material on the next request");
            Assert.IsTrue(widget.hasDynamicMaterial);
            Assert.IsTrue(given != null, "a given material is never destroyed");
        }

        [Test]
        public void PixelPerfectTakesTheDrawnRectangle()
        {
            UITexture widget = Make("picture").AddComponent<UITexture>();
            widget.mainTexture = Keep(new Texture2D(256, 128));
            widget.uvRect = new Rect(0f, 0f, 0.5f, 1f);
            widget.MakePixelPerfect();
            Assert.AreEqual(new Vector3(128f, 128f, 1f), widget.transform.localScale);

            UITexture blank = Make("blank").AddComponent<UITexture>();
            blank.transform.localScale = new Vector3(7.4f, 9f, 1f);
            blank.MakePixelPerfect();
            Assert.AreEqual(new Vector3(7f, 9f, 1f), blank.transform.localScale, "no texture: the base rounding only");
        }

        [Test]
        public void OneQuadOverTheRectangle()
        {
            UIPanel panel = Make("panel").AddComponent<UIPanel>();
            panel.alpha = 0.5f;
            UITexture widget = MakeChild(panel.gameObject, "picture").AddComponent<UITexture>();
            widget.uvRect = new Rect(0.25f, 0.5f, 0.5f, 0.25f);
            widget.color = new Color(1f, 0.5f, 0f, 0.5f);
            Frames(1);
            Assert.AreSame(panel, widget.panel);
            var verts = new BetterList<Vector3>();
            var uvs = new BetterList<Vector2>();
            var cols = new BetterList<Color32>();
            widget.OnFill(verts, uvs, cols);
            Assert.AreEqual(4, verts.size);
            Assert.AreEqual(new Vector3(1f, 0f, 0f), verts[0]);
            Assert.AreEqual(new Vector3(0f, -1f, 0f), verts[2]);
            Assert.AreEqual(new Vector2(0.75f, 0.75f), uvs[0]);
            Assert.AreEqual(new Vector2(0.25f, 0.5f), uvs[2]);
            Assert.AreEqual(new Color32(255, 127, 0, 63), cols[3], "the widget's colour faded by its panel");
        }
    }
}
