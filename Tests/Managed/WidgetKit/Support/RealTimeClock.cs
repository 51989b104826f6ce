namespace KorvaGame.Tests
{
    // The time-scale-independent clock, stepped by the test.
    public class RealTimeClock : IgnoreTimeScale
    {
        public float Step()
        {
            return UpdateRealTimeDelta();
        }
    }
}
