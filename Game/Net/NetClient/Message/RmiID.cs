namespace KorvaNet
{
    // Number of a remote call; values below 100 are reserved for the library.
    public enum RmiID : ushort
    {
        None = 0,
    }
}
