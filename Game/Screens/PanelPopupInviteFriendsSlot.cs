using KorvaEngine;

// One friend of the one-by-one invitation popup, with its own invite button; a sent invitation
// takes the row out of the list, a failed or cancelled one leaves it.
public class PanelPopupInviteFriendsSlot : MonoBehaviour
{
    public UITexture picture;
    public UILabel nameLabel;
    public GameObject inviteButton;

    PanelPopupInviteFriends owner;
    SocialFriend friend;

    void Start()
    {
        if (inviteButton != null)
            UIEventListener.Get(inviteButton).onClick = OnClickInvite;
    }

    public void SetData(SocialFriend entry, PanelPopupInviteFriends panel)
    {
        owner = panel;
        friend = entry;
        ScreenSlots.ShowPicture(picture, entry.userId);
        if (nameLabel != null)
            nameLabel.text = entry.name;
        name = entry.userId;
    }

    public string GetFriendId() { return friend != null ? friend.userId : ""; }

    void OnClickInvite(GameObject clicked)
    {
        if (friend == null)
            return;
        SocialRequests.SendInvitationTo(Localization.instance.Get(PanelPopupChipsNeeded.InvitationMessageKey), new[] { friend.userId },
            (ok, recipients) =>
            {
                if (ok && recipients.Length > 0 && owner != null)
                    owner.RemoveFriendSlot(recipients[0]);
            });
    }
}
