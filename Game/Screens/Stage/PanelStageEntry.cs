using System.Collections.Generic;
using KorvaEngine;

// The popup before a single-player stage: the selected stage's fee in its currency, the stage
// and share rewards, and play (paying the fee), a video to play free, a friend invitation, a
// micro-blog post and the last recorded video. A banner shows while the popup opens.
public class PanelStageEntry : PanelBase
{
    public const string PostFormatKey = "StageEntryPost";
    public const string PostSuffixKey = "StageEntryPostSuffix";
    public const string InviteTitleKey = "StageEntryInviteTitle";
    public const string InviteTextKey = "StageEntryInviteText";
    public const string InviteDataKey = "StageEntryInviteData";

    public GameObject playButtonA;
    public GameObject playButtonB;
    public GameObject videoButton;
    public GameObject videoUnavailableObject;
    public GameObject videoAvailableObject;
    public GameObject feeIcon1Currency1;
    public GameObject feeIcon1Currency0;
    public UILabel feeLabel1;
    public GameObject feeIcon2Currency1;
    public GameObject feeIcon2Currency0;
    public UILabel feeLabel2;
    public StageInfoView stageInfoView;
    public StagePlayerInfoView playerInfoView;
    public StageRecordView recordView;
    public StageSeasonView seasonView;
    public GameObject inviteButton;
    public GameObject[] stageRewardKinds = new GameObject[3];
    public UILabel stageRewardLabel;
    public Animation stageRewardAnimation;
    public GameObject postButton;
    public GameObject[] shareRewardKinds = new GameObject[3];
    public UILabel shareRewardLabel;
    public Animation shareRewardAnimation;
    public GameObject videoShareButton;
    public AudioClip refusalClip;
    public string rewardShowClip;
    public string rewardHiddenClip;

    AccountPeriodicRewardInfo shownShareReward;
    bool bannerShown;
    bool videoAvailable;
    bool waitingForVideo;
    bool videoSubscribed;

    public bool IsWaitingForVideo() { return waitingForVideo; }
    public bool IsBannerShown() { return bannerShown; }

    // Added to each button's listeners: a play button's sparks listen too, whichever starts first.
    void Start()
    {
        foreach (GameObject button in new[] { playButtonA, playButtonB, videoButton, inviteButton, postButton, videoShareButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick += OnClick;
        }
    }

    static SingleStageEntryFeeInfo Fee()
    {
        return StageRules.GetEntryOption(StageSelection.GetInstance().GetSelectedStageId());
    }

    public bool HasEntryFee()
    {
        return StageRules.CanPay(Fee());
    }

    public override void OnOpen(bool first)
    {
        Debug.Log("stage entry: open, stage " + StageSelection.GetInstance().GetSelectedStageId());
        ShowStageReward();
        MurmurManager.loginFailedEvent += OnShareLoginFailed;
        MurmurManager.requestFailedEvent += OnSharePostFailed;
        if (postButton != null)
            postButton.SetActive(true);
        shownShareReward = null;
        ShowShareReward();
        if (!videoSubscribed)
        {
            VideoAdManager.onVideoCompleted += OnVideoCompleted;
            videoSubscribed = true;
        }
        if (videoShareButton != null)
            videoShareButton.SetActive(VideoRecorder.GetInstance().IsAvailable());
        if (stageInfoView != null)
            stageInfoView.Refresh();
        if (playerInfoView != null)
            playerInfoView.Refresh();
        if (recordView != null)
            recordView.Refresh();
        if (seasonView != null)
            seasonView.Refresh();
        UpdateVideoButton();
        bannerShown = true;
        Adlet banner = Banner();
        if (banner != null)
            banner.ShowBanner();
        SingleStageEntryFeeInfo fee = Fee();
        if (fee == null)
        {
            Debug.LogWarning(name + ": stage " + StageSelection.GetInstance().GetSelectedStageId() + " has no entry fee");
            return;
        }
        int type = StageRules.FeeType(fee);
        string amount = DisplayUtil.FormatAmount(fee.amount);
        foreach (GameObject icon in new[] { feeIcon1Currency1, feeIcon2Currency1 })
        {
            if (icon != null)
                icon.SetActive(type == 1);
        }
        foreach (GameObject icon in new[] { feeIcon1Currency0, feeIcon2Currency0 })
        {
            if (icon != null)
                icon.SetActive(type == 0);
        }
        foreach (UILabel label in new[] { feeLabel1, feeLabel2 })
        {
            if (label != null)
                label.text = amount;
        }
    }

    static Adlet Banner()
    {
        PluginManager plugins = PluginManager.Instance;
        return plugins != null ? plugins.GetAdlet() : null;
    }

    static VideoAdManager Videos()
    {
        PluginManager plugins = PluginManager.Instance;
        return plugins != null ? plugins.GetVideoAdManager() : null;
    }

    bool ComputeVideoAvailable()
    {
        StageInfo row = StageSelection.GetInstance().GetSelectedStage();
        VideoAdManager videos = Videos();
        return GameConfig.GetInstance().VideoRewardsEnabled && row != null && StageRules.VideoEntryAllowed(row) &&
               videos != null && videos.CanShowVideo();
    }

    public override void OnUpdate()
    {
        ShowShareReward();
        if (ComputeVideoAvailable() != videoAvailable && !waitingForVideo)
            UpdateVideoButton();
        if (IsAnimating())
            return;
        // The banner stays up while the popup's opening plays.
        if (bannerShown)
        {
            bannerShown = false;
            Adlet banner = Banner();
            if (banner != null)
                banner.HideBanner();
        }
    }

    void UpdateVideoButton()
    {
        videoAvailable = ComputeVideoAvailable();
        if (videoUnavailableObject != null)
            videoUnavailableObject.SetActive(!videoAvailable);
        if (videoAvailableObject != null)
            videoAvailableObject.SetActive(videoAvailable);
    }

    public override void OnClose()
    {
        if (IsActiveSelf())
            Debug.Log("stage entry: closed");
        MurmurManager.loginFailedEvent -= OnShareLoginFailed;
        MurmurManager.requestFailedEvent -= OnSharePostFailed;
        if (videoSubscribed)
        {
            VideoAdManager.onVideoCompleted -= OnVideoCompleted;
            videoSubscribed = false;
        }
    }

    void OnDestroy()
    {
        OnClose();
        MurmurManager.loginSucceededEvent -= OnShareLoginSucceeded;
        MurmurManager.requestSucceededEvent -= OnSharePosted;
    }

    public void OnClick(GameObject clicked)
    {
        if (clicked == playButtonA || clicked == playButtonB)
            OnPlay();
        else if (clicked == videoButton)
        {
            VideoAdManager videos = Videos();
            if (videos != null && videos.CanShowVideo())
            {
                waitingForVideo = true;
                videos.ShowVideo();
            }
        }
        else if (clicked == inviteButton)
            Invite();
        else if (clicked == postButton)
            Post();
        else if (clicked == videoShareButton)
            VideoRecorder.GetInstance().PlayLastRecording();
    }

    void OnPlay()
    {
        if (HasEntryFee())
        {
            Debug.Log("stage entry: the fee is paid, to phase 7");
            ChangeToStageReady();
            return;
        }
        SingleStageEntryFeeInfo fee = Fee();
        int type = fee != null ? StageRules.FeeType(fee) : 0;
        Debug.Log("stage entry: the fee is not paid, shop of currency " + type);
        StageRules.OpenCurrencyShop(type);
        SoundManager.PlayOnce(refusalClip);
    }

    static void ChangeToStageReady()
    {
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.ChangePhase((int)CommonDefine.Phase.StageReady);
    }

    static int RecordScore()
    {
        InGameItemController game = InGameItemController.GetInstance();
        return game != null ? game.GetLocalScore() : 0;
    }

    // Inviting needs the social account: without one the tap signs in and asks for the friends.
    // A sent invitation claims its reward (3023) and takes the button; a cancelled one keeps it.
    void Invite()
    {
        if (!PlayerData.GetInstance().IsSocialLinked())
        {
            Debug.Log("stage entry: invite without a social link, asking for the friends");
            SocialRequests.RequestFriends(null);
            return;
        }
        Localization texts = Localization.instance;
        PanelSharePopupBase.SendShareRequest(this, texts.Get(InviteTitleKey), texts.Format(InviteTextKey, RecordScore()),
                                             texts.Get(InviteDataKey), null, () =>
        {
            if (inviteButton != null)
                inviteButton.SetActive(false);
        });
    }

    void Post()
    {
        if (MurmurBinding.IsLoggedIn())
        {
            MurmurManager.requestSucceededEvent -= OnSharePosted;
            MurmurManager.requestSucceededEvent += OnSharePosted;
            Localization texts = Localization.instance;
            MurmurBinding.PostStatusUpdate(texts.Format(PostFormatKey, RecordScore()) + texts.Get(PostSuffixKey));
        }
        else
        {
            MurmurManager.loginSucceededEvent -= OnShareLoginSucceeded;
            MurmurManager.loginSucceededEvent += OnShareLoginSucceeded;
            MurmurBinding.ShowLoginDialog();
        }
    }

    // The post itself waits for the player's next press.
    public void OnShareLoginSucceeded(string user)
    {
        MurmurManager.loginSucceededEvent -= OnShareLoginSucceeded;
        if (AccountRewardManager.GetInstance().CanReceive(CommonDefine.RewardType.Sharing))
            ServerConnectionManager.GetInstance().Request3035();
    }

    public void OnShareLoginFailed(string error)
    {
        MurmurManager.loginSucceededEvent -= OnShareLoginSucceeded;
    }

    public void OnSharePostFailed(string error)
    {
        MurmurManager.requestSucceededEvent -= OnSharePosted;
    }

    // The result sharer's own post answers here too: it is not this popup's.
    public void OnSharePosted(object response)
    {
        if (ShareHelper.IsReplyToLastPost(response))
            return;
        MurmurManager.requestSucceededEvent -= OnSharePosted;
        if (AccountRewardManager.GetInstance().FindEntry(CommonDefine.PeriodicRewardType.Timed) != null)
            ServerConnectionManager.GetInstance().Request3041(0);
        if (postButton != null)
            postButton.SetActive(false);
    }

    // Only a video this popup showed starts the stage, and a skipped one lets the button refresh again.
    public void OnVideoCompleted(string rewardKey, bool skipped)
    {
        if (!waitingForVideo)
            return;
        waitingForVideo = false;
        if (skipped)
        {
            Debug.Log("stage entry: the video was skipped");
            return;
        }
        ServerConnectionManager.GetInstance().SetVideoBonus();
        Debug.Log("stage entry: the video was watched, free entry, to phase 7");
        ChangeToStageReady();
    }

    void ShowStageReward()
    {
        ShowReward(AccountRewardManager.GetInstance().GetOfferedRewardInfo(PanelPopupLevelUp.InviteRewardType),
                   stageRewardKinds, stageRewardLabel, stageRewardAnimation);
    }

    void ShowShareReward()
    {
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        rewards.UpdateTimers();
        AccountPeriodicRewardInfo entry = GameConfig.GetInstance().RewardsEnabled
            ? rewards.FindEntry(CommonDefine.PeriodicRewardType.Timed) : null;
        if (entry != null && entry == shownShareReward)
            return;
        shownShareReward = entry;
        if (entry == null)
            ShowReward(false, 0, 0, shareRewardKinds, shareRewardLabel, shareRewardAnimation, false);
        else
            ShowReward(true, entry.goodsKind, entry.amount, shareRewardKinds, shareRewardLabel, shareRewardAnimation, false);
    }

    // An account reward row's badge, or none (the hidden clip restarted).
    void ShowReward(AccountRewardInfo row, GameObject[] kinds, UILabel amountLabel, Animation animation)
    {
        if (row == null)
            ShowReward(false, 0, 0, kinds, amountLabel, animation, true);
        else
            ShowReward(true, row.goodsKind, row.amount, kinds, amountLabel, animation, true);
    }

    // With a reward its badge, kind and amount show behind the show clip; without one the badge
    // hides and the hidden clip plays (a share badge's only when not already playing).
    void ShowReward(bool shown, int goodsKind, int amount, GameObject[] kinds, UILabel amountLabel, Animation animation, bool restartHidden)
    {
        GameObject badge = amountLabel != null ? amountLabel.gameObject : null;
        if (!shown)
        {
            if (badge != null)
                badge.SetActive(false);
            if (animation != null && !string.IsNullOrEmpty(rewardHiddenClip) && (restartHidden || !animation.IsPlaying(rewardHiddenClip)))
                animation.Play(rewardHiddenClip);
            return;
        }
        if (badge != null)
        {
            badge.SetActive(true);
            amountLabel.text = DisplayUtil.FormatAmount(amount);
        }
        if (animation != null && !string.IsNullOrEmpty(rewardShowClip))
            animation.PlayQueued(rewardShowClip);
        for (int i = 0; i < kinds.Length; ++i)
        {
            if (kinds[i] != null)
                kinds[i].SetActive(i == goodsKind);
        }
    }
}
