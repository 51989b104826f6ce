namespace KorvaNet
{
    // Bytes and datagrams one client has moved since its last connect; the three peer values
    // are filled only in snapshots. Updated under the client lock.
    public class NetClientStats
    {
        public long TcpBytesReceived;
        public long TcpBytesSent;
        public long UdpPacketsSent;
        public long UdpBytesSent;
        public long UdpPacketsReceived;
        public ulong UdpBytesReceived;
        public int PeerCount;
        public bool ServerUdpInUse;
        public uint DirectPeerCount;

        public NetClientStats Clone()
        {
            return (NetClientStats)MemberwiseClone();
        }

        public long TotalSendBytes { get { return TcpBytesSent + UdpBytesSent; } }
        public long TotalReceiveBytes { get { return TcpBytesReceived + (long)UdpBytesReceived; } }

        public override string ToString()
        {
            return "server UDP in use " + ServerUdpInUse + ", peers " + PeerCount + ", direct peers "
                + DirectPeerCount + ", UDP bytes received " + UdpBytesReceived;
        }
    }
}
