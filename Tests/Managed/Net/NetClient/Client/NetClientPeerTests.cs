using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // Two clients that the local game server puts into one group: membership events and calls
    // to the peer, relayed by the server, reliable ones through the peer's reliable stream.
    [TestFixture]
    public class NetClientPeerTests
    {
        const int Group = 777;

        static HostID[] Members(HostIdList list)
        {
            return Enumerable.Range(0, list.Count).Select(i => list[i]).ToArray();
        }

        static void PumpBoth(TestClient a, TestClient b, System.Func<bool> done, string what)
        {
            var watch = System.Diagnostics.Stopwatch.StartNew();
            while (!done())
            {
                Assert.Less(watch.ElapsedMilliseconds, TestClient.WaitMs, what);
                a.PumpFor(2);
                b.PumpFor(2);
            }
        }

        [Test]
        public void GroupMembersExchangeCallsThroughTheRelay()
        {
            using (var server = new GameServerPeer())
            using (var a = new TestClient())
            using (var b = new TestClient())
            {
                var joinedA = new List<HostID>();
                var joinedB = new List<HostID>();
                a.Client.GroupMemberJoined = (member, group, count, data) => joinedA.Add(member);
                b.Client.GroupMemberJoined = (member, group, count, data) => joinedB.Add(member);
                a.Join(server.Port);
                b.Join(server.Port);
                HostID ha = a.Client.GetLocalHostId(), hb = b.Client.GetLocalHostId();
                server.Command("group " + Group + " " + (int)ha + " " + (int)hb);
                PumpBoth(a, b, () => joinedA.Count == 2 && joinedB.Count == 2, "no member events");
                CollectionAssert.AreEquivalent(new[] { ha, hb }, Members(a.Client.GetGroupMembers((HostID)Group)));

                RmiContext[] modes = { RmiContext.ReliableStrongCipher, RmiContext.ReliableFastCipher, RmiContext.ReliablePlain };
                int value = 0;
                foreach (RmiContext mode in modes)
                    for (int i = 0; i < 100; i++, value++)
                    {
                        Assert.IsTrue(a.Proxy.Throw(hb, mode, value));
                        Assert.IsTrue(b.Proxy.Throw(ha, mode, 10000 + value));
                    }
                PumpBoth(a, b, () => a.Stub.Values.Count >= 300 && b.Stub.Values.Count >= 300, "calls missing");
                CollectionAssert.AreEqual(Enumerable.Range(0, 300).ToList(), b.Stub.Values, "in order, once each");
                CollectionAssert.AreEqual(Enumerable.Range(10000, 300).ToList(), a.Stub.Values);
                Assert.IsTrue(b.Stub.Contexts.All(c => c.SenderHostID == ha));
                Assert.AreEqual(1, b.Stub.Contexts[0].EncryptionMode);
                Assert.AreEqual(2, b.Stub.Contexts[100].EncryptionMode);

                // Unreliable calls and calls to the group (the sender's own copy comes back
                // through its loopback).
                Assert.IsTrue(a.Proxy.Throw(hb, RmiContext.UnreliablePlain, 5000));
                Assert.IsTrue(a.Proxy.Throw((HostID)Group, RmiContext.ReliableStrongCipher, 6000));
                PumpBoth(a, b, () => b.Stub.Values.Contains(5000) && b.Stub.Values.Contains(6000) && a.Stub.Values.Contains(6000),
                         "unreliable or group calls missing");
                Assert.AreEqual(1, b.Stub.Values.Count(v => v == 6000));
                Assert.AreEqual(0, a.Errors.Count + b.Errors.Count, string.Join("; ", a.Errors.Concat(b.Errors)));
            }
        }

        static string HostHex(HostID host)
        {
            return Hex.Text(System.BitConverter.GetBytes((int)host));
        }

        [Test]
        public void UnreliableCallsToAGroupNameTheGroupOnceInTheRelay()
        {
            using (var server = new GameServerPeer())
            {
                var clients = Enumerable.Range(0, 4).Select(i => new TestClient()).ToArray();
                try
                {
                    foreach (TestClient client in clients)
                        client.Join(server.Port);
                    HostID[] hosts = clients.Select(client => client.Client.GetLocalHostId()).ToArray();
                    server.Command("group " + Group + " " + string.Join(" ", hosts.Select(h => (int)h)));
                    foreach (TestClient client in clients)
                        client.PumpUntil(() => client.Client.GetGroupMembers((HostID)Group).Count == 4, "no group");
                    TestClient sender = clients[0];
                    TestClient[] peers = clients.Skip(1).ToArray();
                    HostID[] peerHosts = hosts.Skip(1).ToArray();
                    System.Action<int, string> arrives = (value, what) =>
                    {
                        foreach (TestClient peer in peers)
                            peer.PumpUntil(() => peer.Stub.Values.Contains(value), what);
                    };

                    // To the group: the grouped form (23) with no single hosts and one group that
                    // leaves nobody out, shorter than naming the three peers.
                    Assert.IsTrue(sender.Proxy.Throw((HostID)Group, RmiContext.UnreliablePlain, 7000));
                    arrives(7000, "the group call");
                    CollectionAssert.AreEqual(Hex.Bytes("17 03 00 00 01 " + HostHex((HostID)Group) + " 00 07 01 B9 0B 58 1B 00 00"),
                                              server.Bytes("frame 23"));

                    // To the three peers by name: the plain form (22), the grouped one being no shorter.
                    var call = new Message();
                    call.WriteRmiID((RmiID)ThrowProxy.ThrowId);
                    call.WriteInt32(7001);
                    Assert.IsTrue(sender.Proxy.SendCall(peerHosts, RmiContext.UnreliablePlain, call, "Throw", (RmiID)ThrowProxy.ThrowId));
                    arrives(7001, "the call to the peers");
                    CollectionAssert.AreEqual(Hex.Bytes("16 03 00 03 " + string.Join(" ", peerHosts.Select(HostHex))
                                                        + " 07 01 B9 0B 59 1B 00 00"), server.Bytes("frame 22"));
                    sender.PumpFor(50);
                    foreach (TestClient peer in peers)
                        CollectionAssert.AreEqual(new[] { 7000, 7001 }, peer.Stub.Values, "each call once");
                    Assert.AreEqual(1, sender.Stub.Values.Count(v => v == 7000), "the sender's copy comes through its loopback only");
                }
                finally
                {
                    foreach (TestClient client in clients)
                        client.Dispose();
                }
            }
        }

        [Test]
        public void PeerLatencyFollowsTheRelaysDelay()
        {
            using (var server = new GameServerPeer())
            using (var a = new TestClient())
            using (var b = new TestClient())
            {
                a.Join(server.Port);
                b.Join(server.Port);
                HostID ha = a.Client.GetLocalHostId(), hb = b.Client.GetLocalHostId();
                ErrorType error;
                // A reliable ping goes through the server to the peer and its pong back: the
                // server holds each leg back 150 ms (the group notices too, so even the first
                // ping is held), and a sample is half of a round trip of a little over 300 ms.
                // The first pings fall due within 4.3 s of the clock's start.
                server.Command("delay 150");
                // No ping goes out before the client knows its peer, so no round trip is longer
                // than the time from the group command to the test's reading of it.
                var sinceGroup = System.Diagnostics.Stopwatch.StartNew();
                server.Command("group " + Group + " " + (int)ha + " " + (int)hb);
                PumpBoth(a, b, () => a.Client.ReliableLatencySampleMs(hb, out error) >= 1 && error == ErrorType.Ok,
                         "no reliable ping sample");
                // The estimate from the server links has a first time of its own, drawn apart
                // from the ping's, so it can still be due.
                PumpBoth(a, b, () => { a.Client.SmoothedLatencyMs(hb, out error); return error == ErrorType.Ok; },
                         "no estimate from the server links");
                int sample = a.Client.ReliableLatencySampleMs(hb, out error);
                int smoothed = a.Client.SmoothedReliableLatencyMs(hb, out error);
                long longest = sinceGroup.ElapsedMilliseconds / 2 + 1;
                // Each leg through the server is held 150 ms; a loaded machine adds to the round
                // trip, never takes from it.
                Assert.That(sample, Is.InRange(150, longest));
                Assert.That(smoothed, Is.InRange(150, longest));
                // A relayed peer's latency is estimated from the two server links.
                a.Client.SmoothedLatencyMs(hb, out error);
                Assert.AreEqual(ErrorType.Ok, error);

                int percent;
                Assert.AreEqual(ErrorType.Ok, a.Client.DatagramLossPercent(hb, out percent));
                Assert.AreEqual(0, percent, "the peer reports no loss of its own");
                Assert.AreEqual(ErrorType.Ok, a.Client.DatagramLossPercent(ha, out percent));
                Assert.AreEqual(0, percent);
                Assert.AreEqual(ErrorType.UnknownHost, a.Client.DatagramLossPercent((HostID)12345, out percent));
                Assert.AreEqual(100, percent);
                Assert.AreEqual(0, a.Errors.Count + b.Errors.Count, string.Join("; ", a.Errors.Concat(b.Errors)));
            }
        }

        [Test]
        public void LeavingTheLastGroupMakesThePeerUnreachable()
        {
            using (var server = new GameServerPeer())
            using (var a = new TestClient())
            using (var b = new TestClient())
            {
                var left = new List<HostID>();
                object userObjectInHandler = null;
                a.Join(server.Port);
                b.Join(server.Port);
                HostID ha = a.Client.GetLocalHostId(), hb = b.Client.GetLocalHostId();
                a.Client.GroupMemberLeft = (member, group, count) =>
                {
                    left.Add(member);
                    userObjectInHandler = a.Client.GetHostUserObject(member);
                };
                server.Command("group " + Group + " " + (int)ha + " " + (int)hb);
                PumpBoth(a, b, () => a.Client.GetGroupMembers((HostID)Group).Count == 2, "no group");
                Assert.IsTrue(a.Client.SetHostUserObject(hb, "b"));
                server.Command("leave " + Group + " " + (int)hb);
                PumpBoth(a, b, () => left.Count == 1, "no leave event");
                Assert.AreEqual("b", userObjectInHandler, "the peer is still readable in the leave handler");
                Assert.IsFalse(a.Proxy.Throw(hb, RmiContext.ReliablePlain, 1), "no route to a peer that left");
                CollectionAssert.AreEqual(new[] { ha }, Members(a.Client.GetGroupMembers((HostID)Group)));
            }
        }
    }
}
