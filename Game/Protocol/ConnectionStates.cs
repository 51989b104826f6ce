// The connection state the phases and screens poll (the manager keeps it as an int).
public static class ServerConnectionState
{
    public const int Idle = 0;
    public const int Connecting = 1;
    public const int Connected = 2;
    public const int Disconnected = 3;
    public const int LoggingIn = 4;
    public const int LoggedIn = 5;
    public const int MovingServer = 6;
}

// The progress of a match or a stage start with the server.
public static class MatchSyncState
{
    public const int SyncNone = 0;
    public const int SyncQueued = 1;
    public const int SyncOpponentFound = 2;
    public const int SyncLoading = 3;
    public const int SyncReadySent = 4;
    public const int SyncStarted = 5;
    public const int SyncFinished = 6;
}
