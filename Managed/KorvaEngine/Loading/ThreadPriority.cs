namespace KorvaEngine
{
    // Priority of a background thread (loading, web-stream reading).
    public enum ThreadPriority
    {
        Low = 0,
        BelowNormal = 1,
        Normal = 2,
        High = 4,
    }
}
