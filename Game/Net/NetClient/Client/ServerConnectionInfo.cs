namespace KorvaNet
{
    public class ServerConnectionInfo
    {
        public bool ServerUdpInUse;
    }
}
