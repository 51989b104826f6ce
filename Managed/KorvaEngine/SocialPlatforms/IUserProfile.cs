namespace KorvaEngine.SocialPlatforms
{
    // A player as a social platform knows them.
    public interface IUserProfile
    {
        string userName { get; }
        string id { get; }
        bool isFriend { get; }
        Texture2D image { get; }
    }
}
