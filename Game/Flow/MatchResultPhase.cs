using KorvaEngine;
using VMNetworkFrameworkCS;

// Phase 6: after an online game. Shows the outcome and the money counter, opens the popups the
// game earned, and offers a rematch (3006; the server starts the next game and the phase goes
// straight to phase 5), a new opponent (phase 4) or leaving (lobby), following the connection
// manager's match state. Every change of phase waits until the result screens have closed.
public class MatchResultPhase : PhaseBase
{
    public const float MoneyDelay = 1.42f;
    public const float MoneyEndTime = 2.1f;
    // The bonus-level popup opens when the next bonus level is at most this many levels away.
    const int BonusLevelReach = 2;
    // Sent with 3012 when a rematch is asked for without the money for it.
    public const string NoMoneyText = "rematch:no-money";
    // The shop's kind of the offer after a loss.
    const CommonDefine.ProductType LossOfferProductType = (CommonDefine.ProductType)5;

    public PanelBase winPanel;
    public PanelBase lossPanel;
    public PanelBase drawPanel;
    public PanelBase outcomeSidePanel;
    public PanelBase menuPanel;
    public PanelReplyPopup waitPopup;
    public PanelStageCompanion stagePanel;
    public PanelMoney moneyPanel;
    public PanelBase extraPanel;
    public GameObject rematchButton;
    public GameObject newOpponentButton;
    public GameObject leaveButton;
    public PanelBase levelUpPanel;
    public PanelBase bonusLevelPanel;
    public PanelBase tierPanel;
    public PanelBase rankUpPanel;
    public PanelBase invitationPanel;

    bool rematchRequested;
    int replyCount;
    int lastState;
    bool popupsShown;
    bool newOpponent;
    bool moneyShown;

    public bool IsRematchRequested() { return rematchRequested; }

    public override void OnPhaseInit()
    {
        foreach (GameObject button in new[] { rematchButton, newOpponentButton, leaveButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnButton;
        }
    }

    static bool Active(GameObject button) { return button != null && button.activeSelf; }

    static void SetActive(GameObject button, bool active)
    {
        if (button != null)
            button.SetActive(active);
    }


    static int Mode() { return GameModeState.GetInstance().mode; }

    public override void OnPhaseEnter()
    {
        Debug.Log("phase " + GetType().Name + " entered (" + GetEnterCount() + ")");
        replyCount = 0;
        rematchRequested = false;
        newOpponent = false;
        moneyShown = false;
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
        {
            notifier.announceEnabled = true;
            notifier.rewardEnabled = false;
        }
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        server.onReply = OnReply;
        server.onResultClosed = OnOpponentLeft;
        if (waitPopup != null)
            waitPopup.onReply += Leave;
        bool firstGame = PlayRecord.GetInstance().GetGameTotal() == 1 &&
                         StageSelection.GetInstance().GetSelectedStageId() == GameConfig.GetInstance().FirstStageId;
        lastState = server.GetMatchState();
        bool idle = lastState == MatchSyncState.SyncNone;
        SetActive(rematchButton, !idle && !firstGame);
        SetActive(newOpponentButton, idle && Mode() == 0 && !firstGame);
        SetActive(leaveButton, firstGame || (idle && Mode() == 4));
        popupsShown = false;
        if (TurnController.Instance != null)
            MatchReadyPhase.RegisterLocalPlayer(TurnController.Instance);

        InGameItemController items = InGameItemController.GetInstance();
        PanelBase main = drawPanel;
        string outcome = "draw";
        if (items != null && items.IsLocalWinner())
        {
            main = winPanel;
            outcome = "won";
        }
        else if (items != null && items.IsOpponentWinner())
        {
            main = lossPanel;
            outcome = "lost";
        }
        Debug.Log("MatchResultPhase: " + outcome + ", winner " + (items != null ? items.winnerId : 0) + ", score " +
                  (items != null ? items.localScore : 0) + " to " + (items != null ? items.opponentScore : 0) + ", chips " +
                  PlayerData.GetInstance().money);
        if (stagePanel != null)
            stagePanel.stageId = StageSelection.GetInstance().GetSelectedStageId();
        if (main != null)
            PanelManager.OpenPanel(main, outcomeSidePanel != null ? new[] { outcomeSidePanel } : null);
        if (menuPanel != null)
            PanelManager.OpenPanel(menuPanel, PhasePanels.Companions(waitPopup, stagePanel, moneyPanel, extraPanel));
        if (MurmurBinding.IsLoggedIn() && items != null && items.IsLocalWinner() && items.completed)
            ShareHelper.Share(true);
    }

    void Update()
    {
        MainStep();
        MoneyStep();
    }

    void MainStep()
    {
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        int state = server.GetMatchState();
        if (state != lastState)
        {
            Debug.Log("MatchResultPhase: match state " + lastState + " -> " + state);
            if (!Active(leaveButton))
            {
                if (state == MatchSyncState.SyncNone)
                {
                    SetActive(rematchButton, false);
                    SetActive(newOpponentButton, Mode() == 0);
                    SetActive(leaveButton, Mode() == 4);
                }
                else if (state == MatchSyncState.SyncOpponentFound)
                {
                    SetActive(rematchButton, true);
                    SetActive(newOpponentButton, false);
                    SetActive(leaveButton, false);
                    PhasePanels.Close(menuPanel);
                    PhasePanels.Close(waitPopup);
                }
            }
            lastState = state;
        }
        if (PanelManager.IsIdle())
        {
            switch (lastState)
            {
                case MatchSyncState.SyncOpponentFound:
                    server.SetIntroFinished();
                    break;
                case MatchSyncState.SyncLoading:
                    server.SetReady();
                    break;
                case MatchSyncState.SyncStarted:
                    if (rematchRequested && InGameItemController.GetInstance() != null)
                        InGameItemController.GetInstance().MarkResultShown();
                    PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.MatchPlay);
                    return;
                case MatchSyncState.SyncNone:
                    PhaseManager.GetInstance().ChangePhase(newOpponent ? (int)CommonDefine.Phase.MatchReady : (int)CommonDefine.Phase.Lobby);
                    return;
            }
        }
        if (!popupsShown && menuPanel != null && menuPanel.IsIdleOpen())
        {
            // The menu opens once the outcome banner has gone; from here its buttons take taps.
            Debug.Log("MatchResultPhase: the result menu is shown");
            ShowPopups();
        }
    }

    void MoneyStep()
    {
        if (moneyShown || moneyPanel == null || !moneyPanel.IsActiveSelf())
            return;
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null && items.IsLocalWinner())
        {
            long money = PlayerData.GetInstance().money;
            long gain = PlayerSnapshot.GetInstance().GetMoneyGain();
            moneyPanel.AnimateMoney(MoneyDelay, MoneyEndTime, money - gain, money);
        }
        moneyShown = true;
    }

    void ShowPopups()
    {
        popupsShown = true;
        MatchInvite invite = MatchInvite.GetInstance();
        if (!invite.IsValid() && invite.Sent && invitationPanel != null)
            PanelManager.ShowPanel(invitationPanel);
        PlayerSnapshot snapshot = PlayerSnapshot.GetInstance();
        if (snapshot.level > snapshot.previousLevel)
        {
            if (levelUpPanel != null)
                PanelManager.ShowPanel(levelUpPanel);
            int level = snapshot.level;
            if (AccountInfoManager.GetInstance().IsBonusLevelNear(level, BonusLevelReach) && bonusLevelPanel != null)
                PanelManager.OpenPanel(bonusLevelPanel);
            AchievementProgress.GetInstance().ReportKind21(level);
        }
        MissionManager missions = MissionManager.Instance;
        if (missions != null && missions.IsJustCompleted())
        {
            Debug.Log("MatchResultPhase: a mission was completed");
            PopupController.GetInstance().ShowMissionPopup();
            missions.ClearCompleted();
        }
        RankManager ranks = RankManager.GetInstance();
        CRankingInfo before = ranks.GetPreviousRankingState((RankingType)1);
        CRankingInfo now = ranks.GetRankingState((RankingType)1);
        if (before != null && now != null)
        {
            if (before.rank != now.rank && tierPanel != null)
                PanelManager.ShowPanel(tierPanel);
            if (before.rank == 1 && now.rank == 1 && now.position < before.position && rankUpPanel != null)
                PanelManager.ShowPanel(rankUpPanel);
        }
        PopupController.GetInstance().QueueRankingStates();
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
            notifier.rewardEnabled = true;
        if (HotDealManager.Instance != null)
            HotDealManager.Instance.QueueDeals(1);
        OfferAfterLoss();
    }

    // The refill offer for the match's value after a loss, while the player has bought fewer
    // offers of its kind than the configuration's limit and has chips left.
    static void OfferAfterLoss()
    {
        InGameItemController items = InGameItemController.GetInstance();
        if (items == null || !items.IsOpponentWinner() || PlayerData.GetInstance().money <= 0)
            return;
        if (ShopManager.GetInstance().GetTypePurchaseCount(LossOfferProductType) >= GameConfig.GetInstance().LossOfferLimit)
            return;
        RefillInfo refill = ShopInfoManager.GetInstance().FindRefill(items.GetGameValueA());
        if (refill != null)
            PopupController.GetInstance().ShowLossOffer(refill);
    }

    public void OnButton(GameObject button)
    {
        InGameItemController items = InGameItemController.GetInstance();
        long money = PlayerData.GetInstance().money;
        if (button == rematchButton)
        {
            long needed = items != null ? items.resultValue : 0;
            if ((Mode() == 0 && money > 0) || money >= needed)
            {
                if (!rematchRequested)
                    ServerConnectionManager.GetInstance().Request3006();
                rematchRequested = true;
            }
            else
            {
                ShopUI.OpenState4();
                ServerConnectionManager.GetInstance().Request3012(NoMoneyText);
            }
        }
        else if (button == newOpponentButton)
        {
            if (money == 0)
            {
                ShopUI.OpenState4();
                return;
            }
            newOpponent = true;
            PhasePanels.Close(menuPanel);
        }
        else if (button == leaveButton)
        {
            Leave();
        }
    }

    public void Leave()
    {
        MatchInvite.GetInstance().Clear();
        ServerConnectionManager.GetInstance().Request3005();
        PhasePanels.Close(menuPanel);
    }

    // 4010: a player answered (the turn controller has recorded it).
    public void OnReply(int userId)
    {
        ++replyCount;
        if (replyCount >= 2)
            PhasePanels.Close(waitPopup);
    }

    // 4011: the opponent left the result screen.
    public void OnOpponentLeft()
    {
        ServerConnectionManager.GetInstance().Request3005();
        PhasePanels.Close(menuPanel);
    }

    public override void OnPhaseExit()
    {
        if (waitPopup != null)
            waitPopup.onReply -= Leave;
        PhasePanels.CloseImmediately(waitPopup);
        PhasePanels.CloseImmediately(stagePanel);
        PhasePanels.CloseImmediately(extraPanel);
        PhasePanels.CloseImmediately(moneyPanel);
        PhasePanels.CloseImmediately(outcomeSidePanel);
        PhasePanels.CloseImmediately(menuPanel);
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        server.onReply = null;
        server.onResultClosed = null;
        WWWManager.GetInstance().CancelAll();
    }
}
