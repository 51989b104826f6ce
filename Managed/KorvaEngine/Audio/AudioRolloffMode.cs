namespace KorvaEngine
{
    // How a 3D source's volume falls with distance.
    public enum AudioRolloffMode
    {
        Logarithmic = 0,
        Linear = 1,
        Custom = 2,
    }
}
