using System.Collections.Generic;
using KorvaEngine;

// Phase 3, the hub most phases return to. Shows one of three screens (0 home, 1 match, 2 the
// second screen), remembers it across visits within a run, opens the popups that are due on each
// return, carries out what another screen asked of it while it was not current, and goes to the
// slot machine or the roulette by itself when asked.
public class LobbyPhase : PhaseBase
{
    // Day numbers (GameUtil.GetDayNumber) of the last showing of each once-a-day prompt.
    public const string InterstitialDayKey = "LobbyInterstitialDay";
    public const string OtherNetworkDayKey = "LobbyOtherNetworkDay";
    public const string LinkSuggestionDayKey = "LobbyLinkSuggestionDay";
    public const string SocialPopupDayKey = "LobbySocialPopupDay";
    // The level ReloadLevel loads.
    public const string ReloadLevelName = "Start";
    // The account reward for games started, which the reward popup offers.
    const CommonDefine.RewardType GamesRewardType = (CommonDefine.RewardType)0;

    public PanelBase basePanel;
    public PanelLobbyTop topBar;
    public PanelBase homePanel;
    public PanelBase matchPanel;
    public PanelBase matchPanel1;
    public PanelBase matchPanel2;
    public PanelBase matchPanel3;
    public PanelBase homeSidePanel;
    public PanelBase screen2Panel;

    int lastGrade = -1;
    bool shopWasOpen;
    int lastRewardGames;
    int gamesAtLastInterstitial;
    int currentScreen = -1;

    // A screen (0, 1, 2) another part of the game wants shown; -1 for none.
    public static int pendingScreen = -1;
    // An action (0 to 12) another screen wants carried out on the next entry; -1 for none.
    public static int pendingAction = -1;

    public static void SetPendingScreen(int screen) { pendingScreen = screen; }
    public static void SetPendingAction(int action) { pendingAction = action; }

    public int GetCurrentScreen() { return currentScreen; }
    public int GetLastRewardGames() { return lastRewardGames; }

    public override void OnPhaseInit()
    {
        if (topBar != null)
            topBar.backCallback = OnBack;
        Adlet.InterstitialReceived += OnInterstitialReady;
    }

    void OnDestroy()
    {
        Adlet.InterstitialReceived -= OnInterstitialReady;
    }

    public override void OnPhaseEnter()
    {
        Resources.UnloadUnusedAssets();
        AchievementNotifier.SetShowing(true);
        if (currentScreen == -1)
            currentScreen = 0;
        // Coming back reopens the screen shown when the lobby was left, unless another was asked
        // for; with currentScreen -1 the status bar and top bar open again with it.
        if (pendingScreen == -1)
            pendingScreen = currentScreen;
        currentScreen = -1;
        Debug.Log("phase LobbyPhase entered (" + GetEnterCount() + ")");
        ApplyPendingScreen();
        CheckInvitation(true);
        ApplyServerMove();
        CheckRewardPopup();
        CheckGradeChange();
        CheckAutoSlotMachine();
        // The automatic slot machine has left the lobby: what follows belongs to a later entry.
        if (!IsActive())
            return;
        CheckInterstitial();
        if (HotDealManager.Instance != null)
            HotDealManager.Instance.QueueLobbyDeals();
        CheckSocialLinkSuggestion();
        CheckDailyInvitePopup();
        ApplyPendingAction();
        if (!IsActive())
            return;
        CheckPendingNotice();
        CheckDailySocialPopup();
        CheckLowFunds();
    }

    public override void OnPhaseExit()
    {
        foreach (PanelBase panel in new[] { basePanel, topBar, matchPanel, matchPanel1, homePanel, matchPanel2,
                                             homeSidePanel, matchPanel3, screen2Panel })
        {
            if (panel != null)
                panel.CloseImmediately();
        }
        shopWasOpen = false;
        pendingScreen = -1;
    }

    void Update()
    {
        ApplyPendingScreen();
        WatchShop();
        CheckInvitation(false);
    }

    // A screen asked for while a popup covers the lobby waits until the popups have closed.
    public void ApplyPendingScreen()
    {
        if (pendingScreen == -1 || PanelManager.GetLevel() != 0)
            return;
        int screen = pendingScreen;
        pendingScreen = -1;
        OpenScreen(screen);
    }

    public void OpenScreen(int target)
    {
        var companions = new List<PanelBase>();
        // The invitation screen closes every panel: the bars open again with the next screen.
        if (currentScreen != -1 && basePanel != null && !basePanel.IsActiveSelf())
            currentScreen = -1;
        switch (currentScreen)
        {
            case -1:
                companions.Add(basePanel);
                companions.Add(topBar);
                break;
            case 0:
                Close(homePanel, homeSidePanel);
                break;
            case 1:
                Close(matchPanel, matchPanel1, matchPanel2, matchPanel3);
                break;
            case 2:
                Close(screen2Panel);
                break;
        }
        PanelBase main = null;
        switch (target)
        {
            case 0:
                main = homePanel;
                companions.Add(homeSidePanel);
                if (topBar != null)
                    topBar.ShowHomeButton();
                break;
            case 1:
                main = matchPanel;
                companions.Add(matchPanel3);
                companions.Add(matchPanel2);
                companions.Add(matchPanel1);
                if (topBar != null)
                    topBar.ShowBackButton();
                break;
            case 2:
                main = screen2Panel;
                if (topBar != null)
                    topBar.ShowBackButton();
                break;
        }
        if (main != null)
            PanelManager.OpenPanel(main, companions.Count == 0 ? null : companions.ToArray());
        else
            Debug.LogError("LobbyPhase: screen " + target + " has no panel to open");
        Debug.Log("lobby: screen " + target);
        currentScreen = target;
    }

    static void Close(params PanelBase[] panels)
    {
        foreach (PanelBase panel in panels)
        {
            if (panel != null)
                panel.Close();
        }
    }

    public void CheckInvitation(bool allowPopup)
    {
        MatchInvite invite = MatchInvite.GetInstance();
        InvitePanels panels = InvitePanels.GetInstance();
        if (panels != null && !panels.IsOpen() && invite.IsValid())
            panels.Show();
        if (!allowPopup)
            return;
        GameModeState modeState = GameModeState.GetInstance();
        InviteInfo chosen = invite.ChosenRequest;
        if (chosen != null)
        {
            invite.SetOutgoing(chosen.name, chosen.number, chosen.text1, chosen.text2, chosen.text3);
            pendingScreen = 1;
            modeState.mode = (int)CommonDefine.GameMode.FriendMatch;
        }
        InvitePopup popup = InvitePopup.GetInstance();
        if (popup != null && !popup.IsShown() && modeState.mode == (int)CommonDefine.GameMode.FriendMatch)
            popup.Show();
    }

    public void ApplyServerMove()
    {
        if (!MatchInvite.GetInstance().IsValid())
            ServerConnectionManager.GetInstance().CarryOutPendingMove();
    }

    // Every automatic popup of the lobby shows through here, and only while the settings' switch
    // allows: `show` also uses up what the popup counts (a games count, a day), so with the switch
    // off nothing is used up either. The player's own taps open their popups directly.
    static void ShowAutomaticPopup(System.Action show)
    {
        if (PopupController.LobbyPopupsOn())
            show();
    }

    // The first of the two invitation popups, or the daily one (which alone marks the day).
    public void CheckDailyInvitePopup()
    {
        ShowAutomaticPopup(() =>
        {
            if (Random.Range(0, 2) == 0)
                PopupController.GetInstance().ShowDailyCheckPopup();
            else
                PopupController.GetInstance().ShowDailyPopup();
        });
    }

    // At 5, 15, 25 ... games started, once per count.
    public void CheckRewardPopup()
    {
        int games = PlayerData.GetInstance().gamesStarted;
        if (!AccountRewardManager.GetInstance().CanReceive(GamesRewardType) || games == lastRewardGames)
            return;
        if (games == 5 || (games > 5 && (games - 5) % 10 == 0))
        {
            ShowAutomaticPopup(() =>
            {
                PopupController.GetInstance().ShowRewardPopup();
                lastRewardGames = games;
            });
        }
    }

    // The first check of a run only learns the grade, and so does every check while the automatic
    // popups are off: turned on again, they do not bring back an old change.
    public void CheckGradeChange()
    {
        int grade = (int)PlayerData.GetInstance().GetGrade();
        int oldGrade = lastGrade;
        if (oldGrade != grade && oldGrade != -1)
            ShowAutomaticPopup(() => PopupController.GetInstance().ShowGradeUp(oldGrade, grade));
        lastGrade = grade;
    }

    public void CheckAutoSlotMachine()
    {
        PlayerData player = PlayerData.GetInstance();
        InvitePanels panels = InvitePanels.GetInstance();
        if (panels != null && panels.IsOpen())
            return;
        if (pendingAction != -1 || player.slotVisited || !(GetEnterCount() > 1 || !player.loginFlag) || !player.freeSlotSpin)
            return;
        GoToPhase(CommonDefine.Phase.SlotMachine);
    }

    static void GoToPhase(CommonDefine.Phase phase)
    {
        GameModeState.GetInstance().mode = (int)CommonDefine.GameMode.SlotOrRoulette;
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.ChangePhase((int)phase);
    }

    public void CheckInterstitial()
    {
        int today = GameUtil.GetDayNumber();
        PlayerData player = PlayerData.GetInstance();
        if (today != PlayerPrefs.GetInt(OtherNetworkDayKey, 0))
        {
            InterstitialAdManager.ShowInterstitial(null);
            PlayerPrefs.SetInt(OtherNetworkDayKey, today);
        }
        else if ((player.level >= 3 && today > PlayerPrefs.GetInt(InterstitialDayKey, 0) && player.gamesStarted >= 1) ||
                 (player.level >= 5 && player.gamesStarted >= gamesAtLastInterstitial + 5))
        {
            Adlet banner = BannerAdlet();
            if (banner != null)
                banner.CreateInterstitial();
        }
    }

    static Adlet BannerAdlet()
    {
        PluginManager plugins = PluginManager.Instance;
        return plugins != null ? plugins.GetAdlet() : null;
    }

    // A readiness signal that comes in another phase is ignored.
    public void OnInterstitialReady()
    {
        if (this == null || !IsActiveSelf())
            return;
        Adlet banner = BannerAdlet();
        if (banner != null)
            banner.ShowInterstitial();
        PlayerPrefs.SetInt(InterstitialDayKey, GameUtil.GetDayNumber());
        gamesAtLastInterstitial = PlayerData.GetInstance().gamesStarted;
        ShowAutomaticPopup(() => PopupController.GetInstance().StartCashShopOffer());
    }

    public void CheckSocialLinkSuggestion()
    {
        PlayerData player = PlayerData.GetInstance();
        int today = GameUtil.GetDayNumber();
        if (player.IsSocialLinked() || player.socialLinked || player.gamesStarted > 0 || player.loginFlag ||
            GetEnterCount() > 1 || PlayerPrefs.GetInt(LinkSuggestionDayKey, 0) == today)
            return;
        ShowAutomaticPopup(() =>
        {
            // The start scene places no link suggestion popup yet: a scene without one skips it.
            if (!PopupController.GetInstance().HasLinkSuggestion())
            {
                Debug.Log("lobby: no link suggestion popup in this scene, none is shown");
                return;
            }
            PopupController.GetInstance().ShowLinkSuggestion();
            PlayerPrefs.SetInt(LinkSuggestionDayKey, today);
        });
    }

    // While the invitation panels are open the action stays for a later entry.
    public void ApplyPendingAction()
    {
        InvitePanels panels = InvitePanels.GetInstance();
        if (panels != null && panels.IsOpen())
            return;
        int action = pendingAction;
        pendingAction = -1;
        if (action == -1)
            return;
        Debug.Log("lobby: pending action " + action);
        GameModeState modeState = GameModeState.GetInstance();
        switch (action)
        {
            case 0: modeState.mode = (int)CommonDefine.GameMode.RandomMatch; OpenScreen(1); break;
            case 1: modeState.mode = (int)CommonDefine.GameMode.SecondMatch; OpenScreen(1); break;
            case 2: GoToPhase(CommonDefine.Phase.SlotMachine); break;
            case 3: GoToPhase(CommonDefine.Phase.Roulette); break;
            case 4: InvitePopup.ShowScenePopup(); break;
            case 5: PopupController.GetInstance().ShowPopupA(); break;
            case 6: ShopUI.OpenState0(); break;
            case 7: ShopUI.OpenState7(); break;
            case 8: ShopUI.OpenState4(); break;
            case 9: ShopUI.OpenState3(); break;
            case 10: ShopUI.OpenState6(); break;
            case 11: ShopUI.OpenState5(); break;
            case 12: ShopUI.OpenState1(); break;
            default: Debug.LogWarning("LobbyPhase: pending action " + action + " is unknown and dropped"); break;
        }
    }

    public void CheckPendingNotice()
    {
        if (PlayerData.GetInstance().IsSocialLinked())
            WebRequestHelper.GetInstance().ShowNoticeIfPending();
    }

    public void CheckDailySocialPopup()
    {
        int today = GameUtil.GetDayNumber();
        if (!PlayerData.GetInstance().IsSocialLinked() || PlayerPrefs.GetInt(SocialPopupDayKey, 0) == today)
            return;
        ShowAutomaticPopup(() =>
        {
            PlayerPrefs.SetInt(SocialPopupDayKey, today);
            PopupController.GetInstance().ShowSocialPopup();
        });
    }

    // The configuration table has no switch of its own for this popup; its rewards switch stands in.
    public void CheckLowFunds()
    {
        if (GameConfig.GetInstance().RewardsEnabled &&
            PlayerData.GetInstance().money <= StageInfoManager.GetInstance().GetLowestRequiredBalance())
            ShowAutomaticPopup(() => PopupController.GetInstance().ShowPopupA());
    }

    // A purchase may have changed the grade: checked again when the shop closes.
    public void WatchShop()
    {
        ShopUI shop = ShopUI.GetInstance();
        bool open = shop != null && shop.IsOpen();
        if (open != shopWasOpen && !open)
            OnShopClosed();
        shopWasOpen = open;
    }

    public void OnShopClosed()
    {
        CheckGradeChange();
    }

    public void OnBack()
    {
        MatchInvite.GetInstance().Clear();
        pendingScreen = 0;
    }

    public void CloseShop()
    {
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            shop.CloseAll();
    }

    public void SetMatchOption(bool option)
    {
        var match = matchPanel as PanelLobbyMatch;
        if (match != null)
            match.SetOption(option);
    }

    public void ReloadLevel()
    {
        Application.LoadLevel(ReloadLevelName);
    }
}
