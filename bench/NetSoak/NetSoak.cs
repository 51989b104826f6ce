using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Threading;
using KorvaNet;

// A soak run of the connection keeper: two keepers exchange throws through the local game
// server's relay for a while (10 minutes by default), while the server drops connections at
// random (each connection with a 5 % chance every second). The relay carries reliable calls
// over TCP, where no datagram can be lost; so two more clients, on a direct route that the
// server punches for them, exchange the same throws in their reliable UDP stream while 5 % of
// every datagram either of them sends (and of the server's) is dropped. At the end every throw
// must have reached the server once and the other client once, in order, and the managed heap
// must not have grown: measured after full collections, less the soak's own lists of received
// throws. An optional third argument prints the heap every so many seconds. Run by hand:
//   mono build/Game/Net/NetSoak.exe tools/GameServer/game_server.py [seconds] [sample seconds]
static class NetSoak
{
    const int ThrowId = 3001;

    class Proxy : RmiProxy
    {
        static readonly RmiID[] s_Ids = { (RmiID)ThrowId };
        public ConnectionKeeper Keeper;

        public override RmiID[] CallIdList { get { return s_Ids; } }

        public void Throw(int value)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ThrowId);
            message.WriteInt32(value);
            message.WriteBytes(new byte[60]);   // the size of a throw's motion samples
            SendCall(new[] { HostID.Server }, RmiContext.ReliableStrongCipher, message, "Throw", (RmiID)ThrowId);
        }

        public override bool SendCall(HostID[] remotes, RmiContext context, Message message, string callName, RmiID id)
        {
            if (!Keeper.RecordOutgoingRmi(remotes, callName, id, RmiContext.ReliableStrongCipher, message))
                return false;
            return base.SendCall(remotes, RmiContext.ReliableStrongCipher, message, callName, id);
        }
    }

    class Stub : RmiStub
    {
        static readonly RmiID[] s_Ids = { (RmiID)ThrowId };
        public ConnectionKeeper Keeper;
        public readonly List<int> Values = new List<int>();

        public override RmiID[] IdList { get { return s_Ids; } }
        public override int IdCount { get { return 1; } }

        public override bool DispatchCall(ReceivedMessage received, object userObject)
        {
            Message message = received.Message;
            int start = message.ReadPosition;
            RmiID id;
            int value;
            if (!message.ReadRmiID(out id) || (ushort)id != ThrowId || !message.ReadInt32(out value))
            {
                message.SetReadPosition(start);
                return false;
            }
            Keeper.NoteReceivedRmi(new BeforeRmiSummary { RmiID = ThrowId, Remote = received.Sender, CallName = "Throw" });
            Values.Add(value);
            return true;
        }
    }

    // A throw between the two direct clients: any call 3001 from the peer is one.
    class PeerThrows : RmiStub
    {
        static readonly RmiID[] s_Ids = { (RmiID)ThrowId };
        public HostID Peer;
        public readonly List<int> Values = new List<int>();

        public override RmiID[] IdList { get { return s_Ids; } }
        public override int IdCount { get { return 1; } }

        public override bool DispatchCall(ReceivedMessage received, object userObject)
        {
            Message message = received.Message;
            int start = message.ReadPosition;
            RmiID id;
            int value;
            if (!message.ReadRmiID(out id) || (ushort)id != ThrowId || !message.ReadInt32(out value))
            {
                message.SetReadPosition(start);
                return false;
            }
            if (received.Sender == Peer)
                Values.Add(value);
            return true;
        }
    }

    class PeerProxy : RmiProxy
    {
        static readonly RmiID[] s_Ids = { (RmiID)ThrowId };
        public override RmiID[] CallIdList { get { return s_Ids; } }

        public bool Throw(HostID to, RmiContext context, int value)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ThrowId);
            message.WriteInt32(value);
            message.WriteBytes(new byte[60]);
            return SendCall(new[] { to }, context, message, "Throw", (RmiID)ThrowId);
        }
    }

    class DirectSide
    {
        public readonly NetClient Client = new NetClient();
        public readonly PeerProxy Proxy = new PeerProxy();
        public readonly PeerThrows Stub = new PeerThrows();
        public HostID Host;
        public int Sent, RoutesUp, RoutesFailed;
        public readonly int Base;
        bool m_Joined, m_UdpUp;

        public DirectSide(int port, int valueBase)
        {
            Base = valueBase;
            Client.AddProxy(Proxy);
            Client.AddStub(Stub);
            Client.JoinCompleted = (info, reply) => m_Joined = info.Type == ErrorType.Ok;
            Client.ServerUdpChanged = reason => m_UdpUp = reason == ErrorType.Ok;
            Client.PeerRouteChanged = (peer, reason) => { if (reason == ErrorType.Ok) RoutesUp++; else RoutesFailed++; };
            Client.ServerLeft = info => Console.WriteLine("soak: a direct client left: " + info);
            var param = new ConnectParams();
            param.ServerAddress = "127.0.0.1";
            param.ServerPort = (ushort)port;
            Client.Connect(param);
            Wait(() => m_Joined, "join");
            Host = Client.GetLocalHostId();
            // The first unreliable call asks for the UDP link, whose address the punch needs.
            Proxy.Throw(HostID.Server, RmiContext.UnreliablePlain, -1);
            Wait(() => m_UdpUp, "UDP link");
        }

        public void Wait(Func<bool> done, string what)
        {
            var watch = Stopwatch.StartNew();
            while (!done())
            {
                if (watch.ElapsedMilliseconds > 15000)
                    throw new Exception("soak: no " + what + " within 15 s");
                Client.PumpEvents();
                Thread.Sleep(2);
            }
        }
    }

    class Side
    {
        public readonly ConnectionKeeper Keeper = new ConnectionKeeper();
        public readonly Proxy Proxy = new Proxy();
        public readonly Stub Stub = new Stub();
        public int Sent;
        public int Losses;
        public readonly int Base;
        // The clients the keeper has let go of, to see whether anything still holds them.
        public readonly List<WeakReference> Discarded = new List<WeakReference>();
        NetClient m_Current;

        public void Update()
        {
            NetClient client = Keeper.Client;
            if (client != m_Current)
            {
                if (m_Current != null)
                    Discarded.Add(new WeakReference(m_Current));
                m_Current = client;
            }
            Keeper.Update();
        }

        public int DiscardedAlive()
        {
            int alive = 0;
            foreach (WeakReference reference in Discarded)
                if (reference.IsAlive)
                    alive++;
            return alive;
        }

        public Side(int port, int valueBase)
        {
            Base = valueBase;
            Proxy.Keeper = Keeper;
            Stub.Keeper = Keeper;
            Keeper.ConnectionLost += time => Losses++;
            Keeper.Left += info => { if (info.Type != ErrorType.Ok) Console.WriteLine("soak: a keeper left: " + info); };
            var settings = new KeeperSettings();
            settings.Proxy = Proxy;
            settings.Stub = Stub;
            settings.ConnectParams.ServerAddress = "127.0.0.1";
            settings.ConnectParams.ServerPort = (ushort)port;
            settings.AckInterval = 10;
            settings.MaxPendingMessages = 3000;
            settings.ReconnectTimeLimit = 30;
            Keeper.Connect(settings);
        }
    }

    static int Main(string[] arguments)
    {
        if (arguments.Length < 1)
        {
            Console.Error.WriteLine("usage: NetSoak.exe <game_server.py> [seconds]");
            return 2;
        }
        int seconds = arguments.Length > 1 ? int.Parse(arguments[1]) : 600;
        int sampleEvery = arguments.Length > 2 ? int.Parse(arguments[2]) : 0;
        var start = new ProcessStartInfo("python3", "\"" + arguments[0] + "\" --ack-every 10 --udp-usage 0 --direct");
        start.UseShellExecute = false;
        start.RedirectStandardInput = true;
        start.RedirectStandardOutput = true;
        using (Process server = Process.Start(start))
        {
            int port = int.Parse(server.StandardOutput.ReadLine().Substring(5));
            Func<string, string> command = line =>
            {
                server.StandardInput.WriteLine(line);
                server.StandardInput.Flush();
                return server.StandardOutput.ReadLine();
            };
            var c = new DirectSide(port, 2000000000 - 1000000);
            var d = new DirectSide(port, 2000000000);
            c.Stub.Peer = d.Host;
            d.Stub.Peer = c.Host;
            command("spare " + (int)c.Host);
            command("spare " + (int)d.Host);
            command("group 500 " + (int)c.Host + " " + (int)d.Host);
            c.Wait(() => c.Client.GetPeerInfo(d.Host) != null && d.Client.GetPeerInfo(c.Host) != null, "group");
            command("punch " + (int)c.Host + " " + (int)d.Host);
            c.Wait(() => { d.Client.PumpEvents(); return c.RoutesUp > 0 && d.RoutesUp > 0; }, "direct route");
            c.Client.SetSimulatedLoss(1, 5);
            d.Client.SetSimulatedLoss(1, 5);
            command("udp loss 5");
            var a = new Side(port, 0);
            var b = new Side(port, 1000000000);
            // The server relays a keeper's call only to sessions it already has: throws start
            // once both keepers have their Welcome.
            c.Wait(() =>
            {
                a.Update();
                b.Update();
                d.Client.PumpEvents();
                return a.Keeper.State == KeeperState.Connected && b.Keeper.State == KeeperState.Connected;
            }, "keeper sessions");
            var clock = Stopwatch.StartNew();
            long firstMinuteHeap = 0, firstMinuteOwn = 0;
            long nextThrow = 0, nextChaos = 1000, nextSample = 0;
            int drops = 0;
            while (clock.ElapsedMilliseconds < seconds * 1000L)
            {
                long now = clock.ElapsedMilliseconds;
                if (now >= nextThrow)
                {
                    nextThrow = now + 50;
                    foreach (Side side in new[] { a, b })
                        side.Proxy.Throw(side.Base + side.Sent++);
                    c.Proxy.Throw(d.Host, RmiContext.ReliableStrongCipher, c.Base + c.Sent++);
                    d.Proxy.Throw(c.Host, RmiContext.ReliableStrongCipher, d.Base + d.Sent++);
                }
                if (now >= nextChaos)
                {
                    nextChaos = now + 1000;
                    drops += int.Parse(command("dropsome 5").Substring(3));
                }
                if (firstMinuteHeap == 0 && now >= Math.Min(60000, seconds * 500L))
                {
                    firstMinuteHeap = CollectedHeap();
                    firstMinuteOwn = OwnLists(a, b, c, d);
                }
                if (sampleEvery > 0 && now >= nextSample)
                {
                    nextSample = now + sampleEvery * 1000L;
                    long heap = CollectedHeap();
                    long own = OwnLists(a, b, c, d);
                    Console.WriteLine("soak: at " + now / 1000 + " s heap " + heap + " bytes, soak's lists " + own
                                      + ", heap less lists " + (heap - own) + ", journals " + a.Keeper.Journal.Count()
                                      + " + " + b.Keeper.Journal.Count() + ", discarded clients still alive "
                                      + (a.DiscardedAlive() + b.DiscardedAlive()) + " of "
                                      + (a.Discarded.Count + b.Discarded.Count));
                }
                a.Update();
                b.Update();
                c.Client.PumpEvents();
                d.Client.PumpEvents();
                Thread.Sleep(2);
            }
            // Let the last throws and acknowledgements settle.
            var settle = Stopwatch.StartNew();
            while (settle.ElapsedMilliseconds < 30000
                   && (a.Stub.Values.Count < b.Sent || b.Stub.Values.Count < a.Sent
                       || c.Stub.Values.Count < d.Sent || d.Stub.Values.Count < c.Sent
                       || a.Keeper.State != KeeperState.Connected || b.Keeper.State != KeeperState.Connected))
            {
                a.Update();
                b.Update();
                c.Client.PumpEvents();
                d.Client.PumpEvents();
                Thread.Sleep(2);
            }
            long oneCollection = GC.GetTotalMemory(true);
            long endHeap = CollectedHeap();
            long endOwn = OwnLists(a, b, c, d);

            var counted = new Dictionary<int, int>();
            string calls = command("calls").Substring(3).Trim('[', ']');
            foreach (string record in calls.Split(new[] { "], [" }, StringSplitOptions.RemoveEmptyEntries))
            {
                string[] fields = record.Trim('[', ']').Split(',');
                if (fields[1].Trim() == "\"\"")
                    continue;       // not a keeper's: the direct clients' call that opened their UDP links
                int value = int.Parse(fields[3]);
                int seen;
                counted.TryGetValue(value, out seen);
                counted[value] = seen + 1;
            }
            bool serverOnce = counted.Count == a.Sent + b.Sent;
            foreach (int n in counted.Values)
                serverOnce &= n == 1;
            bool relayedOnce = InOrder(a.Stub.Values, b.Base, b.Sent) && InOrder(b.Stub.Values, a.Base, a.Sent);
            bool directOnce = InOrder(c.Stub.Values, d.Base, d.Sent) && InOrder(d.Stub.Values, c.Base, c.Sent);
            NetClientStats statsC = c.Client.TakeStatisticsSnapshot(), statsD = d.Client.TakeStatisticsSnapshot();
            bool stillDirect = !c.Client.GetPeerInfo(d.Host).Relayed && !d.Client.GetPeerInfo(c.Host).Relayed;
            ReliableUdpHost streamC = PeerStream(c.Client, d.Host), streamD = PeerStream(d.Client, c.Host);
            double ratio = firstMinuteHeap > 0 ? (double)(endHeap - endOwn) / (firstMinuteHeap - firstMinuteOwn) : 0;
            Console.WriteLine("soak: " + seconds + " s, throws sent " + a.Sent + " + " + b.Sent + ", connections dropped "
                              + drops + ", losses seen " + a.Losses + " + " + b.Losses);
            Console.WriteLine("soak: each throw reached the server once: " + (serverOnce ? "yes" : "NO")
                              + "; each reached the other client once, in order: " + (relayedOnce ? "yes" : "NO"));
            Console.WriteLine("soak: direct route under 5 % datagram loss: throws sent " + c.Sent + " + " + d.Sent
                              + ", each reached the other client once, in order: " + (directOnce ? "yes" : "NO")
                              + "; datagrams sent " + statsC.UdpPacketsSent + " + " + statsD.UdpPacketsSent
                              + "; stream frames sent " + streamC.DataFramesSent + " + " + streamD.DataFramesSent
                              + ", sent again " + streamC.Retransmissions + " + " + streamD.Retransmissions
                              + "; route failures " + c.RoutesFailed + " + " + d.RoutesFailed
                              + ", still direct at the end: " + (stillDirect ? "yes" : "no"));
            Console.WriteLine("soak: journal sizes " + a.Keeper.Journal.Count() + " and " + b.Keeper.Journal.Count()
                              + "; the keepers' discarded clients still reachable: " + (a.DiscardedAlive() + b.DiscardedAlive())
                              + " of " + (a.Discarded.Count + b.Discarded.Count));
            Console.WriteLine("soak: managed heap after full collections: after the first minute " + firstMinuteHeap
                              + " bytes, at the end " + endHeap + " bytes (after one collection only " + oneCollection
                              + "); less the soak's own lists of received throws (" + firstMinuteOwn + " and " + endOwn
                              + " bytes) the ratio is " + ratio.ToString("F3") + " (flat is about 1)");
            a.Keeper.Disconnect();
            b.Keeper.Disconnect();
            c.Client.Disconnect();
            d.Client.Disconnect();
            command("quit");
            return serverOnce && relayedOnce && directOnce ? 0 : 1;
        }
    }

    // The peer's reliable stream, read for the report only: the library has no query for it.
    static ReliableUdpHost PeerStream(NetClient client, HostID peer)
    {
        var field = typeof(NetClient).GetField("m_Peers", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
        var peers = (Dictionary<HostID, RemotePeer>)field.GetValue(client);
        return peers[peer].Stream.Host;
    }

    // The heap after full collections, with finalizers run in between, so that what the
    // collector has merely not yet reclaimed does not count.
    static long CollectedHeap()
    {
        GC.Collect();
        GC.WaitForPendingFinalizers();
        GC.Collect();
        return GC.GetTotalMemory(true);
    }

    // What the soak itself keeps: every throw received, for the order check at the end.
    static long OwnLists(Side a, Side b, DirectSide c, DirectSide d)
    {
        return 4L * (a.Stub.Values.Capacity + b.Stub.Values.Capacity + c.Stub.Values.Capacity + d.Stub.Values.Capacity);
    }

    static bool InOrder(List<int> values, int valueBase, int count)
    {
        for (int i = 0; i < Math.Min(count, values.Count); i++)
            if (values[i] != valueBase + i)
            {
                Console.WriteLine("soak: received " + values.Count + " of " + count + "; position " + i + " holds "
                                  + (values[i] - valueBase) + " where " + i + " was due");
                return false;
            }
        if (values.Count != count)
            Console.WriteLine("soak: received " + values.Count + " of " + count);
        return values.Count == count;
    }
}
