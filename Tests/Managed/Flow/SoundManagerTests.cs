using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Keeps the relative speed of the contacts its object begins and, before the collision sound
    // after it hears of the contact, puts that sound's minimum that far from the speed.
    public class ContactSpeeds : MonoBehaviour
    {
        public readonly List<float> speeds = new List<float>();
        public CollisionSound sound;
        public float minimumAbove;

        void OnCollisionEnter(Collision collision)
        {
            speeds.Add(collision.relativeVelocity.magnitude);
            sound.minSpeed = collision.relativeVelocity.magnitude + minimumAbove;
        }
    }

    // The sound manager's pools and volume factors on the engine's audio sources, and the three
    // components that play through it.
    [TestFixture]
    public class SoundManagerTests : GameFixture
    {
        // A mono 440 Hz tone of that many seconds at 44.1 kHz.
        AudioClip Tone(string name, float seconds)
        {
            int samples = (int)(seconds * 44100);
            AudioClip clip = AudioClip.CreateUserClip(name, samples, 1, 44100, false, false);
            var data = new float[samples];
            for (int i = 0; i < samples; ++i)
                data[i] = 0.5f * Mathf.Sin(2f * Mathf.PI * 440f * i / 44100f);
            clip.SetData(data, 0);
            return Keep(clip);
        }

        SoundManager Manager()
        {
            return Make("sound manager").AddComponent<SoundManager>();
        }

        [Test]
        public void PoolsAreFilledOnceOnWaking()
        {
            SoundManager manager = Manager();
            Assert.AreEqual(22, manager.GetComponents<AudioSource>().Length);
            Assert.IsTrue(manager.Init());
            Assert.AreEqual(22, manager.GetComponents<AudioSource>().Length, "a second Init adds none");
            Assert.AreSame(manager, SoundManager.GetInstance());
            KorvaEngine.Object.DestroyImmediate(manager.gameObject);
            Assert.IsTrue(SoundManager.GetInstance() == null, "none in the scene: none is made");
        }

        [Test]
        public void TheTwentyFirstEffectIsDropped()
        {
            SoundManager manager = Manager();
            var clips = new List<AudioClip>();
            for (int i = 0; i < 20; ++i)
            {
                clips.Add(Tone("effect " + i, 2f));
                manager.PlayEffect(clips[i]);
            }
            RunFrames(1);
            foreach (AudioClip clip in clips)
                Assert.IsTrue(manager.IsPlaying(clip), clip.name);
            Assert.IsNull(manager.GetFreeEffectChannel());
            AudioClip extra = Tone("the 21st", 2f);
            manager.PlayEffect(extra);
            Assert.IsFalse(manager.IsPlaying(extra));
            Assert.IsNull(manager.FindChannel(extra), "no channel took it");
            foreach (AudioClip clip in clips)
                Assert.IsTrue(manager.IsPlaying(clip), "still " + clip.name);
            Assert.IsNotNull(manager.GetFreeMusicChannel(), "the music pool is apart");
            manager.PlayEffect(null);
        }

        [Test]
        public void AMutedEffectPlaysSilentlyUntilSwitchedOn()
        {
            SoundManager manager = Manager();
            AudioClip clip = Tone("muted", 2f);
            Assert.AreEqual(0f, manager.GetVolume(clip), "never played");
            manager.SetEffectsEnabled(false);
            manager.PlayEffectAtVolume(clip, 0.5f);
            Assert.IsTrue(manager.IsPlaying(clip));
            Assert.AreEqual(0f, manager.GetVolume(clip));
            manager.SetEffectsEnabled(true);
            Assert.AreEqual(0.5f, manager.GetVolume(clip));
            manager.SetVolume(clip, 0.25f);
            Assert.AreEqual(0.25f, manager.GetVolume(clip), "set directly while playing");
            // Music switched off leaves the effect alone.
            manager.SetMusicEnabled(false);
            Assert.AreEqual(0.25f, manager.GetVolume(clip));
        }

        [Test]
        public void AFinishedClipsVolumeStays()
        {
            SoundManager manager = Manager();
            AudioClip clip = Tone("short", 0.05f);
            manager.PlayEffectAtVolume(clip, 0.8f);
            for (int i = 0; i < 30 && manager.IsPlaying(clip); ++i)
                RunFrame(0.05f);
            Assert.IsFalse(manager.IsPlaying(clip), "it ended");
            manager.SetVolume(clip, 0.1f);
            Assert.AreEqual(0.8f, manager.GetVolume(clip));
            manager.Stop(clip);
        }

        [Test]
        public void MusicPoolPausesResumesAndStops()
        {
            SoundManager manager = Manager();
            AudioClip first = Tone("music 1", 3f);
            AudioClip second = Tone("music 2", 3f);
            AudioClip third = Tone("music 3", 3f);
            manager.PlayMusic(first, true);
            manager.PlayClip(second, false, false);
            manager.PlayMusic(third, true);
            Assert.IsTrue(manager.IsPlaying(first) && manager.IsPlaying(second));
            Assert.IsNull(manager.FindChannel(third), "two music channels only");
            AudioSource source;
            Assert.IsTrue(manager.GetSource(first, out source));
            Assert.IsTrue(source.loop);
            Assert.IsFalse(manager.GetSource(third, out source));
            Assert.IsNull(source);

            manager.SetMusicEnabled(false);
            Assert.AreEqual(0f, manager.GetVolume(first));
            manager.PauseMusic(first);
            Assert.IsFalse(manager.IsPlaying(first));
            Assert.IsTrue(manager.IsPlaying(second));
            manager.ResumeMusic(first);
            Assert.IsTrue(manager.IsPlaying(first));
            manager.SetMusicEnabled(true);
            Assert.AreEqual(1f, manager.GetVolume(first));
            manager.PauseAllMusic();
            Assert.IsFalse(manager.IsPlaying(first) || manager.IsPlaying(second));
            manager.ResumeAllMusic();
            Assert.IsTrue(manager.IsPlaying(first) && manager.IsPlaying(second));
            manager.StopAllMusic();
            Assert.IsFalse(manager.IsPlaying(first) || manager.IsPlaying(second));
        }

        // A paused music channel is held for its resume: new music takes the idle channel, and a
        // paused one only when every other plays (a request is never dropped for a pause).
        [Test]
        public void NewMusicLeavesAPausedChannelToItsResume()
        {
            SoundManager manager = Manager();
            AudioClip phase = Tone("phase music", 3f);
            AudioClip loop = Tone("scenery loop", 3f);
            AudioClip third = Tone("third", 3f);
            manager.PlayMusic(phase, true);
            manager.PauseMusic(phase);
            manager.PlayMusic(loop, true);
            manager.ResumeMusic(phase);
            Assert.IsTrue(manager.IsPlaying(phase), "the paused music plays on");
            Assert.IsTrue(manager.IsPlaying(loop));

            manager.PauseAllMusic();
            manager.PlayMusic(third, true);
            Assert.IsTrue(manager.IsPlaying(third), "both channels held: the first paused one is taken");
            Assert.IsNull(manager.FindChannel(phase), "in place of the phase music");
            manager.ResumeAllMusic();
            Assert.IsTrue(manager.IsPlaying(loop) && manager.IsPlaying(third));

            manager.StopAllMusic();
            manager.PlayMusic(phase, true);
            SoundChannel first = manager.FindChannel(phase);
            manager.PauseAllMusic();
            Assert.AreNotSame(first, manager.GetFreeMusicChannel(), "held while paused");
            manager.StopAllMusic();
            Assert.AreSame(first, manager.GetFreeMusicChannel(), "a stop ends the hold");
        }

        [Test]
        public void DelayedPlayerPlaysAfterItsDelayAndStopsOnDisable()
        {
            SoundManager manager = Manager();
            AudioClip a = Tone("delayed a", 3f);
            AudioClip b = Tone("delayed b", 3f);
            GameObject go = Make("delayed");
            go.SetActive(false);
            DelayedSoundPlayer player = go.AddComponent<DelayedSoundPlayer>();
            player.clips = new[] { a, b };
            player.delay = 0.5f;
            player.stopOnDisable = true;
            go.SetActive(true);
            RunFrame(0.25f);
            Assert.IsFalse(manager.IsPlaying(a), "before its delay");
            for (int i = 0; i < 4; ++i)
                RunFrame(0.1f);
            Assert.IsTrue(manager.IsPlaying(a) && manager.IsPlaying(b), "both, after the delay");
            Assert.IsFalse(player.pending);
            go.SetActive(false);
            Assert.IsFalse(manager.IsPlaying(a) || manager.IsPlaying(b), "stopped on disable");

            AudioClip c = Tone("picked", 3f);
            player.clips = new[] { c };
            player.pickOne = true;
            player.delay = 0f;
            go.SetActive(true);
            RunFrame(FrameSeconds);
            Assert.IsTrue(manager.IsPlaying(c), "one picked of one");
        }

        [Test]
        public void CollisionsAtLeastTheMinimumSpeedPlay()
        {
            SoundManager manager = Manager();
            Vector3 gravity = Physics.gravity;
            Physics.gravity = Vector3.zero;
            try
            {
                // (minimum speed above the contact's, tag of the wall, tag filter, plays)
                object[,] cases = {
                    { 0f, "Untagged", "", true },
                    { 0.001f, "Untagged", "", false },
                    { -1f, "Player", "Player", true },
                    { -1f, "Player", "Finish", false },
                };
                for (int i = 0; i < cases.GetLength(0); ++i)
                {
                    AudioClip clip = Tone("hit " + i, 2f);
                    GameObject wall = Make("wall " + i, typeof(BoxCollider));
                    wall.transform.position = new Vector3(10f * i, 0f, -2f);
                    wall.tag = (string)cases[i, 1];
                    GameObject ball = Make("ball " + i, typeof(SphereCollider), typeof(Rigidbody));
                    ball.transform.position = new Vector3(10f * i, 0f, 0f);
                    ContactSpeeds contacts = ball.AddComponent<ContactSpeeds>();
                    CollisionSound sound = ball.AddComponent<CollisionSound>();
                    sound.clip = clip;
                    sound.tagFilter = (string)cases[i, 2];
                    contacts.sound = sound;
                    contacts.minimumAbove = (float)cases[i, 0];
                    ball.GetComponent<Rigidbody>().velocity = new Vector3(0f, 0f, -10f);
                    for (int frame = 0; frame < 20; ++frame)
                        RunFrame(0.02f);
                    Assert.AreEqual(1, contacts.speeds.Count, "case " + i + ": one contact");
                    Assert.Greater(contacts.speeds[0], 0f, "case " + i + ": a speed");
                    Assert.AreEqual((bool)cases[i, 3], manager.IsPlaying(clip), "case " + i);
                    KorvaEngine.Object.DestroyImmediate(ball);
                    KorvaEngine.Object.DestroyImmediate(wall);
                }
            }
            finally
            {
                Physics.gravity = gravity;
            }
        }
    }
}
