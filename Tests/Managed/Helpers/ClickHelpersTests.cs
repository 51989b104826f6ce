using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The click guard, the click-triggered particles, the colour lock and the fill driver.
    [TestFixture]
    public class ClickHelpersTests : GameFixture
    {
        [Test]
        public void TheGuardTakesNoSecondClickWithinItsLockTime()
        {
            Time.timeScale = 1f;
            GameObject button = Make("button", typeof(BoxCollider));
            ClickGuard guard = button.AddComponent<ClickGuard>();
            RunFrame(0.25f);
            Assert.AreSame(button.collider, guard.targetCollider);
            button.SendMessage("OnClick");
            Assert.IsFalse(button.collider.enabled, "locked by the click");
            RunFrame(0.25f);
            RunFrame(0.25f);
            Assert.IsFalse(button.collider.enabled, "still locked after 0.5 s");
            RunFrame(0.25f);
            RunFrame(0.25f);
            Assert.IsTrue(button.collider.enabled, "open again after 0.7 s");
            button.SendMessage("OnClick");
            button.SetActive(false);
            button.SetActive(true);
            Assert.IsTrue(button.collider.enabled, "enabling opens it at once");
        }

        [Test]
        public void AGuardedImageButtonShowsItsDisabledFaceWhileLocked()
        {
            Time.timeScale = 1f;
            GameObject button = Make("button", typeof(BoxCollider));
            UISprite face = Make("face").AddComponent<UISprite>();
            face.transform.parent = button.transform;
            UIImageButton image = button.AddComponent<UIImageButton>();
            image.targetSprite = face;
            image.idleSpriteName = image.hoverSpriteName = "idle";
            image.pressedSpriteName = "pressed";
            image.disabledSpriteName = "disabled";
            button.AddComponent<ClickGuard>();
            RunFrame(0.25f);
            Assert.AreEqual("idle", face.spriteName);
            button.SendMessage("OnPress", true);
            Assert.AreEqual("pressed", face.spriteName);
            button.SendMessage("OnPress", false);
            button.SendMessage("OnClick");
            Assert.IsFalse(button.collider.enabled, "locked by the click");
            Assert.AreEqual("disabled", face.spriteName, "the lock shows");
            RunFrame(0.25f);
            RunFrame(0.25f);
            RunFrame(0.25f);
            RunFrame(0.25f);
            Assert.IsTrue(button.collider.enabled, "open again after 0.7 s");
            Assert.AreEqual("idle", face.spriteName, "and shown open");
        }

        // A click particle player on the button with a stopped system of its own object to play.
        ClickParticlePlayer MakeParticlePlayer(GameObject button, out ParticleSystem system)
        {
            system = Make("particles", typeof(ParticleSystem)).GetComponent<ParticleSystem>();
            system.playOnAwake = false;
            system.Stop();
            ClickParticlePlayer player = button.AddComponent<ClickParticlePlayer>();
            player.particles = new[] { system };
            return player;
        }

        [Test]
        public void ASecondClickPostponesTheOnePlay()
        {
            Time.timeScale = 1f;
            GameObject button = Make("button");
            ParticleSystem system;
            ClickParticlePlayer player = MakeParticlePlayer(button, out system);
            player.delay = 1f;
            RunFrame(0.25f);
            button.SendMessage("OnClick");
            RunFrame(0.25f);
            RunFrame(0.25f);
            button.SendMessage("OnClick");
            float due = player.dueTime;
            Assert.AreEqual(GameBehaviour.GetTime() + 1f, due, 1e-4f, "moved to the second click's time");
            RunFrame(0.25f);
            RunFrame(0.25f);
            RunFrame(0.25f);
            Assert.IsFalse(system.isPlaying, "not at the first click's due time");
            RunFrame(0.25f);
            RunFrame(0.25f);
            Assert.IsTrue(system.isPlaying, "played once the second is due");
            Assert.AreEqual(0f, player.dueTime);
        }

        // A play button's click changes the phase, which closes the button's screen in the same
        // frame: sparks due at once still fly, from their own object.
        [Test]
        public void AClickDueAtOncePlaysThoughItClosesTheButton()
        {
            Time.timeScale = 1f;
            GameObject button = Make("button");
            ParticleSystem system;
            ClickParticlePlayer player = MakeParticlePlayer(button, out system);
            RunFrame(0.25f);
            button.SendMessage("OnClick");
            button.SetActive(false);
            RunFrame(0.25f);
            Assert.IsTrue(system.isPlaying, "played by the click");
            Assert.AreEqual(0f, player.dueTime, "nothing left to play when the button opens again");
        }

        [Test]
        public void TheLockHoldsTheColourAndTheDriverFillsOnlyAFilledSprite()
        {
            GameObject made = Make("widget");
            UISprite filled = made.AddComponent<UISprite>();
            filled.type = UISprite.Type.Filled;
            WidgetColorLock colourLock = made.AddComponent<WidgetColorLock>();
            colourLock.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            SpriteFillDriver driver = made.AddComponent<SpriteFillDriver>();
            driver.fillAmount = 0.4f;
            filled.color = Color.red;
            RunFrame(FrameSeconds);
            Assert.AreEqual(0.5f, filled.color.g, 1e-6f);
            Assert.AreEqual(0.4f, filled.fillAmount, 1e-6f);

            GameObject plain = Make("plain");
            UISprite simple = plain.AddComponent<UISprite>();
            SpriteFillDriver ignored = plain.AddComponent<SpriteFillDriver>();
            ignored.fillAmount = 0.3f;
            RunFrame(FrameSeconds);
            Assert.IsNull(ignored.sprite, "a sprite that is not filled is not driven");
            Assert.AreEqual(1f, simple.fillAmount, 1e-6f);
        }
    }
}
