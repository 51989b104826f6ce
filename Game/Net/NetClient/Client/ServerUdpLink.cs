namespace KorvaNet
{
    // The client's UDP path to the server. While it is not in use, what would go over it
    // travels over the TCP connection.
    public class ServerUdpLink
    {
        readonly NetClient m_Owner;

        public bool InUse;
        public bool UdpRequested;       // the server was asked for a UDP address on this connection
        public int SendCount;           // application sends that went over UDP

        public ServerUdpLink(NetClient owner)
        {
            m_Owner = owner;
        }

        public NetClient Owner { get { return m_Owner; } }
    }
}
