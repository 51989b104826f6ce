namespace KorvaNet
{
    // One event queued for the application; fields a code does not use stay empty.
    public class LocalEvent
    {
        public const int JoinSucceeded = 1;
        public const int JoinFailed = 2;
        public const int ServerLeft = 3;
        public const int MemberJoined = 8;
        public const int MemberLeft = 9;
        public const int PeerRouteUp = 10;
        public const int PeerRouteFailed = 11;
        public const int ServerUdpChanged = 13;
        public const int ServerTimeSynced = 14;
        public const int Error = 20;
        public const int Warning = 21;

        public int Code;
        public ErrorInfo Info;
        public ByteArray Data;
        public HostID Member;
        public HostID Group;
        public int MemberCount;
    }
}
