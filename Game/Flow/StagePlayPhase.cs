using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// Phase 8: the local player bowls the selected stage alone. The phase sequences the turns itself:
// each finished throw is counted 2.2 s after the ball's run, reported to the server (request 3011)
// and applied at once; after the last frame the server ends the game (4017, phase 9) or lets the
// player continue from a frame (4065).
public class StagePlayPhase : PhaseBase
{
    // Game time between the end of the ball's run and the count of the pins.
    public const float CountDelay = 2.2f;
    // The item code whose sound a continue plays.
    const int ContinueSoundCode = 100;
    // The recorded video's metadata: a localised title, the stage's name and the score.
    public const string MetadataTitleKey = "title";
    public const string MetadataStageKey = "stage";
    public const string MetadataScoreKey = "score";
    public const string MetadataTitleText = "video_title";

    public Ball ball;
    public PinDeck deck;
    public LaneCamera laneCamera;
    public ItemEffectProps effectProps;
    public InGameHud hud;
    public InGameScoreBoard scoreBoard;
    public ThrowSynchronizer throwSync;
    GameSession current;
    StageScenery scenery;
    bool[] standingStates;
    bool resultPending;
    bool turnActive;
    bool ballWasOnLane;
    // When the ball reached the lane (the turn's start until it does), on the real clock the sound's
    // mix keeps.
    float onLaneAt;
    bool gameCompleted;
    // Physics steps left until the pins are counted; 0 while no count is due.
    int countSteps;
    bool laneItemUsed;

    public bool IsTurnActive() { return turnActive; }

    public override void OnPhaseInit() { }

    public override void OnPhaseEnter()
    {
        StageSelection.GetInstance().CountPlay();
        AnalyticsEvents.GetInstance().BeginPlayTiming();
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
        {
            notifier.announceEnabled = true;
            notifier.rewardEnabled = false;
        }
        PlayLogRecorder.GetInstance().ResetLog();
        PlayerSnapshot.GetInstance().Capture();
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        server.onGameFinished = OnGameEnd;
        server.onStageResult = OnContinue;
        server.AddItemEventListener(OnItemMessage);
        InGameItemController.GetInstance().BeginGame();
        current = TurnController.Instance.GetCurrentPlayer();
        gameCompleted = false;
        if (hud != null)
            hud.Open();
        if (scoreBoard != null)
            scoreBoard.Open();
        if (current == null)
        {
            Debug.LogError("stage play: no player registered; the game cannot start");
            turnActive = false;
            return;
        }
        StartTurn(true);
        scenery = StageSceneLoader.GetInstance().GetCurrentScenery();
        if (scenery != null)
            scenery.PlaceForTurn(true);
        PlayerData.GetInstance().gamesStarted += 1;
        VideoRecorder.GetInstance().StartRecording();
    }

    public void StartTurn(bool newFrame)
    {
        if (newFrame)
        {
            HurdleManager hurdles = HurdleManager.GetInstance();
            HurdleInfo hurdle = hurdles.Get(current.GetFrameNumber() + 1);
            // A frame without a hurdle row is a plain ten-pin rack.
            current.StartFrame(hurdle != null ? hurdle.PinCount : deck.Layouts[0].Pins.Length);
            deck.SelectLayout(hurdle != null ? hurdle.RackLayout : 0);
            if (IsTutorialFrame() && hud != null)
                hud.ShowFirstFrameHint();
            PlayLogRecorder.GetInstance().BeginFrame(hurdle != null ? hurdle.Id : 0);
            hurdles.PlaceFrameHurdle(current.GetFrameNumber());
            if (QuestionBoxController.Instance != null)
                QuestionBoxController.Instance.ShowFor((byte)current.GetFrameNumber(), true);
        }
        else
        {
            deck.SetStandingStates(standingStates);
        }
        deck.ResetRack(newFrame);
        // The rack this throw starts from: a throw the sheet refuses is taken again from it.
        standingStates = deck.GetStandingStates();
        ball.ResetBall();
        laneCamera.StartThrowView(true);
        InGameItemController items = InGameItemController.GetInstance();
        items.SetStandingAtTurnStart(deck.GetStandingStates());
        items.BeginTurn();
        PlayLogRecorder.GetInstance().BeginThrow();
        throwSync.BeginSending(true);
        current.BeginTurn();
        resultPending = false;
        turnActive = true;
        onLaneAt = Time.realtimeSinceStartup;
        laneItemUsed = false;
        countSteps = 0;
        if (hud != null)
            hud.RefreshTurnPanel();
        if (effectProps != null)
            effectProps.ShowNormal();
    }

    // The tutorial's hints: the first frame of a player who has not seen them.
    bool IsTutorialFrame()
    {
        return current.GetFrameNumber() == 1 && PlayerData.GetInstance().hintCountInGame < 1;
    }

    // The run's end, the lane reached and the count go by the physics steps: counted a whole number
    // of steps after the step that ended the run, the pins are read in the same state whichever
    // frame each step fell in (frames and steps do not keep pace: at 60 frames a second a frame takes
    // one or two steps of 0.01 s).
    void FixedUpdate()
    {
        if (!turnActive)
            return;
        if (!resultPending && ball.IsFinished())
        {
            countSteps = Mathf.Max(1, Mathf.RoundToInt(CountDelay / Time.fixedDeltaTime));
            resultPending = true;
            if (hud != null)
                hud.HideTurnPanelMarker();
            Debug.Log("stage play: the ball's run is over, the pins are counted in " + CountDelay + " s");
        }
        else if (countSteps > 0 && --countSteps == 0)
        {
            FinishThrow();
        }
        if (turnActive && ball.IsOnLane() != ballWasOnLane)
        {
            ballWasOnLane = ball.IsOnLane();
            if (ballWasOnLane && hud != null)
            {
                hud.ResetTurnPanel();
                if (IsTutorialFrame())
                    hud.ShowThrowHint();
            }
            if (ballWasOnLane)
            {
                onLaneAt = Time.realtimeSinceStartup;
                Debug.Log("stage play: the ball reached the lane at " + Pose(ball.GetPosition()) + " moving " +
                          Pose(ball.GetRigidbody().velocity));
            }
        }
    }

    public void FinishThrow()
    {
        turnActive = false;
        deck.CountFallen();
        bool gutter = ball.IsInGutter();
        current.EndTurn();
        int fallen = deck.GetFallenCount();
        bool[] states = deck.GetStandingStates();
        Debug.Log("stage play: " + fallen + " of " + deck.GetPinCount() + " down" + (gutter ? " from the gutter" : "") +
                  ", pins at " + PinPoses());
        Debug.Log("stage play: the throw ran from " + onLaneAt.ToString("0.000", CultureInfo.InvariantCulture) + " to " +
                  Time.realtimeSinceStartup.ToString("0.000", CultureInfo.InvariantCulture) + " s");
        ServerConnectionManager.GetInstance().Request3011(0, (byte)fallen, (byte)fallen, new List<bool>(states), gutter);
        throwSync.StopSending();
        PlayLogRecorder.GetInstance().EndThrow(fallen, states, gutter, laneItemUsed, current.LoadedBallId);
        AchievementProgress achievements = AchievementProgress.GetInstance();
        if (gutter)
            achievements.ReportKind6();
        achievements.ReportKind11(fallen);

        countSteps = 0;
        current.EndTurn();
        // A roll the sheet refused (more pins than the hurdle's frame holds) is no roll: counted,
        // it would add the frame's earlier strike or spare to the saved totals again. Nothing
        // waits on the server here, so the throw is taken again from the rack it started from.
        if (!current.AddRoll(fallen, gutter))
        {
            Debug.LogWarning("stage play: the throw of " + fallen + " is not counted; the player throws again");
            StartTurn(false);
            return;
        }
        standingStates = deck.GetStandingStates();
        InGameItemController.GetInstance().OnRollRecorded(current);
        ScoreSheet sheet = current.Sheet;
        if (sheet.FrameNumber >= sheet.FrameCount && current.IsCurrentFrameComplete())
        {
            Debug.Log("stage play: the last frame is complete, total " + sheet.Total);
            ServerConnectionManager.GetInstance().AwaitReply("stage's end (4017 or 4065)", 4017, 4065);
            return;
        }
        if (current.IsCurrentFrameComplete())
        {
            AdvanceToNextPlayer();
            StartTurn(true);
        }
        else
        {
            StartTurn(false);
        }
    }

    static string Pose(Vector3 v)
    {
        return v.x.ToString("F3", CultureInfo.InvariantCulture) + "," + v.y.ToString("F3", CultureInfo.InvariantCulture) + "," +
               v.z.ToString("F3", CultureInfo.InvariantCulture);
    }

    // Each shown pin's place and tilt from upright, in the rack's order.
    string PinPoses()
    {
        var poses = new List<string>();
        foreach (Pin pin in deck.CurrentPins)
        {
            if (!pin.IsShown())
                continue;
            float tilt = Vector3.Angle(pin.GetTransform().up, Vector3.up);
            poses.Add(Pose(pin.GetPosition()) + "@" + tilt.ToString("F1", CultureInfo.InvariantCulture));
        }
        return string.Join(" ", poses.ToArray());
    }

    public void AdvanceToNextPlayer()
    {
        TurnController turns = TurnController.Instance;
        turns.NextTurn();
        current = turns.GetCurrentPlayer();
        if (scenery != null)
            scenery.PlaceForTurn(current.IsLocalPlayerTurn());
    }

    // 4065: the server lets the player play again from the given frame.
    public void OnContinue(bool success, int frameNumber)
    {
        if (!success)
            return;
        Debug.Log("stage play: continue from frame " + frameNumber);
        foreach (GameSession session in TurnController.Instance.GetTurnOrder())
            session.RewindTo(frameNumber);
        StartTurn(true);
        InGameItemController.GetInstance().CountContinue();
        // The board shows the restarted frame's start and the last roll again.
        if (scoreBoard != null)
            scoreBoard.Replay();
        OnItemUsed(ContinueSoundCode);
    }

    // 4012: in a stage game every item message is the local player's.
    public void OnItemMessage(int userId, bool success, int code, int value)
    {
        if (!success)
            return;
        OnItemUsed(code);
        PlayerData.GetInstance().SetIntValue((CommonDefine.InGameItem)code, value);
    }

    public void OnItemUsed(int code)
    {
        if (code == 4)
        {
            ball.SetSize(BowlingRules.EnlargedBallSize);
            AchievementProgress.GetInstance().ReportKind13();
        }
        else if (code == 5)
        {
            if (effectProps != null)
                effectProps.ShowEffect();
            laneItemUsed = true;
        }
        if (hud != null)
            hud.OnItemUsed(code);
    }

    // 4017: the game is over; it counts as completed only when its last frame was.
    public void OnGameEnd(byte endReason, int winnerId, long resultValue)
    {
        ScoreSheet sheet = current != null ? current.Sheet : null;
        int total = sheet != null ? sheet.Total : 0;
        bool perfect = sheet != null && sheet.FrameCount == 10 && sheet.StrikeStreak == sheet.FrameCount + 2;
        InGameItemController.GetInstance().EndGame(total, 0, perfect, true, 0);
        TurnController.Instance.EndGame();
        throwSync.StopSending();
        if (current != null)
            current.EndTurn();
        turnActive = false;
        if (hud != null)
            hud.Close();
        if (scoreBoard != null)
            scoreBoard.Close();
        gameCompleted = sheet != null && sheet.FrameNumber >= sheet.FrameCount && current.IsCurrentFrameComplete();
        Debug.Log("stage play: the game ended, total " + total + (gameCompleted ? ", completed" : ", not completed"));
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.StageResult);
    }

    public override void OnPhaseExit()
    {
        VideoRecorder recorder = VideoRecorder.GetInstance();
        recorder.StopRecording();
        StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
        string stageName = stage != null ? stage.name : "";
        AnalyticsEvents.GetInstance().EndPlayTiming(stageName);
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        server.onPinStates = null;
        server.onGameFinished = null;
        server.onTurnChanged = null;
        server.onStageResult = null;
        server.RemoveItemEventListener(OnItemMessage);
        if (gameCompleted)
            PlayLogRecorder.GetInstance().OnLeaveGame();
        laneCamera.Idle();
        if (hud != null)
            hud.Close();
        if (scoreBoard != null)
            scoreBoard.Close();
        PlayerSnapshot.GetInstance().Capture();
        recorder.SetMetadata(MetadataTitleKey, Localization.Localize(MetadataTitleText));
        recorder.SetMetadata(MetadataStageKey, stageName);
        recorder.SetMetadata(MetadataScoreKey, InGameItemController.GetInstance().localScore);
        InvitePopup invites = InvitePopup.GetInstance();
        if (invites != null)
            invites.CloseAll();
        turnActive = false;
    }
}
