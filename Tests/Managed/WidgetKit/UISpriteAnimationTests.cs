using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The flip-book and the image button, both swapping a sprite's image by name.
    [TestFixture]
    public class UISpriteAnimationTests : KitFixture
    {
        UIAtlas mAtlas;

        [SetUp]
        public void MakeAtlas()
        {
            mAtlas = MakeAtlas("atlas", 64, 64, Record("walk3", 0, 0, 8, 8), Record("b2", 0, 0, 2, 2), Record("walk1", 0, 0, 8, 8),
                               Record("a1", 0, 0, 1, 1), Record("walk4", 0, 0, 8, 8), Record("b1", 0, 0, 2, 2),
                               Record("walk2", 0, 0, 8, 8), Record("idle", 0, 0, 10, 6), Record("hover", 0, 0, 12, 8),
                               Record("pressed", 0, 0, 14, 10), Record("disabled", 0, 0, 16, 12));
        }

        UISpriteAnimation Animation(string prefix, int fps, bool loop)
        {
            GameObject go = Make("animated");
            UISprite sprite = go.AddComponent<UISprite>();
            sprite.atlas = mAtlas;
            UISpriteAnimation animation = go.AddComponent<UISpriteAnimation>();
            animation.namePrefix = prefix;
            animation.framesPerSecond = fps;
            animation.loop = loop;
            return animation;
        }

        [Test]
        public void NamesSortAsTheCultureOrdersThem()
        {
            var names = new BetterList<string>();
            names.Add("c");
            names.Add("B");
            names.Add("a");
            names.Sort(UIAtlas.CompareString);
            Assert.AreEqual(new[] { "a", "B", "c" }, names.ToArray());
            UISpriteAnimation animation = Animation("b", 30, true);
            Assert.AreEqual(2, animation.frames, "b2, b1 of the atlas");
        }

        // At a thousand frames per second every host frame of 1/60 s advances one image, the
        // first frame (which starts the animation) too.
        [Test]
        public void ALoopAndARunThatEndsOnItsLastImage()
        {
            UISpriteAnimation animation = Animation("walk", 1000, true);
            UISprite sprite = animation.GetComponent<UISprite>();
            Frames(1);
            Assert.AreEqual(4, animation.frames);
            string seen = "";
            for (int i = 0; i < 5; ++i)
            {
                Frames(1);
                seen += sprite.spriteName + " ";
            }
            Assert.AreEqual("walk3 walk4 walk1 walk2 walk3 ", seen);
            Assert.AreEqual(new Vector3(8f, 8f, 1f), sprite.transform.localScale, "each image pixel-perfect");

            animation.loop = false;
            Frames(5);
            Assert.IsFalse(animation.isPlaying);
            Assert.AreEqual("walk4", sprite.spriteName, "a run that ends keeps its last image");
            animation.Reset();
            Assert.IsTrue(animation.isPlaying);
            Assert.AreEqual("walk1", sprite.spriteName);
        }

        [Test]
        public void AListThatShrankWrapsItsIndex()
        {
            UISpriteAnimation animation = Animation("walk", 1000, true);
            UISprite sprite = animation.GetComponent<UISprite>();
            Frames(3);
            Assert.AreEqual("walk4", sprite.spriteName);
            animation.namePrefix = "b";
            Frames(1);
            Assert.AreEqual("b1", sprite.spriteName, "index 3 of a list of two wraps to the first");
            Frames(1);
            Assert.AreEqual("b2", sprite.spriteName);
        }

        // At two images a second no host frame of 1/60 s advances one, yet each shows the current
        // image: the first shows image 0 over what the scene had set, and a name set from outside
        // is put back the frame after.
        [Test]
        public void EveryPlayingFrameShowsTheCurrentImage()
        {
            UISpriteAnimation animation = Animation("walk", 2, true);
            UISprite sprite = animation.GetComponent<UISprite>();
            sprite.spriteName = "idle";
            Frames(2);
            Assert.AreEqual("walk1", sprite.spriteName, "the first image at once");
            Assert.AreEqual(new Vector3(8f, 8f, 1f), sprite.transform.localScale);
            sprite.spriteName = "hover";
            Frames(1);
            Assert.AreEqual("walk1", sprite.spriteName, "still the first image");
        }

        [Test]
        public void OneImageOrNoRateIsNeverAdvanced()
        {
            UISpriteAnimation single = Animation("a", 1000, true);
            UISprite sprite = single.GetComponent<UISprite>();
            sprite.spriteName = "idle";
            Frames(3);
            Assert.AreEqual("idle", sprite.spriteName);
            UISpriteAnimation still = Animation("walk", 0, true);
            UISprite stillSprite = still.GetComponent<UISprite>();
            stillSprite.spriteName = "idle";
            Frames(3);
            Assert.AreEqual("idle", stillSprite.spriteName);
            Assert.IsTrue(still.isPlaying);
        }

        UIImageButton Button(bool withCollider)
        {
            GameObject go = Make("button");
            if (withCollider)
                go.AddComponent<BoxCollider>().isTrigger = true;
            UISprite sprite = go.AddComponent<UISprite>();
            sprite.atlas = mAtlas;
            UIImageButton button = go.AddComponent<UIImageButton>();
            button.idleSpriteName = "idle";
            button.hoverSpriteName = "hover";
            button.pressedSpriteName = "pressed";
            button.disabledSpriteName = "disabled";
            Frames(1);
            return button;
        }

        [Test]
        public void AnImageButtonShowsItsState()
        {
            UIImageButton button = Button(true);
            UISprite sprite = button.GetComponent<UISprite>();
            Assert.AreEqual("idle", sprite.spriteName);
            Assert.AreEqual(new Vector3(10f, 6f, 1f), sprite.transform.localScale, "sized to its image");
            button.SendMessage("OnHover", true);
            Assert.AreEqual("hover", sprite.spriteName);
            button.SendMessage("OnPress", true);
            Assert.AreEqual("pressed", sprite.spriteName);
            Assert.AreEqual(new Vector3(14f, 10f, 1f), sprite.transform.localScale);
            button.SendMessage("OnPress", false);
            Assert.AreEqual("idle", sprite.spriteName, "not highlighted by the UI camera");
            button.isEnabled = false;
            Assert.AreEqual("disabled", sprite.spriteName);
            button.SendMessage("OnHover", true);
            Assert.AreEqual("disabled", sprite.spriteName, "a disabled button ignores hovering");
            button.isEnabled = true;
            Assert.AreEqual("idle", sprite.spriteName);

            UIImageButton bare = Button(false);
            Assert.AreEqual("disabled", bare.GetComponent<UISprite>().spriteName, "no collider: always disabled");
            bare.isEnabled = true;
            Assert.IsFalse(bare.isEnabled);
            bare.targetSprite = null;
            bare.SendMessage("OnPress", true);
        }
    }
}
