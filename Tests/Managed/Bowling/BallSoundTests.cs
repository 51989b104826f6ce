using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The ball's pin-hit sound on entering the pin deck, chosen by the pins in its path: the lane
    // prefab's rack (each pin a body and a base collider), ball and deck trigger, and its two
    // choices (one to three pins, four to ten), the ball rolled straight down at several offsets.
    [TestFixture]
    public class BallSoundTests : GameFixture
    {
        // The start scene's tags in its project's order.
        static readonly string[] Tags = { LaneTags.Lane, LaneTags.Gutter, LaneTags.Pit, LaneTags.PinDeck, LaneTags.Pin, LaneTags.Ball, LaneTags.Obstacle, LaneTags.Booster };
        static bool s_TagsNamed;
        // The rack's pins (x, z).
        static readonly float[,] Rack = {
            { 0f, -18.29f }, { 0.1525f, -18.5541f }, { -0.1525f, -18.5541f }, { 0.305f, -18.8182f }, { 0f, -18.8182f },
            { -0.305f, -18.8182f }, { 0.4575f, -19.0823f }, { 0.1525f, -19.0823f }, { -0.1525f, -19.0823f }, { -0.4575f, -19.0823f },
        };
        SoundManager m_Sounds;

        protected override void BeforeEachTest()
        {
            if (!s_TagsNamed)
            {
                for (int i = 0; i < Tags.Length; ++i)
                    ScriptHost.RegisterTag(i, Tags[i]);
                s_TagsNamed = true;
            }
            m_Sounds = Make("sound manager").AddComponent<SoundManager>();
        }

        AudioClip Tone(string name)
        {
            const int samples = 2 * 44100;
            AudioClip clip = AudioClip.CreateUserClip(name, samples, 1, 44100, false, false);
            var data = new float[samples];
            for (int i = 0; i < samples; ++i)
                data[i] = 0.3f * Mathf.Sin(2f * Mathf.PI * 330f * i / 44100f);
            clip.SetData(data, 0);
            return Keep(clip);
        }

        static BallHitSound Choice(AudioClip clip, int minPins, int maxPins)
        {
            var choice = new BallHitSound();
            choice.clip = clip;
            choice.minPins = minPins;
            choice.maxPins = maxPins;
            return choice;
        }

        void MakeLane()
        {
            for (int i = 0; i < Rack.GetLength(0); ++i)
            {
                GameObject pin = Make("pin " + (i + 1), typeof(Rigidbody), typeof(CapsuleCollider), typeof(BoxCollider));
                pin.tag = LaneTags.Pin;
                pin.rigidbody.isKinematic = true;
                pin.transform.position = new Vector3(Rack[i, 0], 0f, Rack[i, 1]);
                var body = pin.GetComponent<CapsuleCollider>();
                body.radius = 0.06f;
                body.height = 0.38f;
                body.center = new Vector3(0f, 0.19f, 0f);
                var foot = pin.GetComponent<BoxCollider>();
                foot.size = new Vector3(0.06f, 0.02f, 0.06f);
                foot.center = new Vector3(0f, 0.01f, 0f);
            }
            GameObject deck = Make("pin deck", typeof(BoxCollider));
            deck.tag = LaneTags.PinDeck;
            deck.transform.position = new Vector3(0f, 0.25f, -18.7f);
            var trigger = deck.GetComponent<BoxCollider>();
            trigger.size = new Vector3(1.05f, 0.5f, 1.3f);
            trigger.isTrigger = true;
        }

        // Earlier tests leave the physics steps anywhere between two frames, and which of a
        // ball's 60 Hz frames hold a step decides where it is when it meets a trigger and how far
        // it moved the frame before. Every ball starts with the frame clock a quarter step past
        // the last physics step: frames of a sixtieth then never end within a twelfth of a step
        // of one, even on a clock read to a millisecond. At real time; the time scale is put back
        // after the test.
        static void StartAtAKnownStepPhase()
        {
            StartAtStepPhase(0.25f);
        }

        // The frame clock that share of a step past the last physics step.
        static void StartAtStepPhase(float share)
        {
            Time.timeScale = 1f;
            RunFrame(FrameSeconds);
            float step = Time.fixedDeltaTime;
            float pastStep = Time.time - Time.fixedTime;
            RunFrame(step - pastStep + step * share);
            Assert.AreEqual(step * share, Time.time - Time.fixedTime, step / 12f, "the frame clock past the last physics step");
        }

        // A ball as the lane's (its sphere below its origin, tilted) rolling down the lane at x.
        GameObject RollBall(float x, BallHitSound[] choices)
        {
            return RollBall(x, choices, 0.25f);
        }

        GameObject RollBall(float x, BallHitSound[] choices, float stepShare)
        {
            StartAtStepPhase(stepShare);
            GameObject ball = Make("ball", typeof(Rigidbody), typeof(SphereCollider));
            ball.transform.position = new Vector3(x, 0.2925f, -17.2f);
            ball.transform.rotation = new Quaternion(0.130526f, 0f, 0f, 0.991445f);
            var sphere = ball.GetComponent<SphereCollider>();
            sphere.radius = 0.109f;
            sphere.center = new Vector3(0f, -0.19f, 0f);
            ball.rigidbody.useGravity = false;
            ball.rigidbody.constraints = RigidbodyConstraints.FreezeRotationX | RigidbodyConstraints.FreezeRotationY | RigidbodyConstraints.FreezeRotationZ;
            BallSound sound = ball.AddComponent<BallSound>();
            sound.hitSounds = choices;
            ball.rigidbody.velocity = new Vector3(0f, 0f, -8f);
            return ball;
        }

        [Test]
        public void TheHitSoundCountsEachPinTheBallsWidthMeets()
        {
            MakeLane();
            // (the ball's x, the pins it meets: those within its radius and a pin's of its line,
            // 0.109 + 0.06, each once however many of its colliders the ball passes over)
            object[,] cases = {
                { 0f, "1 2 3 5 8 9" },
                { -0.08f, "1 3 5 9" },
                { -0.23f, "3 6 9" },
                { -0.5f, "10" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                AudioClip few = Tone("few " + i);
                AudioClip many = Tone("many " + i);
                GameObject ball = RollBall((float)cases[i, 0], new[] { Choice(few, 1, 3), Choice(many, 4, 10) });
                for (int frame = 0; frame < 12; ++frame)
                    RunFrame(FrameSeconds);
                int pins = ((string)cases[i, 1]).Split(' ').Length;
                string name = "ball at x " + cases[i, 0] + " meets pins " + cases[i, 1];
                Assert.AreEqual(pins <= 3, m_Sounds.IsPlaying(few), name + ": the few pins' sound");
                Assert.AreEqual(pins >= 4, m_Sounds.IsPlaying(many), name + ": the many pins' sound");
                m_Sounds.Stop(few);
                m_Sounds.Stop(many);
                KorvaEngine.Object.DestroyImmediate(ball);
            }
        }
    

        // At 60 frames a second against 50 physics steps one frame in six holds no step. Started
        // at each sixth of a step (frames then end a twelfth of a step clear of one), the ball's
        // deck entry falls once after such a frame: it still hears its one pin at its 8 m/s.
        [Test]
        public void TheHitSoundHearsTheBallsSpeedWhicheverFramesHoldAStep()
        {
            MakeLane();
            var missed = new List<string>();
            for (int k = 0; k < 6; ++k)
            {
                AudioClip hit = Tone("hit " + k);
                BallHitSound choice = Choice(hit, 1, 10);
                choice.minSpeed = 7f;
                choice.maxSpeed = 9f;
                float share = k / 6f + 1f / 12f;
                GameObject ball = RollBall(-0.5f, new[] { choice }, share);
                RunFrames(12);
                if (!m_Sounds.IsPlaying(hit))
                    missed.Add(share.ToString("0.000", System.Globalization.CultureInfo.InvariantCulture));
                m_Sounds.Stop(hit);
                KorvaEngine.Object.DestroyImmediate(ball);
            }
            CollectionAssert.IsEmpty(missed, "started this share of a step past the last");
        }

        // A trigger box of the tag across the lane from z `from` to z `to`, or null when the tag is.
        GameObject Trigger(string tag, float from, float to)
        {
            GameObject box = Make(tag + " " + from, typeof(BoxCollider));
            box.tag = tag;
            box.transform.position = new Vector3(0f, 0f, (from + to) / 2f);
            var collider = box.GetComponent<BoxCollider>();
            collider.size = new Vector3(4f, 2f, Mathf.Abs(from - to));
            collider.isTrigger = true;
            return box;
        }

        // A launched ball at z 0 heading down the lane at 8 m/s, gravity off, with its sounds.
        BallSound Launch()
        {
            StartAtAKnownStepPhase();
            GameObject ball = Make("ball", typeof(Rigidbody), typeof(SphereCollider));
            ball.GetComponent<SphereCollider>().radius = 0.109f;
            ball.rigidbody.useGravity = false;
            Ball body = ball.AddComponent<Ball>();
            body.Launch(Vector3.zero, Vector3.zero);
            ball.rigidbody.velocity = new Vector3(0f, 0f, -8f);
            BallSound sound = ball.AddComponent<BallSound>();
            sound.ball = body;
            return sound;
        }

        static void RunSeconds(float seconds)
        {
            for (float t = 0f; t < seconds; t += FrameSeconds)
                RunFrame(FrameSeconds);
        }

        [Test]
        public void TheRollingSoundStopsWhenTheBallSlowsButNotWhenItStandsStillInZ()
        {
            Trigger(LaneTags.Lane, -0.3f, -30f);
            BallSound sound = Launch();
            sound.rollClip = Tone("roll");
            sound.landClipA = Tone("land a");
            RunSeconds(0.1f);
            Assert.IsTrue(m_Sounds.IsPlaying(sound.rollClip), "reaching the lane starts the rolling sound");
            Assert.IsTrue(m_Sounds.IsPlaying(sound.landClipA), "and a landing sound");
            sound.GetComponent<Rigidbody>().velocity = new Vector3(0.5f, 0f, 0f);
            RunSeconds(0.1f);
            Assert.IsTrue(m_Sounds.IsPlaying(sound.rollClip), "a ball still in z keeps rolling");
            sound.GetComponent<Rigidbody>().velocity = new Vector3(0f, 0f, -1.49f);
            RunSeconds(0.1f);
            Assert.IsFalse(m_Sounds.IsPlaying(sound.rollClip), "below 1.5 m/s down the lane it stops");
        }

        // (a pit at the deck's end, whether leaving the deck sounds)
        [TestCase(true, false)]
        [TestCase(false, true)]
        public void LeavingThePinDeckSoundsOnlyShortOfThePit(bool pit, bool sounds)
        {
            Trigger(LaneTags.PinDeck, -1f, -2f);
            if (pit)
                Trigger(LaneTags.Pit, -1.7f, -3f);
            BallSound sound = Launch();
            sound.deckExitClip = Tone("deck exit");
            sound.gutterClip = Tone("gutter");
            RunSeconds(0.5f);
            Assert.AreEqual(pit, sound.ball.IsInPit());
            Assert.AreEqual(sounds, m_Sounds.IsPlaying(sound.deckExitClip));
            Assert.IsFalse(m_Sounds.IsPlaying(sound.gutterClip), "no gutter on the way");
        }

        [Test]
        public void EachObstacleTypeSoundsItsOwnClipOnLeavingAndTypeThreeNone()
        {
            // Obstacle type -> index of its clip, -1 for none.
            int[,] cases = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, -1 }, { 4, 3 }, { 5, 4 }, { 6, 5 }, { 7, -1 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                GameObject obstacle = Trigger(LaneTags.Obstacle, -0.5f, -1f);
                obstacle.AddComponent<Obstacle>().obstacleType = cases[i, 0];
                BallSound sound = Launch();
                var clips = new AudioClip[6];
                for (int c = 0; c < clips.Length; ++c)
                    clips[c] = Tone("obstacle " + i + " " + c);
                sound.obstacleClips = clips;
                RunSeconds(0.3f);
                for (int c = 0; c < clips.Length; ++c)
                    Assert.AreEqual(c == cases[i, 1], m_Sounds.IsPlaying(clips[c]), "type " + cases[i, 0] + ", clip " + c);
                KorvaEngine.Object.DestroyImmediate(sound.gameObject);
                KorvaEngine.Object.DestroyImmediate(obstacle);
            }
        }

        [Test]
        public void EveryMatchingChoicePlaysWithItsExtraAndAChoiceStillPlayingSilencesTheNext()
        {
            MakeLane();
            AudioClip few = Tone("few"), wide = Tone("wide"), slow = Tone("slow"), extra = Tone("extra");
            BallHitSound fewChoice = Choice(few, 1, 3);
            fewChoice.withExtra = true;
            // The ball runs at 8 m/s: a frame holding two physics steps makes it about 20.
            BallHitSound fastChoice = Choice(slow, 1, 10);
            fastChoice.minSpeed = 500f;
            // The ball at x -0.5 meets one pin (the 10): the first two choices match.
            var choices = new[] { fewChoice, Choice(wide, 1, 10), fastChoice };
            GameObject ball = RollBall(-0.5f, choices);
            BallSound sound = ball.GetComponent<BallSound>();
            sound.extraClips = new[] { extra };
            sound.extraChance = 1f;
            RunFrames(12);
            Assert.AreEqual(new[] { true, true, false, true },
                            new[] { m_Sounds.IsPlaying(few), m_Sounds.IsPlaying(wide), m_Sounds.IsPlaying(slow), m_Sounds.IsPlaying(extra) });
            KorvaEngine.Object.DestroyImmediate(ball);

            // The next throw's hit while the last one's clip still sounds plays nothing.
            m_Sounds.Stop(wide);
            m_Sounds.Stop(extra);
            ball = RollBall(-0.5f, choices);
            ball.GetComponent<BallSound>().extraClips = new[] { extra };
            RunFrames(12);
            Assert.IsFalse(m_Sounds.IsPlaying(wide) || m_Sounds.IsPlaying(extra), "the few pins' clip still sounds");
            KorvaEngine.Object.DestroyImmediate(ball);

            // A chance of 0 adds the extra clip only on a draw of exactly 0.
            m_Sounds.Stop(few);
            ball = RollBall(-0.5f, choices);
            ball.GetComponent<BallSound>().extraClips = new[] { extra };
            ball.GetComponent<BallSound>().extraChance = 0f;
            RunFrames(12);
            Assert.IsTrue(m_Sounds.IsPlaying(few) && m_Sounds.IsPlaying(wide));
            Assert.IsFalse(m_Sounds.IsPlaying(extra), "a chance of 0");
        }
    }
}
