namespace KorvaEngine
{
    // Who runs a remote procedure call: bits 0-1 the target, bit 2 kept for players who join later.
    public enum RPCMode
    {
        Server = 0,
        Others = 1,
        All = 2,
        OthersBuffered = 5,
        AllBuffered = 6
    }
}
