using System.Collections.Generic;
using KorvaEngine;

// The share block of the popups that announce something to share: a social-network app request
// and a micro-blog post, each with its reward badge; a successful share claims its reward through
// the game server and closes the popup. A popup supplies its share text and its own request text.
public class PanelSharePopupBase : PanelBase
{
    // Shared by every share popup.
    public const string ShareTitleKey = PanelFriendGiftPopup.ShareTitleKey;
    public const string ShareCaptionKey = PanelFriendGiftPopup.ShareCaptionKey;
    public const string PostSuffixKey = "SharePostSuffix";
    public const string PlaceKeyPrefix = "SharePlace";
    public const string PlaceNumberKey = "SharePlaceNumber";
    public const int ShareRewardType = 3;

    public GameObject socialButton;
    public GameObject socialRewardBadge;
    // Currency kinds 0, 1 and 2.
    public GameObject[] socialRewardKindIcons = new GameObject[3];
    public UILabel socialRewardLabel;
    public GameObject blogButton;
    public GameObject blogRewardBadge;
    public GameObject[] blogRewardKindIcons = new GameObject[3];
    public UILabel blogRewardLabel;

    AccountPeriodicRewardInfo shownBlogReward;
    bool failureHandlers;

    // The text shared by both actions.
    protected virtual string ShareText() { return ""; }

    // The popup's own second text of the app request.
    protected virtual string RequestTextKey() { return "ShareRequestMessage"; }

    // The app request's fourth text, shared by the share popups.
    protected virtual string CaptionText() { return Localization.instance.Get(ShareCaptionKey); }

    // Whether a post's reply belongs to the result screen's sharer rather than to this popup.
    protected virtual bool IsOtherPost(object response) { return false; }

    // The place text: places 1, 2 and 3 have texts of their own, any other the numbered one.
    public static string PlaceText(int place)
    {
        Localization texts = Localization.instance;
        if (place >= 1 && place <= 3)
            return texts.Get(PlaceKeyPrefix + place);
        return texts.Format(PlaceNumberKey, place);
    }

    // The sharing component's own post: its reply carries the text of that post.
    protected static bool IsSharersPost(object response)
    {
        return ShareHelper.IsReplyToLastPost(response);
    }

    protected void RegisterShareButtons()
    {
        if (socialButton != null)
            UIEventListener.Get(socialButton).onClick = OnClickShare;
        if (blogButton != null)
            UIEventListener.Get(blogButton).onClick = OnClickShare;
    }

    protected void OpenShareBlock()
    {
        ShowSocialReward();
        if (!failureHandlers)
        {
            MurmurManager.loginFailedEvent += OnLoginFailed;
            MurmurManager.requestFailedEvent += OnRequestFailed;
            failureHandlers = true;
        }
        if (blogButton != null)
            blogButton.SetActive(true);
        ShowBlogReward();
    }

    protected void CloseShareBlock()
    {
        if (failureHandlers)
        {
            MurmurManager.loginFailedEvent -= OnLoginFailed;
            MurmurManager.requestFailedEvent -= OnRequestFailed;
        }
        failureHandlers = false;
    }

    public override void OnClose()
    {
        CloseShareBlock();
    }

    public override void OnUpdate()
    {
        ShowBlogReward();
    }

    protected virtual void OnDestroy()
    {
        CloseShareBlock();
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
    }

    void ShowSocialReward()
    {
        AccountRewardInfo reward = AccountRewardManager.GetInstance().GetOfferedRewardInfo((CommonDefine.RewardType)ShareRewardType);
        SetActive(socialRewardBadge, reward != null);
        if (reward == null)
            return;
        ShowKind(socialRewardKindIcons, reward.goodsKind);
        if (socialRewardLabel != null)
            socialRewardLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, reward.amount);
    }

    // Rewritten only when the entry changes.
    void ShowBlogReward()
    {
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        rewards.UpdateTimers();
        AccountPeriodicRewardInfo entry = GameConfig.GetInstance().RewardsEnabled ? rewards.FindEntry(CommonDefine.PeriodicRewardType.Timed) : null;
        if (entry == null)
        {
            SetActive(blogRewardBadge, false);
            return;
        }
        if (entry == shownBlogReward)
            return;
        shownBlogReward = entry;
        SetActive(blogRewardBadge, true);
        ShowKind(blogRewardKindIcons, entry.goodsKind);
        if (blogRewardLabel != null)
            blogRewardLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, entry.amount);
    }

    static void ShowKind(GameObject[] icons, int kind)
    {
        if (icons == null)
            return;
        for (int k = 0; k < icons.Length; ++k)
            SetActive(icons[k], k == kind);
    }

    protected virtual void OnClickShare(GameObject clicked)
    {
        if (clicked == socialButton && socialButton != null)
            ShareOnSocialNetwork();
        else if (clicked == blogButton && blogButton != null)
            PostOnMicroBlog();
    }

    // Not linked: the login with the friends' list instead.
    protected virtual void RequestFriendsWhenNotLinked()
    {
        SocialRequests.RequestFriends(null);
    }

    void ShareOnSocialNetwork()
    {
        PlayerData player = PlayerData.GetInstance();
        if (!player.IsSocialLinked())
        {
            RequestFriendsWhenNotLinked();
            return;
        }
        Localization texts = Localization.instance;
        SendShareRequest(this, texts.Get(ShareTitleKey), texts.Get(RequestTextKey()), ShareText(), CaptionText(), () =>
        {
            if (gameObject.activeSelf)
                Close();
        });
    }

    // The player's app request that shares or invites: a sent one claims the share reward (3023)
    // and then takes the owner's step; a cancelled or failed one, or one answered after the owner
    // was destroyed, changes nothing.
    public static void SendShareRequest(MonoBehaviour owner, string title, string message, string data, string caption, System.Action onSent)
    {
        SocialRequests.SendAppRequest(title, message, data, caption, PlayerData.GetInstance().socialId, sent =>
        {
            if (!sent || owner == null)
                return;
            ServerConnectionManager.GetInstance().Request3023();
            if (onSent != null)
                onSent();
        });
    }

    void PostOnMicroBlog()
    {
        if (MurmurBinding.IsLoggedIn())
        {
            MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
            MurmurManager.requestSucceededEvent += OnRequestSucceeded;
            MurmurBinding.PostStatusUpdate(ShareText() + Localization.instance.Get(PostSuffixKey));
        }
        else
        {
            MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
            MurmurManager.loginSucceededEvent += OnLoginSucceeded;
            MurmurBinding.ShowLoginDialog();
        }
    }

    // The post waits for the player's next press.
    void OnLoginSucceeded(string user)
    {
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
        if (AccountRewardManager.GetInstance().CanReceive(CommonDefine.RewardType.Sharing))
            ServerConnectionManager.GetInstance().Request3035();
    }

    void OnLoginFailed(string error)
    {
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
    }

    void OnRequestSucceeded(object response)
    {
        if (IsOtherPost(response))
            return;
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
        if (AccountRewardManager.GetInstance().FindEntry(CommonDefine.PeriodicRewardType.Timed) != null)
            ServerConnectionManager.GetInstance().Request3041(0);
        if (this != null && gameObject.activeSelf)
            Close();
    }

    void OnRequestFailed(string error)
    {
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
    }

    protected static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
