using System;
using System.Collections;
using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The one door through which game code opens the shared popups. Reward messages queue so that
// one shows at a time; some popups show at most once a calendar day, their day kept in the
// preferences.
public class PopupController : MonoBehaviour
{
    // The day numbers (GameUtil.GetDayNumber) on which the daily popup, the daily pair popup and
    // the offer popup last showed.
    public const string DailyDayKey = "PopupDailyDay";
    public const string DailyPairDayKey = "PopupDailyPairDay";
    public const string OfferDayKey = "PopupOfferDay";
    // Joined with a ranking type's name: the season number whose result last showed for that type.
    public const string SeasonKeyPrefix = "PopupSeason";
    // The daily popups show only while the login reply's value is below this.
    public const int DailyValueLimit = 40;

    // One reward message waiting for its popup: the values of the server's message.
    public struct RewardMessage
    {
        public int a, b, c;
        public RewardMessage(int a, int b, int c) { this.a = a; this.b = b; this.c = c; }
    }

    static PopupController instance;

    public PanelPopupMessage messagePopup;
    // The second message popup, for the server's notices.
    public PanelPopupMessage serverNoticePopup;
    public PanelRewardReceived rewardMessagePopup;
    // One reward row on its own, which the lists of rewards open for a row tapped.
    public PanelRewardInfo rewardInfoPopup;
    public PanelBase dailyCheckPopup;
    public PanelBase dailyPopup;
    public PanelBase socialPopup;
    public PanelBase offerPopup;
    public PanelBase waitingPopup;
    // The season-result popups of ranking types 0 and 1.
    public PanelBase seasonResultPopup0;
    public PanelBase seasonResultPopup1;
    // The title's popup for a client the version check finds too old.
    public PanelBase versionCheckPopup;
    // The player's own profile, opened from the lobby's status bar.
    public PanelBase profilePopup;
    // Opened by the stage-select screen's choice of a single-player stage.
    public PanelBase stageEntryPopup;
    // Opened by the match-ready phase when the match found holds a pending item value.
    public PanelBase itemChoicePopup;
    // The lobby's fixed popups: the one its pending action 5 and low funds open, the reward for
    // games played, the suggestion to link the social account, and the grade-up popup.
    public PanelBase popupA;
    // Popups whose first showing the server hears of (their seen markers in the item inventory).
    public PanelBase markedPopupA;
    public PanelBase markedPopupB;
    public PanelBase markedPopupC;
    public PanelBase rewardPopup;
    public PanelBase linkSuggestionPopup;
    public PanelBase gradeUpPopup;
    // The ranking screen and the ranking-history popups of ranking types 0 and 1.
    public PanelBase rankingScreen;
    public PanelBase historyPopup0;
    public PanelBase historyPopup1;
    public PanelBase dailyPairPopup;
    public PanelBase levelUpPopup;
    // The mission track, shown by the result phases when a mission was completed in the game.
    public PanelBase missionPopup;
    public PanelBase recordPopup;
    public PanelBase valuePopup;
    public PanelBase refillOfferPopup;
    // The popups that the match and other screens open by letter.
    public PanelBase popupD;
    public PanelBase popupE;
    public PanelBase popupF;
    public PanelBase popupG;
    public PanelBase popupH;
    public PanelBase popupI;
    // The cash-shop product whose presence in the shop data lets the offer popup show.
    public string offerProductId = "";
    // The player a screen asked to befriend (request 3026), named by the server's answer outside a match.
    public string noticeName = "";

    readonly Queue<RewardMessage> messageQueue = new Queue<RewardMessage>();
    readonly Queue<CRankingInfo> stateQueue = new Queue<CRankingInfo>();
    readonly Queue<CRankingUserHistory> historyQueue = new Queue<CRankingUserHistory>();
    bool statesActive;
    bool historiesActive;
    Action pendingHandler;
    int gradeUpOld = -1;
    int gradeUpNew = -1;
    Action connectionLostAnswer;
    // Granted rewards (4031, 4053) from their arrival until their popup has closed; those the
    // last run left show once the lobby is reached.
    readonly PendingRewards pendingRewards = new PendingRewards();
    RewardMessage[] leftByLastRun;
    bool rewardShowing;
    bool rewardSeenOpen;
    RewardMessage shownReward;

    public static PopupController GetInstance()
    {
        if (instance == null)
            instance = (PopupController)FindObjectOfType(typeof(PopupController));
        if (instance == null)
            instance = new GameObject("PopupController").AddComponent<PopupController>();
        return instance;
    }

    // The settings' switch of the lobby's automatic popups; on in a scene without settings.
    public static bool LobbyPopupsOn()
    {
        GameSettings settings = GameSettings.GetInstance();
        return settings == null || settings.IsPopupsOn();
    }

    // Without making one: callers that run in scenes without popups.
    public static PopupController FindExisting()
    {
        if (instance == null)
            instance = (PopupController)FindObjectOfType(typeof(PopupController));
        return instance;
    }

    void Awake()
    {
        instance = this;
        historiesActive = false;
        pendingRewards.Load();
        leftByLastRun = pendingRewards.ToArray();
    }

    // What the controller handed to its popups, read by them as they open.
    public CRankingUserHistory ShownHistory { get; private set; }
    public CRankingInfo ShownState { get; private set; }
    public int RankingScreenTab { get; private set; }
    public int DailyPairX { get; private set; }
    public int DailyPairY { get; private set; }
    public int PreviousLevel { get; private set; }
    public int NewLevel { get; private set; }
    public object ShownRecord { get; private set; }
    public int ShownValue { get; private set; }
    public RefillInfo ShownRefill { get; private set; }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    void Update()
    {
        ProcessMessageQueue();
        ProcessHistoryQueue();
        ProcessStateQueue();
    }

    // The ranking screen, then its histories (type 1 first) and season results, one popup at a time.

    public void ShowRankingScreen()
    {
        Show(rankingScreen, "ranking screen");
        QueueHistories();
        QueueRankingStates();
    }

    public void ShowRankingScreenWith(int tab)
    {
        RankingScreenTab = tab;
        var popup = rankingScreen as PanelPopupLeagueRank;
        if (popup != null)
            popup.SetTabToOpen(tab);
        ShowRankingScreen();
    }

    public void CloseRankingScreen()
    {
        if (rankingScreen != null)
            rankingScreen.Close();
    }

    // The store forgets both histories: each shows once.
    public void QueueHistories()
    {
        historiesActive = true;
        historyQueue.Clear();
        RankManager ranks = RankManager.GetInstance();
        CRankingUserHistory type1 = ranks.GetHistory((RankingType)1);
        CRankingUserHistory type0 = ranks.GetHistory((RankingType)0);
        ranks.ClearHistories();
        if (type1 != null)
            historyQueue.Enqueue(type1);
        if (type0 != null)
            historyQueue.Enqueue(type0);
    }

    public bool AreHistoriesActive() { return historiesActive; }

    public void ProcessHistoryQueue()
    {
        if (!historiesActive)
            return;
        bool shown = IsActive(historyPopup0) || IsActive(historyPopup1);
        if (historyQueue.Count == 0 && !shown)
        {
            historiesActive = false;
            return;
        }
        if (shown || historyQueue.Count == 0)
            return;
        CRankingUserHistory history = historyQueue.Dequeue();
        int type = (int)history.rankingType;
        if (type != 0 && type != 1)
            return;
        ShownHistory = history;
        Show(type == 0 ? historyPopup0 : historyPopup1, "ranking history " + type);
    }

    // What waits for the player on the ranking screen: per ranking type, a new season not shown
    // yet and a history.
    public int CountRankingNotices()
    {
        RankManager ranks = RankManager.GetInstance();
        int count = 0;
        for (int type = 0; type <= 1; ++type)
        {
            CRankingInfo state = ranks.GetRankingInfo((RankingType)type);
            RankingSeasonInfo season = ranks.GetSeason((RankingType)type);
            if (state != null && state.state == RankingState.NewSeason && season != null &&
                season.seasonNumber != PlayerPrefs.GetInt(SeasonKey(type), 0))
                ++count;
            if (ranks.GetHistory((RankingType)type) != null)
                ++count;
        }
        return count;
    }

    // Season results: each ranking type's current state, type 1 first, shown at most once a season.

    public static string SeasonKey(int rankingType)
    {
        return SeasonKeyPrefix + ((RankingType)rankingType).ToString();
    }

    public void QueueRankingStates()
    {
        statesActive = true;
        stateQueue.Clear();
        RankManager ranks = RankManager.GetInstance();
        for (int type = 1; type >= 0; --type)
        {
            CRankingInfo state = ranks.GetRankingInfo((RankingType)type);
            if (state != null)
                stateQueue.Enqueue(state);
        }
    }

    public bool AreStatesActive() { return statesActive; }

    public void ProcessStateQueue()
    {
        if (historiesActive || !statesActive)
            return;
        bool shown = IsActive(seasonResultPopup0) || IsActive(seasonResultPopup1);
        if (stateQueue.Count == 0 && !shown)
        {
            statesActive = false;
            return;
        }
        if (shown || stateQueue.Count == 0)
            return;
        CRankingInfo state = stateQueue.Dequeue();
        if (state.state != RankingState.Active && state.state != RankingState.NewSeason)
            return;
        int type = (int)state.rankingType;
        RankingSeasonInfo season = RankManager.GetInstance().GetSeason(state.rankingType);
        if (season == null || (type != 0 && type != 1))
            return;
        string key = SeasonKey(type);
        if (PlayerPrefs.GetInt(key, 0) == season.seasonNumber)
            return;
        ShownState = state;
        if (Show(type == 0 ? seasonResultPopup0 : seasonResultPopup1, "season result " + type))
            PlayerPrefs.SetInt(key, season.seasonNumber);
    }

    // Reward messages (server messages 4031 and 4053).

    public void QueueRewardMessage(int a, int b, int c)
    {
        if (messageQueue.Count == 0 && !IsActive(rewardMessagePopup) && !rewardShowing && RewardsMayShow())
            ShowRewardMessage(a, b, c);
        else
            messageQueue.Enqueue(new RewardMessage(a, b, c));
    }

    public int QueuedRewardMessages() { return messageQueue.Count; }

    // A reward the server granted: its popup (kind, amount, ball or item id), kept until it has shown.
    public void ShowReward(int kind, int amount, int id)
    {
        pendingRewards.Add(new RewardMessage(kind, amount, id));
        QueueRewardMessage(kind, amount, id);
    }

    public void ProcessMessageQueue()
    {
        // The shown reward is done with once its popup, seen open, has closed.
        if (rewardShowing && IsActive(rewardMessagePopup))
            rewardSeenOpen = true;
        else if (rewardShowing && rewardSeenOpen)
        {
            rewardShowing = false;
            pendingRewards.Remove(shownReward);
        }
        if (leftByLastRun != null && RewardsMayShow())
        {
            if (leftByLastRun.Length > 0)
                Debug.Log("popups: " + leftByLastRun.Length + " granted rewards the last run did not show");
            foreach (RewardMessage kept in leftByLastRun)
                QueueRewardMessage(kept.a, kept.b, kept.c);
            leftByLastRun = null;
        }
        if (messageQueue.Count == 0 || IsActive(rewardMessagePopup) || rewardShowing || !RewardsMayShow())
            return;
        RewardMessage oldest = messageQueue.Dequeue();
        ShowRewardMessage(oldest.a, oldest.b, oldest.c);
    }

    // In the game's scene reward popups wait for the lobby: one opened while a phase changes would
    // be closed with that phase's screens before the player saw it. A scene without phases shows
    // them at once.
    static bool RewardsMayShow()
    {
        PhaseManager phases = PhaseManager.GetInstance();
        return phases == null || phases.GetCurrentPhase() == (int)CommonDefine.Phase.Lobby;
    }

    public void ShowRewardMessage(int a, int b, int c)
    {
        if (!Present(rewardMessagePopup, "reward message"))
            return;
        rewardMessagePopup.Set(a, b, c);
        Debug.Log("popups: the reward popup shows kind " + a + " amount " + b + " id " + c);
        PanelManager.ShowPanel(rewardMessagePopup);
        rewardShowing = true;
        rewardSeenOpen = IsActive(rewardMessagePopup);
        shownReward = new RewardMessage(a, b, c);
    }

    // Daily popups, only for a player with a linked social account.

    public void ShowDailyCheckPopup()
    {
        if (DailyAllowed())
            Show(dailyCheckPopup, "daily check");
    }

    public void ShowDailyPopup()
    {
        if (DailyAllowed() && Show(dailyPopup, "daily"))
            PlayerPrefs.SetInt(DailyDayKey, GameUtil.GetDayNumber());
    }

    public void ShowDailyPairPopup(int x, int y)
    {
        if (ShownToday(DailyPairDayKey))
            return;
        DailyPairX = x;
        DailyPairY = y;
        if (Show(dailyPairPopup, "daily pair"))
            PlayerPrefs.SetInt(DailyPairDayKey, GameUtil.GetDayNumber());
    }

    public void ShowLevelUpPopup(int previousLevel, int newLevel)
    {
        if (previousLevel >= newLevel)
            return;
        PreviousLevel = previousLevel;
        NewLevel = newLevel;
        Show(levelUpPopup, "level-up");
    }

    public void ShowRecordPopup(object record)
    {
        ShownRecord = record;
        Show(recordPopup, "record");
    }

    public void ShowValuePopup(int value)
    {
        ShownValue = value;
        Show(valuePopup, "value");
    }

    public void ShowRefillOfferPopup(RefillInfo refill)
    {
        ShownRefill = refill;
        Show(refillOfferPopup, "refill offer");
    }

    // After a lost match: the cash product of the refill row, in the match offer popup.
    public void ShowLossOffer(RefillInfo refill)
    {
        ShownRefill = refill;
        PanelMatchOfferPopup offer = refillOfferPopup as PanelMatchOfferPopup;
        if (offer != null)
            offer.SetProduct(ShopInfoManager.GetInstance().FindCashShopInfoById(refill.offer));
        Debug.Log("popups: the loss offer of refill " + refill.id + ", product " + refill.offer);
        Show(refillOfferPopup, "loss offer");
    }

    public void ShowMissionPopup() { Show(missionPopup, "mission"); }

    public object MarkedRecord { get; private set; }

    public void ShowMarkedPopupA() { ShowMarked(markedPopupA, "marked A", CommonDefine.AchievementType.MarkedPopupASeen); }

    public void ShowMarkedPopupB(object record)
    {
        MarkedRecord = record;
        ShowMarked(markedPopupB, "marked B", CommonDefine.AchievementType.MarkedPopupBSeen);
    }

    public void ShowMarkedPopupC() { ShowMarked(markedPopupC, "marked C", CommonDefine.AchievementType.MarkedPopupCSeen); }

    // The inventory sends the marker only while its item is still pending.
    void ShowMarked(PanelBase panel, string what, CommonDefine.AchievementType marker)
    {
        if (Show(panel, what))
            AchievementProgress.GetInstance().ReportIfTracked(marker);
    }

    // A phase change closes them with their animation.
    public void CloseMarkedPopups()
    {
        if (IsActive(markedPopupA))
            markedPopupA.Close();
        if (IsActive(markedPopupB))
            markedPopupB.Close();
    }

    public void ShowPopupD() { Show(popupD, "D"); }

    // The profile of another player in the game session.
    public void ShowPopupD(GameSession player)
    {
        var profile = popupD as PanelPlayerProfilePopup;
        if (profile == null)
        {
            Debug.LogError("PopupController: the player profile popup is not set");
            return;
        }
        profile.Player = player;
        Show(popupD, "player profile");
    }
    public void ShowPopupE() { Show(popupE, "E"); }
    public void ShowPopupF() { Show(popupF, "F"); }
    public void ShowPopupG() { Show(popupG, "G"); }
    public void ShowPopupH() { Show(popupH, "H"); }
    public void ShowPopupI() { Show(popupI, "I"); }

    // The lobby's own-profile popup; ShowPopupC is the title's version-check popup.
    public void ShowProfilePopup()
    {
        Show(profilePopup, "profile");
    }

    public bool ShowRewardInfo(PanelRewardInfo.Row row)
    {
        if (!Present(rewardInfoPopup, "reward info"))
            return false;
        rewardInfoPopup.Reward = row;
        return Show(rewardInfoPopup, "reward info");
    }

    // A match's pending item value before the match is accepted; false when the scene has no such popup.
    public bool ShowItemChoicePopup()
    {
        return Show(itemChoicePopup, "item choice");
    }

    public bool IsItemChoiceOpen()
    {
        return itemChoicePopup != null && itemChoicePopup.IsActiveSelf();
    }

    // False when the scene has no stage entry popup.
    public bool ShowStageEntry()
    {
        return Show(stageEntryPopup, "stage entry");
    }

    public void ShowSocialPopup()
    {
        if (PlayerData.GetInstance().IsSocialLinked())
            Show(socialPopup, "social");
    }

    bool DailyAllowed()
    {
        PlayerData player = PlayerData.GetInstance();
        return player.IsSocialLinked() && player.auxValue < DailyValueLimit && !ShownToday(DailyDayKey);
    }

    static bool ShownToday(string dayKey)
    {
        return PlayerPrefs.HasKey(dayKey) && PlayerPrefs.GetInt(dayKey) == GameUtil.GetDayNumber();
    }

    // Called by the lobby: only while the shop data holds the offer's product.
    public void StartOfferRoutine()
    {
        if (ShopInfoManager.GetInstance().FindCashShopInfo(offerProductId) == null)
            return;
        StartCoroutine(MakeOfferRoutine());
    }

    // The offer popup: once a day at most, with a chance of one half per start, a second after it.
    public IEnumerator MakeOfferRoutine()
    {
        if (ShownToday(OfferDayKey))
            yield break;
        if (KorvaEngine.Random.Range(0, 2) != 0)
            yield break;
        yield return new WaitForSeconds(1f);
        if (Show(offerPopup, "offer"))
            PlayerPrefs.SetInt(OfferDayKey, GameUtil.GetDayNumber());
    }

    // Replies that arrive later as server messages.

    // A screen that sends a request whose outcome comes back as a notice leaves its handler here.
    public void SetPendingHandler(Action handler)
    {
        pendingHandler = handler;
    }

    // The notice takes the pending handler once: a later notice must not run a closed screen's handler.
    // The number names the player when its name cannot be printed: a whole user id.
    public void ShowMessageWithPendingHandler(string text, int kind)
    {
        Action handler = pendingHandler;
        pendingHandler = null;
        if (Present(serverNoticePopup, "server notice"))
            serverNoticePopup.ShowServerNotice(text, kind, handler);
    }

    // Message layouts of the common message popup.

    // Times are seconds since 1970-01-01 00:00 UTC.
    public void ShowMessageWithValues(string text, int startTime, int endTime, Action onConfirm)
    {
        if (Present(messagePopup, "message"))
            messagePopup.ShowPeriodNotice(text, startTime, endTime, onConfirm);
    }

    public void ShowMessageA(Action onConfirm)
    {
        if (Present(messagePopup, "message"))
            messagePopup.ShowTitleMessage(onConfirm);
    }

    public void ShowMessageB(Action onConfirm)
    {
        if (Present(messagePopup, "message"))
            messagePopup.ShowConnectionMessage(onConfirm);
    }

    public void ShowMessageC(Action onConfirm)
    {
        if (Present(messagePopup, "message"))
            messagePopup.ShowMessage(onConfirm);
    }

    public void ShowMessageWithTwoHandlers(string value, Action onConfirm, Action onCancel)
    {
        if (Present(messagePopup, "message"))
            messagePopup.ShowConfirm(value, onConfirm, onCancel);
    }

    public void ShowPopupWithArgs(int code, Action onConfirm)
    {
        if (Present(messagePopup, "message"))
            messagePopup.ShowCodeMessage(code, onConfirm);
    }

    // A code message without an answer (a refused equip, for one).
    public void ShowMessagePopup(int code)
    {
        ShowPopupWithArgs(code, null);
    }

    public void ShowMessageWithTexts(string title, string body, Action onConfirm)
    {
        if (Present(messagePopup, "message"))
            messagePopup.ShowTwoTexts(title, body, onConfirm);
    }

    // The lobby's popups.

    public void ShowPopupA() { Show(popupA, "lobby"); }
    public void ShowRewardPopup() { Show(rewardPopup, "games reward"); }
    public void ShowLinkSuggestion() { Show(linkSuggestionPopup, "link suggestion"); }
    public bool HasLinkSuggestion() { return linkSuggestionPopup != null; }

    // A fall in grade shows nothing.
    public void ShowGradeUp(int oldGrade, int newGrade)
    {
        if (oldGrade >= newGrade)
            return;
        gradeUpOld = oldGrade;
        gradeUpNew = newGrade;
        Show(gradeUpPopup, "grade up");
    }

    // The grades the grade-up popup shows.
    public int GetGradeUpOld() { return gradeUpOld; }
    public int GetGradeUpNew() { return gradeUpNew; }

    // The lobby's name for the offer routine's start.
    public void StartCashShopOffer()
    {
        StartOfferRoutine();
    }

    // The lost connection: the connection message, answered once.

    public bool IsConnectionLostShown() { return connectionLostAnswer != null; }

    public void ShowConnectionLost(Action onAnswer)
    {
        Debug.Log("connection to the game server lost");
        connectionLostAnswer = onAnswer;
        ShowMessageB(AnswerConnectionLost);
    }

    // The popup's confirm button, or the game answering for the player.
    public void AnswerConnectionLost()
    {
        Action answer = connectionLostAnswer;
        connectionLostAnswer = null;
        if (messagePopup != null && messagePopup.gameObject.activeSelf)
            messagePopup.Close();
        if (answer != null)
            answer();
    }

    // The version check's code 3; the popup stays, as nothing goes on with this client.
    public void ShowPopupC()
    {
        Show(versionCheckPopup, "version check");
    }

    // The waiting popup of server call 3051.

    public void ShowPopupB()
    {
        Show(waitingPopup, "waiting");
    }

    public void ClosePopup()
    {
        if (waitingPopup != null)
            waitingPopup.CloseImmediately();
    }

    bool Show(PanelBase panel, string what)
    {
        if (!Present(panel, what))
            return false;
        Debug.Log("popups: the " + what + " popup opens");
        PanelManager.ShowPanel(panel);
        return true;
    }

    bool Present(PanelBase panel, string what)
    {
        if (panel != null)
            return true;
        Debug.LogError("PopupController: the " + what + " popup is not set");
        return false;
    }

    static bool IsActive(PanelBase panel)
    {
        return panel != null && panel.gameObject.activeSelf;
    }
}
