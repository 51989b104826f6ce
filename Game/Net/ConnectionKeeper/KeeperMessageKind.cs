namespace KorvaNet
{
    // The kinds of the keeper's control messages.
    public enum KeeperMessageKind
    {
        None = 0,
        Hello = 1,      // client to server: a new logical connection
        Resume = 2,     // client to server: the same logical connection after a reconnect
        Welcome = 3,    // server to client: accepted, with the server's count of calls received
        Close = 4,      // server to client: the logical connection ends
        Ack = 5,        // both ways: calls received so far
        Goodbye = 6,    // client to server: the client ends the logical connection
    }
}
