namespace KorvaEngine
{
    // Where a banner with automatic placement goes: Manual leaves it where the script put it.
    public enum ADPosition
    {
        Manual = 0,
        Top = 1,
        Bottom = 2
    }
}
