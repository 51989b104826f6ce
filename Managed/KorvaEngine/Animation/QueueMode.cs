namespace KorvaEngine
{
    // When a queued state starts.
    public enum QueueMode
    {
        CompleteOthers = 0,
        PlayNow = 2
    }
}
