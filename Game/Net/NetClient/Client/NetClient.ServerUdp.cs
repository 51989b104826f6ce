namespace KorvaNet
{
    // The UDP link to the server. Not built yet: the link is never in use, so whatever would
    // travel over it goes over TCP.
    public partial class NetClient
    {
        ServerUdpLink m_ServerUdpLink;
        bool m_UdpCreateFailed;

        bool HasServerUdpSocket { get { return false; } }

        bool ServerUdpIdle() { return true; }

        void DropServerUdpSocket() { }

        void CloseServerUdp() { }

        void SendOverServerLink(SendFragments data, SendOptions options)
        {
            if (m_Tcp != null)
                m_Tcp.Send(data, new SendOptions(), SimpleMode);
        }
    }
}
