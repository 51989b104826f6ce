using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Phase 5: an online game on the lane. The phase sequences the turns; the server referees. Each
// turn the lane is prepared for the current player, the ball is watched until its run is over
// and, when the local player threw, the pins are counted and reported (3011). Every player's
// result comes back as 4015, the next thrower as 4016, the end as 4017.
public class MatchPlayPhase : PhaseBase
{
    public const float ResultDelay = 2.2f;
    public const float StatusInterval = 2.0f;
    // A local status value that no reply has replaced within the interval.
    public const int StatusUnanswered = 600;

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
    int questionBoxesShown;
    bool gameCompleted;
    float resultTime;
    bool laneItemUsed;

    public GameSession GetCurrent() { return current; }
    public bool IsTurnActive() { return turnActive; }
    public bool IsGameCompleted() { return gameCompleted; }

    public override void OnPhaseInit() { }

    public override void OnPhaseEnter()
    {
        Debug.Log("phase " + GetType().Name + " entered (" + GetEnterCount() + ")");
        StageSelection.GetInstance().CountPlay();
        AnalyticsEvents.GetInstance().BeginPlayTiming();
        PlayLogRecorder.GetInstance().ResetLog();
        SetNotifier(true, false);
        PlayerSnapshot.GetInstance().Capture();

        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        server.onPinStates = OnPinStates;
        server.onGameFinished = OnGameEnd;
        server.onTurnChanged = OnNextTurn;
        server.onPlayerValueTable = OnStatusValues;
        server.AddItemEventListener(OnItemMessage);

        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
            items.BeginGame();
        current = Turns() != null ? Turns().GetCurrentPlayer() : null;
        if (hud != null)
            hud.Open();
        if (scoreBoard != null)
            scoreBoard.Open();
        if (current == null)
            Debug.LogError("MatchPlayPhase: the game starts without players; waiting for the server's end");
        else
            StartTurn(true);
        gameCompleted = false;
        scenery = StageSceneLoader.GetInstance().GetCurrentScenery();
        PlaceScenery();
        PlayerData.GetInstance().gamesStarted += 1;
        questionBoxesShown = 0;
        SetPendingOpponent();
        VideoRecorder.GetInstance().StartRecording();
        RequestStatusValues();
    }

    static TurnController Turns() { return TurnController.Instance; }

    static void SetNotifier(bool announce, bool reward)
    {
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier == null)
            return;
        notifier.announceEnabled = announce;
        notifier.rewardEnabled = reward;
    }

    void PlaceScenery()
    {
        if (scenery != null && current != null)
            scenery.PlaceForTurn(current.IsLocalPlayerTurn());
    }

    // The first remote player of the game, or null.
    static GameSession FindOpponent()
    {
        if (Turns() == null)
            return null;
        foreach (GameSession session in Turns().GetPlayers())
        {
            if (!session.IsLocalPlayerTurn())
                return session;
        }
        return null;
    }

    static void SetPendingOpponent()
    {
        GameSession opponent = FindOpponent();
        if (opponent != null)
            PlayRecord.GetInstance().SetPending(opponent.IsSocialLinked, opponent.SocialId ?? "", opponent.DisplayName ?? "");
        else
            PlayRecord.GetInstance().SetPending(false, "", "");
    }

    public void StartTurn(bool newFrame)
    {
        bool local = current.IsLocalPlayerTurn();
        if (newFrame)
        {
            HurdleManager hurdles = HurdleManager.GetInstance();
            HurdleInfo hurdle = hurdles.Get(current.GetFrameNumber() + 1);
            // A frame the game start named no hurdle for takes the full rack.
            int pinCount = hurdle != null ? hurdle.PinCount : DefaultPinCount();
            current.StartFrame(pinCount);
            if (deck != null)
                deck.SelectLayout(hurdle != null ? hurdle.RackLayout : 0);
            if (local)
            {
                if (IsTutorialFrame() && hud != null)
                    hud.ShowFirstFrameHint();
                PlayLogRecorder.GetInstance().BeginFrame(hurdle != null ? hurdle.Id : 0);
            }
            hurdles.PlaceFrameHurdle(current.GetFrameNumber());
            QuestionBoxController boxes = QuestionBoxController.GetInstance();
            if (boxes != null)
                boxes.ShowFor((byte)current.GetFrameNumber(), local);
            if (hud != null)
                hud.RefreshQuestionBoxNotice();
        }
        else if (deck != null && standingStates != null)
        {
            deck.SetStandingStates(standingStates);
        }
        if (deck != null)
            deck.ResetRack(newFrame);
        if (ball != null)
            ball.ResetBall();
        if (laneCamera != null)
            laneCamera.StartThrowView(local);
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
        {
            items.SetStandingAtTurnStart(deck != null ? deck.GetStandingStates() : new bool[0]);
            items.BeginTurn();
        }
        if (throwSync != null)
        {
            if (local)
            {
                PlayLogRecorder.GetInstance().BeginThrow();
                throwSync.BeginSending(Turns().AreAllOpponentsRecorded());
            }
            else
            {
                throwSync.BeginReceiving(current.UserId);
            }
        }
        else if (local)
        {
            PlayLogRecorder.GetInstance().BeginThrow();
        }
        current.BeginTurn();
        resultPending = false;
        turnActive = true;
        laneItemUsed = false;
        resultTime = 0f;
        ballWasOnLane = ball != null && ball.IsOnLane();
        if (hud != null)
            hud.RefreshTurnPanel();
        if (effectProps != null)
            effectProps.ShowNormal();
    }

    int DefaultPinCount()
    {
        if (deck != null && deck.Layouts != null && deck.Layouts.Length > 0 && deck.Layouts[0] != null)
            return deck.Layouts[0].Pins.Length;
        return 10;
    }

    // The first frame of a player who has not yet seen the in-game hints.
    bool IsTutorialFrame()
    {
        return current != null && current.GetFrameNumber() == 1 && PlayerData.GetInstance().hintCountInGame < 1;
    }

    void Update()
    {
        if (!turnActive || current == null)
            return;
        if (!resultPending && ball != null && ball.IsFinished())
        {
            resultTime = GetTime() + ResultDelay;
            resultPending = true;
            if (hud != null)
                hud.HideTurnPanelMarker();
        }
        if (resultTime > 0f && GetTime() >= resultTime)
        {
            FinishThrow();
            resultTime = 0f;
        }
        if (!turnActive || ball == null)
            return;
        bool onLane = ball.IsOnLane();
        if (onLane != ballWasOnLane)
        {
            if (onLane && hud != null)
                hud.ResetTurnPanel();
            if (onLane && current.IsLocalPlayerTurn())
            {
                if (IsTutorialFrame() && hud != null)
                    hud.ShowThrowHint();
                ServerConnectionManager.GetInstance().Request3048();
            }
            ballWasOnLane = onLane;
        }
        QuestionBoxController boxes = QuestionBoxController.GetInstance();
        if (boxes != null && questionBoxesShown < boxes.GetCollectedCount())
        {
            questionBoxesShown = boxes.GetCollectedCount();
            QuestionBoxReward[] rewards = boxes.Open();
            if (rewards.Length > 0 && hud != null)
                hud.ShowQuestionBoxResult(rewards[rewards.Length - 1]);
        }
    }

    public void FinishThrow()
    {
        turnActive = false;
        bool gutter = ball != null && ball.IsInGutter();
        current.EndTurn();
        if (!current.IsLocalPlayerTurn())
            return;
        // A remote throw is counted by its own player; the local one is reported to the server,
        // whose 4015 adds the roll.
        int fallen = 0;
        bool[] states = new bool[0];
        if (deck != null)
        {
            deck.CountFallen();
            fallen = deck.FallenCount;
            states = deck.GetStandingStates();
        }
        ServerConnectionManager.GetInstance().Request3011(0, (byte)fallen, (byte)fallen, new List<bool>(states), gutter);
        if (throwSync != null)
            throwSync.StopSending();
        PlayLogRecorder.GetInstance().EndThrow(fallen, states, gutter, laneItemUsed, current.LoadedBallId);
        AchievementProgress achievements = AchievementProgress.GetInstance();
        if (gutter)
            achievements.ReportKind6();
        achievements.ReportKind11(fallen);
    }

    // 4015, every player's relayed result. Only the named player's sheet takes it: a late result
    // for a player whose turn has passed must not become a roll of whoever throws now.
    public void OnPinStates(int userId, byte pinsA, byte pins, bool[] states, bool gutter)
    {
        if (current == null || current.UserId != userId)
        {
            Debug.LogWarning("MatchPlayPhase: a pin result of player " + userId + " dropped: player " +
                             (current != null ? current.UserId.ToString() : "none") + " throws now");
            return;
        }
        resultTime = 0f;
        current.EndTurn();
        // A result the sheet refused (a repeated 4015) is no roll: counted, it would add the frame's
        // earlier strike or spare to the saved totals again; its pin states are not taken either.
        if (!current.AddRoll(pins, gutter))
            return;
        standingStates = states;
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
            items.OnRollRecorded(current);
    }

    // 4016: the same player's next roll, or the next player's new frame.
    public void OnNextTurn(int userId)
    {
        if (current == null)
            return;
        if (current.UserId != userId)
        {
            AdvanceToNextPlayer();
            StartTurn(true);
        }
        else
        {
            StartTurn(false);
        }
    }

    public void AdvanceToNextPlayer()
    {
        Turns().NextTurn();
        current = Turns().GetCurrentPlayer();
        PlaceScenery();
    }

    // 4012: an in-game item used by a player.
    public void OnItemMessage(int userId, bool success, int code, int value)
    {
        if (!success)
            return;
        if (current != null && userId == current.UserId)
            OnItemUsed(code);
        if (userId == PlayerData.GetInstance().userId)
            PlayerData.GetInstance().SetIntValue((CommonDefine.InGameItem)code, value);
    }

    public void OnItemUsed(int code)
    {
        if (code == (int)CommonDefine.InGameItem.BigBall)
        {
            if (ball != null)
                ball.SetSize(BowlingRules.EnlargedBallSize);
            AchievementProgress.GetInstance().ReportKind13();
        }
        else if (code == (int)CommonDefine.InGameItem.LaneObject)
        {
            if (effectProps != null)
                effectProps.ShowEffect();
            laneItemUsed = true;
        }
        if (hud != null)
            hud.OnItemUsed(code);
    }

    public void RequestStatusValues()
    {
        var ids = new List<int>();
        if (Turns() != null)
        {
            foreach (GameSession session in Turns().GetTurnOrder())
            {
                if (!session.IsRecorded)
                    ids.Add(session.UserId);
            }
        }
        StartCoroutine(MarkUnanswered());
        ServerConnectionManager.GetInstance().Request3050(ids);
    }

    IEnumerator MarkUnanswered()
    {
        yield return new WaitForSeconds(StatusInterval);
        if (Turns() == null)
            yield break;
        foreach (GameSession session in Turns().GetTurnOrder())
        {
            if (session.IsLocalPlayerTurn())
                session.StatusValue = StatusUnanswered;
        }
    }

    // 4064: every player's status value; asked for again 2.0 s later.
    public void OnStatusValues(Dictionary<int, int> values)
    {
        if (Turns() != null)
        {
            foreach (GameSession session in Turns().GetTurnOrder())
            {
                int value;
                session.StatusValue = values != null && values.TryGetValue(session.UserId, out value) ? value : 0;
            }
        }
        StopAllCoroutines();
        StartCoroutine(RequestAgain());
    }

    IEnumerator RequestAgain()
    {
        yield return new WaitForSeconds(StatusInterval);
        RequestStatusValues();
    }

    // 4017; the connection manager sets its match state to 6 afterwards.
    public void OnGameEnd(byte endReason, int winnerId, long resultValue)
    {
        int score = 0;
        int opponentScore = 0;
        bool perfect = false;
        if (Turns() != null)
        {
            foreach (GameSession session in Turns().GetPlayers())
            {
                ScoreSheet sheet = session.Sheet;
                if (session.IsLocalPlayerTurn())
                {
                    score = sheet != null ? sheet.Total : 0;
                    perfect = sheet != null && sheet.FrameCount == 10 && sheet.StrikeStreak == sheet.FrameCount + 2;
                }
                else
                {
                    opponentScore = sheet != null ? sheet.Total : 0;
                }
                session.EndTurn();
            }
        }
        gameCompleted = endReason == 0;
        turnActive = false;
        Debug.Log("MatchPlayPhase: game end reason " + endReason + " winner " + winnerId + " score " + score + " opponent " +
                  opponentScore + " value " + resultValue);
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
        {
            items.EndGame(score, opponentScore, perfect, gameCompleted, winnerId);
            items.SetResultValue(resultValue);
        }
        if (Turns() != null)
            Turns().EndGame();
        if (throwSync != null)
            throwSync.StopSending();
        if (hud != null)
            hud.Close();
        if (scoreBoard != null)
            scoreBoard.Close();
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.MatchResult);
    }

    public override void OnPhaseExit()
    {
        VideoRecorder.GetInstance().StopRecording();
        StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
        AnalyticsEvents.GetInstance().EndPlayTiming(stage != null ? stage.name : "");
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        server.onPinStates = null;
        server.onGameFinished = null;
        server.onTurnChanged = null;
        server.onPlayerValueTable = null;
        server.RemoveItemEventListener(OnItemMessage);
        turnActive = false;
        if (laneCamera != null)
            laneCamera.Idle();
        if (gameCompleted)
            PlayLogRecorder.GetInstance().OnLeaveGame();
        if (hud != null)
            hud.Close();
        if (scoreBoard != null)
            scoreBoard.Close();
        PlayerSnapshot.GetInstance().Capture();
        GameSession opponent = FindOpponent();
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
        {
            PlayRecord.GetInstance().RecordMatch(gameCompleted, items.resultWasShown, items.localScore, items.IsLocalWinner(),
                                                 items.winnerId == 0, items.perfectGame, items.prize,
                                                 opponent != null && opponent.IsSocialLinked,
                                                 opponent != null ? opponent.SocialId ?? "" : "",
                                                 opponent != null ? opponent.DisplayName ?? "" : "");
            PlayRecord record = PlayRecord.GetInstance();
            AchievementProgress achievements = AchievementProgress.GetInstance();
            achievements.ReportMatchEnd(items.IsLocalWinner(), record.GetWinTotal(), record.currentStreak);
            achievements.ReportTotalWon((int)record.totalWon);
            if (items.IsLocalWinner() && GameModeState.GetInstance().mode == 4)
                achievements.ReportKind37();
            GameCenterManager.GetInstance().ReportMainScore(items.localScore);
            VideoRecorder video = VideoRecorder.GetInstance();
            video.SetMetadata(VideoTitleKey, Localization.Localize(VideoTitleText));
            video.SetMetadata(VideoStageKey, stage != null ? stage.name : "");
            video.SetMetadata(VideoScoreKey, items.localScore);
        }
        StopAllCoroutines();
        InvitePopup invitePopup = InvitePopup.GetInstance();
        if (invitePopup != null)
            invitePopup.CloseAll();
    }

    const string VideoTitleKey = "title";
    const string VideoStageKey = "stage";
    const string VideoScoreKey = "score";
    const string VideoTitleText = "video_match_title";
}
