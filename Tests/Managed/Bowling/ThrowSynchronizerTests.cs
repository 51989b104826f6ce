using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The synchroniser on the host's stepped real time: what the local throw's sampling puts into
    // the play log (a resting ball, a moving one, still and moving pins, hidden pins, the 16-bit
    // quantisation read back by Python), and what the connection manager's handler slots feed to
    // the replayers (only the current thrower's, only while receiving; hidden pins skipped; a
    // recorded throw once both streams are in, once; a bad one not at all).
    [TestFixture]
    public class ThrowSynchronizerTests : GameFixture
    {
        const int Thrower = 7;

        Ball m_Ball;
        BodySamplePlayer m_BallPlayer;
        BodySamplePlayer[] m_Pins;
        ThrowSynchronizer m_Sync;
        ServerConnectionManager m_Server;
        PlayLogRecorder m_Log;

        protected override void BeforeEachTest()
        {
            GameObject ball = Make("ball", typeof(Rigidbody), typeof(SphereCollider));
            m_Ball = ball.AddComponent<Ball>();
            m_BallPlayer = ball.AddComponent<BodySamplePlayer>();
            m_Pins = new BodySamplePlayer[3];
            for (int i = 0; i < m_Pins.Length; ++i)
            {
                GameObject pin = Make("pin" + i, typeof(Rigidbody), typeof(CapsuleCollider));
                pin.rigidbody.isKinematic = true;
                pin.transform.position = new Vector3(i, 0f, -18f);
                m_Pins[i] = pin.AddComponent<BodySamplePlayer>();
            }
            m_Sync = Make("sync").AddComponent<ThrowSynchronizer>();
            m_Sync.ball = m_Ball;
            m_Sync.ballPlayer = m_BallPlayer;
            m_Sync.pinPlayers = m_Pins;
            m_Server = ServerConnectionManager.GetInstance();
            RunFrame(FrameSeconds);
            m_Log = PlayLogRecorder.GetInstance();
            m_Log.ResetLog();
            m_Log.BeginFrame(1);
            m_Log.BeginThrow();
        }

        [TearDown]
        public void CloseLog()
        {
            DestroyMade();
            PlayLogRecorder.GetInstance().ResetLog();
        }

        static void Frames(int count, float seconds, Action eachFrame)
        {
            for (int i = 0; i < count; ++i)
            {
                if (eachFrame != null)
                    eachFrame();
                RunFrame(seconds);
            }
        }

        // A sample's interval: what is due after `seconds` comes with the first frame at or after it.
        static void AssertInterval(float seconds, float measured, string what)
        {
            Assert.IsTrue(measured > seconds - 1e-3f && measured < seconds + FrameSeconds + 1e-3f,
                          what + ": " + measured + " s, expected " + seconds + " s and at most a frame more");
        }

        [Test]
        public void ARestingBallGivesOnlyItsFirstSampleAndAMovingOneEveryFifthOfASecond()
        {
            m_Sync.BeginSending(true);
            Assert.IsTrue(m_Sync.IsSending());
            Assert.AreEqual(1, m_Log.BallSamples.Count, "the forced first sample");
            Assert.AreEqual(0f, m_Log.BallSamples[0].Time);
            Frames(30, FrameSeconds, null);
            Assert.AreEqual(1, m_Log.BallSamples.Count, "half a second at rest");

            m_Ball.transform.position = new Vector3(0f, 0f, -1f);
            RunFrame(FrameSeconds);
            Assert.AreEqual(2, m_Log.BallSamples.Count, "moved: sampled in the next frame, its check 0.01 s after the last");
            Assert.AreEqual(31 * FrameSeconds, m_Log.BallSamples[1].Time, 1e-3f);
            float z = -1f;
            Frames(72, FrameSeconds, () => { z -= 0.05f; m_Ball.transform.position = new Vector3(0f, 0f, z); });
            Assert.GreaterOrEqual(m_Log.BallSamples.Count, 2 + 5, "every 0.2 s while it rolls");
            for (int i = 2; i < m_Log.BallSamples.Count; ++i)
                AssertInterval(0.2f, m_Log.BallSamples[i].Time - m_Log.BallSamples[i - 1].Time, "sample " + i);
            int sampled = m_Log.BallSamples.Count;
            m_Sync.StopSending();
            Frames(30, FrameSeconds, () => { z -= 0.05f; m_Ball.transform.position = new Vector3(0f, 0f, z); });
            Assert.AreEqual(sampled, m_Log.BallSamples.Count, "stopped");
        }

        [Test]
        public void PinsAreSampledOnlyWhenOneMovedAndHiddenOnesAreLeftOut()
        {
            m_Sync.BeginSending(true);
            Assert.AreEqual(1, m_Log.PinSamples.Count);
            Frames(24, FrameSeconds, null);
            Assert.AreEqual(1, m_Log.PinSamples.Count, "standing pins: nothing");
            Transform hit = m_Pins[2].transform;
            float x = 2f;
            Frames(30, FrameSeconds, () => { x += 0.02f; hit.position = new Vector3(x, 0f, -18f); });
            Assert.AreEqual(4, m_Log.PinSamples.Count, "at once, then every 0.2 s");
            AssertInterval(FrameSeconds * 25, m_Log.PinSamples[1].Time, "the first moved sample");
            AssertInterval(0.2f, m_Log.PinSamples[3].Time - m_Log.PinSamples[2].Time, "pin samples");

            m_Pins[1].gameObject.SetActive(false);
            Frames(15, FrameSeconds, () => { x += 0.02f; hit.position = new Vector3(x, 0f, -18f); });
            Assert.AreEqual(5, m_Log.PinSamples.Count);
            PinSample last = m_Log.PinSamples[4];
            Assert.AreEqual(0f, last.X[0], "pin 0");
            Assert.Greater(last.X[1], 2.5f, "the hidden pin left out: the moved pin 2 second");
            Assert.AreEqual(-18f, last.Z[1]);
            Assert.AreEqual(0f, last.Z[2], "nothing in the third slot");
        }

        [Test]
        public void SamplesAreQuantisedToHundredthsAndWholeDegrees()
        {
            m_Ball.transform.position = new Vector3(1.234f, -0.005f, 0f);
            m_Ball.transform.rotation = Quaternion.Euler(0f, 0f, 359.9f);
            // Online: the requests go to the connection manager (no connection: dropped).
            m_Sync.BeginSending(false);
            string text = m_Log.EncodeBallSamples();
            string read = PythonOracle.Run(
                "import base64, io, struct, sys, zipfile\n" +
                "data = zipfile.ZipFile(io.BytesIO(base64.b64decode(sys.stdin.read()))).read('" + PlayLogRecorder.EntryName + "')\n" +
                "print(list(struct.unpack_from('<i7h', data)))", System.Text.Encoding.ASCII.GetBytes(text));
            Assert.AreEqual("[1, 0, 123, 0, 0, 0, 0, 359]", read);
            Vector3 arrives = CNewBowlingVector.FromPosition(m_Ball.transform.position).Position;
            Assert.AreEqual(1.23f, arrives.x, 1e-6f, "sent as 123, arrives as 1.23");
            Assert.AreEqual(0f, arrives.y);
        }

        [Test]
        public void OnlyTheCurrentThrowersSamplesFeedTheReplayWhileReceiving()
        {
            using (var console = new ConsoleCapture())
            {
                m_Server.onRemoteBallPosition(Thrower, 0f, Vector3.one);
                Assert.AreEqual(0, m_BallPlayer.GetWaitingCount(), "not receiving");
                m_Sync.BeginReceiving(Thrower);
                Assert.IsTrue(m_Sync.IsReceiving());
                Assert.IsTrue(m_Ball.rigidbody.isKinematic);
                m_Server.onRemoteBallPosition(Thrower + 1, 0f, Vector3.one);
                m_Server.onRemoteBallSample(Thrower + 1, 3, Vector3.one, Quaternion.identity);
                Assert.AreEqual(0, m_BallPlayer.GetWaitingCount(), "another player's");
                StringAssert.Contains("of player 8 dropped", console.Text);
            }
            for (int i = 0; i < 3; ++i)
                m_Server.onRemoteBallPosition(Thrower, 0.2f * i, new Vector3(0f, 0f, -i));
            Assert.AreEqual(3, m_BallPlayer.GetWaitingCount());
            Assert.IsTrue(m_Sync.IsReplaying());

            // The sender lists only its active pins: the k-th entry goes to the k-th active pin.
            m_Pins[1].gameObject.SetActive(false);
            var positions = new List<Vector3> { new Vector3(5f, 0f, 0f), new Vector3(6f, 0f, 0f) };
            var rotations = new List<Quaternion> { Quaternion.identity, Quaternion.identity };
            m_Server.onRemotePinPositions(Thrower, 0f, positions, rotations);
            Assert.AreEqual(new Vector3(5f, 0f, 0f), m_Pins[0].transform.position);
            Assert.AreEqual(0, m_Pins[1].GetWaitingCount());
            Assert.AreEqual(new Vector3(6f, 0f, 0f), m_Pins[2].transform.position);
            // Frame-numbered pin samples go to the pins from the first, hidden or not; extra entries
            // find no pin.
            positions.Add(new Vector3(7f, 0f, 0f));
            positions.Add(new Vector3(8f, 0f, 0f));
            rotations.Add(Quaternion.identity);
            rotations.Add(Quaternion.identity);
            m_Server.onRemotePinSamples(Thrower, 4, positions, rotations);
            Assert.AreEqual(1, m_Pins[1].GetWaitingCount());
            Assert.AreEqual(2, m_Pins[2].GetWaitingCount());

            // The local turn: the replayers stop, the physics moves the bodies again.
            m_Sync.BeginSending(true);
            Assert.IsTrue(m_BallPlayer.IsStopped());
            Assert.IsFalse(m_Sync.IsReceiving());
            Assert.IsFalse(m_Sync.IsReplaying());
        }

        string[] RecordedStreams(int count)
        {
            var log = new PlayLogRecorder();
            Transform ball = Make("recorded ball").transform;
            var pins = new List<Transform> { Make("recorded pin").transform };
            for (int i = 0; i < count; ++i)
            {
                ball.position = new Vector3(0f, 0f, -i);
                log.AddBallSample(0.2f * i, ball);
                log.AddPinSample(0.2f * i, pins);
            }
            return new[] { log.EncodeBallSamples(), log.EncodePinSamples() };
        }

        [Test]
        public void ARecordedThrowReplaysOnceAfterBothStreams()
        {
            string[] streams = RecordedStreams(4);
            m_Sync.BeginReceiving(Thrower);
            m_Server.onRemoteThrowOptions(Thrower, false, streams[0], "");
            RunFrame(FrameSeconds);
            Assert.AreEqual(0, m_BallPlayer.GetWaitingCount(), "the pin stream is missing");
            m_Server.onRemoteThrowOptions(Thrower, false, "", streams[1]);
            RunFrame(FrameSeconds);
            Assert.AreEqual(4, m_BallPlayer.GetWaitingCount());
            Assert.AreEqual(4, m_Pins[0].GetWaitingCount());
            Assert.AreEqual(4, m_Pins[2].GetWaitingCount(), "a recorded pin sample holds ten slots");
            RunFrame(FrameSeconds);
            Assert.AreEqual(4, m_BallPlayer.GetWaitingCount(), "replayed once");
            Frames(10, 0.2f, null);
            Assert.AreEqual(new Vector3(0f, 0f, -2f), m_Ball.transform.position, "played to its end");
        }

        [Test]
        public void ABadRecordedThrowIsRefusedAndNothingReplays()
        {
            string[] streams = RecordedStreams(3);
            string miscounted = PythonOracle.Run(
                "import base64, io, struct, zipfile\n" +
                "b = io.BytesIO()\n" +
                "with zipfile.ZipFile(b, 'w', zipfile.ZIP_DEFLATED) as z:\n" +
                "    z.writestr('s', struct.pack('<i', 100000) + struct.pack('<7h', 1, 2, 3, 4, 5, 6, 7))\n" +
                "print(base64.b64encode(b.getvalue()).decode())", null);
            string[,] cases =
            {
                { miscounted, streams[1], "a ball count past its stream" },
                { streams[0], "%%% not base64", "a pin text that is not Base64" },
                { streams[0], streams[0], "a ball stream for the pins" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                m_Sync.BeginReceiving(Thrower);
                using (var console = new ConsoleCapture())
                {
                    m_Server.onRemoteThrowOptions(Thrower, false, cases[i, 0], cases[i, 1]);
                    RunFrame(FrameSeconds);
                    StringAssert.Contains("recorded throw of player 7 is refused", console.Text, cases[i, 2]);
                }
                Assert.AreEqual(0, m_BallPlayer.GetWaitingCount(), cases[i, 2]);
                Assert.AreEqual(0, m_Pins[0].GetWaitingCount(), cases[i, 2]);
            }
        }
    }
}
