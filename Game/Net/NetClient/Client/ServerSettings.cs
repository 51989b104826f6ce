namespace KorvaNet
{
    // The connection settings that the server sends in its hello; the client uses these
    // defaults until the first one arrives. Members the client does not use are still kept.
    public class ServerSettings
    {
        public int UdpUsage = 0;                        // <= 1: ask for a UDP link to the server
        public int OtherMessageLimit = NetConfig.DefaultServerMessageLimit;
        public int MaxMessageLength = NetConfig.DefaultServerMessageLimit;  // longest received frame
        public int TimeoutMs = 60000;                   // server silence allowed
        public int DirectLinkMode = NetConfig.DefaultPeerCode;  // 1: ask for direct links at once
        public int UdpSendThreshold = NetConfig.DefaultUdpTickValue;
        public bool TcpNagle = true;                    // the TCP no-delay option is its negation
        public int AesKeyBits = 128;                    // block-cipher key length
        public int FastKeyBits = 0;                     // stream-cipher key length
        public bool OptionA = false;
        public bool OptionB = true;
        public bool OptionC = NetConfig.DefaultServerOptionC;
        public bool OptionD = NetConfig.DefaultServerOptionD;
        public bool OptionE = true;
        public bool LatencyReports = false;             // report peer latencies to the server
        public bool OptionF = false;
        public int LogLineCount = 0;                    // >= 1 turns the library's log on

        // Size of the record on the wire.
        public const int WireLength = 38;
    }
}
