using KorvaNet;

namespace VMNetworkFrameworkCS
{
    // The 68 message numbers of the game server, 4001 to 4068.
    public static class ServerMessageIds
    {
        public const int First = 4001;
        public const int Last = 4068;

        static RmiID[] s_All;

        public static RmiID[] All
        {
            get
            {
                if (s_All == null)
                    s_All = ProtocolMarshaler.NumberRange(First, Last - First + 1);
                return s_All;
            }
        }
    }
}
