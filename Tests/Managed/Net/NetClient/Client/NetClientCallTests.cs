using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // Remote calls between the client and the local game server, in every mode, and the
    // server's messages that the client must not take.
    [TestFixture]
    public class NetClientCallTests
    {
        const int CallCount = 1000;

        // The server's record of the calls it got from one host, in arrival order.
        static List<int> ServerValues(GameServerPeer server, HostID host)
        {
            return server.Calls().Where(c => c.Host == host).Select(c => c.Value).ToList();
        }

        static void AssertCallsOnce(IList<int> values, int offset, int count, string what)
        {
            CollectionAssert.AreEqual(Enumerable.Range(offset, count).ToList(), values, what + ": once each, in order");
        }

        static readonly RmiContext[] s_Modes =
        {
            RmiContext.ReliablePlain, RmiContext.UnreliablePlain, RmiContext.ReliableFastCipher,
            RmiContext.UnreliableFastCipher, RmiContext.ReliableStrongCipher, RmiContext.UnreliableStrongCipher,
        };

        [Test]
        public void ThousandCallsToTheServerInEveryMode()
        {
            foreach (int ioMode in new[] { 0, 1 })
                using (var server = new GameServerPeer())
                using (var client = new TestClient())
                {
                    ConnectParams param = TestClient.Params(server.Port);
                    param.IoMode = ioMode;
                    Assert.IsTrue(client.Client.Connect(param));
                    client.PumpUntil(() => client.Joins.Count > 0, "no join event");
                    HostID host = client.Client.GetLocalHostId();
                    for (int mode = 0; mode < s_Modes.Length; mode++)
                    {
                        for (int i = 0; i < CallCount; i++)
                            Assert.IsTrue(client.Proxy.Throw(HostID.Server, s_Modes[mode], mode * CallCount + i));
                        client.PumpUntil(() => ServerValues(server, host).Count >= (mode + 1) * CallCount, "calls missing");
                    }
                    // Without a UDP link the unreliable modes travel over TCP too: nothing lost.
                    AssertCallsOnce(ServerValues(server, host), 0, s_Modes.Length * CallCount, "I/O mode " + ioMode);
                    Assert.AreEqual(0, client.Errors.Count, string.Join("; ", client.Errors));
                }
        }

        [Test]
        public void ThousandCallsFromTheServerInEveryMode()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                HostID host = client.Client.GetLocalHostId();
                string[] modes = { "plain", "block", "stream", "compressed", "compressed then block" };
                for (int mode = 0; mode < modes.Length; mode++)
                {
                    client.Stub.Values.Clear();
                    client.Stub.Contexts.Clear();
                    server.Command("burst " + (int)host + " " + CallCount + " " + mode);
                    client.PumpUntil(() => client.Stub.Values.Count >= CallCount, "calls missing in mode " + modes[mode]);
                    client.PumpFor(20);
                    AssertCallsOnce(client.Stub.Values, 0, CallCount, modes[mode]);
                    int expectedCipher = mode == 1 || mode == 4 ? 1 : mode == 2 ? 2 : 0;
                    Assert.IsTrue(client.Stub.Contexts.All(c => c.EncryptionMode == expectedCipher && c.SenderHostID == HostID.Server),
                                  modes[mode]);
                }
                Assert.AreEqual(0, client.Errors.Count + client.Warnings.Count, string.Join("; ", client.Errors.Concat(client.Warnings)));
            }
        }

        [Test]
        public void CallsAreRelayedBetweenTwoClients()
        {
            using (var server = new GameServerPeer())
            using (var a = new TestClient())
            using (var b = new TestClient())
            {
                a.Join(server.Port);
                b.Join(server.Port);
                for (int i = 0; i < 200; i++)
                {
                    Assert.IsTrue(a.Proxy.Throw(HostID.Server, RmiContext.ReliableStrongCipher, i));
                    Assert.IsTrue(b.Proxy.Throw(HostID.Server, RmiContext.ReliableStrongCipher, 1000 + i));
                }
                var watch = System.Diagnostics.Stopwatch.StartNew();
                while ((a.Stub.Values.Count < 200 || b.Stub.Values.Count < 200) && watch.ElapsedMilliseconds < TestClient.WaitMs)
                {
                    a.PumpFor(5);
                    b.PumpFor(5);
                }
                AssertCallsOnce(b.Stub.Values, 0, 200, "a to b");
                AssertCallsOnce(a.Stub.Values, 1000, 200, "b to a");
            }
        }

        [Test]
        public void CompressibleCallTravelsAsTypeFortyTwoAndInflatesWithZlib()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                RmiContext compressed = RmiContext.ReliablePlain.Clone();
                compressed.CompressionMode = 1;
                byte[] padding = Hex.Repeat(0x61, 400);
                Assert.IsTrue(client.Proxy.Throw(HostID.Server, compressed, 77, padding));
                client.PumpUntil(() => ServerValues(server, client.Client.GetLocalHostId()).Contains(77), "the call did not arrive");
                byte[] frame = server.Bytes("frame 42");
                Assert.AreEqual(42, frame[0]);
                Assert.Less(frame.Length, 100, "the payload shrank");
                // Python's zlib inflates what follows the two scalar lengths (one and two bytes here).
                string inflated = GameServerPeer.Python(
                    "import sys, zlib\nd = bytes.fromhex(sys.stdin.read())\nprint(zlib.decompress(d[4:]).hex())",
                    Hex.Text(frame).Replace(" ", ""));
                byte[] expected = Hex.Concat(Hex.Bytes("01 B9 0B 4D 00 00 00"), padding);
                Assert.AreEqual(Hex.Text(expected), Hex.Text(Hex.Bytes(inflated)));
            }
        }

        [Test]
        public void HandshakeMessagesOutOfOrderAreDropped()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                HostID host = client.Client.GetLocalHostId();
                // A second join acceptance naming another host, and a second hello (which would
                // remake the keys), after the join.
                server.Command("raw " + (int)host + " 0b 07000000" + new string('0', 32) + "00 00 0000");
                server.Command("raw " + (int)host + " 05 00");
                server.Command("raw " + (int)host + " 07");
                client.PumpUntil(() => client.Warnings.Count >= 3, "the out-of-order messages were not reported");
                Assert.AreEqual(host, client.Client.GetLocalHostId());
                Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.ReliableStrongCipher, 5));
                client.PumpUntil(() => ServerValues(server, host).Contains(5), "the keys changed");
                Assert.AreEqual(0, client.Lefts.Count);
            }
        }

        [Test]
        public void FrameLongerThanTheLibraryLimitEndsTheConnection()
        {
            // The server announces 2 GB messages; the client still refuses a 2 MB frame
            // before buffering it.
            using (var server = new GameServerPeer("--max-message 2000000000"))
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                byte[] length = ScalarCoder.EncodeScalar(2 * 1024 * 1024);
                server.Command("rawbytes " + (int)client.Client.GetLocalHostId() + " 1357" + Hex.Text(length).Replace(" ", "") + "01");
                client.PumpUntil(() => client.Lefts.Count > 0, "the connection stayed up");
                Assert.IsTrue(client.Errors.Any(e => e.Type == ErrorType.MessageTooLong), string.Join("; ", client.Errors));
            }
        }

        [Test]
        public void LinkLatencyFollowsTheServersDelay()
        {
            using (var server = new GameServerPeer("--timeout-ms 2000"))
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                server.Command("delay 200");
                ErrorType error;
                // Link pings go every 600 ms; each answer is held back 200 ms by the server, so
                // a sample is half of a round trip a little over 200 ms.
                client.PumpUntil(() => client.Client.ReliableLatencySampleMs(HostID.Server, out error) >= 100, "no delayed sample");
                client.PumpFor(1300);
                int sample = client.Client.ReliableLatencySampleMs(HostID.Server, out error);
                Assert.AreEqual(ErrorType.Ok, error);
                // A loaded machine adds to the round trip, never takes from it.
                Assert.That(sample, Is.InRange(100, 250));
                int smoothed = client.Client.SmoothedReliableLatencyMs(HostID.Server, out error);
                // The average climbs from the undelayed samples and its step truncates toward zero
                // (80 % of a 1 ms difference is 0), so it can settle 1 ms below a 100 ms sample.
                Assert.That(smoothed, Is.InRange(99, 250));
                Assert.AreEqual(-1, client.Client.SmoothedLatencyMs((HostID)12345, out error));
                Assert.AreEqual(ErrorType.NoLatencySample, error);
            }
        }

        [Test]
        public void ServerClockFollowsTheTimePongs()
        {
            using (var server = new GameServerPeer("--timeout-ms 2000"))
            using (var client = new TestClient())
            {
                int synced = 0;
                client.Client.ServerTimeSynced = () => synced++;
                client.Join(server.Port);
                ErrorType error;
                client.Client.LatencySampleMs(HostID.Server, out error);
                Assert.AreEqual(ErrorType.NoLatencySample, error, "no time pong before the server enables them");
                client.PumpFor(700);    // a link ping first, which the server's pong refers to
                server.Command("delay 100");
                // SetServerTimeSync (63012) true.
                server.Command("send " + (int)client.Client.GetLocalHostId() + " 63012 0 01");
                client.PumpUntil(() => synced >= 3, "no time pongs");
                int sample = client.Client.LatencySampleMs(HostID.Server, out error);
                Assert.AreEqual(ErrorType.Ok, error);
                // The pong's echo is the server's estimate of the client clock from whole
                // milliseconds on both sides, so half the round trip may read a millisecond or
                // two short of 50.
                Assert.That(sample, Is.InRange(48, 200), "half of a 100 ms round trip, and what load adds");
                // The two clocks start seconds apart; the estimate lands within the latencies.
                long serverNow = long.Parse(server.Command("clock"));
                long estimate = client.Client.ServerClockNow();
                Assert.That(estimate - serverNow, Is.InRange(-250L, 250L));
            }
        }
    }
}
