using System.Collections;
using KorvaEngine;

// One friend to send a gift to: grade, picture, the name once the network has given it, and a
// send button. A sent gift takes the row out, is remembered for the friend and told to the server.
public class FriendGiftSlot : GameBehaviour
{
    public const string TitleKey = PanelFriendGiftPopup.ShareTitleKey;
    public const string MessageKey = "FriendGiftMessage";
    public const string DataKey = "FriendGiftData";
    public const string CaptionKey = PanelFriendGiftPopup.ShareCaptionKey;

    public UISprite gradeIcon;
    public UITexture picture;
    public UILabel nameLabel;
    public GameObject sendButton;

    SocialFriend friend;
    PanelFriendGiftPopup owner;

    public SocialFriend Friend { get { return friend; } }

    void Start()
    {
        if (sendButton != null)
            UIEventListener.Get(sendButton).onClick = OnClickSend;
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }

    public void Set(SocialFriend entry, PanelFriendGiftPopup panel)
    {
        friend = entry;
        owner = panel;
        if (gradeIcon != null && !string.IsNullOrEmpty(entry.text))
            gradeIcon.spriteName = entry.text;
        ScreenSlots.ShowPicture(picture, entry.userId);
        name = entry.userId;
        StartCoroutine(ShowNameWhenLoaded());
    }

    // The name arrives from the network after the row is made; until then the row shows none.
    IEnumerator ShowNameWhenLoaded()
    {
        while (friend != null && string.IsNullOrEmpty(friend.name))
            yield return null;
        if (nameLabel != null && friend != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, friend.name, friend.userId);
    }

    void OnClickSend(GameObject clicked)
    {
        if (friend == null)
            return;
        string socialId = friend.userId;
        Localization texts = Localization.instance;
        SocialRequests.SendAppRequest(texts.Get(TitleKey), texts.Get(MessageKey), texts.Get(DataKey), texts.Get(CaptionKey), socialId,
            sent =>
            {
                if (!sent)
                    return;
                if (owner != null)
                    owner.RemoveSlot(socialId);
                SocialManager.GetInstance().RecordGiftSent(socialId);
                ServerConnectionManager.GetInstance().Request3055(socialId);
            });
    }
}
