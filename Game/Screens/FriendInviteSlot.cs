using KorvaEngine;

// One friend of the invite list: their picture and the button that chooses them for a friend
// match, which the lobby then prepares on its match screen.
public class FriendInviteSlot : MonoBehaviour
{
    public UITexture pictureWidget;
    public GameObject inviteButton;

    SocialFriend friend;

    public SocialFriend Friend { get { return friend; } }

    void Start()
    {
        if (inviteButton != null)
            UIEventListener.Get(inviteButton).onClick = OnClickInvite;
    }

    public void Setup(SocialFriend entry)
    {
        friend = entry;
        if (pictureWidget == null)
            return;
        if (entry == null || entry.userId.Length == 0)
        {
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
            return;
        }
        UITexture widget = pictureWidget;
        // A failed download leaves the picture the widget has.
        SocialManager.GetInstance().GetPicture(entry.userId, (ok, picture) =>
        {
            if (ok && picture != null && widget != null)
                widget.mainTexture = picture;
        });
    }

    void OnClickInvite(GameObject clicked)
    {
        Invite();
    }

    public void Invite()
    {
        if (friend == null)
            return;
        MatchInvite.GetInstance().SetOutgoing(friend.userId, friend.gameId, friend.name, friend.userId, friend.text);
        LobbyPhase.SetPendingScreen(1);
        GameModeState.GetInstance().mode = (int)CommonDefine.GameMode.FriendMatch;
    }
}
