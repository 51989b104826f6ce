namespace KorvaEngine
{
    // How much the networking layer logs.
    public enum NetworkLogLevel
    {
        Off = 0,
        Informational = 1,
        Full = 2
    }
}
