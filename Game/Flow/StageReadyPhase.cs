using System.Collections;
using KorvaEngine;

// Phase 7: asks the server for a stage game (request 3003, kind 2) and follows the connection
// manager's match state: accepted, confirmed once the hint panel is closed, started (the start
// routine, then phase 8); a refusal or a cancelled match leaves to the lobby.
public class StageReadyPhase : PhaseBase
{
    // The kind of game request 3003 asks for.
    public const int StageGameKind = 2;
    // The hint is shown on this many stage starts.
    const int HintStarts = 3;
    // The start routine's wait after the server's start, and the amount it prepares the game with.
    public const float StartDelay = 0.5f;
    public const long StartAmount = 10000;

    public ItemEffectProps effectProps;
    public PanelBase hintPanel;
    bool leaving;
    int lastState;

    public override void OnPhaseInit() { }
    public override void OnPhaseExit() { }

    public override void OnPhaseEnter()
    {
        lastState = MatchSyncState.SyncNone;
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
        {
            notifier.announceEnabled = true;
            notifier.rewardEnabled = false;
        }
        TurnController turns = TurnController.Instance;
        if (turns == null)
        {
            Debug.LogError("stage ready: the scene has no turn controller; back to the lobby");
            leaving = true;
            return;
        }
        turns.Clear();
        HurdleManager.GetInstance().Reset();
        if (QuestionBoxController.Instance != null)
            QuestionBoxController.Instance.Reset();
        MatchReadyPhase.RegisterLocalPlayer(turns, 0);
        leaving = false;
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        server.onMatchQueued = OnStartAnswer;
        server.Request3003(StageGameKind, StageSelection.GetInstance().GetSelectedStageId(), true);
        PlayerData player = PlayerData.GetInstance();
        if (player.hintCountStage < HintStarts && hintPanel != null)
        {
            hintPanel.Open();
            player.IncrementHintStage();
        }
        if (effectProps != null)
            effectProps.ShowNormal();
        Debug.Log("stage ready: stage " + StageSelection.GetInstance().GetSelectedStageId() + " asked for");
    }

    void Update()
    {
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        int state = server.GetMatchState();
        if (state != lastState)
        {
            if (state == MatchSyncState.SyncNone)
                Leave(true);
            else if (state == MatchSyncState.SyncOpponentFound)
                server.SetIntroFinished();
            lastState = state;
            if (state == MatchSyncState.SyncStarted)
                StartCoroutine(StartGameRoutine());
        }
        if (leaving)
        {
            PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Lobby);
            return;
        }
        if ((hintPanel == null || !hintPanel.IsActiveSelf()) && lastState == MatchSyncState.SyncLoading)
            server.SetReady();
    }

    // Leaving the phase deactivates it, which ends the routine; a leave during the wait wins.
    IEnumerator StartGameRoutine()
    {
        yield return new WaitForSeconds(StartDelay);
        if (leaving)
            yield break;
        TurnController turns = TurnController.Instance;
        if (turns != null)
            turns.StartGame(true, StartAmount);
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.StagePlay);
    }

    public void Leave(bool fromServer)
    {
        if (leaving)
            return;
        if (!fromServer)
            ServerConnectionManager.GetInstance().Request3005();
        leaving = true;
    }

    public void OnStartAnswer(bool ok, int code)
    {
        if (!ok)
        {
            Debug.Log("stage ready: the server refused the stage (code " + code + ")");
            Leave(false);
        }
    }
}
