namespace KorvaNet
{
    // One framed message waiting in the TCP send queue.
    public class TcpSendItem
    {
        public ByteArray Data;              // the whole frame, header and payload
        public long UniqueId;               // 0 = none
        public long EnqueueTime;
        public int DeliveryKind = 2;
        public int Priority = 6;

        public int Size { get { return Data.Count; } }
    }
}
