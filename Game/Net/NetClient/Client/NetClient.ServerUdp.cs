using System;
using System.Net;
using System.Net.Sockets;

namespace KorvaNet
{
    // The UDP link to the server: the socket made on the server's request, the setup exchange
    // (token, hello, probe, confirmation), the keep-alive, the liveness check and the give-up,
    // the receive-rate probe, and the receiving of datagrams on every UDP socket. A datagram
    // counts as the server's only when it comes from the server's UDP address and as a peer's
    // only when it comes from the receive address of the peer's direct route; from any other
    // address only the hole-punch probes and their answers are read, and only on a peer's
    // socket.
    public partial class NetClient
    {
        ServerUdpLink m_ServerUdpLink;
        UdpSocket m_ServerUdpSocket;
        bool m_UdpCreateFailed;
        int m_UdpKeepAliveCount;
        long m_LastUdpKeepAliveTime;
        const int HolePunchPriority = 5;

        bool HasServerUdpSocket { get { return m_ServerUdpSocket != null; } }

        bool ServerUdpIdle()
        {
            return m_ServerUdpSocket == null || m_ServerUdpSocket.IsIdle;
        }

        void DropServerUdpSocket()
        {
            m_ServerUdpSocket = null;
        }

        void CloseServerUdp()
        {
            if (m_ServerUdpSocket != null)
                m_ServerUdpSocket.Close();
        }

        byte ServerTag { get { return UdpDatagramHeader.Tag(m_LocalHostId, HostID.Server); } }

        void SendOverServerLink(SendFragments data, SendOptions options)
        {
            ServerUdpLink link = m_ServerUdpLink;
            if (link != null && link.InUse && m_ServerUdpSocket != null && !m_ServerUdpSocket.IsClosed)
            {
                if (!options.InternalUse)
                    link.SendCount++;
                m_ServerUdpSocket.Send(HostID.Server, ServerTag, link.ServerAddress, data, NetClock.GetTimeMs(), options);
                return;
            }
            if (m_Tcp != null)
                m_Tcp.Send(data, options, SimpleMode);
        }

        bool EnsureServerUdpSocket()
        {
            if (m_UdpCreateFailed)
                return false;
            if (m_ServerUdpSocket != null)
                return true;
            try
            {
                var socket = new UdpSocket(this, NetClock.GetTimeMs(), SendRateProbe);
                IPAddress local = m_Tcp == null || m_Tcp.LocalAddress == null ? IPAddress.Any : m_Tcp.LocalAddress.Address;
                if (local.Equals(IPAddress.Any) || local.Equals(IPAddress.Broadcast))
                    ReportWarning(ErrorInfo.Create(ErrorType.UdpBindWarning, m_LocalHostId, "the TCP local address " + local + " is not usable"));
                if (!BindUdpSocketFromPool(socket, new IPEndPoint(local, 0)))
                {
                    m_UdpCreateFailed = true;
                    ReportWarning(ErrorInfo.Create(ErrorType.UdpBindWarning, m_LocalHostId, "the server UDP socket could not be bound"));
                    return false;
                }
                m_ServerUdpSocket = socket;
                return true;
            }
            catch (Exception error)
            {
                ExceptionHandler handler = ExceptionCaught;
                if (handler != null)
                    handler(m_LocalHostId, error);
                m_ServerUdpSocket = null;
                m_UdpCreateFailed = true;
                return false;
            }
        }

        bool BindUdpSocketFromPool(UdpSocket socket, IPEndPoint endPoint)
        {
            bool hadPorts = m_UdpPortPool.Count > 0 || m_UdpPortsInUse.Count > 0;
            foreach (ushort port in m_UdpPortPool.ToArray())
            {
                if (socket.CreateAndBind(false, new IPEndPoint(endPoint.Address, port)))
                {
                    m_UdpPortPool.Remove(port);
                    m_UdpPortsInUse.Add(port);
                    return true;
                }
            }
            bool bound = socket.CreateAndBind(false, new IPEndPoint(endPoint.Address, 0));
            if (bound && hadPorts)
                ReportWarning(ErrorInfo.Create(ErrorType.UdpBindPortWarning, m_LocalHostId,
                    "no port of the pool could be bound; the socket took port " + socket.LocalAddress.Port));
            return bound;
        }

        void SendRateProbe(IPEndPoint address)
        {
            if (m_ServerUdpSocket == null || m_ServerUdpSocket.IsClosed)
                return;
            var probe = new Message();
            probe.WriteByte((byte)MessageType.RateProbe);
            m_ServerUdpSocket.SendMessage(HostID.Server, ServerTag, address, probe, NetClock.GetTimeMs(), new SendOptions(1, true));
        }

        void BindUdpHandlers()
        {
            m_S2CStub.ServerUdpAddress = (remote, context, address) =>
            {
                lock (m_ClientLock)
                {
                    bool ok = TakeServerUdpAddress(address);
                    m_C2SProxy.ServerUdpSetupResult(HostID.Server, RmiContext.InternalReliable, ok);
                }
                return true;
            };
            m_S2CStub.ServerUdpAddressAck = (remote, context, create, address) =>
            {
                lock (m_ClientLock)
                {
                    if (create)
                        TakeServerUdpAddress(address);
                    if (m_ServerUdpLink != null)
                        m_ServerUdpLink.UdpRequested = false;
                }
                return true;
            };
            m_S2CStub.CheckServerUdp = (remote, context) =>
            {
                lock (m_ClientLock)
                    CheckServerUdpLiveness(NetClock.GetTimeMs());
                return true;
            };
        }

        bool TakeServerUdpAddress(NamedAddrPort address)
        {
            if (m_ServerUdpLink == null || !EnsureServerUdpSocket())
                return false;
            IPEndPoint endPoint = address.ToIPEndPoint();
            if (!AddressUtil.IsUnicast(endPoint))
                return false;
            m_ServerUdpLink.ServerAddress = endPoint;
            return true;
        }

        // ---- the connected tick ----

        void ServerUdpSetupTick(long now)
        {
            ServerUdpLink link = m_ServerUdpLink;
            if (m_Settings.UdpUsage == 2 || m_ServerUdpSocket == null || m_ServerUdpSocket.IsClosed || link == null || link.InUse
                || m_LocalHostId == HostID.None || link.ServerAddress == null || !AddressUtil.IsUnicast(link.ServerAddress)
                || link.NextSetupAttempt == NetConfig.NoDeadline)
                return;
            if (now > link.NextSetupAttempt)
            {
                link.NextSetupAttempt = now + NetConfig.PeerLinkTimeoutMs;
                var hello = new Message();
                hello.WriteByte((byte)MessageType.ServerUdpHello);
                hello.WriteGuid(link.Token);
                Log("server UDP hello to " + link.ServerAddress);
                m_ServerUdpSocket.SendMessage(HostID.Server, ServerTag, link.ServerAddress, hello, now,
                                              new SendOptions(HolePunchPriority, true));
            }
        }

        void MarkServerUdpAlive()
        {
            ServerUdpLink link = m_ServerUdpLink;
            if (link == null)
                return;
            long now = NetClock.GetTimeMs();
            long gap = now - link.LastReceiveTime;
            if (gap > 0)
                link.LastReceiveGap = gap;
            link.LastReceiveTime = now;
            link.ReceiveCount++;
        }

        void ServerUdpKeepAliveTick(long now)
        {
            if (m_LocalHostId == HostID.None)
            {
                MarkServerUdpAlive();
                return;
            }
            if (m_ServerUdpLink != null && m_ServerUdpLink.InUse
                && now - m_LastUdpKeepAliveTime > NetConfig.PeerPingIntervalMs / m_ServerTimePingDivisor)
            {
                m_UdpKeepAliveCount++;
                m_LastUdpKeepAliveTime = now;
                var keepAlive = new Message();
                keepAlive.WriteByte((byte)MessageType.ServerUdpKeepAlive);
                keepAlive.WriteInt64(now);
                keepAlive.WriteInt32(m_ServerPingLatency);
                SendOverServerLink(new SendFragments(keepAlive), new SendOptions(0, true));
            }
            CheckServerUdpLiveness(now);
        }

        void CheckServerUdpLiveness(long now)
        {
            ServerUdpLink link = m_ServerUdpLink;
            if (link != null && link.InUse && now - link.LastReceiveTime > 4 * NetConfig.PeerPingIntervalMs)
                GiveUpServerUdp(ErrorType.ServerUdpFailed);
        }

        public void GiveUpServerUdp(ErrorType reason)
        {
            lock (m_ClientLock)
            {
                ServerUdpLink link = m_ServerUdpLink;
                if (link == null || !link.InUse)
                    return;
                link.SetInUse(false);
                EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.ServerUdpChanged, Info = ErrorInfo.Create(reason, HostID.Server, "") });
                if (link.SetupFailureCount < NetConfig.UdpSetupRetryLimit)
                {
                    link.NextSetupAttempt = NetClock.GetTimeMs() + 3 * NetConfig.PeerLinkTimeoutMs;
                    link.SetupFailureCount++;
                }
                else
                    link.NextSetupAttempt = NetConfig.NoDeadline;
                m_C2SProxy.ReportServerUdpGivenUp(HostID.Server, RmiContext.InternalReliable);
            }
        }

        // ---- queries and test aids ----

        public IPEndPoint GetServerUdpLocalAddress()
        {
            lock (m_ClientLock)
            {
                UdpSocket socket = m_ServerUdpSocket;
                return socket == null ? AddressUtil.NewUnassigned() : new IPEndPoint(socket.LocalAddress.Address, socket.LocalAddress.Port);
            }
        }

        public IPEndPoint GetServerUdpExternalAddress()
        {
            UdpSocket socket = m_ServerUdpSocket;
            return socket == null ? AddressUtil.NewUnassigned() : new IPEndPoint(socket.ExternalAddress.Address, socket.ExternalAddress.Port);
        }

        // False before the client is connected; then behind tells whether the server sees the
        // server UDP socket at another address than its own.
        public bool IsBehindNat(out bool behind)
        {
            behind = false;
            lock (m_ClientLock)
            {
                if (!IsServerConnected())
                    return false;
                behind = !GetServerUdpLocalAddress().Equals(GetServerUdpExternalAddress());
                return true;
            }
        }

        // The sockets of the server (host 1) or of a peer: on a relayed route a peer's traffic
        // goes through the server UDP socket. Null without a TCP socket or the UDP socket asked for.
        public SocketHandles GetSocketHandles(HostID host)
        {
            lock (m_ClientLock)
            {
                TcpSocket tcp = m_Tcp;
                if (tcp == null)
                    return null;
                UdpSocket udp;
                if (host == HostID.Server)
                    udp = m_ServerUdpSocket;
                else
                {
                    RemotePeer peer = FindPeer(host);
                    if (peer == null)
                        return null;
                    udp = peer.Relayed ? m_ServerUdpSocket : peer.UdpSocket;
                }
                if (udp == null)
                    return null;
                return new SocketHandles { TcpHandle = tcp.Socket.Handle, UdpHandle = udp.Socket.Handle };
            }
        }

        public TcpSocket GetTcpSocketObject() { return m_Tcp; }
        public UdpSocket GetServerUdpSocketObject() { return m_ServerUdpSocket; }

        // Target 0 or 2: the server UDP socket drops that share of its sends; target 1 or 2:
        // the peers' sockets do.
        public void SetSimulatedLoss(int target, int percent)
        {
            lock (m_ClientLock)
            {
                if (!IsServerConnected())
                    return;
                if ((target == 0 || target == 2) && m_ServerUdpSocket != null)
                    m_ServerUdpSocket.SimulatedLossPercent = percent;
                if (target == 1 || target == 2)
                    foreach (RemotePeer peer in PeersWithSockets())
                        peer.UdpSocket.SimulatedLossPercent = percent;
            }
        }

        // Kind 1 sends every peer back to the relay, kind 2 gives up the UDP link to the
        // server, kind 3 closes every UDP socket.
        public void SimulateUdpFailure(int kind)
        {
            lock (m_ClientLock)
            {
                if (!IsServerConnected())
                    return;
                if (kind == 1)
                    FailAllDirectRoutes();
                else if (kind == 2)
                    GiveUpServerUdp(ErrorType.UserRequested);
                else if (kind == 3)
                {
                    if (m_ServerUdpSocket != null)
                        m_ServerUdpSocket.Close();
                    foreach (RemotePeer peer in PeersWithSockets())
                        peer.UdpSocket.Close();
                }
            }
        }

        // ---- messages of the link ----

        bool DispatchUdpType(ReceivedMessage r, MessageType type)
        {
            Message message = r.Message;
            ServerUdpLink link = m_ServerUdpLink;
            switch (type)
            {
                case MessageType.ServerUdpToken:
                {
                    Guid token;
                    message.ReadGuid(out token);
                    if (link != null)
                    {
                        link.Token = token;
                        link.NextSetupAttempt = 0;
                    }
                    return true;
                }
                case MessageType.ServerUdpProbe:
                {
                    Guid token;
                    IPEndPoint seen;
                    if (!message.ReadGuid(out token) || !message.ReadIPEndPoint(out seen) || link == null)
                        return true;
                    if (token != link.Token || r.RemoteAddress == null || !r.RemoteAddress.Equals(link.ServerAddress))
                        return true;
                    var reply = new Message();
                    reply.WriteByte((byte)MessageType.ServerUdpProbeReply);
                    reply.WriteGuid(token);
                    reply.WriteIPEndPoint(m_ServerUdpSocket == null ? AddressUtil.NewUnassigned() : m_ServerUdpSocket.LocalAddress);
                    reply.WriteIPEndPoint(seen);
                    if (m_Tcp != null)
                        m_Tcp.Send(new SendFragments(reply), new SendOptions(), SimpleMode);
                    if (m_ServerUdpSocket != null)
                        m_ServerUdpSocket.ExternalAddress = seen;
                    Log("the server sees our UDP socket at " + seen);
                    return true;
                }
                case MessageType.ServerUdpConfirmed:
                {
                    Guid token;
                    message.ReadGuid(out token);
                    if (link == null)
                        return true;
                    link.Token = token;
                    link.SetInUse(true);
                    EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.ServerUdpChanged, Info = ErrorInfo.Create(ErrorType.Ok, HostID.Server, "") });
                    Log("UDP to the server is in use by host " + (int)m_LocalHostId);
                    return true;
                }
                case MessageType.RateProbe:
                {
                    RemotePeer prober = r.Sender == HostID.Server ? null : FindLivingPeer(r.Sender);
                    if (prober != null && prober.UdpSocket != null)
                    {
                        long peerRate = prober.UdpSocket.Reassembly.ReceiveRate(r.RemoteAddress);
                        if (peerRate > 0)
                        {
                            var peerReport = new Message();
                            peerReport.WriteByte((byte)MessageType.RateReport);
                            peerReport.WriteInt64(peerRate);
                            SendOnPeerLink(prober, new SendFragments(peerReport), new SendOptions(1, true));
                        }
                        return true;
                    }
                    if (r.Sender != HostID.Server || m_ServerUdpSocket == null || link == null || link.ServerAddress == null)
                        return true;
                    long rate = m_ServerUdpSocket.Reassembly.ReceiveRate(r.RemoteAddress);
                    if (rate <= 0)
                        return true;
                    var report = new Message();
                    report.WriteByte((byte)MessageType.RateReport);
                    report.WriteInt64(rate);
                    m_ServerUdpSocket.SendMessage(HostID.Server, ServerTag, link.ServerAddress, report, NetClock.GetTimeMs(),
                                                  new SendOptions(1, true));
                    return true;
                }
                case MessageType.RateReport:
                {
                    long rate;
                    if (!message.ReadInt64(out rate))
                        return true;
                    if (r.Sender == HostID.Server && m_ServerUdpSocket != null && link != null && link.ServerAddress != null)
                        m_ServerUdpSocket.SendQueues.SetReportedReceiveRate(link.ServerAddress, rate, NetClock.GetTimeMs());
                    RemotePeer reporter = r.Sender == HostID.Server ? null : FindLivingPeer(r.Sender);
                    if (reporter != null && reporter.UdpSocket != null)
                        reporter.UdpSocket.SendQueues.SetReportedReceiveRate(reporter.SendAddress, rate, NetClock.GetTimeMs());
                    return true;
                }
                default:
                    return false;
            }
        }

        // ---- sockets: tick, flush, poll ----

        void TickUdpSockets(long now)
        {
            if (m_ServerUdpSocket != null)
                m_ServerUdpSocket.Tick(now, m_Settings.UdpSendThreshold);
            foreach (RemotePeer peer in PeersWithSockets())
                peer.UdpSocket.Tick(now, m_Settings.UdpSendThreshold);
        }

        // Every step: PeersWithSockets' walk without its enumerator object.
        void RebuildUdpReadyLists()
        {
            if (m_ServerUdpSocket != null)
                m_ServerUdpSocket.SendQueues.RebuildReadyList();
            foreach (RemotePeer peer in m_Peers.Values)
                if (!peer.Garbage && peer.UdpSocket != null)
                    peer.UdpSocket.SendQueues.RebuildReadyList();
        }

        void FlushUdpSockets(long now)
        {
            if (m_ServerUdpSocket != null)
                FlushUdpSocket(m_ServerUdpSocket, null, now);
            System.Collections.Generic.List<RemotePeer> peers = CopyOfPeersWithSockets();
            if (peers != null)
                foreach (RemotePeer peer in peers)
                    FlushUdpSocket(peer.UdpSocket, peer, now);
        }

        // A socket whose send throws is closed; a peer's goes back to the relay.
        void FlushUdpSocket(UdpSocket socket, RemotePeer peer, long now)
        {
            try
            {
                socket.SendNow(now, ref m_Stats.UdpPacketsSent, ref m_Stats.UdpBytesSent);
            }
            catch (Exception error)
            {
                socket.Close();
                if (peer != null)
                    FallBackToRelay(peer, true, ErrorType.DisconnectFromRemote);
                ReportError(ErrorInfo.Create(ErrorType.ServerTimeout, m_LocalHostId, error.Message));
            }
        }

        void PollUdpSockets()
        {
            PollUdpSocket(m_ServerUdpSocket);
            System.Collections.Generic.List<RemotePeer> peers = CopyOfPeersWithSockets();
            if (peers != null)
                foreach (RemotePeer peer in peers)
                    PollUdpSocket(peer.UdpSocket);
        }

        bool IsCurrentUdpSocket(UdpSocket socket)
        {
            if (socket == m_ServerUdpSocket)
                return true;
            foreach (RemotePeer peer in PeersWithSockets())
                if (peer.UdpSocket == socket)
                    return true;
            return false;
        }

        void PollUdpSocket(UdpSocket socket)
        {
            while (socket != null && !socket.IsClosed && IsCurrentUdpSocket(socket))
            {
                IPEndPoint from;
                int n;
                try
                {
                    n = socket.ReceiveNow(out from);
                }
                catch (SocketException error)
                {
                    if (error.SocketErrorCode == SocketError.Interrupted)
                        continue;
                    return;
                }
                catch (ObjectDisposedException)
                {
                    return;
                }
                if (n < 1)
                    return;
                socket.LastReceiveTime = NetClock.GetTimeMs();
                TakeDatagram(socket, socket.ReceiveBuffer, n, from);
            }
        }

        void TakeDatagram(UdpSocket socket, byte[] datagram, int n, IPEndPoint from)
        {
            m_Stats.UdpPacketsReceived++;
            m_Stats.UdpBytesReceived += (ulong)n;
            ServerUdpLink link = m_ServerUdpLink;
            bool fromServer = link != null && link.ServerAddress != null && link.ServerAddress.Equals(from);
            RemotePeer peer = fromServer ? null : PeerByReceiveAddress(from);
            HostID sender = fromServer ? HostID.Server : peer != null ? peer.Host : HostID.None;
            // Unknown senders may only knock on a peer's socket with the punch's probes.
            if (sender == HostID.None && socket == m_ServerUdpSocket)
                return;
            byte[] payload;
            string error;
            int result = socket.Reassembly.Push(datagram, n, from, sender, m_LocalHostId, NetClock.GetTimeMs(),
                                                ServerFrameLimit, out payload, out error);
            if (result == UdpDefragBoard.Malformed)
            {
                ReportWarning(ErrorInfo.Create(ErrorType.InvalidMessage, sender, error));
                return;
            }
            if (result != UdpDefragBoard.Delivered)
                return;
            var frames = new System.Collections.Generic.List<ReceivedMessage>();
            int errorCode;
            var extractor = new FrameExtractor(payload, frames, payload.Length, sender, ServerFrameLimit);
            if (extractor.Extract(0, out errorCode, SimpleMode) < 0)
            {
                ReportWarning(ErrorInfo.Create((ErrorType)errorCode, m_LocalHostId, "a datagram from host " + (int)sender
                                                                                      + " holds broken frames"));
                return;
            }
            foreach (ReceivedMessage frame in frames)
            {
                frame.RemoteAddress = new IPEndPoint(from.Address, from.Port);
                if (sender == HostID.None)
                {
                    var type = frame.Message.Length > 0 ? (MessageType)frame.Message.Buffer[0] : (MessageType)0;
                    if (type != PeerProbe && type != PeerProbeAnswer)
                        continue;
                }
                else if (fromServer)
                    MarkServerUdpAlive();
                else
                    NoteSignOfLife(peer, NetClock.GetTimeMs());     // any frame straight from the peer
                m_ReceiveQueue.Enqueue(frame);
            }
            DrainReceiveQueue();
        }
    }
}
