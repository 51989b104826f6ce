using System;
using System.Collections.Generic;
using System.Linq;
using System.Net;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // Two clients on one machine that the local game server lets open a direct route: the
    // hole punch over loopback (where every candidate address is the socket's own), traffic on
    // the route, the fall back to the relay and the one request for a new route after a
    // failed punch.
    [TestFixture]
    public class NetClientDirectTests
    {
        const int Group = 778;

        class Pair : IDisposable
        {
            public readonly GameServerPeer Server;
            public readonly TestClient A = new TestClient(), B = new TestClient();
            public HostID HostA, HostB;
            // The route changes each client saw: (peer, reason), 0 for a route that came up.
            public readonly List<KeyValuePair<HostID, ErrorType>> RoutesA = new List<KeyValuePair<HostID, ErrorType>>();
            public readonly List<KeyValuePair<HostID, ErrorType>> RoutesB = new List<KeyValuePair<HostID, ErrorType>>();

            public Pair(string serverArguments = "")
            {
                Server = new GameServerPeer("--udp-usage 0 --direct " + serverArguments);
                A.Client.PeerRouteChanged = (host, reason) => RoutesA.Add(new KeyValuePair<HostID, ErrorType>(host, reason));
                B.Client.PeerRouteChanged = (host, reason) => RoutesB.Add(new KeyValuePair<HostID, ErrorType>(host, reason));
                foreach (TestClient client in new[] { A, B })
                {
                    bool up = false;
                    client.Client.ServerUdpChanged = reason => up |= reason == ErrorType.Ok;
                    client.Join(Server.Port);
                    // The punch's requests go to the server's UDP address, learnt with the link.
                    Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.UnreliablePlain, -1));
                    client.PumpUntil(() => up, "the UDP link did not come up");
                }
                HostA = A.Client.GetLocalHostId();
                HostB = B.Client.GetLocalHostId();
                // The server relays a plain client's calls to the other plain clients: B's call
                // reaches A, A's went out before B joined.
                A.PumpUntil(() => A.Stub.Values.Contains(-1), "B's call to the server");
                A.Stub.Values.Clear();
                A.Stub.Contexts.Clear();
                A.Stub.Tails.Clear();
                Server.Command("group " + Group + " " + (int)HostA + " " + (int)HostB);
                PumpBoth(() => A.Client.GetPeerInfo(HostB) != null && B.Client.GetPeerInfo(HostA) != null, "no group");
            }

            // Pumps both until done, or for forMs when that is given (then done only ends it early).
            public void PumpBoth(Func<bool> done, string what, int forMs = 0)
            {
                var watch = System.Diagnostics.Stopwatch.StartNew();
                while (!done())
                {
                    if (forMs > 0 && watch.ElapsedMilliseconds >= forMs)
                        return;
                    Assert.Less(watch.ElapsedMilliseconds, TestClient.WaitMs, what);
                    A.PumpFor(2);
                    B.PumpFor(2);
                }
            }

            public void Punch()
            {
                int before = RoutesA.Count(r => r.Value == ErrorType.Ok);
                Server.Command("punch " + (int)HostA + " " + (int)HostB);
                PumpBoth(() => RoutesA.Count(r => r.Value == ErrorType.Ok) > before && RoutesB.Count(r => r.Value == ErrorType.Ok) > before,
                         "the direct route did not come up");
                Assert.IsFalse(A.Client.GetPeerInfo(HostB).Relayed);
                Assert.IsFalse(B.Client.GetPeerInfo(HostA).Relayed);
            }

            // Reliable calls each way in the three reliable modes and unreliable ones; every
            // reliable call arrives once and in order.
            public void Exchange(int first, int count)
            {
                RmiContext[] modes = { RmiContext.ReliableStrongCipher, RmiContext.ReliableFastCipher, RmiContext.ReliablePlain };
                int startA = A.Stub.Values.Count, startB = B.Stub.Values.Count;
                for (int i = 0; i < count; i++)
                {
                    Assert.IsTrue(A.Proxy.Throw(HostB, modes[i % 3], first + i));
                    Assert.IsTrue(B.Proxy.Throw(HostA, modes[i % 3], 1000000 + first + i));
                }
                PumpBoth(() => B.Stub.Values.Count >= startB + count && A.Stub.Values.Count >= startA + count, "calls missing");
                A.PumpFor(50);
                B.PumpFor(50);
                CollectionAssert.AreEqual(Enumerable.Range(first, count), B.Stub.Values.Skip(startB), "once each, in order");
                CollectionAssert.AreEqual(Enumerable.Range(1000000 + first, count), A.Stub.Values.Skip(startA));
            }

            public int Count(int type)
            {
                return int.Parse(Server.Command("count " + type));
            }

            public List<int[]> DirectCalls()
            {
                string json = Server.Command("directcalls").Trim('[', ']', ' ');
                var calls = new List<int[]>();
                foreach (string entry in json.Split(new[] { "], [" }, StringSplitOptions.RemoveEmptyEntries))
                    calls.Add(entry.Trim('[', ']').Split(',').Select(part => int.Parse(part.Trim())).ToArray());
                return calls;
            }

            public void Dispose()
            {
                A.Dispose();
                B.Dispose();
                Server.Dispose();
            }
        }

        static bool Unassigned(IPEndPoint address)
        {
            return address.Equals(AddressUtil.NewUnassigned());
        }

        [Test]
        public void PeerLatenciesAreFirstReportedAFullIntervalAfterTheHello()
        {
            // Not as soon as the route is direct: the interval runs from the server's hello. Of
            // the pair, the client with the smaller id reports.
            using (var pair = new Pair("--latency-reports"))
            {
                pair.Punch();
                var watch = System.Diagnostics.Stopwatch.StartNew();
                var polled = System.Diagnostics.Stopwatch.StartNew();
                string reports = "[]";
                while (reports == "[]" && watch.ElapsedMilliseconds < 45000)
                {
                    pair.A.PumpFor(2);
                    pair.B.PumpFor(2);
                    if (polled.ElapsedMilliseconds >= 250)
                    {
                        reports = pair.Server.Command("latencyreports");
                        polled.Restart();
                    }
                }
                long[] first = System.Text.RegularExpressions.Regex.Matches(reports, "-?[0-9]+")
                    .Cast<System.Text.RegularExpressions.Match>().Take(4).Select(m => long.Parse(m.Value)).ToArray();
                Assert.AreEqual(4, first.Length, "no latency report: " + reports);
                Assert.AreEqual(Math.Min((int)pair.HostA, (int)pair.HostB), first[0], reports);
                Assert.AreEqual(Math.Max((int)pair.HostA, (int)pair.HostB), first[1], reports);
                Assert.Greater(first[3], 30000, "reported " + first[3] + " ms after the hello: " + reports);
            }
        }

        [Test]
        public void PunchedPeersTalkOnTheirOwnSockets()
        {
            using (var pair = new Pair())
            {
                // The member notice named a local port: each client has its socket for the peer.
                IPEndPoint socketA = pair.A.Client.GetPeerUdpLocalAddress(pair.HostB);
                IPEndPoint socketB = pair.B.Client.GetPeerUdpLocalAddress(pair.HostA);
                Assert.IsFalse(Unassigned(socketA));
                Assert.AreNotEqual(pair.A.Client.GetServerUdpLocalAddress(), socketA);
                Assert.IsTrue(pair.A.Client.GetPeerInfo(pair.HostB).Relayed, "peers start relayed");

                pair.Punch();
                // On loopback the server sees each socket at its own address: no address
                // translation lies between the peers.
                PeerInfo info = pair.A.Client.GetPeerInfo(pair.HostB);
                Assert.AreEqual(socketB, info.FirstAddress);
                Assert.AreEqual(socketB, info.SecondAddress);
                Assert.IsFalse(info.BehindNat);
                EndPointTriple route = pair.A.Client.GetPeerAddresses(pair.HostB);
                Assert.AreEqual(socketA, route.First);
                Assert.AreEqual(socketB, route.Second, "A sends to B's socket");
                Assert.AreEqual(socketB, route.Third, "and hears B from it");
                Assert.AreEqual(1u, pair.A.Client.TakeStatisticsSnapshot().DirectPeerCount);

                // Nothing of the peers' traffic passes the server any more.
                int[] relayTypes = { 21, 22, 23, 24 };
                int relayedBefore = relayTypes.Sum(pair.Count);
                pair.Exchange(0, 300);
                Assert.IsTrue(pair.A.Proxy.Throw(pair.HostB, RmiContext.UnreliablePlain, 5000));
                pair.PumpBoth(() => pair.B.Stub.Values.Contains(5000), "the unreliable call on the direct route");
                Assert.AreEqual(relayedBefore, relayTypes.Sum(pair.Count), "calls were relayed");
                Assert.Greater(pair.A.Client.GetPeerInfo(pair.HostB).DirectSendCount, 300);
                Assert.AreEqual(pair.HostB, pair.A.Stub.Contexts.Last().SenderHostID);

                // Direct pings measure the route itself.
                ErrorType error = ErrorType.NoLatencySample;
                pair.PumpBoth(() => { pair.A.Client.LatencySampleMs(pair.HostB, out error); return error == ErrorType.Ok; },
                              "no direct ping sample");
                Assert.GreaterOrEqual(pair.A.Client.LatencySampleMs(pair.HostB, out error), 1);
                int percent;
                Assert.AreEqual(ErrorType.Ok, pair.A.Client.DatagramLossPercent(pair.HostB, out percent));
                Assert.AreEqual(0, percent, "loopback loses nothing");
                Assert.AreEqual(0, pair.A.Errors.Count + pair.B.Errors.Count, string.Join("; ", pair.A.Errors.Concat(pair.B.Errors)));
            }
        }

        [Test]
        public void TheGroupAndTheReliableStreamAreAnsweredPerPeer()
        {
            using (var pair = new Pair())
            {
                PeerGroup group = pair.A.Client.GetGroup((HostID)Group);
                Assert.IsNotNull(group);
                Assert.AreEqual((HostID)Group, group.GroupId);
                var members = new List<HostID>();
                for (int i = 0; i < group.Members.Count; i++)
                    members.Add(group.Members[i]);
                CollectionAssert.Contains(members, pair.HostA);
                CollectionAssert.Contains(members, pair.HostB);
                Assert.IsNull(pair.A.Client.GetGroup((HostID)12345), "no such group");
                Assert.IsNull(pair.A.Client.GetReliableUdpStats((HostID)12345), "no such peer");

                pair.Punch();
                pair.Exchange(0, 30);
                ReliableUdpStats stats = pair.A.Client.GetReliableUdpStats(pair.HostB);
                Assert.IsNotNull(stats);
                Assert.Greater(stats.DataFramesSent, 0);
                Assert.Greater(stats.FramesReceived, 0);
                Assert.Greater(stats.BytesDelivered, 0);
                Assert.Greater(stats.BytesQueued, 0);
                Assert.Greater(stats.Window, 0.0f);
                Assert.AreEqual(stats.SendWindowFrames, stats.SendWindowFramesAgain);
                Assert.AreEqual(0, stats.Unused);
                if (stats.SendWindowFrames == 0)
                    Assert.AreEqual(0, stats.SendWindowSpan + stats.LastWindowNumber);
                Assert.LessOrEqual(stats.LastAckNumber, stats.NextSendNumber);

                // The group's server clock averages the client's estimate (for itself and for the
                // count) with the peer's view; unknown ids give the client's own estimate. The
                // clock moves between the calls, so each answer lies between the same sum taken
                // just before it and just after it (nothing is pumped, so no offset changes).
                long ownBefore = pair.A.Client.ServerClockNow();
                long viaBefore = pair.A.Client.ServerClockNowVia(pair.HostB);
                long groupClock = pair.A.Client.GroupServerClockNow((HostID)Group);
                long unknownVia = pair.A.Client.ServerClockNowVia((HostID)12345);
                long unknownGroup = pair.A.Client.GroupServerClockNow((HostID)12345);
                long ownAfter = pair.A.Client.ServerClockNow();
                long viaAfter = pair.A.Client.ServerClockNowVia(pair.HostB);
                Assert.GreaterOrEqual(groupClock, (2 * ownBefore + viaBefore) / 3 - 1);
                Assert.LessOrEqual(groupClock, (2 * ownAfter + viaAfter) / 3 + 1);
                Assert.GreaterOrEqual(unknownVia, ownBefore);
                Assert.LessOrEqual(unknownVia, ownAfter);
                Assert.GreaterOrEqual(unknownGroup, ownBefore);
                Assert.LessOrEqual(unknownGroup, ownAfter);

                // The seconds forms are the milliseconds over a thousand; a missing sample stays -1.
                ErrorType error;
                int ms = pair.A.Client.LatencySampleMs(pair.HostB, out error);
                Assert.AreEqual(ms / 1000.0, pair.A.Client.LatencySampleSeconds(pair.HostB), 1e-9);
                Assert.AreEqual(pair.A.Client.ReliableLatencySampleMs(pair.HostB) / 1000.0,
                                pair.A.Client.ReliableLatencySampleSeconds(pair.HostB, out error), 1e-9);
                Assert.AreEqual(-1.0, pair.A.Client.LatencySampleSeconds((HostID)12345, out error));
                Assert.AreEqual(-1.0, pair.A.Client.SmoothedLatencySeconds((HostID)12345, out error));
                Assert.AreEqual(ErrorType.NoLatencySample, error);
            }
        }

        // The server's message for A to forward: A dispatches it itself as the server's and sends
        // it to B over the direct route; B takes it as A's (nothing in it shows the server wrote it).
        [Test]
        public void AMessageTheServerHasForwardedReachesTheListedDirectPeersAsTheForwardersMessage()
        {
            using (var pair = new Pair())
            {
                pair.Punch();
                var call = new Message();
                call.WriteByte(1);
                call.WriteRmiID((RmiID)ThrowProxy.ThrowId);
                call.WriteInt32(4242);
                var request = new Message();
                request.WriteByte(36);
                request.WriteByte(0);
                request.WriteByte(0);
                var hosts = new HostIdList();
                hosts.Add(pair.HostA);
                hosts.Add(pair.HostB);
                hosts.Add((HostID)12345);
                request.WriteHostIdList(hosts);
                request.WriteByteArray(ByteArray.FromArray(call.Buffer.ToArray()));
                int relayedBefore = new[] { 21, 22, 23, 24 }.Sum(pair.Count);
                pair.Server.Command("raw " + (int)pair.HostA + " " + BitConverter.ToString(request.Buffer.ToArray()).Replace("-", ""));
                pair.PumpBoth(() => pair.A.Stub.Values.Contains(4242) && pair.B.Stub.Values.Contains(4242), "the forwarded call");
                Assert.AreEqual(HostID.Server, pair.A.Stub.Contexts[pair.A.Stub.Values.IndexOf(4242)].SenderHostID);
                Assert.AreEqual(pair.HostA, pair.B.Stub.Contexts[pair.B.Stub.Values.IndexOf(4242)].SenderHostID);
                pair.PumpBoth(() => false, "", 100);
                Assert.AreEqual(1, pair.A.Stub.Values.Count(v => v == 4242), "once");
                Assert.AreEqual(1, pair.B.Stub.Values.Count(v => v == 4242), "once");
                Assert.AreEqual(relayedBefore, new[] { 21, 22, 23, 24 }.Sum(pair.Count), "nothing passed the server");
                Assert.AreEqual(0, pair.A.Errors.Count + pair.B.Errors.Count, string.Join("; ", pair.A.Errors.Concat(pair.B.Errors)));
            }
        }

        [Test]
        public void AStrangersDatagramsToAPeerSocketAreDropped()
        {
            using (var pair = new Pair())
            using (var stranger = new System.Net.Sockets.UdpClient(new IPEndPoint(IPAddress.Loopback, 0)))
            {
                pair.Punch();
                IPEndPoint target = pair.A.Client.GetPeerUdpLocalAddress(pair.HostB);
                // Raw datagrams (kind 2, a tag that matches anyone, packet id 0): a call, a
                // direct ping, and a probe naming B with a pair id the stranger made up.
                string[] payloads =
                {
                    "01 B9 0B 2A 00 00 00",
                    "22 01 02 03 04 05 06 07 08",
                    "20 " + Hex.Text(BitConverter.GetBytes((int)pair.HostB)) + new string('1', 32) + Hex.Text(pair.A.Client.GetServerInstanceGuid().ToByteArray())
                    + " 7F 00 00 01 " + Hex.Text(BitConverter.GetBytes((ushort)target.Port)),
                };
                foreach (string payload in payloads)
                {
                    byte[] body = Hex.Concat(Hex.Bytes("13 58"), Hex.Bytes(payload));
                    byte[] datagram = Hex.Concat(new byte[] { 0x00, 0x80, (byte)body.Length, 0x00 }, body);
                    stranger.Send(datagram, datagram.Length, target);
                }
                pair.PumpBoth(() => pair.A.Stub.Values.Contains(42), "", 300);
                Assert.IsFalse(pair.A.Stub.Values.Contains(42), "the stranger's call was not taken");
                Assert.AreEqual(0, stranger.Available, "nobody answers a stranger");
                Assert.AreEqual(0, pair.A.Errors.Count + pair.A.Lefts.Count);
                pair.Exchange(0, 30);
            }
        }

        [Test]
        public void AFailedRouteFallsBackToTheRelayWithoutLosingCalls()
        {
            using (var pair = new Pair())
            {
                pair.Punch();
                // Reliable calls still in flight on the direct route when it fails are sent
                // again through the relay: nothing is lost, nothing arrives twice.
                int relayedBefore = pair.Count(21) + pair.Count(24);
                for (int i = 0; i < 200; i++)
                    Assert.IsTrue(pair.A.Proxy.Throw(pair.HostB, RmiContext.ReliablePlain, i));
                pair.A.Client.SimulateUdpFailure(1);
                for (int i = 200; i < 400; i++)
                    Assert.IsTrue(pair.A.Proxy.Throw(pair.HostB, RmiContext.ReliablePlain, i));
                pair.PumpBoth(() => pair.B.Stub.Values.Count >= 400, "calls missing after the fall back");
                pair.B.PumpFor(100);
                CollectionAssert.AreEqual(Enumerable.Range(0, 400), pair.B.Stub.Values);
                Assert.Greater(pair.Count(21) + pair.Count(24), relayedBefore, "the relay took over");

                // A told the server, and the server told B: both see the route fail once, with
                // the reason A gave.
                pair.PumpBoth(() => pair.RoutesB.Any(r => r.Value != ErrorType.Ok), "B never heard of the failure");
                Assert.AreEqual(1, pair.RoutesA.Count(r => r.Value == ErrorType.UserRequested));
                Assert.AreEqual(1, pair.RoutesB.Count(r => r.Value == ErrorType.UserRequested));
                Assert.IsTrue(pair.A.Client.GetPeerInfo(pair.HostB).Relayed);
                Assert.IsTrue(pair.B.Client.GetPeerInfo(pair.HostA).Relayed);
                Assert.IsTrue(pair.DirectCalls().Any(c => c[0] == (int)pair.HostA && c[1] == 64002 && c[2] == (int)pair.HostB));
                pair.Exchange(1000, 60);

                // The server may open the route again.
                pair.Punch();
                pair.Exchange(2000, 60);
            }
        }

        [Test]
        public void AfterAFailedPunchTrafficAsksForANewRouteOnce()
        {
            using (var pair = new Pair())
            {
                pair.Server.Command("punchfail " + (int)pair.HostA + " " + (int)pair.HostB);
                pair.PumpBoth(() => Unassigned(pair.A.Client.GetPeerUdpLocalAddress(pair.HostB))
                                    && Unassigned(pair.B.Client.GetPeerUdpLocalAddress(pair.HostA)),
                              "the failed punch did not close the sockets");
                Assert.AreEqual(0, pair.RoutesA.Count + pair.RoutesB.Count, "a failed punch is no route event");

                // Traffic now makes each side ask for a direct link (after 1 to 3 s); the server
                // has both make a new socket and punch again.
                pair.Exchange(0, 30);
                pair.PumpBoth(() => pair.RoutesA.Count(r => r.Value == ErrorType.Ok) == 1 && pair.RoutesB.Count(r => r.Value == ErrorType.Ok) == 1,
                              "no direct route after the request");
                Assert.IsFalse(Unassigned(pair.A.Client.GetPeerUdpLocalAddress(pair.HostB)));
                pair.Exchange(100, 30);

                // Usually only the first side's request went out: the server's new sockets
                // reached the other before its own timer ran out.
                int firstRound = pair.DirectCalls().Count(c => c[1] == 64012);
                Assert.That(firstRound, Is.InRange(1, 2));

                // A second failure: a side that asked once does not ask again; a side that has
                // not asked yet asks now, and the server reopens both sockets. Which one that is
                // depends on the two timers, so the check follows the first round's requests.
                pair.Server.Command("punchfail " + (int)pair.HostA + " " + (int)pair.HostB);
                pair.Exchange(200, 30);
                bool oneLeft = firstRound == 1;
                if (oneLeft)
                    pair.PumpBoth(() => pair.RoutesA.Count(r => r.Value == ErrorType.Ok) == 2 && pair.RoutesB.Count(r => r.Value == ErrorType.Ok) == 2,
                                  "the side that had not asked did not get a new route");
                pair.PumpBoth(() => false, "", 3500);
                List<int[]> requests = pair.DirectCalls().Where(c => c[1] == 64012).ToList();
                Assert.That(requests.Count(c => c[0] == (int)pair.HostA), Is.EqualTo(1), "requests of A");
                Assert.That(requests.Count(c => c[0] == (int)pair.HostB), Is.EqualTo(1), "requests of B");
                Assert.AreEqual(!oneLeft, Unassigned(pair.A.Client.GetPeerUdpLocalAddress(pair.HostB)),
                                "after both asked, the failed punch leaves the socket closed");
            }
        }
    }
}
