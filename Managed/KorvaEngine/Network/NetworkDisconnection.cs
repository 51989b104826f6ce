namespace KorvaEngine
{
    // Why a connection ended.
    public enum NetworkDisconnection
    {
        Disconnected = 19,
        ConnectionLost = 20
    }
}
