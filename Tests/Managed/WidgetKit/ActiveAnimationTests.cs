using AnimationOrTween;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Clips played on real time by the kit instead of the engine, forward and back, with the
    // enable and disable conditions.
    [TestFixture]
    public class ActiveAnimationTests : KitFixture
    {
        // An object whose clip "slide" moves it from x 0 to x 100 in 2 s.
        Animation Sliding(string name)
        {
            return AddLinearClip(Make(name), "slide", typeof(Transform), "localPosition.x", 0f, 100f, 2f);
        }

        [Test]
        public void ClipsRunOnRealTimeAndAReverseFromTheStartBeginsAtTheEnd()
        {
            Animation anim = Sliding("reversed");
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                ActiveAnimation aa = ActiveAnimation.Play(anim, "slide", Direction.Reverse);
                Assert.IsNotNull(aa);
                Assert.IsFalse(anim.enabled, "the engine's own playback is off");
                Assert.AreEqual(2f, anim["slide"].time, 1e-6f, "reverse from time 0 starts at the clip's length");
                Assert.AreEqual(100f, anim.transform.localPosition.x, 1e-3f, "the first pose shows at once");
                GraphicsHost.RunFrame(0f);
                GraphicsHost.RunFrame(0.5f);
                Assert.AreEqual(75f, anim.transform.localPosition.x, 1e-3f, "half a real second back with the game paused");
                Assert.IsTrue(aa.isPlaying);
                GraphicsHost.RunFrame(0f);
                Assert.AreEqual(75f, anim.transform.localPosition.x, 1e-3f, "a zero delta neither advances nor finishes");
                Assert.IsTrue(aa.enabled);
                int finished = 0;
                aa.onFinished = a => ++finished;
                GraphicsHost.RunFrame(1f);
                GraphicsHost.RunFrame(1f);
                Assert.AreEqual(0f, anim.transform.localPosition.x, 1e-3f);
                Assert.AreEqual(1, finished);
                Assert.IsFalse(aa.enabled);
                Assert.IsFalse(aa.isPlaying);
            }
            finally
            {
                Time.timeScale = scale;
            }
        }

        // The component's own play runs its clips again without the static play's reset of the
        // callbacks: a screen that set its finish handler once keeps hearing it.
        [Test]
        public void TheComponentsOwnPlayKeepsItsCallbacks()
        {
            Animation anim = Sliding("replayed");
            ActiveAnimation aa = ActiveAnimation.Play(anim, "slide", Direction.Forward);
            int finished = 0;
            aa.onFinished = a => ++finished;
            GraphicsHost.RunFrame(0f);
            GraphicsHost.RunFrame(1f);
            GraphicsHost.RunFrame(1.1f);
            Assert.AreEqual(1, finished);
            Assert.AreEqual(100f, anim.transform.localPosition.x, 1e-3f);

            aa.Play("slide", Direction.Toggle);
            Assert.IsTrue(aa.enabled);
            GraphicsHost.RunFrame(0f);
            GraphicsHost.RunFrame(0.5f);
            Assert.AreEqual(75f, anim.transform.localPosition.x, 1e-3f, "a toggle after a forward play runs back");
            GraphicsHost.RunFrame(1f);
            GraphicsHost.RunFrame(1f);
            Assert.AreEqual(0f, anim.transform.localPosition.x, 1e-3f);
            Assert.AreEqual(2, finished, "the handler set before is called again");
        }

        [Test]
        public void DisableAfterReverseDeactivatesOnlyAfterAReverse()
        {
            Animation anim = Sliding("panel");
            ActiveAnimation aa = ActiveAnimation.Play(anim, null, Direction.Toggle, EnableCondition.DoNothing,
                                                      DisableCondition.DisableAfterReverse);
            aa.onFinished = a => { };
            GraphicsHost.RunFrame(0f);
            GraphicsHost.RunFrame(1f);
            GraphicsHost.RunFrame(1f);
            GraphicsHost.RunFrame(0.1f);
            Assert.AreEqual(100f, anim.transform.localPosition.x, 1e-3f, "a first toggle plays forward");
            Assert.IsFalse(aa.enabled, "finished");
            Assert.IsTrue(anim.gameObject.activeSelf, "a forward play leaves it active");

            aa = ActiveAnimation.Play(anim, null, Direction.Toggle, EnableCondition.DoNothing, DisableCondition.DisableAfterReverse);
            Assert.IsNull(aa.onFinished, "each play starts without callbacks");
            GraphicsHost.RunFrame(0f);
            GraphicsHost.RunFrame(1f);
            GraphicsHost.RunFrame(1f);
            GraphicsHost.RunFrame(0.1f);
            Assert.AreEqual(0f, anim.transform.localPosition.x, 1e-3f, "the second toggle runs back");
            Assert.IsFalse(anim.gameObject.activeSelf, "deactivated after the reverse");

            Assert.IsNull(ActiveAnimation.Play(anim, Direction.Forward), "an inactive object with DoNothing plays nothing");
            aa = ActiveAnimation.Play(anim, null, Direction.Forward, EnableCondition.EnableThenPlay, DisableCondition.DoNotDisable);
            Assert.IsNotNull(aa);
            Assert.IsTrue(anim.gameObject.activeSelf, "EnableThenPlay activates it first");
        }
    }
}
