namespace KorvaEngine.SocialPlatforms
{
    // What an achievement is and what it is worth.
    public interface IAchievementDescription
    {
        string id { get; set; }
        string title { get; }
        Texture2D image { get; }
        int points { get; }
    }
}
