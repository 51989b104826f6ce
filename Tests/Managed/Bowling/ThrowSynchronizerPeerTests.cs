using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The synchroniser's requests through the connection manager to tools/GameServer in its game
    // mode, read from the peer's calls log: an online throw sends every ball and pin sample the
    // play log receives, an offline one (every opponent a recording) sends none.
    [TestFixture]
    public class ThrowSynchronizerPeerTests : GameFixture
    {
        LocalPeer m_Peer;

        [TearDown]
        public void ClosePeer()
        {
            DestroyMade();
            if (m_Peer != null)
                m_Peer.Dispose();
            m_Peer = null;
            PlayerData.Discard();
            PlayLogRecorder.GetInstance().ResetLog();
        }

        int Calls(int request)
        {
            return m_Peer.Lines("calls.log").Count(line => line.Contains("\"rmi\": " + request + ","));
        }

        [Test]
        public void AnOnlineThrowSendsWhatThePlayLogGetsAndAnOfflineOneNothing()
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-sync-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string scenario = Path.Combine(folder, "scenario.json");
            File.WriteAllText(scenario, "{\"accounts\": {\"alice\": {\"userId\": 11}}}");
            m_Peer = new LocalPeer("GameServer/game_server.py", "--game \"" + scenario + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.Discard();
            PlayerData.GetInstance().loginId = "alice";
            ServerConnectionManager manager = Make("server connection").AddComponent<ServerConnectionManager>();
            manager.Connect("127.0.0.1", (ushort)m_Peer.Port);
            RunFramesUntil(manager.IsLoggedIn, "the login");

            GameObject ballObject = Make("ball", typeof(Rigidbody), typeof(SphereCollider));
            Ball ball = ballObject.AddComponent<Ball>();
            var pins = new BodySamplePlayer[2];
            for (int i = 0; i < pins.Length; ++i)
                pins[i] = Make("pin" + i).AddComponent<BodySamplePlayer>();
            ThrowSynchronizer sync = Make("sync").AddComponent<ThrowSynchronizer>();
            sync.ball = ball;
            sync.ballPlayer = ballObject.AddComponent<BodySamplePlayer>();
            sync.pinPlayers = pins;
            RunFrame(FrameSeconds);

            PlayLogRecorder log = PlayLogRecorder.GetInstance();
            log.ResetLog();
            log.BeginFrame(1);
            float z = 0f;
            int ballSent = 0;
            int pinsSent = 0;
            foreach (bool offline in new[] { false, true })
            {
                log.BeginThrow();
                sync.BeginSending(offline);
                for (int frame = 0; frame < 40; ++frame)
                {
                    z -= 0.05f;
                    ballObject.transform.position = new Vector3(0f, 0f, z);
                    pins[1].transform.position = new Vector3(1f, 0f, z);
                    RunFrame(FrameSeconds);
                }
                sync.StopSending();
                if (!offline)
                {
                    ballSent = log.BallSamples.Count;
                    pinsSent = log.PinSamples.Count;
                    Assert.GreaterOrEqual(ballSent, 4, "at once, then every 0.2 s");
                    Assert.GreaterOrEqual(pinsSent, 4);
                    RunFramesUntil(() => Calls(3043) == ballSent && Calls(3044) == pinsSent, "the online throw's requests");
                }
                else
                {
                    Assert.GreaterOrEqual(log.BallSamples.Count, 4, "the offline throw is sampled into the play log all the same");
                    Assert.GreaterOrEqual(log.PinSamples.Count, 4);
                }
            }
            // The offline throw's frames have passed and more: nothing more reached the server.
            for (int frame = 0; frame < 30; ++frame)
            {
                Thread.Sleep(2);
                RunFrame(FrameSeconds);
            }
            Assert.AreEqual(ballSent, Calls(3043), "offline: no ball sample sent");
            Assert.AreEqual(pinsSent, Calls(3044), "offline: no pin sample sent");
        }
    }
}
