using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Phase 4: the preparation of an online match. Registers the local player on the lane, asks the
// server for an opponent (random match) or runs a friend invitation, and follows the connection
// manager's match state until the game starts (phase 5) or the preparation ends (lobby).
public class MatchReadyPhase : PhaseBase
{
    public ItemEffectProps effectProps;
    public PanelMatchReady readyPanel;
    public PanelReplyPopup cancelPopup;
    public PanelStageCompanion stagePanel;
    public PanelBase extraPanel;
    // The opponent found, the intro plays; the connection manager goes on once it has ended.
    public PanelMatchIntro introPanel;

    bool panelsClosed;
    // The item-choice popup is open; the intro follows it.
    bool introAfterItemChoice;
    bool leaving;
    int lastState;

    public bool IsLeaving() { return leaving; }

    public override void OnPhaseInit() { }

    // The local player's entry on the lane, from the player's records and ranking.
    public static GameSession RegisterLocalPlayer(TurnController turns)
    {
        return RegisterLocalPlayer(turns, 1);
    }

    // The ranking values come from the given ranking type's state (a stage game's is type 0).
    public static GameSession RegisterLocalPlayer(TurnController turns, int rankingType)
    {
        bool rankFlag = false;
        int rank = 0;
        long rankPoints = 0;
        CRankingInfo ranking = RankManager.GetInstance().GetRankingState((RankingType)rankingType);
        if (ranking != null)
        {
            rankFlag = true;
            rank = ranking.position;
            rankPoints = ranking.score;
        }
        PlayerData player = PlayerData.GetInstance();
        PlayerEquipment equipment = PlayerEquipment.GetInstance();
        PlayRecord record = PlayRecord.GetInstance();
        BallInfo ball = equipment.GetEquippedBall();
        PinInfo pins = equipment.GetEquippedPin();
        return turns.AddOrUpdatePlayer(false, player.loginId, player.userId, player.level, player.levelExp, player.displayName,
                                       player.money, player.countryCode, ball != null ? ball.id : 0, pins != null ? pins.id : 0,
                                       record.GetWinTotal(), record.GetGameTotal(), record.currentStreak, record.bestStreak,
                                       record.totalWon, player.IsSocialLinked(), player.socialId, rankFlag, rank, rankPoints);
    }

    public override void OnPhaseEnter()
    {
        Debug.Log("phase " + GetType().Name + " entered (" + GetEnterCount() + ")");
        lastState = 0;
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
        {
            notifier.announceEnabled = true;
            notifier.rewardEnabled = false;
        }
        TurnController turns = TurnController.Instance;
        if (turns != null)
        {
            turns.Clear();
            RegisterLocalPlayer(turns);
        }
        else
        {
            Debug.LogError("MatchReadyPhase: the scene holds no turn controller; the match has no lane");
        }
        HurdleManager.GetInstance().Reset();
        if (QuestionBoxController.GetInstance() != null)
            QuestionBoxController.GetInstance().Reset();
        int stageId = StageSelection.GetInstance().GetSelectedStageId();
        if (stagePanel != null)
            stagePanel.stageId = stageId;
        if (readyPanel != null)
            PanelManager.OpenPanel(readyPanel, PhasePanels.Companions(cancelPopup, stagePanel, extraPanel));
        if (cancelPopup != null)
            cancelPopup.onReply += OnCancel;
        leaving = false;
        panelsClosed = false;
        introAfterItemChoice = false;

        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        MatchInvite invite = MatchInvite.GetInstance();
        int mode = GameModeState.GetInstance().mode;
        if (mode == 0)
        {
            server.onMatchQueued = OnMatchRequestAnswer;
            bool afterMatch = PhaseManager.GetInstance().GetPreviousPhase() == (int)CommonDefine.Phase.MatchResult;
            server.Request3003(mode, stageId, !afterMatch);
        }
        else if (invite.IsValid())
        {
            invite.AcceptIncoming();
            server.onChallengeAccepted = OnInviteAnswer;
            server.Request3033(PartnerKey(invite), invite.StageId);
        }
        else
        {
            invite.StartOutgoing(stageId);
            server.onChallengeSent = OnInviteAnswer;
            InviteInfo partner = invite.Partner;
            int partnerId = partner != null ? partner.number : 0;
            server.Request3031(PartnerKey(invite), partnerId, invite.StageId, FriendManager.GetInstance().IsFriend(partnerId));
        }
        if (readyPanel != null)
            readyPanel.ShowLocalPlayer();
        if (effectProps != null)
            effectProps.ShowNormal();
    }

    static string PartnerKey(MatchInvite invite)
    {
        return invite.Partner != null ? invite.Partner.name ?? "" : "";
    }



    void OpenIntro()
    {
        if (introPanel == null)
        {
            Debug.LogError("MatchReadyPhase: the scene holds no match intro; the match goes on without it");
            ServerConnectionManager.GetInstance().SetIntroFinished();
            return;
        }
        // Over the ready screen, which stays in view under the band.
        introPanel.Open();
    }

    void Update()
    {
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        int state = server.GetMatchState();
        if (state != lastState)
            OnStateChanged(state);
        if (introAfterItemChoice && !PopupController.GetInstance().IsItemChoiceOpen())
        {
            introAfterItemChoice = false;
            if (lastState == MatchSyncState.SyncOpponentFound)
                OpenIntro();
        }
        if (readyPanel == null || !readyPanel.IsActiveSelf())
        {
            PhasePanels.Close(cancelPopup);
            PhasePanels.Close(stagePanel);
            PhasePanels.Close(extraPanel);
            panelsClosed = true;
        }
        if (panelsClosed && PanelManager.IsIdle())
        {
            if (leaving)
                GoOn();
            else if (lastState == MatchSyncState.SyncLoading)
                server.SetReady();
        }
    }

    public void OnStateChanged(int state)
    {
        Debug.Log("MatchReadyPhase: match state " + lastState + " -> " + state);
        switch (state)
        {
            case MatchSyncState.SyncNone:
                lastState = state;
                Leave(true);
                return;
            case MatchSyncState.SyncOpponentFound:
                if (readyPanel != null)
                    readyPanel.ShowOpponent();
                PhasePanels.Close(cancelPopup);
                // A pending item value is offered first; the intro follows its popup however it closes.
                InGameItemController items = InGameItemController.GetInstance();
                StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
                if (items != null)
                    items.introValue = stage != null ? StageRules.FrameCount(stage) : 0;
                if (items != null && items.HasPendingValue() && PopupController.GetInstance().ShowItemChoicePopup())
                {
                    introAfterItemChoice = true;
                    break;
                }
                OpenIntro();
                break;
            case MatchSyncState.SyncLoading:
                if (readyPanel != null)
                {
                    readyPanel.ShowStakes();
                    readyPanel.ShowVersus();
                }
                break;
            case MatchSyncState.SyncStarted:
                lastState = state;
                GoOn();
                return;
        }
        lastState = state;
    }

    public void GoOn()
    {
        PhaseManager.GetInstance().ChangePhase(leaving ? (int)CommonDefine.Phase.Lobby : (int)CommonDefine.Phase.MatchPlay);
    }

    public void OnCancel()
    {
        Leave(false);
    }

    // 4003: the match request refused.
    public void OnMatchRequestAnswer(bool ok, int code)
    {
        if (!ok)
            Leave(false);
    }

    // 4041 and 4043: the invitation or its acceptance refused.
    public void OnInviteAnswer(bool ok, int code)
    {
        if (ok)
            return;
        Leave(false);
        PopupController.GetInstance().ShowPopupWithArgs(code, OnCancel);
        MatchInvite.GetInstance().Clear();
    }

    public void Leave(bool fromServer)
    {
        if (leaving)
            return;
        int mode = GameModeState.GetInstance().mode;
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        if (!fromServer)
        {
            if (mode == 0)
                server.Request3005();
            else if (mode == 4)
                server.Request3032(PartnerKey(MatchInvite.GetInstance()), MatchInvite.GetInstance().StageId);
        }
        else if (mode == 4)
        {
            PopupController.GetInstance().ShowPopupWithArgs(FriendDidNotComeCode, null);
        }
        if (readyPanel != null)
            readyPanel.Leave();
        PhasePanels.Close(introPanel);
        introAfterItemChoice = false;
        leaving = true;
    }

    const int FriendDidNotComeCode = 1801;

    public override void OnPhaseExit()
    {
        if (cancelPopup != null)
            cancelPopup.onReply -= OnCancel;
        PhasePanels.CloseImmediately(readyPanel);
        PhasePanels.CloseImmediately(cancelPopup);
        PhasePanels.CloseImmediately(stagePanel);
        PhasePanels.CloseImmediately(extraPanel);
        PhasePanels.CloseImmediately(introPanel);
    }
}
