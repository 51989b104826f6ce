namespace KorvaEngine.SocialPlatforms
{
    // How recent the scores of a leaderboard load are.
    public enum TimeScope
    {
        Today = 0,
        Week = 1,
        AllTime = 2
    }
}
