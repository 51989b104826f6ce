using System;
using System.Collections.Generic;
using System.Net;

namespace KorvaNet
{
    // Another client that shares a group with this one, reached through the server (relayed)
    // or on a direct UDP route that hole punching opened.
    public class RemotePeer : IReliableUdpPeer
    {
        readonly NetClient m_Owner;

        public readonly HostID Host;
        public object UserObject;
        public readonly SessionKey Key = new SessionKey();
        public ushort SendSerial;
        public ushort ReceiveSerial;
        public bool Garbage;
        public bool RelayOnly;
        public bool TrafficSeen;
        public readonly HashSet<HostID> Groups = new HashSet<HostID>();
        public readonly ReliableUdp Stream;
        public int PendingLeaveCount;       // leave events of this peer not yet delivered
        public int DirectSendCount;
        public int PeerReportedCount;
        public int DirectReceiveCount;
        public int LatencySample, ReliableSample, AvgLatency, AvgReliableLatency;
        public bool LatencyValid, ReliableValid;
        // Liveness and the pings' timers (clock values).
        public long LastPongTime, LastPongGap, LastPingTime, LastPeerPingTime;
        public int PongCount;
        public bool RelayRestarted;
        public long NextReliablePing, NextDirectPing;
        // What the peer reports of its own link to the server.
        public int PeerServerLatency, PeerServerLoss;
        public long PeerServerTimeOffset;
        public double PeerAppValue;
        // The direct route: the peer's socket, the punch that opens the route, the peer's
        // addresses as the server names them and those of the route.
        public UdpSocket UdpSocket;
        public HolePunch Punch;
        public Guid PairId;
        public IPEndPoint FirstAddress, SecondAddress, SendAddress, ReceiveAddress;
        public bool AllowDirect, PunchFinished, DirectRequested, CreateSocketRequested, ReopenRequested;
        bool m_Relayed = true;
        public long DirectSince, NextDirectRequestTime, PunchRetryTime, LastReliableTick;
        public int PunchRetryCount, QueuedCount;
        public SendQueueWatch QueueWatch = new SendQueueWatch();

        public RemotePeer(NetClient owner, HostID host)
        {
            m_Owner = owner;
            Host = host;
            Stream = new ReliableUdp(this);
        }

        // A new record, or one that left every group and is announced again. The first pings
        // fall due at clock values spread over the second half of their interval (random draws
        // of 0 to 255), not at now plus an interval.
        public void Revive(long now, int reliableDraw, int directDraw, int requestDelay, bool trafficSeen)
        {
            UdpSocket = null;
            Punch = null;
            PairId = Guid.Empty;
            FirstAddress = new IPEndPoint(IPAddress.Any, 0);
            SecondAddress = new IPEndPoint(IPAddress.Any, 0);
            SendAddress = new IPEndPoint(IPAddress.Any, 0);
            ReceiveAddress = new IPEndPoint(IPAddress.Any, 0);
            AllowDirect = true;
            PunchFinished = DirectRequested = CreateSocketRequested = ReopenRequested = false;
            m_Relayed = true;
            DirectSince = PunchRetryTime = LastReliableTick = 0;
            NextDirectRequestTime = now + 1000 + requestDelay;
            PunchRetryCount = QueuedCount = 0;
            QueueWatch = new SendQueueWatch();
            LastPongTime = now;
            LastPongGap = -1;
            LastPingTime = LastPeerPingTime = 0;
            PongCount = 0;
            RelayRestarted = true;
            NextReliablePing = FirstPingTime(NetConfig.RelayedPeerPingIntervalMs, reliableDraw);
            NextDirectPing = FirstPingTime(NetConfig.PeerPingIntervalMs, directDraw);
            PeerServerLatency = PeerServerLoss = 0;
            PeerServerTimeOffset = 0;
            PeerAppValue = 0.0;
            DirectReceiveCount = 0;
            Garbage = false;
            Key.Clear();
            SendSerial = ReceiveSerial = 0;
            Groups.Clear();
            TrafficSeen = trafficSeen;
            DirectSendCount = PeerReportedCount = 0;
            LatencySample = ReliableSample = AvgLatency = AvgReliableLatency = 0;
            LatencyValid = ReliableValid = false;
        }

        static long FirstPingTime(long interval, int draw)
        {
            long half = interval / 2;
            return half + (interval - half) * draw / 256;
        }

        // Asking about a peer is a reason to try a direct route to it, unless it is relay-only.
        public void MarkTrafficUnlessRelayOnly()
        {
            if (!RelayOnly)
                TrafficSeen = true;
        }

        // Going direct restarts the liveness record of the route; going back to the relay
        // restarts the latency average.
        public void SetRelayed(bool on, long now)
        {
            if (on)
            {
                if (!m_Relayed)
                    RelayRestarted = true;
                m_Relayed = true;
                return;
            }
            m_Relayed = false;
            DirectSince = now;
            LastPongTime = now;
            PongCount = 0;
            LastPongGap = -1;
        }

        public bool IsDirectLinkStale(long now)
        {
            return !m_Relayed && now - LastPongTime > 4 * NetConfig.PeerPingIntervalMs;
        }

        public bool IsReliableUdpStalled
        {
            get { return !m_Relayed && Stream.Host != null && Stream.Host.LongestWait > NetConfig.ReliableUdpStallLimitMs; }
        }

        public bool HasOpenSocket { get { return UdpSocket != null && !UdpSocket.IsClosed; } }

        public HostID PeerId { get { return Host; } }
        public bool Relayed { get { return m_Relayed; } }
        public int RoundTripMs { get { return 2 * AvgReliableLatency; } }
        public bool RelaxedFraming { get { return false; } }
        public int MaxMessageLength { get { return m_Owner.FrameLimit; } }

        public void SendDirect(SendFragments message, SendOptions options)
        {
            m_Owner.SendOnPeerLink(this, message, options);
        }

        public void SendRelayed(SendFragments message, SendOptions options)
        {
            m_Owner.SendRelayedFrame(message, options);
        }
    }
}
