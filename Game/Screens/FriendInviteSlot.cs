using KorvaEngine;

// One friend of the invite list: their picture and the button that chooses them for a friend
// match, which the lobby then prepares on its match screen.
public class FriendInviteSlot : MonoBehaviour
{
    public UITexture pictureWidget;
    public GameObject inviteButton;

    FriendEntry friend;

    public FriendEntry Friend { get { return friend; } }

    void Start()
    {
        if (inviteButton != null)
            UIEventListener.Get(inviteButton).onClick = OnClickInvite;
    }

    public void Setup(FriendEntry entry)
    {
        friend = entry;
        if (pictureWidget == null)
            return;
        // The default picture stands until the friend's own arrives: a widget with no texture
        // draws a blank square.
        pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        if (entry == null || entry.pictureUserId.Length == 0)
            return;
        UITexture widget = pictureWidget;
        // A failed download leaves the default picture.
        SocialManager.GetInstance().GetPicture(entry.pictureUserId, (ok, picture) =>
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
        MatchInvite.GetInstance().SetOutgoing(friend.id, friend.number, friend.displayName, friend.pictureUserId, "");
        LobbyPhase.SetPendingScreen(1);
        GameModeState.GetInstance().mode = (int)CommonDefine.GameMode.FriendMatch;
    }
}
