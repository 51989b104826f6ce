using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Where the player earns free chips. Tab 0: the timed free gift claimed from the game server,
// two rewarded videos, the micro-blog login reward and the social popup. Tab 1: up to 50 social
// friends not invited yet, to pick and invite together, with the invitation milestones.
public class PanelFreeChips : PanelBase
{
    public const int MaxInviteSlots = 50;
    public const float FriendWaitSeconds = 0.5f;
    public const string BlogRewardFormatKey = "FreeChipsBlogReward";
    public const string VideoRewardFormatKey = "FreeChipsVideoReward";
    public const string GiftAmountFormatKey = "FreeChipsGiftAmount";
    public const string BlogStatusKey = "FreeChipsBlogStatus";
    public const string InvitationMessageKey = PanelPopupChipsNeeded.InvitationMessageKey;

    public GameObject tab0Button;
    public GameObject tab1Button;
    public UICheckbox tab0Check;
    public UICheckbox tab1Check;

    public UIGrid offerGrid;
    public GameObject switchRow;
    public GameObject videoRowA;
    public GameObject blogRow;
    public GameObject videoRowB;
    public GameObject socialRow;
    public GameObject giftButton;
    public Animation giftAnimation;
    // Ready, claimed while ready, claimed while not ready, not ready.
    public string[] giftClips = new string[4];
    public GameObject rewardEffect;
    public ParticleSystem rewardParticles;
    public UILabel rewardAmountLabel;
    public List<AudioClip> rewardSounds = new List<AudioClip>();
    public PanelBase notReadyPanel;
    public GameObject videoButtonA;
    public GameObject videoButtonB;
    public UILabel videoRewardLabel;
    public GameObject blogLoginButton;
    public UILabel blogRewardLabel;
    public GameObject socialPopupButton;

    public GameObject tab1Root;
    public GameObject rewardsOnRoot;
    public GameObject rewardsOffRoot;
    public UILabel inviteCountLabel;
    public UILabel friendCountLabel;
    public GameObject rewardSlotPrefab;
    public GameObject inviteSlotPrefab;
    public UIGrid rewardGrid;
    public UIGrid inviteGrid;
    public GameObject socialLoginButton;
    public GameObject selectAllButton;
    public GameObject sendButton;
    public UICheckbox selectAllCheck;

    readonly List<GameObject> inviteSlots = new List<GameObject>();
    readonly List<GameObject> rewardSlots = new List<GameObject>();
    readonly int[] rewardTypes = { 4, 5, 6, 7, 8, 9 };
    readonly bool[] canReceive = new bool[6];
    int currentTab;
    bool giftReady;
    int videoKind;
    // Set while a video this screen showed plays: a video shown from elsewhere (the shop's offer,
    // a stage's entry) while the screen is open credits nothing here.
    bool waitingForVideo;
    int shownInviteCount;
    bool subscribed;
    ServerConnectionManager timerSource;

    public int CurrentTab { get { return currentTab; } }
    public List<GameObject> InviteSlots { get { return inviteSlots; } }
    public List<GameObject> RewardSlots { get { return rewardSlots; } }

    public override void OnOpen(bool firstTime)
    {
        ListenToClicks(OnClickButton, tab0Button, tab1Button, giftButton, videoButtonA, blogLoginButton, videoButtonB,
                       socialPopupButton, socialLoginButton, selectAllButton, sendButton);
        if (firstTime)
        {
            SetActive(rewardSlotPrefab, false);
            SetActive(inviteSlotPrefab, false);
        }
        // A second opening without a close in between must not claim a reward twice.
        Unsubscribe();
        timerSource = ServerConnectionManager.GetInstance();
        timerSource.OnTimerRestarted += OnTimerRestarted;
        MurmurManager.loginSucceededEvent += OnBlogLoginSucceeded;
        MurmurManager.requestSucceededEvent += OnBlogRequestSucceeded;
        MurmurManager.requestFailedEvent += OnBlogRequestFailed;
        VideoAdManager.onVideoCompleted += OnVideoCompleted;
        subscribed = true;
        if (offerGrid != null)
        {
            foreach (GameObject row in OfferRows())
            {
                if (row != null)
                    GameUtil.SetParentKeepLocal(row.transform, offerGrid.transform);
            }
        }
        ScreenSlots.Reposition(offerGrid, offerGrid != null && offerGrid.sortByName);
        SelectTab(0);
    }

    public override void OnClose()
    {
        waitingForVideo = false;
        Unsubscribe();
    }

    // A screen destroyed while open must not go on answering the static events.
    void OnDestroy()
    {
        Unsubscribe();
    }

    void Unsubscribe()
    {
        if (!subscribed)
            return;
        if (timerSource != null)
            timerSource.OnTimerRestarted -= OnTimerRestarted;
        timerSource = null;
        MurmurManager.loginSucceededEvent -= OnBlogLoginSucceeded;
        MurmurManager.requestSucceededEvent -= OnBlogRequestSucceeded;
        MurmurManager.requestFailedEvent -= OnBlogRequestFailed;
        VideoAdManager.onVideoCompleted -= OnVideoCompleted;
        subscribed = false;
    }

    GameObject[] OfferRows()
    {
        return new[] { switchRow, videoRowA, blogRow, videoRowB, socialRow };
    }

    static VideoAdManager Videos()
    {
        PluginManager plugins = PluginManager.Instance;
        return plugins != null ? plugins.GetVideoAdManager() : null;
    }

    static bool CanShowVideo()
    {
        VideoAdManager videos = Videos();
        return videos != null && videos.CanShowVideo();
    }

    static bool SocialRewards() { return GameConfig.GetInstance().RewardsEnabled; }

    public void SelectTab(int tab)
    {
        currentTab = tab;
        if (tab == 0)
            ShowOffers();
        else if (tab == 1)
            ShowInvitations();
    }

    void ShowOffers()
    {
        ScreenSlots.SetChecked(tab0Check, true);
        ScreenSlots.SetChecked(tab1Check, false);
        GameConfig config = GameConfig.GetInstance();
        PlayerData player = PlayerData.GetInstance();
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        bool offers = config.VideoRewardsEnabled;
        bool videoOK = offers && CanShowVideo();
        SetActive(switchRow, config.ScreenFlagA);
        SetActive(videoRowA, videoOK);
        SetActive(videoRowB, videoOK);
        SetActive(socialRow, offers && player.IsSocialLinked());
        Localization texts = Localization.instance;
        if (!SocialRewards() || (MurmurBinding.IsLoggedIn() && !rewards.CanReceive(CommonDefine.RewardType.Sharing)))
        {
            SetActive(blogRow, false);
        }
        else
        {
            SetActive(blogRow, true);
            AccountRewardInfo blogReward = rewards.GetRewardInfo(CommonDefine.RewardType.Sharing);
            if (blogReward != null && blogRewardLabel != null)
                blogRewardLabel.text = texts.Format(BlogRewardFormatKey, blogReward.amount);
        }
        SetActive(tab1Root, false);
        SetActive(rewardEffect, false);
        AccountRewardInfo videoReward = rewards.GetRewardInfo((CommonDefine.RewardType)11);
        if (videoOK && videoReward != null && videoRewardLabel != null)
            videoRewardLabel.text = texts.Format(VideoRewardFormatKey, videoReward.amount);
        SetGiftState(player.IsTimerDone(), true);
        ScreenSlots.Reposition(offerGrid, offerGrid != null && offerGrid.sortByName);
    }

    void ShowInvitations()
    {
        ScreenSlots.SetChecked(tab0Check, false);
        ScreenSlots.SetChecked(tab1Check, true);
        foreach (GameObject row in OfferRows())
            SetActive(row, false);
        SetActive(tab1Root, true);
        PlayerData player = PlayerData.GetInstance();
        if (player.IsSocialLinked())
            SetActive(socialLoginButton, false);
        bool rewardsOn = SocialRewards();
        SetActive(rewardsOnRoot, rewardsOn);
        SetActive(rewardsOffRoot, !rewardsOn);
        SetActive(rewardEffect, false);
        shownInviteCount = player.invitesCounted;
        for (int i = 0; i < rewardTypes.Length; ++i)
            canReceive[i] = CanReceiveMilestone(i);
        RefreshInviteTexts();
        if (rewardsOn)
            RefreshRewardSlots();
        RebuildInviteList();
        ScreenSlots.SetChecked(selectAllCheck, true);
        SetAllInvites(ScreenSlots.IsChecked(selectAllCheck));
    }

    bool CanReceiveMilestone(int index)
    {
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        AccountRewardInfo row = rewards.GetRewardInfo((CommonDefine.RewardType)rewardTypes[index]);
        return row != null && rewards.CanReceive((CommonDefine.RewardType)row.rewardType);
    }

    // The gift's clip: ready waits behind the one playing; not ready plays at once when asked.
    void SetGiftState(bool ready, bool immediate)
    {
        giftReady = ready;
        if (giftAnimation == null || giftClips == null || giftClips.Length < 4)
            return;
        if (ready)
            giftAnimation.PlayQueued(giftClips[0]);
        else if (immediate)
            giftAnimation.Play(giftClips[3]);
        else
            giftAnimation.PlayQueued(giftClips[3]);
    }

    public override void OnUpdate()
    {
        PlayerData player = PlayerData.GetInstance();
        bool ready = player.IsTimerDone();
        if (ready != giftReady)
            SetGiftState(ready, false);
        if (!SocialRewards())
            return;
        if (shownInviteCount != player.invitesCounted)
        {
            shownInviteCount = player.invitesCounted;
            RefreshInviteTexts();
        }
        // One change a frame: several are picked up over the frames that follow.
        for (int i = 0; i < rewardTypes.Length; ++i)
        {
            bool now = CanReceiveMilestone(i);
            if (now != canReceive[i])
            {
                canReceive[i] = now;
                RefreshRewardSlots();
                break;
            }
        }
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == null)
            return;
        if (clicked == tab0Button)
            SelectTab(0);
        else if (clicked == tab1Button)
            SelectTab(1);
        else if (clicked == giftButton)
        {
            if (giftReady)
                ServerConnectionManager.GetInstance().Request3018(0);
            else if (notReadyPanel != null)
                PanelManager.ShowPanel(notReadyPanel);
        }
        else if (clicked == videoButtonA || clicked == videoButtonB)
        {
            VideoAdManager videos = Videos();
            if (videos != null && videos.CanShowVideo())
            {
                videoKind = clicked == videoButtonA ? 0 : 1;
                waitingForVideo = true;
                videos.ShowVideo();
            }
        }
        else if (clicked == blogLoginButton)
            MurmurBinding.ShowLoginDialog();
        else if (clicked == socialPopupButton)
            PopupController.GetInstance().ShowSocialPopup();
        else if (clicked == socialLoginButton)
            SocialRequests.RequestFriends(ok =>
            {
                if (ok && this != null && gameObject.activeInHierarchy)
                    StartCoroutine(WaitForFriends());
            });
        else if (clicked == selectAllButton)
            SetAllInvites(ScreenSlots.IsChecked(selectAllCheck));
        else if (clicked == sendButton)
            SendInvitations();
    }

    // Checks twice a second until the social friends have arrived, then shows them.
    IEnumerator WaitForFriends()
    {
        while (!SocialManager.GetInstance().friendListLoaded)
            yield return new WaitForSeconds(FriendWaitSeconds);
        SelectTab(1);
    }

    void SendInvitations()
    {
        var ids = new List<string>();
        foreach (GameObject slot in inviteSlots)
        {
            FreeChipsInviteSlot invite = slot != null ? slot.GetComponent<FreeChipsInviteSlot>() : null;
            if (invite != null && invite.IsChecked())
                ids.Add(invite.GetFriendId());
        }
        if (ids.Count == 0)
            return;
        SocialRequests.SendInvitationTo(Localization.instance.Get(InvitationMessageKey), ids.ToArray(), (ok, recipients) =>
        {
            if (this == null)
                return;
            RebuildInviteList();
            SetAllInvites(false);
        });
    }

    // The server confirmed the claim (message 4030) and restarted the gift's timer.
    void OnTimerRestarted()
    {
        GameConfig config = GameConfig.GetInstance();
        if (rewardAmountLabel != null)
            rewardAmountLabel.text = Localization.instance.Format(GiftAmountFormatKey, giftReady ? config.RewardAmountA : config.RewardAmountB);
        if (giftAnimation != null && giftClips != null && giftClips.Length >= 4)
            giftAnimation.Play(giftReady ? giftClips[1] : giftClips[2]);
        SetActive(rewardEffect, true);
        if (rewardParticles != null)
            rewardParticles.Play();
        SoundManager sounds = SoundManager.GetInstance();
        if (sounds != null && rewardSounds != null)
        {
            foreach (AudioClip clip in rewardSounds)
                sounds.PlayEffect(clip);
        }
    }

    void OnBlogLoginSucceeded(string user)
    {
        SetActive(blogRow, false);
        if (AccountRewardManager.GetInstance().CanReceive(CommonDefine.RewardType.Sharing))
            ServerConnectionManager.GetInstance().Request3035();
        MurmurBinding.PostStatusUpdate(Localization.instance.Get(BlogStatusKey));
    }

    void OnBlogRequestSucceeded(object response)
    {
        SetActive(blogRow, false);
        if (AccountRewardManager.GetInstance().CanReceive(CommonDefine.RewardType.Sharing))
            ServerConnectionManager.GetInstance().Request3035();
    }

    void OnBlogRequestFailed(string error)
    {
        Debug.Log(name + ": the micro-blog request failed: " + error);
    }

    void OnVideoCompleted(string rewardKey, bool skipped)
    {
        if (!waitingForVideo)
            return;
        waitingForVideo = false;
        Debug.Log("free chips: video " + (videoKind == 0 ? "A" : "B") + (skipped ? " skipped" : " watched"));
        if (!skipped)
        {
            if (videoKind == 0)
                ServerConnectionManager.GetInstance().Request3039();
            else
                ServerConnectionManager.GetInstance().Request3052();
        }
        SelectTab(0);
    }

    void RefreshInviteTexts()
    {
        Localization texts = Localization.instance;
        if (inviteCountLabel != null)
            inviteCountLabel.text = texts.Format(PanelFriendInvitations.InviteCountFormatKey, texts.Format(LabelHelper.CountFormatKey, shownInviteCount));
        if (friendCountLabel != null)
            friendCountLabel.text = texts.Format(PanelFriendInvitations.FriendCountFormatKey, SocialManager.GetInstance().PlayingFriends.Count);
    }

    void RefreshRewardSlots()
    {
        ScreenSlots.BuildMilestones(rewardSlots, rewardSlotPrefab, rewardGrid, name);
    }

    // The invitable friends whose ids the player has not invited, the first 50. The social
    // manager's lists are read, never changed: they are the record of who was asked.
    public static List<SocialFriend> Uninvited(int limit)
    {
        var invited = new HashSet<string>(PlayerData.GetInstance().invitedSocialIds);
        var friends = new List<SocialFriend>();
        foreach (SocialFriend friend in SocialManager.GetInstance().InvitableFriends)
        {
            if (friends.Count >= limit)
                break;
            if (!invited.Contains(friend.userId))
                friends.Add(friend);
        }
        return friends;
    }

    void RebuildInviteList()
    {
        ScreenSlots.Clear(inviteSlots);
        foreach (SocialFriend friend in Uninvited(MaxInviteSlots))
        {
            GameObject slot = ScreenSlots.Make(inviteSlotPrefab, inviteGrid, name);
            if (slot == null)
                break;
            FreeChipsInviteSlot invite = slot.GetComponent<FreeChipsInviteSlot>();
            if (invite == null)
            {
                Debug.LogError(name + ": the invite template has no FreeChipsInviteSlot");
                DestroyImmediate(slot);
                break;
            }
            invite.Set(friend, this);
            inviteSlots.Add(slot);
        }
        ScreenSlots.Reposition(inviteGrid, true);
    }

    public void SetAllInvites(bool value)
    {
        foreach (GameObject slot in inviteSlots)
        {
            FreeChipsInviteSlot invite = slot != null ? slot.GetComponent<FreeChipsInviteSlot>() : null;
            if (invite != null)
                invite.SetChecked(value);
        }
    }

    public void UpdateSelectAll()
    {
        bool all = true;
        foreach (GameObject slot in inviteSlots)
        {
            FreeChipsInviteSlot invite = slot != null ? slot.GetComponent<FreeChipsInviteSlot>() : null;
            if (invite != null && !invite.IsChecked())
                all = false;
        }
        ScreenSlots.SetChecked(selectAllCheck, all);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
