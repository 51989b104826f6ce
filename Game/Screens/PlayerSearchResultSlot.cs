using KorvaEngine;
using VMNetworkFrameworkCS;

// One player found by the search: grade, picture (players with a social id), name as typed, and
// add friend for a player who is neither a friend nor the player.
public class PlayerSearchResultSlot : MonoBehaviour
{
    public const string SlotNameFormat = "result-{0}";

    public UISprite gradeIcon;
    public UITexture picture;
    public GameObject socialMark;
    public GameObject noSocialMark;
    public UILabel nameLabel;
    public GameObject addFriendButton;

    CSearchPlayerInfo record;
    PanelPlayerSearch owner;

    public CSearchPlayerInfo Record { get { return record; } }

    void Start()
    {
        if (addFriendButton != null)
            UIEventListener.Get(addFriendButton).onClick = OnClickAddFriend;
    }

    public void Set(CSearchPlayerInfo player, PanelPlayerSearch panel)
    {
        record = player;
        owner = panel;
        if (gradeIcon != null && !string.IsNullOrEmpty(player.gradeName))
            gradeIcon.spriteName = player.gradeName;
        bool social = !string.IsNullOrEmpty(player.socialId);
        if (social)
            ScreenSlots.ShowPicture(picture, player.socialId);
        SetActive(socialMark, social);
        SetActive(noSocialMark, !social);
        if (nameLabel != null)
        {
            // A name is printed as typed: colour codes in it are text.
            nameLabel.processCodes = false;
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.displayName, player.userKey);
        }
        SetActive(addFriendButton, !FriendManager.GetInstance().IsFriend(player.userId) &&
                                   player.userId != PlayerData.GetInstance().userId);
        name = string.Format(System.Globalization.CultureInfo.InvariantCulture, SlotNameFormat, player.userKey);
    }

    void OnClickAddFriend(GameObject clicked)
    {
        if (record == null)
            return;
        CSearchPlayerInfo asked = record;
        if (owner != null)
            owner.LastRequestedName = string.IsNullOrEmpty(asked.socialId) ? asked.userKey : asked.displayName;
        ServerConnectionManager.GetInstance().Request3026(asked.userId);
        PopupController.GetInstance().SetPendingHandler(() =>
        {
            FriendManager.GetInstance().AddFriendId(asked.userId);
            if (addFriendButton != null)
                addFriendButton.SetActive(false);
        });
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
