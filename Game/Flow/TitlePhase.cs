using System;
using System.Collections.Generic;
using KorvaEngine;
using Object = KorvaEngine.Object;

// Phase 2: from not signed in to a usable lobby. Walks a fixed list of start-up steps one at a
// time (version check and tables, bundles, table loading, account, user notice, login, pending
// purchases, social link, game server, notices, reward notices); a failing step shows the retry
// popup and the list starts again. Left for the lobby, or for a first play the first stage, once
// the title screen has closed and no panel is open.
//
// Every reply and download callback belongs to the step and the pass that sent it: a late one
// (after a restart, or after its step was ended another way) is dropped, so it cannot advance a
// step that is not its own.
public partial class TitlePhase : PhaseBase
{
    // The title screen forms its status texts' keys from these names.
    public enum StepId
    {
        OpenTitle = 0, CheckVersion = 1, DownloadBundles = 2, LoadTables = 3, WaitSocial = 4,
        CheckAccount = 5, CreateAccount = 6, FetchUserNotice = 7, Login = 8, ResumePurchases = 9,
        LinkSocial = 10, ConnectServer = 11, LoadFriends = 12, DownloadNotices = 13, ShowNotices = 14,
        ShowRewardNotices = 15, Finish = 16,
    }

    public class StepEntry
    {
        public Action Enter;
        public Action Update;
        public Action Leave;
        public StepId Id;

        public StepEntry(StepId id, Action enter, Action update, Action leave)
        {
            Id = id;
            Enter = enter;
            Update = update;
            Leave = leave;
        }
    }

    public class NoticeEntry
    {
        public string Url;
        // What the lobby does when the notice is tapped; -1 for nothing.
        public int Destination;
        // Shown even when already shown today.
        public bool Force;
        // A notice with a web page to open is a web banner, which downloads its own picture.
        public string Link;

        public NoticeEntry(string url, int destination, bool force, string link = "")
        {
            Url = url;
            Destination = destination;
            Force = force;
            Link = link ?? "";
        }
    }

    public PanelTitle titleScreen;
    public PanelBase firstPlayPanel;
    public PanelNotice noticePanel;
    public PanelWebBanner webBannerPanel;
    public PanelRewardNotice rewardNoticePanel;

    List<StepEntry> steps = new List<StepEntry>();
    CashShopInfo pendingProduct;
    string serverHost = "";
    Dictionary<string, Texture> noticeImages = new Dictionary<string, Texture>();
    Queue<NoticeEntry> pendingNotices = new Queue<NoticeEntry>();
    Queue<LoginRewardNote> pendingRewardNotices = new Queue<LoginRewardNote>();
    int currentStep = -1;
    bool versionChecked;
    bool accountChecked;
    bool accountExists;
    bool firstPlay;
    bool purchaseBusy;
    int serverPort;
    bool noticeListDone;
    int noticeVersion;
    // Counts the passes through the list (every restart and every error): a callback of an
    // earlier pass is not this pass's.
    int pass;

    public override void OnPhaseInit()
    {
        steps.Clear();
        Add(StepId.OpenTitle, OpenTitleScreen, UpdateOpenTitle);
        Add(StepId.CheckVersion, StartVersionCheck, UpdateTableDownload);
        Add(StepId.DownloadBundles, StartBundleDownload, UpdateBundleDownload);
        Add(StepId.LoadTables, LoadAllTables, null);
        Add(StepId.WaitSocial, BeginSocialWait, UpdateSocialWait);
        Add(StepId.CheckAccount, StartAccountCheck, null);
        Add(StepId.CreateAccount, StartAccountCreation, null);
        Add(StepId.FetchUserNotice, StartUserNoticeFetch, null);
        Add(StepId.Login, RequestLogin, null);
        Add(StepId.ResumePurchases, StartResumePurchases, UpdateResumePurchases);
        Add(StepId.LinkSocial, StartSocialLink, UpdateLinkSocial);
        Add(StepId.ConnectServer, StartServerConnection, UpdateConnectServer);
        // No entry for LoadFriends: from here on the index is one less than the id.
        Add(StepId.DownloadNotices, StartNoticeDownload, UpdateNoticeDownload);
        Add(StepId.ShowNotices, () => {}, UpdateShowNotices);
        Add(StepId.ShowRewardNotices, () => {}, UpdateShowRewardNotices);
        Add(StepId.Finish, FinishTitle, null);
    }

    void Add(StepId id, Action enter, Action update)
    {
        steps.Add(new StepEntry(id, enter, update, null));
    }

    public override void OnPhaseEnter()
    {
        firstPlay = false;
        accountExists = false;
        accountChecked = false;
        // Whoever signs in next starts on the lobby's home screen, not where the last one left it.
        LobbyPhase.SetPendingScreen(0);
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
        {
            notifier.announceEnabled = true;
            notifier.rewardEnabled = false;
        }
        RestartSequence();
    }

    public override void OnPhaseExit()
    {
        ++pass;
        if (titleScreen != null)
            titleScreen.CloseImmediately();
        foreach (Texture image in noticeImages.Values)
        {
            if (image != null)
                Object.Destroy(image);
        }
        noticeImages.Clear();
        PurchaseManager.RemovePurchaseFinishedListener(OnPurchaseFinished);
    }

    void Update()
    {
        if (PanelManager.IsIdle())
        {
            PhaseManager phases = PhaseManager.GetInstance();
            if (firstPlay)
            {
                StageSelection.GetInstance().SelectStage(GameConfig.GetInstance().FirstStageId);
                GameModeState.GetInstance().mode = 0;
                phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
            }
            else
            {
                phases.ChangePhase((int)CommonDefine.Phase.Lobby);
            }
        }
        StepEntry entry = GetCurrentEntry();
        if (entry != null && entry.Update != null)
            entry.Update();
    }

    // ---- the step machine ----

    void SetStep(int index)
    {
        currentStep = index;
        if (titleScreen != null)
            titleScreen.SetState(GetCurrentStepId());
    }

    StepEntry GetCurrentEntry()
    {
        if (currentStep < 0 || currentStep >= steps.Count)
            return null;
        return steps[currentStep];
    }

    int GetCurrentStepId()
    {
        StepEntry entry = GetCurrentEntry();
        return entry != null ? (int)entry.Id : -1;
    }

    public int GetStepIndex() { return currentStep; }
    public bool IsFirstPlay() { return firstPlay; }

    void NextStep()
    {
        StepEntry entry = GetCurrentEntry();
        if (entry != null && entry.Leave != null)
            entry.Leave();
        SetStep(currentStep + 1);
        entry = GetCurrentEntry();
        if (entry != null && entry.Enter != null)
            entry.Enter();
    }

    void RestartSequence()
    {
        ++pass;
        SetStep(0);
        OpenTitleScreen();
    }

    void ShowErrorAndRestart()
    {
        StopForRetry();
        Debug.Log("title: retry popup");
        PopupController.GetInstance().ShowMessageA(RestartSequence);
    }

    // A table set that came damaged again is no fault of the connection: the retry popup says so.
    void ShowDamagedDataAndRestart()
    {
        StopForRetry();
        string text = Localization.Localize(DataDamagedKey);
        Debug.Log("title: retry popup: " + text);
        PopupController.GetInstance().ShowMessageWithTexts(Localization.Localize(DataDamagedTitleKey), text, RestartSequence);
    }

    void StopForRetry()
    {
        ++pass;
        PurchaseManager.RemovePurchaseFinishedListener(OnPurchaseFinished);
        SetStep(-1);
    }

    // The callback of a request sent by the current step in this pass; once the pass or the step
    // has moved on, the reply is reported and dropped.
    VMApi.ResponseCallback ForThisStep(StepId id, VMApi.ResponseCallback callback)
    {
        int sentInPass = pass;
        return (success, code, body) =>
        {
            if (sentInPass != pass || GetCurrentStepId() != (int)id)
            {
                Debug.LogWarning("title: a late reply for step " + id + " is dropped (the sequence is at step " +
                                 GetCurrentStepId() + ")");
                return;
            }
            callback(success, code, body);
        };
    }

    WWWManager.WWWFinished ForThisStep(StepId id, WWWManager.WWWFinished callback)
    {
        int sentInPass = pass;
        return request =>
        {
            if (sentInPass != pass || GetCurrentStepId() != (int)id)
            {
                Debug.LogWarning("title: a late download for step " + id + " is dropped: " + request.GetUrl());
                return;
            }
            callback(request);
        };
    }

    // ---- step 0, step 4, step 16 ----

    void OpenTitleScreen()
    {
        if (titleScreen != null && !titleScreen.IsActiveSelf())
            PanelManager.OpenPanel(titleScreen);
    }

    void UpdateOpenTitle()
    {
        NextStep();
    }

    void BeginSocialWait()
    {
        NextStep();
    }

    void UpdateSocialWait()
    {
        if (SocialManager.GetInstance().IsLoggedIn())
            NextStep();
    }

    void FinishTitle()
    {
        if (titleScreen != null)
            titleScreen.Close();
        if (firstPlay && firstPlayPanel != null)
            PanelManager.OpenPanel(firstPlayPanel);
    }
}
