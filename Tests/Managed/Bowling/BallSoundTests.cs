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

        // A ball as the lane's (its sphere below its origin, tilted) rolling down the lane at x.
        GameObject RollBall(float x, BallHitSound[] choices)
        {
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
    }
}
