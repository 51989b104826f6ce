// One friend of the bulk invitation popup.
public class PanelPopupSelectFriendsSlot : FriendCheckSlot
{
    public void SetData(SocialFriend entry, PanelPopupSelectFriends owner)
    {
        Bind(entry, () =>
        {
            if (owner != null)
                owner.UpdateSelectAll();
        });
    }
}
