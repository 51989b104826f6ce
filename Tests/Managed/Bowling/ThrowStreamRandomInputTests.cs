using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Random inputs grown from valid recorded throws (message 4056's two zipped streams) and a
    // valid body-state replay text, all made by Python (Tests/Fuzz/corpus/throw_streams): each
    // replays or is refused with a report, none throws, and none puts more samples into the
    // replayers than its bounded stream can hold.
    [TestFixture]
    public class ThrowStreamRandomInputTests : GameFixture
    {
        const int Thrower = 5;
        const int Rounds = 250;

        static string Corpus(string name)
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_THROW_CORPUS");
            Assert.IsNotNull(folder, "KORVA_THROW_CORPUS names the corpus folder");
            return File.ReadAllText(Path.Combine(folder, name)).Trim();
        }

        [TearDown]
        public void CloseLog()
        {
            DestroyMade();
            PlayLogRecorder.GetInstance().ResetLog();
        }

        static byte[] Mutate(System.Random random, byte[] valid)
        {
            var bytes = new List<byte>(valid);
            for (int edits = random.Next(1, 5); edits > 0 && bytes.Count > 0; --edits)
            {
                int at = random.Next(bytes.Count);
                switch (random.Next(6))
                {
                    case 0: bytes[at] = (byte)random.Next(256); break;
                    case 1: bytes[at] ^= (byte)(1 << random.Next(8)); break;
                    case 2: bytes.RemoveRange(at, Math.Min(bytes.Count - at, random.Next(1, 9))); break;
                    case 3: bytes.InsertRange(at, new[] { (byte)random.Next(256), (byte)0xff, (byte)0x7f }); break;
                    case 4: bytes.RemoveRange(at, bytes.Count - at); break;
                    default: bytes.InsertRange(at, bytes.GetRange(at, Math.Min(16, bytes.Count - at))); break;
                }
            }
            return bytes.ToArray();
        }

        static void AssertNoException(string log, string what)
        {
            Assert.IsFalse(log.Contains("Exception:"), what + " threw:\n" + log);
        }

        [Test]
        public void RecordedThrowsReplayOrAreRefusedAndNeverThrow()
        {
            GameObject ballObject = Make("ball", typeof(Rigidbody), typeof(SphereCollider));
            Ball ball = ballObject.AddComponent<Ball>();
            BodySamplePlayer ballPlayer = ballObject.AddComponent<BodySamplePlayer>();
            var pins = new BodySamplePlayer[10];
            for (int i = 0; i < pins.Length; ++i)
                pins[i] = Make("pin" + i).AddComponent<BodySamplePlayer>();
            ThrowSynchronizer sync = Make("sync").AddComponent<ThrowSynchronizer>();
            sync.ball = ball;
            sync.ballPlayer = ballPlayer;
            sync.pinPlayers = pins;
            RunFrame(FrameSeconds);
            ServerConnectionManager server = ServerConnectionManager.GetInstance();

            byte[] ballArchive = Convert.FromBase64String(Corpus("ball.b64"));
            byte[] pinArchive = Convert.FromBase64String(Corpus("pins.b64"));
            byte[] ballStream = PlayLogRecorder.Unzip(ballArchive);
            byte[] pinStream = PlayLogRecorder.Unzip(pinArchive);
            Assert.AreEqual(4 + 16 * 14, ballStream.Length, "the corpus throw reads");
            Assert.AreEqual(4 + 10 * 122, pinStream.Length);

            var random = new System.Random(7017);
            int replayed = 0;
            int refused = 0;
            for (int round = 0; round < Rounds; ++round)
            {
                // The archive's bytes changed, or the stream inside changed (its count too) and
                // zipped again, or one of the two left valid.
                byte[] ballInput = ballArchive;
                byte[] pinInput = pinArchive;
                switch (round % 4)
                {
                    case 0: ballInput = Mutate(random, ballArchive); break;
                    case 1: pinInput = Mutate(random, pinArchive); break;
                    case 2: ballInput = PlayLogRecorder.Zip(Mutate(random, ballStream)); break;
                    default: pinInput = PlayLogRecorder.Zip(Mutate(random, pinStream)); break;
                }
                sync.BeginReceiving(Thrower);
                using (var console = new ConsoleCapture())
                {
                    server.onRemoteThrowOptions(Thrower, round % 8 >= 4, Convert.ToBase64String(ballInput), Convert.ToBase64String(pinInput));
                    for (int frame = 0; frame < 3; ++frame)
                        RunFrame(0.5f);
                    string log = console.Text;
                    AssertNoException(log, "round " + round);
                    if (log.Contains("is refused"))
                    {
                        ++refused;
                        Assert.AreEqual(0, ballPlayer.GetWaitingCount(), "round " + round + ": a refused throw replays nothing");
                        Assert.AreEqual(0, pins[0].GetWaitingCount(), "round " + round);
                    }
                    else
                    {
                        ++replayed;
                    }
                }
                Assert.LessOrEqual(ballPlayer.GetWaitingCount(), PlayLogRecorder.MaxStreamBytes / 14, "round " + round);
                Assert.LessOrEqual(pins[9].GetWaitingCount(), PlayLogRecorder.MaxStreamBytes / 122, "round " + round);
            }
            Assert.Greater(replayed, 0, "some changed throws still replay");
            Assert.Greater(refused, 0, "some are refused");
        }

        static string MutateText(System.Random random, string valid)
        {
            var text = new StringBuilder(valid);
            for (int edits = random.Next(1, 5); edits > 0 && text.Length > 0; --edits)
            {
                int at = random.Next(text.Length);
                switch (random.Next(4))
                {
                    case 0: text.Remove(at, 1); break;
                    case 1: text.Insert(at, "{}[]\",:0-9aA+/=\\"[random.Next(16)]); break;
                    case 2: text[at] = "AQgw/+="[random.Next(7)]; break;
                    default: text.Insert(at, text.ToString(at, Math.Min(12, text.Length - at))); break;
                }
            }
            return text.ToString();
        }

        [Test]
        public void ReplayTextsLoadOrLeaveTheStoreEmptyAndNeverThrow()
        {
            var recorders = new BodyStateRecorder[4];
            for (int i = 0; i < recorders.Length; ++i)
                recorders[i] = Make("body" + i, typeof(Rigidbody)).AddComponent<BodyStateRecorder>();
            BodyStateReplayStore store = Make("store").AddComponent<BodyStateReplayStore>();
            store.BallRecorder = recorders[0];
            store.PinRecorders = new[] { recorders[1], recorders[2], recorders[3] };
            string valid = Corpus("recorder.json");
            Assert.IsTrue(store.LoadJson(valid), "the corpus text loads");
            Assert.AreEqual(2, store.Records.Count);

            var random = new System.Random(1246);
            int loaded = 0;
            for (int round = 0; round < Rounds; ++round)
            {
                string text = MutateText(random, valid);
                bool ok = true;
                using (var console = new ConsoleCapture())
                {
                    Assert.DoesNotThrow(() => ok = store.LoadJson(text), "round " + round);
                    if (!ok)
                    {
                        Assert.AreEqual(0, store.Records.Count, "round " + round + ": refused, empty");
                        StringAssert.Contains("not loaded", console.Text, "round " + round + ": reported");
                    }
                    else
                    {
                        ++loaded;
                    }
                    Assert.DoesNotThrow(() =>
                    {
                        while (store.PlayNext())
                        {
                            for (int tick = 0; tick < 40; ++tick)
                            {
                                foreach (BodyStateRecorder recorder in recorders)
                                    recorder.Tick();
                            }
                        }
                    }, "round " + round);
                    foreach (BodyStateRecorder recorder in recorders)
                        Assert.IsFalse(float.IsNaN(recorder.transform.position.x), "round " + round);
                }
            }
            Assert.Greater(loaded, 0, "some changed texts still load");
        }
    }
}
