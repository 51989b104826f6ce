namespace KorvaEngine
{
    // The axes a movement is measured along.
    public enum Space
    {
        World = 0,
        Self = 1
    }
}
