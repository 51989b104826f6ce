// A friend on the social network and, once the game server names them, in the game.
public class SocialFriend
{
    public string userId;
    public string name;
    public string text;
    public bool invited;
    public bool installed;
    public int gameId;
    public long timestamp;
    public bool hasId;
    // Whether the game server reports the friend online.
    public bool present;

    public SocialFriend(string userId, string name, string text, bool invited, bool installed, int gameId, long timestamp)
    {
        this.userId = userId ?? "";
        this.name = name ?? "";
        this.text = text ?? "";
        this.invited = invited;
        this.installed = installed;
        this.gameId = gameId;
        this.timestamp = timestamp;
        hasId = this.userId.Length > 0;
    }
}
