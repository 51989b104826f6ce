// One friend to invite on the free-chips screen.
public class FreeChipsInviteSlot : FriendCheckSlot
{
    public void Set(SocialFriend entry, PanelFreeChips owner)
    {
        Bind(entry, () =>
        {
            if (owner != null)
                owner.UpdateSelectAll();
        });
    }
}
