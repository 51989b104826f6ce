namespace KorvaGame.Tests
{
    // A tweener that keeps what its base hands it.
    public class RecordingTweener : UITweener
    {
        public float lastFactor = float.NaN;
        public bool lastFinished;
        public int updates;

        protected override void OnUpdate(float factor, bool isFinished)
        {
            lastFactor = factor;
            lastFinished = isFinished;
            ++updates;
        }
    }
}
