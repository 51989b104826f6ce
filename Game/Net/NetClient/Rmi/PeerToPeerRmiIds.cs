namespace KorvaNet
{
    // Call ids of the PeerToPeer protocol, ascending.
    public static class PeerToPeerRmiIds
    {
        public const ushort DirectLinkConfirmed = 65001;
        public const ushort ReportDirectReceiveCount = 65002;
        public const ushort PeerPing = 65003;
        public const ushort PeerPong = 65004;

        public static readonly RmiID[] All = MakeAll();

        static RmiID[] MakeAll()
        {
            var all = new RmiID[4];
            for (int i = 0; i < all.Length; i++)
                all[i] = (RmiID)(65001 + i);
            return all;
        }
    }
}
