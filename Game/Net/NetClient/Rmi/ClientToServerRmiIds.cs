namespace KorvaNet
{
    // Call ids of the ClientToServer protocol, ascending.
    public static class ClientToServerRmiIds
    {
        public const ushort ServerLinkPing = 64001;
        public const ushort ReportDirectLinkLost = 64002;
        public const ushort ReportServerUdpGivenUp = 64003;
        public const ushort AckGroupMemberJoin = 64004;
        public const ushort ReportDirectLinkEstablished = 64005;
        public const ushort RequestShutdown = 64006;
        public const ushort KeepAliveReply = 64007;
        public const ushort SendLogLine = 64008;
        public const ushort Message64009 = 64009;
        public const ushort Message64010 = 64010;
        public const ushort ReportPeerSocketReady = 64011;
        public const ushort RequestDirectLink = 64012;
        public const ushort Message64013 = 64013;
        public const ushort Message64014 = 64014;
        public const ushort ReportPeerLatency = 64015;
        public const ushort ServerUdpRequest = 64016;
        public const ushort ServerUdpSetupResult = 64017;
        public const ushort ReportDirectDeliveryCounts = 64018;
        public const ushort ReportServerLinkCount = 64019;

        public static readonly RmiID[] All = MakeAll();

        static RmiID[] MakeAll()
        {
            var all = new RmiID[19];
            for (int i = 0; i < all.Length; i++)
                all[i] = (RmiID)(64001 + i);
            return all;
        }
    }
}
