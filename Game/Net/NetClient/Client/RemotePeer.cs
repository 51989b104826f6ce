using System.Collections.Generic;

namespace KorvaNet
{
    // Another client that shares a group with this one. Peers are reached through the server.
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
        public int LatencySample, ReliableSample, AvgLatency, AvgReliableLatency;
        public bool LatencyValid, ReliableValid;

        public RemotePeer(NetClient owner, HostID host)
        {
            m_Owner = owner;
            Host = host;
            Stream = new ReliableUdp(this);
        }

        // A new record, or one that left every group and is announced again.
        public void Revive()
        {
            Garbage = false;
            Key.Clear();
            SendSerial = ReceiveSerial = 0;
            Groups.Clear();
            TrafficSeen = false;
            DirectSendCount = PeerReportedCount = 0;
            LatencySample = ReliableSample = AvgLatency = AvgReliableLatency = 0;
            LatencyValid = ReliableValid = false;
        }

        // Asking about a peer is a reason to try a direct route to it, unless it is relay-only.
        public void MarkTrafficUnlessRelayOnly()
        {
            if (!RelayOnly)
                TrafficSeen = true;
        }

        public HostID PeerId { get { return Host; } }
        public bool Relayed { get { return true; } }
        public int RoundTripMs { get { return 2 * AvgReliableLatency; } }
        public bool RelaxedFraming { get { return false; } }
        public int MaxMessageLength { get { return m_Owner.FrameLimit; } }

        public void SendDirect(SendFragments message, SendOptions options)
        {
            // No direct route exists; a relayed stream never sends directly.
        }

        public void SendRelayed(SendFragments message, SendOptions options)
        {
            m_Owner.SendRelayedFrame(message, options);
        }
    }
}
