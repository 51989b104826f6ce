using System;
using System.Collections.Generic;
using System.Linq;
using System.Threading;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The keeper against the local game server: joins, losses and recoveries with every call
    // reaching the server exactly once, and giving up when no server answers.
    [TestFixture]
    public class ConnectionKeeperTests
    {
        // The application's proxy: every call is announced to the keeper and sent under the
        // strong cipher only when the keeper says so.
        class KeeperProxy : ThrowProxy
        {
            public ConnectionKeeper Keeper;

            public override bool SendCall(HostID[] remotes, RmiContext context, Message message, string callName, RmiID id)
            {
                if (!Keeper.RecordOutgoingRmi(remotes, callName, id, RmiContext.ReliableStrongCipher, message))
                    return false;
                return base.SendCall(remotes, RmiContext.ReliableStrongCipher, message, callName, id);
            }
        }

        class Fixture : IDisposable
        {
            public readonly ConnectionKeeper Keeper = new ConnectionKeeper();
            public readonly KeeperProxy Proxy = new KeeperProxy();
            public readonly ThrowStub Stub = new ThrowStub();
            public readonly KeeperSettings Settings = new KeeperSettings();
            public readonly List<string> Events = new List<string>();
            public readonly List<ErrorInfo> LeftInfos = new List<ErrorInfo>();

            public Fixture(int port, int reconnectSeconds = 30)
            {
                Proxy.Keeper = Keeper;
                Stub.Before = Keeper.NoteReceivedRmi;
                Settings.Proxy = Proxy;
                Settings.Stub = Stub;
                Settings.ConnectParams = TestClient.Params(port);
                Settings.AckInterval = 10;
                Settings.MaxPendingMessages = 300;
                Settings.ReconnectTimeLimit = reconnectSeconds;
                Keeper.Joined += info => Events.Add("Joined");
                Keeper.Left += info => { Events.Add("Left"); LeftInfos.Add(info); };
                Keeper.ConnectionLost += time => Events.Add("Lost");
                Keeper.ConnectionRecovered += (lost, recovered) => Events.Add("Recovered");
                Keeper.ExceptionRaised += error => Events.Add("Exception " + error);
                Keeper.ServerChangeStarted += time => Events.Add("ChangeStarted");
                Keeper.ServerChangeCompleted += time => Events.Add("ChangeCompleted");
            }

            public void UpdateUntil(Func<bool> done, string what, int timeoutMs = TestClient.WaitMs)
            {
                var watch = System.Diagnostics.Stopwatch.StartNew();
                while (!done())
                {
                    if (watch.ElapsedMilliseconds > timeoutMs)
                        Assert.Fail(what + " within " + timeoutMs + " ms; state " + Keeper.State + ", events " + string.Join(",", Events));
                    Keeper.Update();
                    Thread.Sleep(2);
                }
            }

            public void UpdateFor(int ms)
            {
                var watch = System.Diagnostics.Stopwatch.StartNew();
                while (watch.ElapsedMilliseconds < ms)
                {
                    Keeper.Update();
                    Thread.Sleep(2);
                }
            }

            public void Dispose()
            {
                Keeper.Disconnect();
            }
        }

        // The values of the calls the server counted for the keeper's logical connection.
        static List<int> SessionValues(GameServerPeer server)
        {
            List<GameServerPeer.CallRecord> calls = server.Calls();
            Assert.IsTrue(calls.All(c => c.Session.Length > 0), "a call arrived outside the session");
            return calls.Select(c => c.Value).ToList();
        }

        [Test]
        public void EveryCallReachesTheServerOnceAcrossTwoReconnects()
        {
            using (var server = new GameServerPeer("--ack-every 7"))
            using (var f = new Fixture(server.Port))
            {
                Assert.IsTrue(f.Keeper.Connect(f.Settings));
                // Calls made before the first Welcome are journaled and sent once it comes.
                for (int i = 0; i < 5; i++)
                    Assert.IsFalse(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, i));
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not connected");
                int next = 5;
                for (int round = 0; round < 2; round++)
                {
                    for (int i = 0; i < 20; i++)
                        f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, next++);
                    f.UpdateFor(50);
                    // The server drops the connection and holds the next one before its hello, so
                    // the calls made meanwhile wait in the journal.
                    server.Command("hold");
                    for (int i = 0; i < 5; i++)
                        f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, next++);
                    server.Command("drop");
                    f.UpdateUntil(() => f.Keeper.IsReconnecting(), "no reconnect");
                    for (int i = 0; i < 10; i++)
                        Assert.IsFalse(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, next++));
                    f.UpdateFor(100);
                    server.Command("release");
                    f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not recovered");
                }
                for (int i = 0; i < 5; i++)
                    Assert.IsTrue(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, next++));
                int total = next;
                f.UpdateUntil(() => SessionValues(server).Count >= total, "calls missing");
                f.UpdateFor(200);
                CollectionAssert.AreEqual(Enumerable.Range(0, total).ToList(), SessionValues(server), "once each, in order");
                CollectionAssert.AreEqual(new[] { "Joined", "Lost", "Recovered", "Lost", "Recovered" }, f.Events);
                Assert.Less(f.Keeper.Journal.Count(), 7, "acknowledged calls leave the journal");
            }
        }

        [Test]
        public void ACallMadeByTheJoinHandlerGoesOnce()
        {
            using (var server = new GameServerPeer())
            using (var f = new Fixture(server.Port))
            {
                // A game logs in from its join handler; the journal sent on joining must not
                // carry that call a second time.
                f.Keeper.Joined += info => f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 42);
                Assert.IsTrue(f.Keeper.Connect(f.Settings));
                Assert.IsFalse(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 41));
                f.UpdateUntil(() => SessionValues(server).Count >= 2, "calls missing");
                f.UpdateFor(200);
                CollectionAssert.AreEqual(new[] { 41, 42 }, SessionValues(server));
            }
        }

        [Test]
        public void NoServerWithinTheLimitGivesLeft()
        {
            using (var server = new GameServerPeer())
            using (var f = new Fixture(server.Port, 3))
            {
                Assert.IsTrue(f.Keeper.Connect(f.Settings));
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not connected");
                server.Command("listen off");
                server.Command("drop");
                var watch = System.Diagnostics.Stopwatch.StartNew();
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Closed, "did not give up");
                Assert.That(watch.ElapsedMilliseconds, Is.InRange(3000L, 9000L));
                CollectionAssert.AreEqual(new[] { "Joined", "Lost", "Left" }, f.Events);
                Assert.AreEqual(ErrorType.TcpConnectFailure, f.LeftInfos[0].Type, "the failing join's record");
                Assert.IsNull(f.Keeper.Client);
                Assert.IsFalse(f.Keeper.Update());
                Assert.IsFalse(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 1));
            }
        }

        [Test]
        public void ServerCloseAndDisconnectEndTheKeeper()
        {
            using (var server = new GameServerPeer())
            using (var f = new Fixture(server.Port))
            {
                Assert.IsTrue(f.Keeper.Connect(f.Settings));
                Assert.IsFalse(f.Keeper.Connect(f.Settings), "only once");
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not connected");
                server.Command("keeper close " + (int)f.Keeper.Client.GetLocalHostId());
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Closed, "not closed");
                f.Keeper.Disconnect();
                CollectionAssert.AreEqual(new[] { "Joined", "Left" }, f.Events, "a second end changes nothing");
                Assert.AreEqual(ErrorType.Ok, f.LeftInfos[0].Type);
            }
        }

        [Test]
        public void ReceivedCallsAreAcknowledgedEveryInterval()
        {
            using (var server = new GameServerPeer())
            using (var f = new Fixture(server.Port))
            {
                Assert.IsTrue(f.Keeper.Connect(f.Settings));
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not connected");
                server.Command("burst " + (int)f.Keeper.Client.GetLocalHostId() + " 35 1");
                f.UpdateUntil(() => f.Stub.Values.Count >= 35, "calls missing");
                f.UpdateUntil(() => server.Command("acks").Contains("30"), "no third ack");
                StringAssert.EndsWith(", 10], [" + (int)f.Keeper.Client.GetLocalHostId() + ", 20], ["
                                      + (int)f.Keeper.Client.GetLocalHostId() + ", 30]]", server.Command("acks"));
            }
        }

        // The keeper control messages a server received, as "host kind" (1 Hello, 2 Resume,
        // 5 Ack, 6 Goodbye).
        static List<int> KeeperKinds(GameServerPeer server)
        {
            string json = server.Command("keepers").Trim('[', ']');
            return json.Split(new[] { "], [" }, StringSplitOptions.RemoveEmptyEntries)
                .Select(record => int.Parse(record.Trim('[', ']').Split(',')[1])).ToList();
        }

        [Test]
        public void ChangingServerStartsAFreshLogicalConnection()
        {
            using (var first = new GameServerPeer())
            using (var second = new GameServerPeer())
            using (var f = new Fixture(first.Port))
            {
                Assert.IsFalse(f.Keeper.ChangeServer("127.0.0.1", (ushort)second.Port), "only when connected");
                Assert.AreEqual(KeeperState.Idle, f.Keeper.State);
                Assert.AreEqual((ushort)first.Port, f.Settings.ConnectParams.ServerPort);

                Assert.IsTrue(f.Keeper.Connect(f.Settings));
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not connected");
                Assert.IsTrue(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 1));
                Assert.IsTrue(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 2));
                f.UpdateUntil(() => SessionValues(first).Count >= 2, "calls missing");
                Assert.AreEqual(2, f.Keeper.Journal.Count(), "the first server never acknowledges");

                Assert.IsTrue(f.Keeper.ChangeServer("127.0.0.1", (ushort)second.Port));
                Assert.AreEqual(0, f.Keeper.Journal.Count(), "the old server's calls are dropped");
                CollectionAssert.AreEqual(new[] { "Joined", "ChangeStarted" }, f.Events, "no loss is reported");
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not connected to the new server");
                CollectionAssert.AreEqual(new[] { 1, 6 }, KeeperKinds(first), "Hello, then Goodbye to the old server");
                CollectionAssert.AreEqual(new[] { "Joined", "ChangeStarted", "ChangeCompleted", "Joined" }, f.Events);
                CollectionAssert.AreEqual(new[] { 1 }, KeeperKinds(second), "the new connection starts with Hello");

                Assert.IsTrue(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 3));
                f.UpdateUntil(() => SessionValues(second).Count >= 1, "call missing");
                f.UpdateFor(200);
                CollectionAssert.AreEqual(new[] { 3 }, SessionValues(second), "nothing of the old journal follows");

                f.Keeper.Disconnect();
                Assert.IsNull(f.Keeper.Client);
                CollectionAssert.AreEqual(new[] { 1, 6 }, KeeperKinds(second), "Goodbye on leaving");
                f.Keeper.Disconnect();
                CollectionAssert.AreEqual(new[] { "Joined", "ChangeStarted", "ChangeCompleted", "Joined", "Left" }, f.Events);
                Assert.AreEqual(ErrorType.Ok, f.LeftInfos.Single().Type);
            }
        }

        [Test]
        public void JournalOverflowCloses()
        {
            using (var server = new GameServerPeer())
            using (var f = new Fixture(server.Port))
            {
                f.Settings.MaxPendingMessages = 3;
                Assert.IsTrue(f.Keeper.Connect(f.Settings));
                f.UpdateUntil(() => f.Keeper.State == KeeperState.Connected, "not connected");
                for (int i = 0; i < 3; i++)
                    Assert.IsTrue(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, i));
                Assert.IsFalse(f.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 3), "the server never acknowledges");
                Assert.AreEqual(KeeperState.Closed, f.Keeper.State);
                Assert.AreEqual(ErrorType.JournalOverflow, f.LeftInfos.Single().Type);
            }
        }
    }
}
