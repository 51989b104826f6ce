using System.Collections.Generic;
using System.Reflection;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The sprite atlas: replacement chains, pixel size, coordinate units, lookups by name and
    // the refresh of the sprites that draw from it.
    [TestFixture]
    public class UIAtlasTests : KitFixture
    {
        [Test]
        public void ReplacementsNeverLoop()
        {
            UIAtlas a = MakeAtlas("a", 0, 0);
            UIAtlas b = MakeAtlas("b", 0, 0, Record("in b", 0, 0, 1, 1));
            UIAtlas c = MakeAtlas("c", 0, 0);
            a.replacement = a;
            Assert.IsNull(a.replacement, "an atlas does not replace itself");
            a.replacement = b;
            b.replacement = a;
            Assert.IsNull(a.replacement, "A's link goes first");
            Assert.AreSame(a, b.replacement);
            b.replacement = null;
            a.replacement = b;
            b.replacement = c;
            string log;
            using (var console = new ConsoleCapture())
            {
                c.replacement = a;
                log = console.Text;
            }
            Assert.IsNull(c.replacement, "a longer loop is refused");
            StringAssert.Contains("Atlas 'a' cannot replace 'c': its replacements lead back to it", log);
            Assert.AreSame(c.spriteList, a.spriteList, "queries follow the chain to its end");
            Assert.IsTrue(UIAtlas.CheckIfRelated(a, c));
            Assert.IsFalse(UIAtlas.CheckIfRelated(a, null));
        }

        [Test]
        public void ALoadedLoopAnswersForItself()
        {
            UIAtlas a = MakeAtlas("a", 0, 0, Record("a1", 0, 0, 1, 1));
            UIAtlas b = MakeAtlas("b", 0, 0);
            UIAtlas c = MakeAtlas("c", 0, 0);
            FieldInfo field = typeof(UIAtlas).GetField("mReplacement", BindingFlags.NonPublic | BindingFlags.Instance);
            field.SetValue(a, b);
            field.SetValue(b, c);
            field.SetValue(c, a);
            Assert.IsNotNull(a.GetSprite("a1"));
            Assert.IsTrue(UIAtlas.CheckIfRelated(a, c));
        }

        [TestCase(10f, 4f)]
        [TestCase(0.1f, 0.25f)]
        [TestCase(2.5f, 2.5f)]
        public void PixelSizeIsClamped(float given, float stored)
        {
            UIAtlas atlas = MakeAtlas("atlas", 0, 0);
            atlas.pixelSize = given;
            Assert.AreEqual(stored, atlas.pixelSize);
        }

        [Test]
        public void CoordinatesConvertBothWays()
        {
            UIAtlas atlas = MakeAtlas("atlas", 512, 256, Record("s", 0, 0, 64, 32));
            atlas.coordinates = UIAtlas.Coordinates.TexCoords;
            Rect uv = atlas.GetSprite("s").outer;
            Assert.AreEqual(0f, uv.xMin, 1e-6f);
            Assert.AreEqual(0.125f, uv.xMax, 1e-6f);
            Assert.AreEqual(0.875f, uv.yMin, 1e-6f);
            Assert.AreEqual(1f, uv.yMax, 1e-6f);
            atlas.coordinates = UIAtlas.Coordinates.Pixels;
            Assert.AreEqual(new Rect(0, 0, 64, 32), atlas.GetSprite("s").outer);

            UIAtlas bare = MakeAtlas("bare", 0, 0, Record("s", 0, 0, 64, 32));
            bare.coordinates = UIAtlas.Coordinates.TexCoords;
            Assert.AreEqual(UIAtlas.Coordinates.Pixels, bare.coordinates, "no material, no conversion");
        }

        [Test]
        public void LookupsByName()
        {
            UIAtlas atlas = MakeAtlas("atlas", 0, 0, Record("Button Up", 0, 0, 1, 1), Record("button", 0, 0, 1, 1),
                                      Record("big button down", 0, 0, 1, 1), null, Record("", 0, 0, 1, 1));
            Assert.IsNull(atlas.GetSprite("BUTTON"), "case-sensitive");
            Assert.AreEqual("button", atlas.GetSprite("button").name);
            Assert.AreEqual(new[] { "button" }, atlas.GetListOfSprites("BUTTON").ToArray(), "a name in another case alone");
            Assert.AreEqual(new[] { "Button Up" }, atlas.GetListOfSprites("up butt").ToArray());
            Assert.AreEqual(new[] { "Button Up", "button", "big button down" }, atlas.GetListOfSprites("   ").ToArray());
            Assert.AreEqual(3, atlas.GetListOfSprites().size);
        }

        [Test]
        public void TheFirstMaterialFixesPremultipliedToFalse()
        {
            UIAtlas atlas = MakeAtlas("atlas", 0, 0);
            var premultiplied = Keep(new Material(KitShader("Kit/Premultiplied Colored")));
            atlas.spriteMaterial = premultiplied;
            Assert.IsFalse(atlas.premultipliedAlpha);
            atlas.spriteMaterial = Keep(new Material(KitShader("Kit/Premultiplied Colored")));
            Assert.IsTrue(atlas.premultipliedAlpha);
        }

        [Test]
        public void MarkAsDirtyRefreshesTheSpritesOfRelatedAtlases()
        {
            UIAtlas atlas = MakeAtlas("atlas", 64, 64, Record("s", 0, 0, 16, 16));
            UIAtlas front = MakeAtlas("front", 0, 0);
            front.replacement = atlas;
            UISprite sprite = MakeChild(Make("panel"), "sprite").AddComponent<UISprite>();
            sprite.atlas = front;
            sprite.spriteName = "s";
            Frames(1);
            Assert.AreEqual(0.25f, sprite.outerUV.xMax, 1e-6f);
            atlas.GetSprite("s").outer = new Rect(0, 0, 32, 16);
            Assert.AreEqual(0.25f, sprite.outerUV.xMax, 1e-6f, "the sprite keeps what it resolved");
            atlas.MarkAsDirty();
            Assert.AreEqual(0.5f, sprite.outerUV.xMax, 1e-6f);
        }
    }
}
