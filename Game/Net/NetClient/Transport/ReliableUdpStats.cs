namespace KorvaNet
{
    // A snapshot of one peer's reliable UDP stream for the application, members in storage
    // order. SendWindowFramesAgain repeats SendWindowFrames; Unused stays 0.
    public sealed class ReliableUdpStats
    {
        public int ReceiveWindowFrames;     // frames held out of order
        public int ReceiveStreamBytes;
        public int BytesDelivered;
        public int AckOnlyFramesSent;
        public int SendWindowFrames;
        public float Window;
        public int SendWindowSpan;          // last frame's number minus the first's; 0 when empty
        public int ExpectedNumber;
        public int NextSendNumber;
        public int SendStreamBytes;
        public int SendWindowFramesAgain;
        public int Unused;
        public int BytesQueued;
        public int DataFramesSent;
        public int Retransmissions;
        public int LastWindowNumber;        // the last frame's number; 0 when empty
        public int FramesReceived;
        public int LastAckNumber;
    }
}
