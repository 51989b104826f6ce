namespace KorvaNet
{
    // The states of the connection keeper; the names appear in its log lines.
    public enum KeeperState
    {
        Idle = 0,
        Connecting = 1,
        Retrying = 2,
        WaitingToRetry = 3,
        Handshaking = 4,
        Connected = 5,
        Disconnected = 6,
        Closed = 7,
    }
}
