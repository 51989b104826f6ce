namespace KorvaEngine.SocialPlatforms
{
    // Ranks from `from` (1 is the best), `count` of them.
    public struct Range
    {
        public int from;
        public int count;

        public Range(int fromValue, int valueCount)
        {
            from = fromValue;
            count = valueCount;
        }
    }
}
