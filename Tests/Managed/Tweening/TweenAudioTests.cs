using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Audio tweens on a source's volume and pitch, and one-shots timed by their clip.
    [TestFixture]
    public class TweenAudioTests : TweenFixture
    {
        static AudioClip ThreeSeconds()
        {
            return AudioClip.CreateUserClip("Three seconds", 3 * 8000, 1, 8000, false, false);
        }

        void RunUntilDone(GameObject target, int frames)
        {
            for (int frame = 0; frame < frames && Tween.Count(target) > 0; ++frame)
                RunFrame();
        }

        [Test]
        public void AVolumeAloneFadesTheVolumeAndKeepsThePitch()
        {
            GameObject speaker = Make("Speaker", typeof(AudioSource));
            speaker.audio.volume = 0.8f;
            speaker.audio.pitch = 1.25f;
            Tween.AudioTo(speaker, Tween.MakeArgs("volume", 0, "duration", 0.1f));
            bool between = false;
            for (int frame = 0; frame < 30 && Tween.Count(speaker) > 0; ++frame)
            {
                RunFrame();
                Assert.AreEqual(1.25f, speaker.audio.pitch, "frame " + frame);
                between |= speaker.audio.volume > 0f && speaker.audio.volume < 0.8f;
            }
            Assert.IsTrue(between, "a fade, not a jump");
            Assert.AreEqual(0f, speaker.audio.volume);
            Assert.AreEqual(0, Tween.Count(speaker));
        }

        [Test]
        public void TheSourceIsTheGivenOneUnlessNull()
        {
            GameObject speaker = Make("Speaker", typeof(AudioSource));
            GameObject other = Make("Other", typeof(AudioSource));
            Tween.AudioTo(speaker, Tween.MakeArgs("pitch", 2, "duration", 0.05f, "audiosource", other.audio));
            RunUntilDone(speaker, 20);
            Tween.AudioTo(other, Tween.MakeArgs("volume", 0.5f, "duration", 0.05f, "audiosource", null));
            RunUntilDone(other, 20);
            Assert.AreEqual(1f, speaker.audio.pitch);
            Assert.AreEqual(2f, other.audio.pitch);
            Assert.AreEqual(0.5f, other.audio.volume, "a null source counts as none");

            GameObject mute = Make("Mute");
            Tween.AudioTo(mute, Tween.MakeArgs("volume", 0f, "updatemessage", "OnTweenValue"));
            RunFrame();
            Assert.AreEqual(0, Tween.Count(), "without a source the tween ends at once");
            Assert.IsNull(mute.GetComponent<AudioSource>());
            Tween.AudioFrom(mute, Tween.MakeArgs("volume", 0f));
            Assert.AreEqual(0, Tween.Count(), "nothing to swap: nothing launched");
        }

        [Test]
        public void AudioFromStartsAtTheGivenValuesAndReturns()
        {
            GameObject speaker = Make("Speaker", typeof(AudioSource));
            speaker.audio.volume = 0.6f;
            Tween.AudioFrom(speaker, 0.1f, 0.5f, 0.05f);
            Assert.AreEqual(0.1f, speaker.audio.volume);
            Assert.AreEqual(0.5f, speaker.audio.pitch);
            RunUntilDone(speaker, 20);
            Assert.AreEqual(0.6f, speaker.audio.volume);
            Assert.AreEqual(1f, speaker.audio.pitch);
        }

        [Test]
        public void AOneShotLastsItsClipAtThePitch()
        {
            var cases = new[]
            {
                new { pitch = (object)2f, duration = 1.5f },
                new { pitch = (object)null, duration = 3f },
                // Zero or below would never end: the clip's own length.
                new { pitch = (object)0f, duration = 3f },
                new { pitch = (object)(-1f), duration = 3f },
            };
            AudioClip clip = ThreeSeconds();
            foreach (var c in cases)
            {
                GameObject shooter = Make("Shooter");
                var args = Tween.MakeArgs("audioclip", clip, "volume", 0.5f);
                if (c.pitch != null)
                    args["pitch"] = c.pitch;
                Tween.OneShot(shooter, args);
                RunFrame();
                var source = shooter.GetComponent<AudioSource>();
                Assert.IsNotNull(source, "a source is added");
                Assert.IsFalse(source.playOnAwake);
                Assert.AreSame(clip, source.clip);
                Assert.AreEqual(0.5f, source.volume);
                var tween = shooter.GetComponent<Tween>();
                Assert.AreEqual("oneshot", tween.kind);
                Assert.AreEqual(c.duration, tween.duration, 1e-5f, "pitch " + c.pitch);
                Assert.AreEqual(1, Tween.Count("oneshot"));
                KorvaEngine.Object.DestroyImmediate(shooter);
            }

            // A null source counts as none: one is added.
            GameObject unsourced = Make("Unsourced");
            Tween.OneShot(unsourced, Tween.MakeArgs("audioclip", clip, "audiosource", null));
            RunFrame();
            Assert.IsNotNull(unsourced.GetComponent<AudioSource>());
            Assert.AreEqual(3f, unsourced.GetComponent<Tween>().duration, 1e-5f);
            KorvaEngine.Object.DestroyImmediate(unsourced);

            GameObject silent = Make("Silent");
            Tween.OneShot(silent, Tween.MakeArgs("delay", 0f));
            RunFrame();
            Assert.AreEqual(0, Tween.Count(), "no clip: it ends");
            Assert.IsNull(silent.GetComponent<AudioSource>());
        }
    }
}
