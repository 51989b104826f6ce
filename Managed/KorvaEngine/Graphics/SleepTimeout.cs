namespace KorvaEngine
{
    // The sleep timeout that keeps the device awake is -1.
    public sealed class SleepTimeout
    {
        public SleepTimeout()
        {
        }
    }
}
