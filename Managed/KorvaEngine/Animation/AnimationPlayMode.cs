namespace KorvaEngine
{
    // The mode of Play as a second enumeration: stop the others, queue behind them, or mix.
    public enum AnimationPlayMode
    {
        Stop = 0,
        Queue = 1,
        Mix = 2
    }
}
