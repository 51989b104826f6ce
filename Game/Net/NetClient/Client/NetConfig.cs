namespace KorvaNet
{
    // Library-wide settings, read by the parts named beside each value. Set once by the class
    // initializer; times are milliseconds of NetClock.
    public static class NetConfig
    {
        public static readonly int DefaultMaxDirectPeerSends = int.MaxValue;
        public static readonly int MessageInitialCapacity = 512;
        // The longest message the client accepts: counted arrays read from a message, messages
        // relayed through the server, the plain size claimed by a compressed message.
        public static readonly int MessageMaxLength = 1048576;
        public static readonly bool DefaultUdpListSelector = true;
        public static readonly long PeerPingIntervalMs = 4300;
        public static readonly long RelayedPeerPingIntervalMs = 4300;
        public static readonly long DefaultSendFlushIntervalMs = 1;
        public static readonly long ReceivePollIntervalMs = 1;
        public static readonly int InternalVersion = 197016;
        public static readonly int StreamQueueGrowStep = 1024;
        public static readonly long MaintenanceIntervalMs = 1000;
        public static readonly long UdpRefreshIntervalMs = 3000;
        public static readonly bool UdpThrottleEnabled = false;
        public static readonly int AdaptiveValueFloor = 5120;
        public static readonly int UdpMtu = 1300;
        public static readonly int TcpReceiveChunkBytes = 30720;
        public static readonly int TcpSocketReceiveBufferBytes = 51200;
        public static readonly int UdpSocketReceiveBufferBytes = 409600;
        public static readonly int TcpSocketSendBufferBytes = 51200;
        public static readonly int UdpSocketSendBufferBytes = 409600;
        public static readonly bool TcpKeepAlive = false;
        public static readonly bool UdpQueueUsesPriority = true;
        public static readonly long UdpSendAgeLimitMs = 180000;
        public static readonly long UdpReassemblyTimeoutMs = 10000;
        public static readonly int DefaultServerMessageLimit = 65536;
        public static readonly int DefaultPeerCode = 0;
        public static readonly int DefaultUdpTickValue = 15360;
        public static readonly bool DefaultServerOptionC = true;
        public static readonly bool DefaultServerOptionD = false;
        // A deadline set to this is never reached.
        public static readonly long NoDeadline = long.MaxValue;
        public static readonly long PeerLinkTimeoutMs = 7300;
        public static readonly int PeerLinkTimeoutFactor = 30;
        public static readonly long CoalesceIntervalMs = 1;
        public static readonly long RelaxedCoalesceIntervalMs = 5;
        public static readonly long PeerTimeReportIntervalMs = 30000;
        public static readonly long SendQueueCheckIntervalMs = 10000;
        public static readonly int SendQueueWarningBytes = 10485760;
        public static readonly long SendQueueWarningDurationMs = 30000;
        public static readonly int UdpSetupRetryLimit = 1;
        public static readonly long TcpConnectTimeoutMs = 30000;
        // From the TCP connection to the join's answer.
        public static readonly long HandshakeTimeoutMs = 30000;
        public static readonly long GarbageDelayMs = 10000;
        public static readonly int LatencyWeightPercent = 80;
        public static readonly bool PeerStatsReportEnabled = true;
        public static readonly long PeerStatsReportIntervalMs = 30000;
        public static readonly bool ServerTimePingEnabled = false;
        public static readonly long ServerTimePingIntervalMs = 590;
        public static readonly long LatencyReportIntervalMs = 30000;
        public static readonly int WorkerSleepMs = 2;
        public static readonly long DefaultDisconnectTimeoutMs = 2000;
        public static readonly bool SkipRelayCheck = false;
        public static readonly bool CheckPeerRoute = true;
        public static readonly int ReliableUdpStallLimitMs = 20000;
        // Unreliable send items of priority 2 and above older than this leave the send queues.
        public static readonly int StaleUnreliableAgeMs = 10000;
        public static readonly int StaleSweepIntervalMs = 5000;
    }
}
