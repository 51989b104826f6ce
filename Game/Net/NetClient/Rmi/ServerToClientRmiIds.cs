namespace KorvaNet
{
    // Call ids of the ServerToClient protocol, ascending.
    public static class ServerToClientRmiIds
    {
        public const ushort GroupMemberJoin = 63001;
        public const ushort GroupMemberJoinPlain = 63002;
        public const ushort DirectLinkResult = 63003;
        public const ushort PeerAddresses = 63004;
        public const ushort DirectLinkFailed = 63005;
        public const ushort GroupMemberLeave = 63006;
        public const ushort DirectLinkEstablished = 63007;
        public const ushort ServerLinkPong = 63008;
        public const ushort EnableVerboseLog = 63009;
        public const ushort DisableVerboseLog = 63010;
        public const ushort CheckServerUdp = 63011;
        public const ushort SetServerTimeSync = 63012;
        public const ushort KeepAliveRequest = 63013;
        public const ushort CloseRequest = 63014;
        public const ushort RestartDirectLink = 63015;
        public const ushort PeerSocketPending = 63016;
        public const ushort Message63017 = 63017;
        public const ushort ServerUdpAddress = 63018;
        public const ushort ServerUdpAddressAck = 63019;

        public static readonly RmiID[] All = MakeAll();

        static RmiID[] MakeAll()
        {
            var all = new RmiID[19];
            for (int i = 0; i < all.Length; i++)
                all[i] = (RmiID)(63001 + i);
            return all;
        }
    }
}
