using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The player's own profile: picture, level and grade, the league standing, the social link and
// its reward, the statistics, up to five owned items and the recent matches; it opens the game
// service's leaderboards and achievements. It follows a social link made while it is open.
public class PanelProfile : PanelBase
{
    public const string NameKey = "ProfileOwnName";
    public const string SocialNameKey = "ProfileSocialName";
    public const string StatisticsKey = "ProfileStatistics";
    public const string StrikeRunKeyPrefix = "StrikeRun";
    public const string RecordKey = "ProfileRecord";
    public const string TotalKey = "ProfileTotal";
    public const string DailyKey = "ProfileDaily";
    public const string ItemCountKey = "ProfileItemCount";
    public const string DaysKey = "ProfileDays";
    public const string HoursKey = "ProfileHours";
    public const string MinutesKey = "ProfileMinutes";
    public const string Placeholder = "-";
    public const int ShownItems = 5;
    static readonly string[] GameServiceSprites = { "button", "frame" };

    public UITexture picture;
    public UILabel levelLabel;
    public UISprite experienceBar;
    public UILabel nameLabel;
    public UITexture gradeTexture;
    public UISprite gradeIcon;
    public UILabel socialNameLabel;
    public GameObject socialConnectButton;
    public GameObject socialRewardBadge;
    public UILabel socialRewardLabel;
    public RankingProgressMarker rankingMarker;
    public UISprite rankIcon;
    public GameObject unrankedMark;
    public UILabel rankTypeLabel;
    public UILabel secondRankTypeLabel;
    public UILabel statisticsLabel;
    public UILabel recordLabel;
    public UILabel recordValueLabel;
    public UILabel totalLabel;
    public UILabel dailyLabel;
    public MatchHistoryList history;
    public UILabel itemCountLabel;
    public GameObject itemSlotPrefab;
    public UIGrid itemGrid;
    public GameObject leaderboardButton;
    public GameObject achievementButton;
    public GameObject extraPanelButton;
    public GameObject itemNoticeButton;
    public PanelBase extraPanel;
    public UIImageButton gameServiceButtonImage;
    public UITable layoutTable;
    public AudioClip openSound;

    readonly List<GameObject> itemSlots = new List<GameObject>();
    readonly List<string> itemPictureKeys = new List<string>();
    bool socialLinked;

    public List<GameObject> GetItemSlots() { return itemSlots; }

    void Start()
    {
        foreach (GameObject button in new[] { socialConnectButton, itemNoticeButton, leaderboardButton, extraPanelButton, achievementButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnClick;
        }
    }

    public override void OnOpen(bool firstTime)
    {
        Refresh();
        ShowGameServiceButton();
        RefreshRecords();
        RefreshStatistics();
        RefreshItems(firstTime);
        if (history != null)
            history.Fill();
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases == null || phases.GetCurrentPhase() != (int)CommonDefine.Phase.MatchPlay)
            SoundManager.PlayOnce(openSound);
        if (layoutTable != null)
            layoutTable.Reposition();
    }

    public override void OnUpdate()
    {
        if (PlayerData.GetInstance().IsSocialLinked() != socialLinked)
            Refresh();
    }

    public override void OnClose()
    {
        CancelPictures();
    }

    void CancelPictures()
    {
        WWWManager requests = WWWManager.GetInstance();
        foreach (string key in itemPictureKeys)
        {
            if (requests != null)
                requests.CancelRequest(key);
        }
        itemPictureKeys.Clear();
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == null)
            return;
        if (clicked == socialConnectButton)
        {
            SocialRequests.RequestFriends(null);
        }
        else if (clicked == itemNoticeButton)
        {
            AchievementNotifier.OpenItemPanel();
        }
        else if (clicked == leaderboardButton)
        {
            GameCenterManager.GetInstance().ShowLeaderboards();
        }
        else if (clicked == achievementButton)
        {
            GameCenterManager.GetInstance().ShowAchievements();
        }
        else if (clicked == extraPanelButton && extraPanel != null)
        {
            PanelManager.ShowPanel(extraPanel);
        }
    }

    public void Refresh()
    {
        PlayerData player = PlayerData.GetInstance();
        AccountInfoManager accounts = AccountInfoManager.GetInstance();
        socialLinked = player.IsSocialLinked();
        if (picture != null)
            picture.mainTexture = player.profilePicture;
        if (levelLabel != null)
            levelLabel.text = player.level.ToString(CultureInfo.InvariantCulture);
        if (experienceBar != null)
            experienceBar.fillAmount = PanelLobbyStatus.ExperienceFraction(player.levelExp, accounts.GetLevelValue(player.level));
        if (nameLabel != null)
            nameLabel.text = Localization.instance.Format(NameKey, player.loginId);
        if (gradeTexture != null)
            gradeTexture.mainTexture = accounts.LoadGradeAsset(player.gradeName);
        if (socialConnectButton != null)
            socialConnectButton.SetActive(!socialLinked);
        if (socialLinked)
        {
            if (socialRewardBadge != null)
                socialRewardBadge.SetActive(false);
            if (socialNameLabel != null)
                socialNameLabel.text = Localization.instance.Format(SocialNameKey,
                    LabelHelper.TextOrFallback(socialNameLabel, player.displayName, player.loginId));
        }
        else
        {
            // The link reward is paid once: an account the login reports as linked before has had it.
            if (socialRewardBadge != null)
                socialRewardBadge.SetActive(GameConfig.GetInstance().RewardsEnabled && !player.socialLinked);
            if (socialNameLabel != null)
                socialNameLabel.text = player.socialId;
            AccountRewardInfo row = AccountRewardManager.GetInstance().GetRewardInfo(SocialRewardView.RewardType);
            if (socialRewardLabel != null)
                socialRewardLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, row != null && row.goodsKind == 1 ? row.amount : 0);
        }
        if (rankingMarker != null)
            rankingMarker.Place();
        RankManager ranks = RankManager.GetInstance();
        CRankingInfo league = ranks.GetRankingState((RankingType)1);
        if (league != null)
        {
            if (rankIcon != null)
            {
                rankIcon.spriteName = ranks.GetRankName(league.rank);
                rankIcon.gameObject.SetActive(league.rank != 0);
            }
            if (unrankedMark != null)
                unrankedMark.SetActive(league.rank == 0);
            if (rankTypeLabel != null)
            {
                rankTypeLabel.gameObject.SetActive(ranks.IsAtTopGrade((RankingType)1));
                rankTypeLabel.text = WebRequestHelper.GetPlaceText(league.position);
            }
        }
        else
        {
            if (rankIcon != null)
                rankIcon.gameObject.SetActive(false);
            if (unrankedMark != null)
                unrankedMark.SetActive(false);
            if (rankTypeLabel != null)
            {
                rankTypeLabel.gameObject.SetActive(true);
                rankTypeLabel.text = Placeholder;
            }
        }
        CRankingInfo ranking = ranks.GetRankingState((RankingType)0);
        if (secondRankTypeLabel != null)
            secondRankTypeLabel.text = ranking != null && ranking.position != 0 ? WebRequestHelper.GetPlaceText(ranking.position) : Placeholder;
    }

    void ShowGameServiceButton()
    {
        if (leaderboardButton != null)
            leaderboardButton.SetActive(true);
        if (achievementButton != null)
            achievementButton.SetActive(false);
        if (gameServiceButtonImage != null)
        {
            gameServiceButtonImage.idleSpriteName = GameServiceSprites[0];
            gameServiceButtonImage.hoverSpriteName = GameServiceSprites[1];
            gameServiceButtonImage.pressedSpriteName = GameServiceSprites[1];
        }
    }

    // The play time's localized parts, each a key and its one value: days from one day on, hours
    // from one hour on (or beside days), minutes unless all three are below one.
    public static List<KeyValuePair<string, int>> PlayTimeParts(float seconds)
    {
        var parts = new List<KeyValuePair<string, int>>();
        float minutes = seconds / 60f;
        int minutesInHour = (int)(minutes % 60f);
        float hours = minutes / 60f;
        int hoursInDay = (int)(hours % 24f);
        int days = (int)(hours / 24f);
        if (days > 0)
            parts.Add(new KeyValuePair<string, int>(DaysKey, days));
        if (days > 0 || hoursInDay >= 1)
            parts.Add(new KeyValuePair<string, int>(HoursKey, hoursInDay));
        if (!(days < 1 && hoursInDay < 1 && minutesInHour < 1))
            parts.Add(new KeyValuePair<string, int>(MinutesKey, minutesInHour));
        return parts;
    }

    public static string PlayTimeText(float seconds)
    {
        var text = new System.Text.StringBuilder();
        foreach (KeyValuePair<string, int> part in PlayTimeParts(seconds))
            text.Append(Localization.instance.Format(part.Key, part.Value));
        return text.ToString();
    }

    void RefreshStatistics()
    {
        PlayRecord record = PlayRecord.GetInstance();
        PlayerData player = PlayerData.GetInstance();
        int step = (int)player.GetGrade();
        if (gradeIcon != null)
            gradeIcon.spriteName = AccountInfoManager.GetGradeIconName(step);
        if (statisticsLabel == null)
            return;
        statisticsLabel.text = Localization.instance.Format(StatisticsKey,
            PlayTimeText(record.GetPlayTime()), record.strikeTotal, record.bestStrikeStreak,
            Localization.instance.Get(StrikeRunKeyPrefix + record.bestStrikeStreak.ToString(CultureInfo.InvariantCulture)),
            record.spareTotal, record.averageScore[0], record.averageScore[1], record.averageScore[2],
            record.bestScore[0], record.bestScore[1], record.bestScore[2], record.countB, player.money, record.countC);
    }

    void RefreshRecords()
    {
        PlayRecord record = PlayRecord.GetInstance();
        if (recordLabel != null)
            recordLabel.text = Localization.instance.Format(RecordKey, record.GetWinTotal(), record.GetGameTotal(), record.GetWinRate());
        if (recordValueLabel != null)
            recordValueLabel.text = record.bestStreak.ToString(CultureInfo.InvariantCulture);
        if (totalLabel != null)
            totalLabel.text = Localization.instance.Format(TotalKey, record.totalWon);
        if (dailyLabel != null)
            dailyLabel.text = Localization.instance.Format(DailyKey, record.dailyChange);
    }

    // The items are the achievements: the completed ones are owned.
    public void RefreshItems(bool first)
    {
        AchievementProgress owned = AchievementProgress.GetInstance();
        if (itemCountLabel != null)
            itemCountLabel.text = Localization.instance.Format(ItemCountKey, owned.GetCompletedCount(), AchievementInfoManager.GetInstance().Count());
        if (first && itemSlotPrefab != null)
            itemSlotPrefab.SetActive(false);
        CancelPictures();
        foreach (GameObject slot in itemSlots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        itemSlots.Clear();
        if (itemSlotPrefab == null || itemGrid == null)
            return;
        AchievementInfo[] items = owned.GetRecentCompleted();
        for (int i = 0; i < items.Length && i < ShownItems; ++i)
        {
            var made = (GameObject)Instantiate(itemSlotPrefab);
            made.SetActive(true);
            GameUtil.SetParentKeepLocal(made.transform, itemGrid.transform);
            ProfileItemSlot slot = made.GetComponent<ProfileItemSlot>();
            if (slot != null)
                itemPictureKeys.Add(slot.SetItem(items[i]));
            itemSlots.Add(made);
        }
        itemGrid.sortByName = false;
        itemGrid.Reposition();
    }
}
