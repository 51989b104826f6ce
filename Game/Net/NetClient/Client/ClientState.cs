namespace KorvaNet
{
    // The client's connection state; it only moves forward until the reset.
    public enum ClientState
    {
        StartTcpConnect = 0,
        TcpConnecting = 1,
        TcpConnected = 2,
        Connected = 3,
        Disconnecting = 4,
        Disconnected = 5,
    }
}
