using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The plain fields an animation writes, copied each frame onto the widget and panel of their
    // object; driven here by a clip of the engine's animation, as content drives them.
    [TestFixture]
    public class AnimatedDriverTests : KitFixture
    {
        [Test]
        public void AnAnimatedAlphaFadesBothTheWidgetAndThePanelOnItsObject()
        {
            GameObject go = Make("faded");
            UIPanel panel = go.AddComponent<UIPanel>();
            UITexture widget = go.AddComponent<UITexture>();
            AnimatedAlpha driver = go.AddComponent<AnimatedAlpha>();
            driver.alpha = 0.5f;
            Frames(1);
            Assert.AreEqual(0.5f, widget.alpha, "applied at start");
            Assert.AreEqual(0.5f, panel.alpha);
            Assert.AreEqual(0.25f, widget.finalAlpha, 1e-6f, "its own half under a half panel");
            driver.alpha = 1.5f;
            Frames(1);
            Assert.AreEqual(1f, panel.alpha, "the panel clamps");
            Assert.AreEqual(1.5f, widget.color.a, "the widget's colour keeps it");

            Animation anim = AddLinearClip(go, "drive", typeof(AnimatedAlpha), "alpha", 1f, 0f, 1f);
            anim.Play("drive");
            Frames(30);
            Assert.AreEqual(0.5f, driver.alpha, 0.02f, "the clip writes the field");
            // The clip is sampled after the scripts' update: the copy follows on the next frame.
            float written = driver.alpha;
            anim.enabled = false;
            Frames(1);
            Assert.AreEqual(written, widget.alpha, 1e-6f);
            Assert.AreEqual(written, panel.alpha, 1e-6f);
        }

        [Test]
        public void AnAnimatedAlphaWithOnlyAPanelOrAColourWithoutWidgetDrivesWhatIsThere()
        {
            GameObject panelOnly = Make("panel only");
            UIPanel panel = panelOnly.AddComponent<UIPanel>();
            panelOnly.AddComponent<AnimatedAlpha>().alpha = 0.25f;
            GameObject bare = Make("bare");
            bare.AddComponent<AnimatedColor>().color = Color.red;
            Frames(2);
            Assert.AreEqual(0.25f, panel.alpha);
        }

        [Test]
        public void AnAnimatedColourTintsTheWidgetEachFrame()
        {
            GameObject go = Make("tinted");
            UITexture widget = go.AddComponent<UITexture>();
            AnimatedColor driver = go.AddComponent<AnimatedColor>();
            Frames(1);
            Assert.AreEqual(Color.white, widget.color, "white by default");
            Animation anim = AddLinearClip(go, "drive", typeof(AnimatedColor), "color.g", 1f, 0f, 1f);
            anim.Play("drive");
            Frames(30);
            Assert.AreEqual(0.5f, driver.color.g, 0.02f, "the clip writes the field");
            anim.enabled = false;
            Frames(1);
            Assert.AreEqual(driver.color, widget.color, "copied on the next update");
            widget.color = Color.blue;
            Frames(1);
            Assert.AreEqual(driver.color, widget.color, "and again every frame");
        }
    }
}
