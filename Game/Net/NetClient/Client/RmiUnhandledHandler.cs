namespace KorvaNet
{
    // A received remote call that no attached stub took.
    public delegate void RmiUnhandledHandler(RmiID id);
}
