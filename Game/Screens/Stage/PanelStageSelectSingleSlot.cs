using KorvaEngine;
using VMNetworkFrameworkCS;

// The slot of a single-player stage: name, ranking, rank, entry fee, player and frame counts,
// a card that flips between its faces, and entering: by paying the fee (hot deals and the level
// range checked first) or, where video entry is on, by watching a video to the end.
public class PanelStageSelectSingleSlot : PanelStageSelectStageSlotBase
{
    public const string FrameCountFormatKey = "StageFrameCount";
    public const string FeeFormatKey = "StageEntryFee";
    public const string StageScoreFormatKey = "StageScore";
    public const string RankFormatKey = "StageRank";
    public const string NoRankKey = "StageNoRank";
    // The marks of the tier values 1, 3, 2 and 5, in that order.
    public static readonly int[] TierValues = { 1, 3, 2, 5 };
    const RankingType StageRankingType = (RankingType)0;

    public UITexture stageTexture1;
    public UITexture stageTexture2;
    public UILabel nameLabel;
    public UILabel stageScoreLabel;
    public UILabel rankLabel;
    public GameObject[] tierMarks = new GameObject[4];
    public UILabel tierScoreLabel;
    public GameObject previousEntryMark;
    public UILabel previousEntryLabel;
    public GameObject normalEntryFace;
    public GameObject videoEntryFace;
    public GameObject feeMarkType1;
    public GameObject feeMarkType0;
    public UILabel feeLabel;
    public UILabel playerCountLabel;
    public UILabel frameCountLabel;
    public GameObject feeMarkType1b;
    public GameObject feeMarkType0b;
    public UILabel feeLabelB;
    public GameObject enterButton;
    public GameObject flipBackButton;
    public GameObject flipFrontButton;
    public GameObject enterButtonB;
    public GameObject videoButton;
    public PanelStageSelectRankingList rankingList;
    public Animation flipAnimation;
    public string backClip;
    public string frontClip;
    public GameObject backFace;
    public GameObject frontFace;
    public GameObject badge1;
    public GameObject badge2;
    public AudioClip buttonSound;

    int cachedFeeIndex = -1;
    int cachedRank = -1;
    int cachedPlayerCount = -1;
    int shownPlayerCount = -1;
    bool videoMode;
    bool waitingForVideo;
    bool subscribed;
    int cachedTier = -1;

    public bool IsVideoMode() { return videoMode; }
    public bool IsWaitingForVideo() { return waitingForVideo; }
    // The player count the slot shows, -1 before its first frame.
    public int GetShownPlayerCount() { return shownPlayerCount; }

    protected override void OnSetup()
    {
        foreach (GameObject button in new[] { enterButton, flipBackButton, flipFrontButton, enterButtonB, videoButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick += OnClick;
        }
        if (nameLabel != null)
            nameLabel.text = stageInfo.name;
        ShowRanking();
        ShowRank();
        if (badge1 != null)
            badge1.SetActive(stageInfo.flag1);
        if (badge2 != null)
            badge2.SetActive(stageInfo.flag2);
        waitingForVideo = false;
        UpdateVideoEntry();
        if (frameCountLabel != null)
            frameCountLabel.text = Localization.instance.Format(FrameCountFormatKey, StageRules.FrameCount(stageInfo));
        if (rankingList != null)
            rankingList.Refresh();
        cachedTier = RankManager.GetInstance().GetCurrentGrade();
        cachedFeeIndex = -1;
    }

    public override void Refresh() { }

    bool ComputeVideoMode()
    {
        VideoAdManager videos = Videos();
        return GameConfig.GetInstance().VideoRewardsEnabled && StageRules.VideoEntryAllowed(stageInfo) &&
               videos != null && videos.CanShowVideo();
    }

    static VideoAdManager Videos()
    {
        PluginManager plugins = PluginManager.Instance;
        return plugins != null ? plugins.GetVideoAdManager() : null;
    }

    public void UpdateVideoEntry()
    {
        videoMode = ComputeVideoMode();
        if (normalEntryFace != null)
            normalEntryFace.SetActive(!videoMode);
        if (videoEntryFace != null)
            videoEntryFace.SetActive(videoMode);
    }

    void Update()
    {
        if (stageInfo == null)
            return;
        StageRules.ShowPlayerCount(stageInfo, playerCountLabel, ref cachedPlayerCount, ref shownPlayerCount);
        CleanUpFlip(flipAnimation, backFace, frontFace);
        if (StageRules.GetFeeIndex(stageInfo.id) != cachedFeeIndex)
        {
            ShowRanking();
            ShowEntryFee();
        }
        if (CurrentRank() != cachedRank)
            ShowRank();
        int tier = RankManager.GetInstance().GetCurrentGrade();
        if (tier != cachedTier)
        {
            cachedTier = tier;
            if (rankingList != null)
                rankingList.Refresh();
        }
        if (ComputeVideoMode() != videoMode && !waitingForVideo)
            UpdateVideoEntry();
    }


    static int CurrentRank()
    {
        CRankingInfo record = RankManager.GetInstance().GetRankingState(StageRankingType);
        return record != null ? record.rank : 0;
    }

    public void ShowEntryFee()
    {
        cachedFeeIndex = StageRules.GetFeeIndex(stageInfo.id);
        SingleStageEntryFeeInfo option = StageRules.GetEntryOption(stageInfo.id);
        if (option == null)
        {
            Debug.LogWarning("stage select: stage " + stageInfo.id + " has no entry fee");
            return;
        }
        int type = StageRules.FeeType(option);
        string text = Localization.instance.Format(FeeFormatKey, DisplayUtil.FormatAmount(option.amount));
        ShowFee(feeMarkType1, feeMarkType0, feeLabel, type, text);
        ShowFee(feeMarkType1b, feeMarkType0b, feeLabelB, type, text);
    }

    static void ShowFee(GameObject mark1, GameObject mark0, UILabel label, int type, string text)
    {
        if (mark1 != null)
            mark1.SetActive(type == 1);
        if (mark0 != null)
            mark0.SetActive(type == 0);
        if (label != null)
            label.text = text;
    }

    // The stage score of the ranking record, and the nearest reward row's tier and amount.
    public void ShowRanking()
    {
        RankManager ranks = RankManager.GetInstance();
        CRankingInfo record = ranks.GetRankingState(StageRankingType);
        if (stageScoreLabel != null)
            stageScoreLabel.text = Localization.instance.Format(StageScoreFormatKey,
                RankManager.SelectScore(record, StageRules.RankingSelector(stageInfo)));
        RankingRewardInfo[] rows = ranks.GetGradeRewardRows(StageRankingType);
        RankingRewardInfo first = rows.Length > 0 ? rows[0] : null;
        for (int i = 0; i < tierMarks.Length && i < TierValues.Length; ++i)
        {
            if (tierMarks[i] != null)
                tierMarks[i].SetActive(first != null && first.rewardKind == TierValues[i]);
        }
        if (tierScoreLabel != null)
            tierScoreLabel.text = first != null ? DisplayUtil.FormatAmount(first.rewardAmount) : "";
        CRankingInfo previous = ranks.GetPreviousRankingState(StageRankingType);
        if (previousEntryMark != null)
            previousEntryMark.SetActive(previous != null && previous.rank == 3);
        if (previousEntryLabel != null)
        {
            previousEntryLabel.gameObject.SetActive(previous != null);
            if (previous != null)
                previousEntryLabel.text = DisplayUtil.FormatAmount(previous.score);
        }
    }

    public void ShowRank()
    {
        CRankingInfo record = RankManager.GetInstance().GetRankingState(StageRankingType);
        cachedRank = record != null ? record.rank : 0;
        if (rankLabel == null)
            return;
        string shown = cachedRank != 0 ? cachedRank.ToString(System.Globalization.CultureInfo.InvariantCulture)
                                        : Localization.instance.Get(NoRankKey);
        rankLabel.text = Localization.instance.Format(RankFormatKey, shown);
    }

    public void FlipToBack() { Flip(flipAnimation, backClip, backFace, frontFace, true); }
    public void FlipToFront() { Flip(flipAnimation, frontClip, backFace, frontFace, false); }


    // Hot deals, the level range, then the fee: too little opens the shop of its currency.
    public void TryEnter()
    {
        if (StageRules.QueueHotDeals(stageInfo.id))
            return;
        if (!StageRules.IsLevelAllowed(stageInfo, false))
        {
            StageRules.RefuseLevel(stageInfo, buttonSound);
            return;
        }
        if (!CanPayFee())
        {
            SingleStageEntryFeeInfo option = StageRules.GetEntryOption(stageInfo.id);
            int type = option != null ? StageRules.FeeType(option) : 0;
            Debug.Log("stage select: the fee of stage " + stageInfo.id + " is not paid, shop of currency " + type);
            StageRules.OpenCurrencyShop(type);
            SoundManager.PlayOnce(buttonSound);
            return;
        }
        Select();
    }

    public bool CanPayFee()
    {
        return StageRules.CanPay(StageRules.GetEntryOption(stageInfo.id));
    }

    public void OnClick(GameObject button)
    {
        if (button == enterButton)
        {
            if (!videoMode)
                TryEnter();
        }
        else if (button == flipBackButton)
            FlipToBack();
        else if (button == flipFrontButton)
            FlipToFront();
        else if (button == enterButtonB)
            TryEnter();
        else if (button == videoButton)
            WatchVideo();
    }

    // One subscription per shown video, dropped when the video ends, watched or skipped: a video
    // shown elsewhere later (the shop's offer) does not enter this stage.
    void WatchVideo()
    {
        VideoAdManager videos = Videos();
        if (videos == null || !videos.CanShowVideo())
            return;
        if (!subscribed)
        {
            VideoAdManager.onVideoCompleted += OnVideoCompleted;
            subscribed = true;
        }
        waitingForVideo = true;
        videos.ShowVideo();
    }

    void Unsubscribe()
    {
        if (!subscribed)
            return;
        VideoAdManager.onVideoCompleted -= OnVideoCompleted;
        subscribed = false;
    }

    public void OnVideoCompleted(string rewardKey, bool skipped)
    {
        if (!waitingForVideo)
            return;
        Unsubscribe();
        waitingForVideo = false;
        if (skipped)
        {
            Debug.Log("stage select: the video of stage " + stageInfo.id + " was skipped");
            return;
        }
        ServerConnectionManager.GetInstance().SetVideoBonus();
        Debug.Log("stage select: the video of stage " + stageInfo.id + " was watched, free entry");
        Select();
    }

    void OnDestroy()
    {
        Unsubscribe();
    }
}
