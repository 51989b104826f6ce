namespace KorvaEngine
{
    public enum RenderTextureReadWrite
    {
        // Follows the project's colour space.
        Default = 0,
        Linear = 1,
        sRGB = 2
    }
}
