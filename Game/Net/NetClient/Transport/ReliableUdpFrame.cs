namespace KorvaNet
{
    // One frame of a reliable UDP stream: data (kind 1), or an acknowledgement only (kind 2).
    public class ReliableUdpFrame
    {
        public const int DataKind = 1;
        public const int AckKind = 2;

        public ByteArray Data = new ByteArray();
        public int Kind;
        public int Number;
        public bool HasAck;
        public int AckNumber;       // the next number the frame's sender expects
        public bool ReceiverBusy;   // the frame's sender is receiving many duplicates
        public long LastSendTime, FirstSendTime;
        public long Timeout;
        public int SendCount;
        public bool FastRetransmit;
    }
}
