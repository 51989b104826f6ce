namespace KorvaNet
{
    // Identifies a host of a session: 1 is the server, 0 no host; the server gives every client
    // and every group its own value.
    public enum HostID
    {
        None = 0,
        Server = 1,
    }
}
