namespace KorvaEngine
{
    public enum CursorMode
    {
        Auto = 0,
        ForceSoftware = 1
    }
}
