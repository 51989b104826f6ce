namespace KorvaEngine.SocialPlatforms
{
    // Whose scores a leaderboard load asks for.
    public enum UserScope
    {
        Global = 0,
        FriendsOnly = 1
    }
}
