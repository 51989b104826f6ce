using System;
using System.Collections.Generic;
using System.Net;

namespace KorvaNet
{
    // Direct routes to peers: the UDP socket the client keeps for a peer, hole punching as the
    // server coordinates it, the route's upkeep (back to the relay when the route goes stale
    // or its reliable stream stalls, then one punch retry), the direct pings and what arrives
    // on a peer's socket. Only the server's notices make a route direct.
    public partial class NetClient
    {
        const MessageType PunchRequest = (MessageType)17;
        const MessageType PunchEcho = (MessageType)18;
        const MessageType PunchReport = (MessageType)19;
        const MessageType DirectFrame = (MessageType)20;
        const MessageType PeerProbe = (MessageType)32;
        const MessageType PeerProbeAnswer = (MessageType)33;
        const MessageType DirectPing = (MessageType)34;
        const MessageType DirectPong = (MessageType)35;

        class ParkedSocket
        {
            public UdpSocket Socket;
            public long Since;
        }

        // Sockets of peers that left while on a direct route wait here (by local port) for a
        // member notice that names their port again; sockets being closed wait until idle.
        readonly Dictionary<int, ParkedSocket> m_ParkedSockets = new Dictionary<int, ParkedSocket>();
        readonly List<UdpSocket> m_ClosingSockets = new List<UdpSocket>();
        // Recomputed after every pass of peer ticks from the number of peers punching.
        long m_ProbeIntervalMs = NetConfig.PeerLinkTimeoutMs;
        long m_PunchTimeLimitMs = NetConfig.PeerLinkTimeoutMs * NetConfig.PeerLinkTimeoutFactor;

        IPEndPoint ServerUdpAddress
        {
            get { return m_ServerUdpLink == null ? null : m_ServerUdpLink.ServerAddress; }
        }

        IEnumerable<RemotePeer> PeersWithSockets()
        {
            foreach (RemotePeer peer in m_Peers.Values)
                if (!peer.Garbage && peer.UdpSocket != null)
                    yield return peer;
        }

        // PeersWithSockets as a list of its own, for a walk that may change the peers; null when
        // there are none (every step polls and flushes them).
        List<RemotePeer> CopyOfPeersWithSockets()
        {
            List<RemotePeer> copy = null;
            foreach (RemotePeer peer in m_Peers.Values)
                if (!peer.Garbage && peer.UdpSocket != null)
                {
                    if (copy == null)
                        copy = new List<RemotePeer>();
                    copy.Add(peer);
                }
            return copy;
        }

        RemotePeer PeerByReceiveAddress(IPEndPoint address)
        {
            if (address == null)
                return null;
            foreach (RemotePeer peer in m_Peers.Values)
                if (!peer.Garbage && peer.Host != HostID.Server && peer.ReceiveAddress.Equals(address))
                    return peer;
            return null;
        }

        byte PeerTag(RemotePeer peer)
        {
            return UdpDatagramHeader.Tag(m_LocalHostId, peer.Host);
        }

        IPAddress TcpLocalIPv4
        {
            get
            {
                IPEndPoint local = m_Tcp == null ? null : m_Tcp.LocalAddress;
                return local == null ? IPAddress.Any : local.Address;
            }
        }

        // ---- sending on the peer's socket ----

        internal void SendOnPeerLink(RemotePeer peer, SendFragments payload, SendOptions options)
        {
            lock (m_ClientLock)
                if (peer.UdpSocket != null)
                    peer.UdpSocket.Send(peer.Host, PeerTag(peer), peer.SendAddress, payload, NetClock.GetTimeMs(), options);
        }

        void SendPeerDatagram(RemotePeer peer, HostID to, IPEndPoint destination, Message message, int priority)
        {
            byte tag = UdpDatagramHeader.Tag(m_LocalHostId, to);
            peer.UdpSocket.SendMessage(to, tag, destination, message, NetClock.GetTimeMs(), new SendOptions(priority, true));
        }

        void SendPeerRateProbe(RemotePeer peer, IPEndPoint address)
        {
            if (peer.UdpSocket == null)
                return;
            var probe = new Message();
            probe.WriteByte((byte)MessageType.RateProbe);
            SendPeerDatagram(peer, peer.Host, address, probe, 1);
        }

        // The peer is reached directly on the same network: the server sees both clients at one
        // public address and the two local addresses share a /24 network.
        bool IsOnSameLan(RemotePeer peer)
        {
            return peer.UdpSocket != null && m_ServerUdpSocket != null
                && AddressUtil.SameAddress(m_ServerUdpSocket.ExternalAddress, peer.SecondAddress)
                && AddressUtil.SameSubnet24(m_ServerUdpSocket.LocalAddress, peer.FirstAddress);
        }

        bool RelayIsFaster(RemotePeer peer, double ratio)
        {
            return ratio > 0 && m_ServerPingLatency > 0 && peer.PeerServerLatency > 0 && peer.AvgLatency > 20
                && (m_ServerPingLatency + peer.PeerServerLatency) * ratio < peer.AvgLatency;
        }

        // A send to a peer on a direct route, if the route and the options allow one.
        bool TrySendDirect(RemotePeer peer, SendFragments payload, SendOptions options, SortedSet<int> requested,
                           RelayDestinations relayGroups, ref int directCount)
        {
            if (peer.Relayed || peer.RelayOnly || RelayIsFaster(peer, options.RelayLatencyRatio))
                return false;
            bool sameLan = NetConfig.CheckPeerRoute && IsOnSameLan(peer);
            if (!(directCount < options.DirectCopyLimit || sameLan))
                return false;
            if (!sameLan)
                directCount++;
            if (!options.InternalUse)
                peer.DirectSendCount++;
            if (options.DeliveryKind == 1)
            {
                peer.Stream.Send(payload);
                return true;
            }
            SendOnPeerLink(peer, payload, options);
            // The server leaves the peer out when it delivers to these groups.
            var matched = new HostIdList();
            foreach (HostID group in peer.Groups)
                if (requested.Contains((int)group))
                    matched.Add(group);
            if (matched.Count > 0)
                relayGroups.AddGroupMembers(matched, peer.Host);
            return true;
        }

        // ---- the peer's upkeep ----

        void PeerRouteTick(RemotePeer peer, long now)
        {
            int usage = m_Settings.UdpUsage;
            if (usage != 1 && usage != 2 && usage != 3 && peer.AllowDirect && peer.PunchFinished)
            {
                // At most once per record: nothing clears the request but a new record.
                if (peer.UdpSocket == null && NetClock.GetTimeMs() > peer.NextDirectRequestTime && peer.TrafficSeen
                    && !peer.DirectRequested)
                {
                    peer.DirectRequested = true;
                    m_C2SProxy.RequestDirectLink(HostID.Server, RmiContext.InternalReliable, peer.Host);
                }
                ReopenPeerUdpSocket(peer, now);
                CreatePeerUdpSocket(peer, now);
            }
            if (peer.Punch != null && !HolePunchTick(peer))
                peer.Punch = null;
            if (peer.IsDirectLinkStale(now))
                FallBackToRelay(peer, true, ErrorType.DirectPongsStopped);
            else if (peer.IsReliableUdpStalled)
                FallBackToRelay(peer, true, ErrorType.ReliableUdpStalled);
            if (peer.Relayed && peer.PunchRetryTime > 0 && now > peer.PunchRetryTime && peer.HasOpenSocket)
            {
                peer.PunchRetryTime = 0;
                peer.Punch = new HolePunch(now);
            }
            if (peer.UdpSocket != null)
            {
                int queued = peer.UdpSocket.SendQueues.QueuedBytes(peer.SendAddress);
                if (peer.QueueWatch.Check(now, queued))
                    ReportWarning(ErrorInfo.Create(ErrorType.SendQueueHeavy, peer.Host,
                                                   queued + " bytes have waited in the send queue to host " + (int)peer.Host
                                                   + " for over 30 s"));
            }
        }

        void FallBackToRelay(RemotePeer peer, bool tellServer, ErrorType reason)
        {
            if (peer.Relayed)
                return;
            peer.SetRelayed(true, NetClock.GetTimeMs());
            if (tellServer)
                m_C2SProxy.ReportDirectLinkLost(HostID.Server, RmiContext.InternalReliable, peer.Host, reason);
            peer.Punch = null;
            if (reason != ErrorType.LeftAllGroups)
                EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.PeerRouteFailed, Info = ErrorInfo.Create(reason, peer.Host, "") });
            ScheduleHolePunchRetry(peer);
        }

        // One retry per restart of the direct link by the server.
        static void ScheduleHolePunchRetry(RemotePeer peer)
        {
            if (peer.PunchRetryCount >= NetConfig.UdpSetupRetryLimit)
                return;
            peer.PunchRetryCount++;
            peer.PunchRetryTime = NetClock.GetTimeMs() + 3 * NetConfig.PeerLinkTimeoutMs;
        }

        UdpSocket NewPeerSocket(RemotePeer peer, long now)
        {
            return new UdpSocket(this, now, address => SendPeerRateProbe(peer, address));
        }

        void RetireSocket(UdpSocket socket, string why)
        {
            socket.Close();
            m_ClosingSockets.Add(socket);
            Console.WriteLine("KorvaNet: " + why + ": closing the peer UDP socket at " + socket.LocalAddress);
        }

        // The member notice names the local port the peer's socket is to use.
        bool PrepareUdpSocket(RemotePeer peer, int port)
        {
            if (peer.UdpSocket != null)
            {
                RetireSocket(peer.UdpSocket, "a new socket for host " + (int)peer.Host);
                peer.UdpSocket = null;
            }
            peer.QueueWatch = new SendQueueWatch();
            ParkedSocket parked;
            if (m_ParkedSockets.TryGetValue(port, out parked))
            {
                m_ParkedSockets.Remove(port);
                peer.UdpSocket = parked.Socket;
                return true;
            }
            UdpSocket socket = NewPeerSocket(peer, NetClock.GetTimeMs());
            if (port < 0 || port > ushort.MaxValue || !socket.CreateAndBind(false, new IPEndPoint(TcpLocalIPv4, port)))
                return false;
            peer.UdpSocket = socket;
            Console.WriteLine("KorvaNet: the UDP socket for host " + (int)peer.Host + " is at " + socket.LocalAddress);
            return true;
        }

        // On the server's mark, once the first punch outcome has arrived.
        void CreatePeerUdpSocket(RemotePeer peer, long now)
        {
            if (peer.UdpSocket != null || !peer.CreateSocketRequested || m_ServerUdpSocket == null)
                return;
            peer.CreateSocketRequested = false;
            peer.UdpSocket = NewPeerSocket(peer, now);
            // A socket whose bind failed behaves as closed.
            peer.UdpSocket.CreateAndBind(false, new IPEndPoint(TcpLocalIPv4, 0));
            peer.Punch = new HolePunch(now);
        }

        void ReopenPeerUdpSocket(RemotePeer peer, long now)
        {
            if (peer.UdpSocket == null || !peer.ReopenRequested)
                return;
            if (peer.UdpSocket.IsClosed)
            {
                if (!peer.UdpSocket.Recreate(TcpLocalIPv4))
                    return;     // tried again at the next tick
                m_C2SProxy.ReportPeerSocketReady(HostID.Server, RmiContext.InternalReliable, peer.Host);
                Log("the UDP socket for host " + (int)peer.Host + " is open again");
            }
            peer.ReopenRequested = false;
        }

        // False when the punch is over.
        bool HolePunchTick(RemotePeer peer)
        {
            HolePunch punch = peer.Punch;
            long clock = NetClock.GetTimeMs();
            if (clock - punch.StartTime > m_PunchTimeLimitMs)
                return false;
            if (clock <= punch.NextTime)
                return true;
            if (punch.Stage == HolePunch.RequestStage)
            {
                // Without a socket, or before the server named its UDP address, there is
                // nothing to send from or to: the stage waits.
                IPEndPoint server = ServerUdpAddress;
                if (peer.UdpSocket == null || server == null)
                    return true;
                punch.NextTime = clock + NetConfig.PeerLinkTimeoutMs;
                var request = new Message();
                request.WriteByte((byte)PunchRequest);
                request.WriteGuid(punch.RequestId);
                request.WriteHostID(peer.Host);
                SendPeerDatagram(peer, HostID.Server, server, request, HolePunchPriority);
            }
            else if (punch.Stage == HolePunch.ProbeStage)
            {
                punch.NextTime = clock + m_ProbeIntervalMs;
                SendProbe(peer, peer.SecondAddress);
                if (peer.UdpSocket != null && AddressUtil.SameAddress(peer.UdpSocket.ExternalAddress, peer.SecondAddress)
                    && AddressUtil.SameSubnet24(peer.FirstAddress, peer.UdpSocket.LocalAddress))
                    SendProbe(peer, peer.FirstAddress);
            }
            return true;
        }

        void SendProbe(RemotePeer peer, IPEndPoint target)
        {
            if (peer.UdpSocket == null || !AddressUtil.IsUnicast(target))
                return;
            var probe = new Message();
            probe.WriteByte((byte)PeerProbe);
            probe.WriteHostID(m_LocalHostId);
            probe.WriteGuid(peer.PairId);
            probe.WriteGuid(m_ServerInstanceGuid);
            probe.WriteIPEndPoint(target);
            SendPeerDatagram(peer, peer.Host, target, probe, HolePunchPriority);
        }

        // ---- the server's notices ----

        void BindDirectHandlers()
        {
            m_S2CStub.DirectLinkResult = (remote, context, host, ok, a1, a2, a3, a4) =>
            {
                lock (m_ClientLock)
                    OnDirectLinkResult(host, ok, a1, a2, a3, a4);
                return true;
            };
            m_S2CStub.PeerAddresses = (remote, context, host, first, second) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindLivingPeer(host);
                    if (peer != null && peer.Punch != null)
                    {
                        peer.FirstAddress = first;
                        peer.SecondAddress = second;
                        peer.Punch.SwitchToProbing();
                    }
                }
                return true;
            };
            m_S2CStub.DirectLinkFailed = (remote, context, host, reason) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindLivingPeer(host);
                    if (peer != null)
                        FallBackToRelay(peer, false, reason);
                }
                return true;
            };
            m_S2CStub.DirectLinkEstablished = (remote, context, a, b, a1, a2, a3, a4) =>
            {
                lock (m_ClientLock)
                {
                    if (a == m_LocalHostId)
                    {
                        a = b;
                        IPEndPoint t = a1; a1 = a4; a4 = t;
                        t = a2; a2 = a3; a3 = t;
                    }
                    RemotePeer peer = FindLivingPeer(a);
                    if (peer != null)
                    {
                        peer.SendAddress = a2;
                        peer.ReceiveAddress = a3;
                        GoDirect(peer);
                    }
                }
                return true;
            };
            m_S2CStub.RestartDirectLink = (remote, context, host) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindPeer(host);
                    if (peer != null)
                    {
                        long now = NetClock.GetTimeMs();
                        peer.SetRelayed(true, now);
                        peer.PunchRetryCount = 0;
                        peer.PunchRetryTime = now;
                        peer.ReopenRequested = false;
                        peer.Punch = new HolePunch(now);
                        Log("host " + (int)m_LocalHostId + " punches again for host " + (int)host);
                    }
                }
                return true;
            };
            m_S2CStub.PeerSocketPending = (remote, context, host) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindPeer(host);
                    if (peer != null && peer.UdpSocket == null)
                    {
                        peer.CreateSocketRequested = true;
                        Log("a UDP socket for host " + (int)host + " is to be made");
                    }
                }
                return true;
            };
            m_P2PStub.DirectLinkConfirmed = (remote, context) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindLivingPeer(remote);
                    if (peer != null)
                        peer.Punch = null;
                }
                return true;
            };
        }

        void OnDirectLinkResult(HostID host, bool ok, IPEndPoint a1, IPEndPoint a2, IPEndPoint a3, IPEndPoint a4)
        {
            RemotePeer peer = FindLivingPeer(host);
            if (peer == null)
                return;
            peer.PunchFinished = true;
            if (ok)
            {
                peer.FirstAddress = a1;
                peer.SecondAddress = a2;
                peer.SendAddress = a3;
                peer.ReceiveAddress = a4;
                GoDirect(peer);
                return;
            }
            peer.Punch = null;
            if (peer.UdpSocket != null)
            {
                RetireSocket(peer.UdpSocket, "no direct route to host " + (int)host);
                peer.UdpSocket = null;
            }
            peer.SetRelayed(true, NetClock.GetTimeMs());
        }

        void GoDirect(RemotePeer peer)
        {
            peer.SetRelayed(false, NetClock.GetTimeMs());
            peer.Punch = null;
            EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.PeerRouteUp, Info = ErrorInfo.Create(ErrorType.Ok, peer.Host, "") });
        }

        // ---- messages on the peer sockets ----

        bool DispatchDirectType(ReceivedMessage r, MessageType type, int depth)
        {
            Message message = r.Message;
            switch (type)
            {
                case PunchEcho:
                {
                    Guid requestId;
                    IPEndPoint reported;
                    HostID host;
                    if (!message.ReadGuid(out requestId) || !message.ReadIPEndPoint(out reported) || !message.ReadHostID(out host))
                        return true;
                    OnServerEcho(r, requestId, reported, host);
                    return true;
                }
                case DirectFrame:
                {
                    RemotePeer peer = PeerByReceiveAddress(r.RemoteAddress);
                    if (peer == null || peer.Stream.Broken || peer.Stream.Host == null)
                    {
                        message.SetReadPosition(message.Length);
                        return true;
                    }
                    var output = new List<ReceivedMessage>();
                    int errorCode;
                    if (!peer.Stream.ReadFrame(message, output, out errorCode))
                    {
                        message.SetReadPosition(message.Length);
                        if (errorCode != 0)
                            ReportError(ErrorInfo.Create((ErrorType)errorCode, peer.Host,
                                                         "the reliable stream of host " + (int)peer.Host + " is broken"));
                    }
                    foreach (ReceivedMessage inner in output)
                    {
                        inner.Relayed = r.Relayed;
                        inner.RemoteAddress = r.RemoteAddress;
                        inner.Message.SetReadPosition(0);
                        DispatchMessage(inner, depth + 1);
                    }
                    return true;
                }
                case PeerProbe:
                {
                    HostID host;
                    Guid pairId, instance;
                    IPEndPoint probeAddress;
                    if (!message.ReadHostID(out host) || !message.ReadGuid(out pairId) || !message.ReadGuid(out instance)
                        || !message.ReadIPEndPoint(out probeAddress))
                        return true;
                    RemotePeer peer = FindLivingPeer(host);
                    if (peer == null || peer.Punch == null || peer.UdpSocket == null || instance != m_ServerInstanceGuid
                        || pairId != peer.PairId || r.RemoteAddress == null)
                        return true;
                    Log("host " + (int)m_LocalHostId + " was probed by host " + (int)host + " from " + r.RemoteAddress);
                    if (AddressUtil.IsUnicast(peer.FirstAddress) && AddressUtil.SameSubnet24(peer.FirstAddress, peer.UdpSocket.LocalAddress))
                        SendProbeAnswer(peer, peer.FirstAddress, probeAddress, r.RemoteAddress);
                    if (AddressUtil.IsUnicast(peer.SecondAddress))
                        SendProbeAnswer(peer, peer.SecondAddress, probeAddress, r.RemoteAddress);
                    SendProbeAnswer(peer, r.RemoteAddress, probeAddress, r.RemoteAddress);
                    return true;
                }
                case PeerProbeAnswer:
                {
                    Guid pairId;
                    HostID host;
                    IPEndPoint probeAddress, probeSource, destination;
                    if (!message.ReadGuid(out pairId) || !message.ReadHostID(out host) || !message.ReadIPEndPoint(out probeAddress)
                        || !message.ReadIPEndPoint(out probeSource) || !message.ReadIPEndPoint(out destination))
                        return true;
                    RemotePeer peer = FindLivingPeer(host);
                    if (peer == null || peer.Punch == null || pairId != peer.PairId || r.RemoteAddress == null)
                        return true;
                    peer.Punch = null;
                    m_P2PProxy.DirectLinkConfirmed(peer.Host, RmiContext.InternalReliable);
                    m_C2SProxy.ReportDirectLinkEstablished(HostID.Server, RmiContext.InternalReliable, m_LocalHostId, peer.Host,
                                                           probeAddress, probeSource, destination, r.RemoteAddress);
                    Log("host " + (int)m_LocalHostId + " reached host " + (int)host + " at " + r.RemoteAddress);
                    return true;
                }
                case DirectPing:
                {
                    long clock;
                    if (!message.ReadInt64(out clock))
                        return true;
                    RemotePeer peer = PeerByReceiveAddress(r.RemoteAddress);
                    if (peer != null)
                    {
                        var pong = new Message();
                        pong.WriteByte((byte)DirectPong);
                        pong.WriteInt64(clock);
                        SendOnPeerLink(peer, new SendFragments(pong), new SendOptions(0, true));
                    }
                    return true;
                }
                case DirectPong:
                {
                    long clock;
                    if (!message.ReadInt64(out clock))
                        return true;
                    RemotePeer peer = PeerByReceiveAddress(r.RemoteAddress);
                    if (peer == null)
                        return true;
                    peer.LatencySample = TakePong(peer, clock, ref peer.AvgLatency);
                    peer.LatencyValid = true;
                    return true;
                }
                default:
                    return false;
            }
        }

        void OnServerEcho(ReceivedMessage r, Guid requestId, IPEndPoint reported, HostID host)
        {
            RemotePeer peer = FindLivingPeer(host);
            IPEndPoint server = ServerUdpAddress;
            if (peer == null || peer.Punch == null || peer.Punch.Stage != HolePunch.RequestStage || peer.Punch.RequestId != requestId
                || peer.Punch.EchoCount > 0 || server == null || !server.Equals(r.RemoteAddress) || peer.UdpSocket == null
                || m_Tcp == null)
                return;
            var report = new Message();
            report.WriteByte((byte)PunchReport);
            report.WriteIPEndPoint(peer.UdpSocket.LocalAddress);
            report.WriteIPEndPoint(reported);
            report.WriteHostID(peer.Host);
            peer.UdpSocket.ExternalAddress = new IPEndPoint(reported.Address, reported.Port);
            m_Tcp.Send(new SendFragments(report), new SendOptions(), false);
            Log("the server sees the UDP socket for host " + (int)host + " at " + reported);
            peer.Punch.EchoCount++;
        }

        void SendProbeAnswer(RemotePeer peer, IPEndPoint destination, IPEndPoint probeAddress, IPEndPoint probeSource)
        {
            var answer = new Message();
            answer.WriteByte((byte)PeerProbeAnswer);
            answer.WriteGuid(peer.PairId);
            answer.WriteHostID(m_LocalHostId);
            answer.WriteIPEndPoint(probeAddress);
            answer.WriteIPEndPoint(probeSource);
            answer.WriteIPEndPoint(destination);
            SendPeerDatagram(peer, peer.Host, destination, answer, HolePunchPriority);
            Log("host " + (int)m_LocalHostId + " answers a probe at " + destination + " (probed at " + probeAddress + " from "
                + probeSource + ")");
        }

        // ---- sockets of departed peers ----

        void RetirePeerSocket(RemotePeer peer, long now)
        {
            UdpSocket socket = peer.UdpSocket;
            if (socket == null)
                return;
            peer.UdpSocket = null;
            if (peer.Relayed || m_ParkedSockets.ContainsKey(socket.LocalAddress.Port))
            {
                RetireSocket(socket, "host " + (int)peer.Host + " left");
                return;
            }
            socket.ClearAll();
            m_ParkedSockets[socket.LocalAddress.Port] = new ParkedSocket { Socket = socket, Since = now };
        }

        // Every step: the copies (the loops change what they walk) only when there is something to walk.
        void CollectSockets(long now)
        {
            if (m_ParkedSockets.Count > 0)
                foreach (KeyValuePair<int, ParkedSocket> parked in new List<KeyValuePair<int, ParkedSocket>>(m_ParkedSockets))
                    if (now - parked.Value.Since > NetConfig.GarbageDelayMs + 10000)
                    {
                        m_ParkedSockets.Remove(parked.Key);
                        RetireSocket(parked.Value.Socket, "a parked socket was not taken again");
                    }
            for (int i = m_ClosingSockets.Count - 1; i >= 0; i--)
            {
                UdpSocket socket = m_ClosingSockets[i];
                if (!socket.IsIdle)
                    continue;
                m_ClosingSockets.RemoveAt(i);
                var port = (ushort)socket.LocalAddress.Port;
                if (m_UdpPortsInUse.Remove(port))
                    m_UdpPortPool.Add(port);
            }
        }

        void CloseAllPeerSockets()
        {
            foreach (RemotePeer peer in m_Peers.Values)
                if (peer.UdpSocket != null)
                    peer.UdpSocket.Close();
            foreach (ParkedSocket parked in m_ParkedSockets.Values)
                parked.Socket.Close();
            foreach (UdpSocket socket in m_ClosingSockets)
                socket.Close();
            m_ParkedSockets.Clear();
            m_ClosingSockets.Clear();
        }

        // ---- queries and test aids ----

        public PeerInfo GetPeerInfo(HostID host)
        {
            lock (m_ClientLock)
            {
                RemotePeer peer = FindPeer(host);
                if (peer == null)
                    return null;
                var info = new PeerInfo
                {
                    SecondAddress = new IPEndPoint(peer.SecondAddress.Address, peer.SecondAddress.Port),
                    FirstAddress = new IPEndPoint(peer.FirstAddress.Address, peer.FirstAddress.Port),
                    UserObject = peer.UserObject,
                    Host = peer.Host,
                    Relayed = peer.Relayed,
                    BehindNat = !peer.FirstAddress.Address.Equals(peer.SecondAddress.Address),
                    Latency = peer.AvgLatency,
                    QueuedCount = peer.QueuedCount,
                    AppValue = peer.PeerAppValue,
                    DirectSendCount = peer.DirectSendCount,
                    PeerReportedCount = peer.PeerReportedCount,
                };
                foreach (HostID group in peer.Groups)
                    info.Groups.Add(group);
                return info;
            }
        }

        public ErrorType SetPeerRelayOnly(HostID host, bool on)
        {
            lock (m_ClientLock)
            {
                RemotePeer peer = host == HostID.Server ? null : FindPeer(host);
                if (peer == null)
                    return ErrorType.UnknownHost;
                peer.RelayOnly = on;
                return ErrorType.Ok;
            }
        }

        static IPEndPoint Copy(IPEndPoint address)
        {
            return new IPEndPoint(address.Address, address.Port);
        }

        EndPointTriple PeerAddressTriple(RemotePeer peer)
        {
            var triple = new EndPointTriple();
            if (peer.UdpSocket != null)
                triple.First = Copy(peer.UdpSocket.LocalAddress);
            triple.Second = Copy(peer.SendAddress);
            triple.Third = Copy(peer.ReceiveAddress);
            return triple;
        }

        public EndPointTriple GetPeerAddresses(HostID host)
        {
            lock (m_ClientLock)
            {
                RemotePeer peer = host == HostID.Server ? null : FindPeer(host);
                if (peer == null)
                    return null;
                peer.MarkTrafficUnlessRelayOnly();
                return PeerAddressTriple(peer);
            }
        }

        public IPEndPoint GetPeerUdpLocalAddress(HostID host)
        {
            lock (m_ClientLock)
            {
                RemotePeer peer = FindPeer(host);
                return peer == null || peer.UdpSocket == null ? AddressUtil.NewUnassigned() : Copy(peer.UdpSocket.LocalAddress);
            }
        }

        public bool ReleasePeerDirectRoute(HostID host, out EndPointTriple addresses)
        {
            lock (m_ClientLock)
            {
                addresses = null;
                RemotePeer peer = host == HostID.Server ? null : FindPeer(host);
                if (peer == null)
                    return false;
                addresses = PeerAddressTriple(peer);
                bool unicast = addresses.AllUnicast;
                if (peer.HasOpenSocket)
                {
                    peer.UdpSocket.Close();
                    FallBackToRelay(peer, true, ErrorType.UserRequested);
                }
                return unicast;
            }
        }

        public bool RequestPeerSocketReopen(HostID host)
        {
            lock (m_ClientLock)
            {
                RemotePeer peer = FindPeer(host);
                if (peer == null)
                    return false;
                peer.ReopenRequested = true;
                return true;
            }
        }

        // Every peer on a direct route goes back to the relay, as if its route had failed.
        void FailAllDirectRoutes()
        {
            foreach (RemotePeer peer in m_Peers.Values)
                if (!peer.Garbage)
                    FallBackToRelay(peer, true, ErrorType.UserRequested);
        }
    }
}
