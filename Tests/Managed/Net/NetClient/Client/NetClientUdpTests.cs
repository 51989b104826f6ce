using System;
using System.Collections.Generic;
using System.Linq;
using System.Net;
using System.Net.Sockets;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The UDP link to the local game server: its setup, datagrams cut and reassembled across
    // sizes, the server's injected loss, duplicates and reordering, and strangers' datagrams.
    [TestFixture]
    public class NetClientUdpTests
    {
        static TestClient JoinWithUdp(GameServerPeer server)
        {
            var client = new TestClient();
            int changes = 0;
            client.Client.ServerUdpChanged = reason => { if (reason == ErrorType.Ok) changes++; };
            client.Join(server.Port);
            // The first unreliable send asks the server for the link.
            Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.UnreliablePlain, -1));
            client.PumpUntil(() => changes == 1, "the UDP link did not come up");
            Assert.IsTrue(client.Client.TakeStatisticsSnapshot().ServerUdpInUse);
            Assert.AreEqual(client.Client.GetServerUdpLocalAddress().Port, client.Client.GetServerUdpExternalAddress().Port);
            return client;
        }

        [Test]
        public void SocketQueriesFollowTheConnection()
        {
            using (var server = new GameServerPeer("--udp-usage 0"))
            {
                using (var idle = new TestClient())
                {
                    bool behind;
                    Assert.IsFalse(idle.Client.IsBehindNat(out behind));
                    Assert.IsNull(idle.Client.GetSocketHandles(HostID.Server));
                    Assert.IsNull(idle.Client.GetTcpSocketObject());
                    Assert.IsNull(idle.Client.GetServerUdpSocketObject());
                    Assert.AreEqual(AddressUtil.Unassigned, idle.Client.GetTcpRecordedLocalAddress(), "no TCP socket yet");
                }
                using (TestClient client = JoinWithUdp(server))
                {
                    bool behind;
                    Assert.IsTrue(client.Client.IsBehindNat(out behind));
                    Assert.IsFalse(behind, "on loopback the server sees the socket's own address");
                    TcpSocket tcp = client.Client.GetTcpSocketObject();
                    UdpSocket udp = client.Client.GetServerUdpSocketObject();
                    Assert.IsNotNull(tcp);
                    Assert.IsNotNull(udp);
                    SocketHandles handles = client.Client.GetSocketHandles(HostID.Server);
                    Assert.IsNotNull(handles);
                    Assert.AreEqual(tcp.Socket.Handle, handles.TcpHandle);
                    Assert.AreEqual(udp.Socket.Handle, handles.UdpHandle);
                    Assert.AreNotEqual(IntPtr.Zero, handles.UdpHandle);
                    Assert.IsNull(client.Client.GetSocketHandles((HostID)12345), "no such peer");
                    Assert.AreEqual(client.Client.GetTcpLocalAddress(), client.Client.GetTcpRecordedLocalAddress());
                    Assert.AreEqual(server.Port, ((IPEndPoint)tcp.Socket.RemoteEndPoint).Port);
                }
            }
        }

        // The server's settings keep the last two log lines; a file that cannot be written
        // loses none of them.
        [Test]
        public void TheLogKeepsItsLastLinesUntilTheyAreWritten()
        {
            using (var server = new GameServerPeer("--udp-usage 0 --log-lines 2"))
            using (TestClient client = JoinWithUdp(server))
            {
                string folder = System.IO.Path.Combine(System.IO.Path.GetTempPath(), "netlog-" + Guid.NewGuid().ToString("N"));
                System.IO.Directory.CreateDirectory(folder);
                try
                {
                    string missing = System.IO.Path.Combine(folder, "no-such-folder", "client.log");
                    Assert.IsFalse(client.Client.WriteLogFile(missing));
                    client.PumpUntil(() => client.Warnings.Any(w => w.Type == ErrorType.ClientException), "no warning of the failed write");
                    StringAssert.Contains("client.log", client.Warnings.First(w => w.Type == ErrorType.ClientException).Comment);

                    string path = System.IO.Path.Combine(folder, "client.log");
                    Assert.IsTrue(client.Client.WriteLogFile(path));
                    string[] lines = System.IO.File.ReadAllLines(path);
                    Assert.AreEqual(2, lines.Length, string.Join("\n", lines));
                    Assert.IsFalse(lines.Any(l => l.Contains("joined the server")), "the oldest line went past the cap");
                    string inUse = "UDP to the server is in use by host " + (int)client.Client.GetLocalHostId();
                    Assert.IsTrue(lines.Any(l => l.EndsWith(inUse)), string.Join("\n", lines));

                    Assert.IsTrue(client.Client.WriteLogFile(path));
                    Assert.IsFalse(System.IO.File.ReadAllLines(path).Any(l => l.EndsWith(inUse)), "written lines leave the log");
                }
                finally
                {
                    System.IO.Directory.Delete(folder, true);
                }
            }
        }

        // Unreliable calls from the server in windows of calls: each window goes out once the
        // client has taken every datagram of the one before. Sent at once, a burst outgrows the
        // client's socket buffer whenever a loaded machine leaves the client unscheduled for a
        // while, and the kernel drops what does not fit before the client ever sees it.
        static void PacedBurst(GameServerPeer server, TestClient client, int count, int size, int mode, int window = 20)
        {
            HostID host = client.Client.GetLocalHostId();
            for (int first = 0; first < count; first += window)
            {
                long before = client.Client.TakeStatisticsSnapshot().UdpPacketsReceived;
                int sent = int.Parse(server.Command("udpburst " + (int)host + " " + Math.Min(window, count - first) + " " + size + " "
                                                    + mode + " " + first));
                client.PumpUntil(() => client.Client.TakeStatisticsSnapshot().UdpPacketsReceived >= before + sent,
                                 "the client did not take the " + sent + " datagrams of calls " + first + " on");
            }
        }

        static int UdpFrames(GameServerPeer server, int type)
        {
            string json = server.Command("udpstats");
            string key = "\"" + type + "\": ";
            int at = json.IndexOf(key, StringComparison.Ordinal);
            if (at < 0)
                return 0;
            string rest = json.Substring(at + key.Length);
            return int.Parse(new string(rest.TakeWhile(char.IsDigit).ToArray()));
        }

        [Test]
        public void UnreliableCallsTakeTheLinkAndReliableOnesStayOnTcp()
        {
            using (var server = new GameServerPeer("--udp-usage 0"))
            using (TestClient client = JoinWithUdp(server))
            {
                int before = UdpFrames(server, 1);
                for (int i = 0; i < 300; i++)
                    Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.UnreliablePlain, i));
                for (int i = 0; i < 50; i++)
                    Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 1000 + i));
                client.PumpUntil(() => UdpFrames(server, 1) >= before + 300, "the calls did not come over UDP");
                client.PumpFor(100);
                Assert.AreEqual(before + 300, UdpFrames(server, 1), "reliable calls never go over UDP");
            }
        }

        [Test]
        public void WithUdpUsageTwoNothingGoesOverUdp()
        {
            using (var server = new GameServerPeer("--udp-usage 2"))
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                for (int i = 0; i < 20; i++)
                    Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.UnreliablePlain, i));
                client.PumpFor(300);
                Assert.AreEqual("{\"received\": 0, \"frames\": {}}", server.Command("udpstats"));
                Assert.IsFalse(client.Client.TakeStatisticsSnapshot().ServerUdpInUse);
            }
        }

        [Test]
        public void DatagramsAreReassembledAcrossSizes()
        {
            using (var server = new GameServerPeer("--udp-usage 0"))
            using (TestClient client = JoinWithUdp(server))
            {
                HostID host = client.Client.GetLocalHostId();
                foreach (int size in new[] { 4, 100, 1290, 1300, 1301, 2600, 2601, 5000, 20000 })
                    foreach (int mode in new[] { 0, 1 })
                    {
                        client.Stub.Values.Clear();
                        client.Stub.Tails.Clear();
                        server.Command("udpburst " + (int)host + " 5 " + size + " " + mode);
                        client.PumpUntil(() => client.Stub.Values.Count >= 5, "size " + size + " mode " + mode);
                        CollectionAssert.AreEquivalent(Enumerable.Range(0, 5).ToList(), client.Stub.Values);
                        for (int i = 0; i < 5; i++)
                        {
                            int value = client.Stub.Values[i];
                            byte[] expected = Enumerable.Range(0, size - 4).Select(k => (byte)(value + k)).ToArray();
                            CollectionAssert.AreEqual(expected, client.Stub.Tails[i], "size " + size);
                        }
                    }
                Assert.AreEqual(0, client.Warnings.Count, string.Join("; ", client.Warnings));
            }
        }

        [Test]
        public void DuplicatedAndReorderedDatagramsArriveOnce()
        {
            using (var server = new GameServerPeer("--udp-usage 0"))
            using (TestClient client = JoinWithUdp(server))
            {
                server.Command("udp dup 40");
                server.Command("udp reorder 40");
                // Large calls, so that fragments of one packet are reordered and repeated too.
                PacedBurst(server, client, 200, 3000, 0);
                client.PumpUntil(() => client.Stub.Values.Count >= 199, "calls missing");
                client.PumpFor(200);
                Assert.AreEqual(client.Stub.Values.Distinct().Count(), client.Stub.Values.Count, "no call twice");
                // Reordering holds one datagram back until the next: only the very last can stay behind.
                Assert.GreaterOrEqual(client.Stub.Values.Count, 199);
            }
        }

        [Test]
        public void LostDatagramsLoseOnlyTheirCalls()
        {
            using (var server = new GameServerPeer("--udp-usage 0"))
            using (TestClient client = JoinWithUdp(server))
            {
                server.Command("udp loss 30");
                PacedBurst(server, client, 300, 2000, 0);
                client.PumpFor(200);
                int received = client.Stub.Values.Count;
                // Each call spans two datagrams: about half of them arrive whole, never a broken one.
                Assert.That(received, Is.InRange(60, 240));
                Assert.AreEqual(received, client.Stub.Values.Distinct().Count());
                Assert.AreEqual(0, client.Warnings.Count, string.Join("; ", client.Warnings));
            }
        }

        [Test]
        public void DatagramsFromAStrangerAreDropped()
        {
            using (var server = new GameServerPeer("--udp-usage 0"))
            using (TestClient client = JoinWithUdp(server))
            using (var stranger = new UdpClient(new IPEndPoint(IPAddress.Loopback, 0)))
            {
                IPEndPoint target = client.Client.GetServerUdpLocalAddress();
                HostID host = client.Client.GetLocalHostId();
                // A call, a join acceptance and a confirmation, each in a raw datagram.
                string[] payloads = { "01 B9 0B 2A 00 00 00", "0B 07 00 00 00" + new string('0', 32) + "00 00 00 00", "10" + new string('0', 32) };
                foreach (string payload in payloads)
                {
                    byte[] body = Hex.Concat(Hex.Bytes("13 58"), Hex.Bytes(payload));
                    // A raw datagram: kind 2, a tag that matches anyone, the length, packet id 0.
                    byte[] datagram = Hex.Concat(new byte[] { 0x00, 0x80, (byte)body.Length, 0x00 }, body);
                    stranger.Send(datagram, datagram.Length, target);
                }
                client.PumpFor(300);
                Assert.AreEqual(0, client.Stub.Values.Count(v => v == 42), "the stranger's call was not taken");
                Assert.AreEqual(host, client.Client.GetLocalHostId());
                Assert.AreEqual(0, client.Warnings.Count + client.Errors.Count + client.Lefts.Count);
                // The same raw datagram from the server's own address is taken: raw datagrams all
                // carry id 0, and a second one is not mistaken for a repeat.
                for (int i = 0; i < 2; i++)
                    server.Command("rawudp " + (int)host + " " + "00 80 09 00 13 58 01 B9 0B 2A 00 00 00".Replace(" ", ""));
                client.PumpUntil(() => client.Stub.Values.Count(v => v == 42) == 2, "the server's raw datagrams");
            }
        }

        [Test]
        public void GivingUpTheLinkFallsBackToTcp()
        {
            using (var server = new GameServerPeer("--udp-usage 0"))
            using (TestClient client = JoinWithUdp(server))
            {
                var reasons = new List<ErrorType>();
                client.Client.ServerUdpChanged = reason => reasons.Add(reason);
                client.Client.SimulateUdpFailure(2);
                client.PumpUntil(() => reasons.Count == 1, "no change event");
                Assert.AreEqual(ErrorType.UserRequested, reasons[0]);
                int before = UdpFrames(server, 1);
                for (int i = 0; i < 10; i++)
                    Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.UnreliablePlain, 500 + i));
                client.PumpUntil(() => server.Command("calls").Contains("509"), "the calls did not arrive");
                Assert.AreEqual(before, UdpFrames(server, 1));
            }
        }
    }
}
