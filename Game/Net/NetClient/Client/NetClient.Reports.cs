using System;

namespace KorvaNet
{
    // The peers' latencies (reliable pings through their streams, the relay estimate, the
    // peers' own reports of their server link), datagram loss, and the periodic reports: the
    // traffic report to the server and the peers and the warning about full send queues.
    public partial class NetClient
    {
        const MessageType ReliablePing = (MessageType)52;
        const MessageType ReliablePong = (MessageType)53;

        readonly Random m_Random = new Random();
        long m_LastTrafficReport;       // 0: not armed; the join arms it
        long m_LastLatencyReport;
        SendQueueWatch m_QueueWatch = new SendQueueWatch();

        void ResetReports()
        {
            m_LastTrafficReport = 0;
            m_LastLatencyReport = 0;
            m_QueueWatch = new SendQueueWatch();
        }

        void ArmTrafficReport(long now)
        {
            m_LastTrafficReport = Math.Max(now, 1);
        }

        static SendOptions PingOptions()
        {
            var options = new SendOptions(RmiContext.InternalReliable);
            options.Priority = 0;
            return options;
        }

        void SendPing(MessageType type, long clock, HostID to)
        {
            var ping = new Message();
            ping.WriteByte((byte)type);
            ping.WriteInt64(clock);
            SendToHosts(new SendFragments(ping), null, PingOptions(), new[] { to });
        }

        // A peer on a direct route is pinged on it; a relayed peer's latency is estimated from
        // the two server links.
        void PeerPingTick(long now)
        {
            foreach (RemotePeer peer in m_Peers.Values)
            {
                if (peer.Garbage || peer.Host == HostID.Server)
                    continue;
                if (now >= peer.NextReliablePing)
                {
                    peer.NextReliablePing = now + NetConfig.RelayedPeerPingIntervalMs;
                    SendPing(ReliablePing, now, peer.Host);
                }
                if (now >= peer.NextDirectPing)
                {
                    peer.NextDirectPing = now + NetConfig.PeerPingIntervalMs;
                    peer.LastPingTime = now;
                    if (!peer.Relayed)
                    {
                        var ping = new Message();
                        ping.WriteByte((byte)DirectPing);
                        ping.WriteInt64(now);
                        SendOnPeerLink(peer, new SendFragments(ping), new SendOptions(0, true));
                        continue;
                    }
                    NoteSignOfLife(peer, now);
                    peer.PeerServerTimeOffset = 0;
                    peer.LatencySample = Math.Max(m_ServerPingLatency + peer.PeerServerLatency, 1);
                    peer.LatencyValid = true;
                    if (peer.RelayRestarted)
                    {
                        peer.AvgLatency = 0;
                        peer.RelayRestarted = false;
                    }
                    peer.AvgLatency = Smooth(peer.AvgLatency, peer.LatencySample);
                }
            }
        }

        static void NoteSignOfLife(RemotePeer peer, long now)
        {
            long gap = now - peer.LastPongTime;
            if (gap > 0)
                peer.LastPongGap = gap;
            peer.LastPongTime = now;
            peer.PongCount++;
        }

        // The clock exchange with a peer, every 30 s from the peer tick.
        void PeerClockPingTick(RemotePeer peer, long now)
        {
            if (now - peer.LastPeerPingTime <= NetConfig.PeerTimeReportIntervalMs)
                return;
            m_P2PProxy.PeerPing(peer.Host, RmiContext.InternalReliable, NetClock.GetTimeMs(), (double)(float)m_AppValue);
            peer.LastPeerPingTime = now;
        }

        bool DispatchPing(ReceivedMessage r, MessageType type)
        {
            if (type != ReliablePing && type != ReliablePong)
                return false;
            long clock;
            if (!r.Message.ReadInt64(out clock))
                return true;
            if (type == ReliablePing)
            {
                SendPing(ReliablePong, clock, r.Sender);
                return true;
            }
            RemotePeer peer = r.Sender == HostID.Server ? null : FindLivingPeer(r.Sender);
            if (peer == null)
                return true;
            peer.ReliableSample = TakePong(peer, clock, ref peer.AvgReliableLatency);
            peer.ReliableValid = true;
            return true;
        }

        // A pong echoing clock: half the round trip, at least 1 ms, joins the average, and the
        // pong is a sign of life of the peer.
        static int TakePong(RemotePeer peer, long clock, ref int average)
        {
            long now = NetClock.GetTimeMs();
            int sample = (int)Math.Max((now - clock) / 2, 1);
            average = Smooth(average, sample);
            peer.LastPongTime = now;
            peer.PongCount++;
            return sample;
        }

        void BindPeerClockHandlers()
        {
            m_P2PStub.PeerPing = (remote, context, sendTime, appValue) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindLivingPeer(remote);
                    if (peer == null)
                        return true;
                    peer.PeerAppValue = appValue;
                    int loss;
                    DatagramLossPercent(HostID.Server, out loss);
                    m_P2PProxy.PeerPong(remote, RmiContext.InternalReliable, sendTime, ServerClockNow(), m_ServerPingLatency, m_AppValue, loss);
                }
                return true;
            };
            m_P2PStub.PeerPong = (remote, context, echoedSendTime, serverTime, serverPing, appValue, serverLoss) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindLivingPeer(remote);
                    if (peer == null)
                        return true;
                    peer.PeerServerLatency = Math.Max(serverPing, 0);
                    peer.PeerAppValue = appValue;
                    peer.PeerServerLoss = serverLoss;
                    peer.PeerServerTimeOffset = NetClock.GetTimeMs() - (serverTime + peer.AvgLatency);
                }
                return true;
            };
        }

        public ErrorType DatagramLossPercent(HostID host, out int percent)
        {
            lock (m_ClientLock)
            {
                percent = 0;
                if (host == HostID.Server)
                {
                    ServerUdpLink link = m_ServerUdpLink;
                    if (link != null && link.InUse && m_ServerUdpSocket != null)
                        percent = m_ServerUdpSocket.Reassembly.LossPercent(link.ServerAddress);
                    return ErrorType.Ok;
                }
                if (host != HostID.None && host == m_LocalHostId)
                    return ErrorType.Ok;
                RemotePeer peer = FindLivingPeer(host);
                if (peer != null)
                {
                    // Without a socket of its own, what the peer reports of its server link is all there is.
                    percent = peer.UdpSocket != null ? peer.UdpSocket.Reassembly.LossPercent(peer.ReceiveAddress) : peer.PeerServerLoss;
                    return ErrorType.Ok;
                }
                percent = 100;
                return ErrorType.UnknownHost;
            }
        }

        // Each pair of clients on a direct route is reported by the one with the smaller id; the
        // relay's latency stands in when it is shorter.
        void LatencyReportTick(long now)
        {
            if (!m_Settings.LatencyReports || now - m_LastLatencyReport <= NetConfig.LatencyReportIntervalMs)
                return;
            foreach (RemotePeer peer in m_Peers.Values)
            {
                m_LastLatencyReport = now;
                if ((int)peer.Host <= (int)m_LocalHostId || peer.Garbage || peer.Relayed)
                    continue;
                int relayed = m_ServerPingLatency + peer.PeerServerLatency;
                int value = peer.AvgLatency >= 1 && peer.PeerServerLatency >= 1 && relayed < peer.AvgLatency ? relayed : peer.AvgLatency;
                m_C2SProxy.ReportPeerLatency(HostID.Server, RmiContext.InternalReliable, peer.Host, value);
            }
        }

        // The traffic report and the send-queue warning, at the end of the connected tick.
        void ReportTick(long now)
        {
            LatencyReportTick(now);
            if (NetConfig.PeerStatsReportEnabled && m_LocalHostId != HostID.None && m_LastTrafficReport > 0
                && now - m_LastTrafficReport > NetConfig.PeerStatsReportIntervalMs)
            {
                m_LastTrafficReport = now;
                m_C2SProxy.ReportServerLinkCount(HostID.Server, RmiContext.InternalReliable,
                                                 m_ServerUdpLink == null ? 0 : m_ServerUdpLink.SendCount);
                foreach (RemotePeer peer in m_Peers.Values)
                    if (!peer.Garbage)
                        m_P2PProxy.ReportDirectReceiveCount(peer.Host, RmiContext.InternalReliable, peer.DirectReceiveCount);
            }
            if (m_Tcp == null)
                return;
            long queued = m_Tcp.SendQueue.TotalBytes;
            if (m_ServerUdpSocket != null && m_ServerUdpLink != null && m_ServerUdpLink.ServerAddress != null)
                queued += m_ServerUdpSocket.SendQueues.QueuedBytes(m_ServerUdpLink.ServerAddress);
            if (m_QueueWatch.Check(now, queued))
                ReportWarning(ErrorInfo.Create(ErrorType.SendQueueHeavy, HostID.Server,
                                               queued + " bytes have waited in the send queues to the server for over 30 s"));
        }
    }
}
