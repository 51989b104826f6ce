namespace KorvaEngine
{
    // The network manager's role.
    public enum NetworkPeerType
    {
        Disconnected = 0,
        Server = 1,
        Client = 2
    }
}
