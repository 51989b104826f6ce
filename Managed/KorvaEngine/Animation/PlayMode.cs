namespace KorvaEngine
{
    // Which other states a played state stops or fades out.
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4
    }
}
