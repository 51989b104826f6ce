namespace KorvaEngine
{
    // A finger's phase, numbered as the platform's touch slots hold it.
    public enum TouchPhase
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4
    }
}
