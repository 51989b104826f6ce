namespace KorvaNet
{
    // The connection state as the application sees it.
    public enum ServerConnectionState
    {
        Disconnected = 0,
        Connecting = 1,
        Connected = 2,
        Disconnecting = 3,
    }
}
