// One friend as the friend screens show them: id, display name, the social network's user id of
// the picture, grade, number, source (1: from the social network), two state flags, and whether
// the display name is known yet; invitable friends are on the social network but not in the game.
public class FriendEntry
{
    public const int SocialNetworkSource = 1;

    public string id = "";
    public string displayName = "";
    public string pictureUserId = "";
    public int grade;
    public int number;
    public int source;
    public bool firstState;
    public bool secondState;
    public bool nameReady;
    public bool invitable;
}
