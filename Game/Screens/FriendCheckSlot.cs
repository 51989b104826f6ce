using System;
using KorvaEngine;

// A social friend's row with a check, for the screens that invite several friends at once:
// picture, name and check; a click on the row tells its screen, which keeps its select-all
// check in step. The row is named by the friend's id.
public class FriendCheckSlot : MonoBehaviour
{
    public UITexture picture;
    public UILabel nameLabel;
    public GameObject clickTarget;
    public UICheckbox check;

    SocialFriend friend;
    Action onRowClicked;

    protected void Bind(SocialFriend entry, Action rowClicked)
    {
        if (clickTarget != null)
            UIEventListener.Get(clickTarget).onClick = OnClickRow;
        friend = entry;
        onRowClicked = rowClicked;
        ScreenSlots.ShowPicture(picture, entry.userId);
        if (nameLabel != null)
            nameLabel.text = entry.name;
        name = entry.userId;
    }

    public void SetChecked(bool value) { ScreenSlots.SetChecked(check, value); }

    public bool IsChecked() { return ScreenSlots.IsChecked(check); }

    public string GetFriendId() { return friend != null ? friend.userId : ""; }

    void OnClickRow(GameObject clicked)
    {
        if (onRowClicked != null)
            onRowClicked();
    }
}
