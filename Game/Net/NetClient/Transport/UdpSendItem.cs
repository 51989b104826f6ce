namespace KorvaNet
{
    // One payload waiting in a UDP send queue: a framed message, or a raw payload.
    public class UdpSendItem
    {
        public byte[] Data;
        public HostID Remote;
        public long UniqueId;       // non-zero: a newer item with this id replaces a waiting one
        public short Ttl = -1;      // -1 leaves the socket's time-to-live
        public long EnqueueTime;
    }
}
