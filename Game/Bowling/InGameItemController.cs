using KorvaEngine;

// The scene's record of the game on the lane: whether one runs, its turn and roll counters, the
// local player's strikes, spares and streak, the turn timer, the game-start values and prize, the
// result, the continues used and the flags the result screens read. The play phases drive it, the
// server-message handlers store their values in it, and it passes the local player's rolls on to
// the play record and the achievement progress.
public class InGameItemController : SceneSingleton
{
    public bool[] standingAtTurnStart;
    // The thrower of the turn begun last, with its frame number and the rolls of that frame then:
    // the score board shows the turn's start from them, as the turn's first roll (relayed in the
    // same frame) may be on the sheet by the time the board looks.
    public GameSession turnThrower;
    public int turnFrameNumber;
    public int turnRollCount;
    // The player whose roll was recorded last.
    public GameSession lastThrower;
    public bool running;
    public int turnCounter;
    public int rollCounter;
    public int localScore;
    public int opponentScore;
    // 0 for a draw.
    public int winnerId;
    // The game ran to its regular end.
    public bool completed;
    public bool perfectGame;
    // resultShown as it was at the game's end.
    public bool resultWasShown;
    public long gameValueA;
    public long gameValueB;
    // gameValueB scaled by the stage's reward factor; the winner's session adds it to its winnings.
    public long prize;
    // The game-end message's value, which the result phase compares the money with before a rematch.
    public long resultValue;
    public int strikes;
    public int spares;
    public int strikeStreak;
    // Real time since start-up when the turn began.
    public float turnStartTime;
    public bool resultShown;
    public int continueCount;
    // The match-found message's value; 0 means none.
    public int pendingValue;
    // What the match intro announces: the match's frame count.
    public int introValue;

    // Null while the scene holds none, or when its singleton is of another class.
    public static new InGameItemController GetInstance()
    {
        return SceneSingleton.GetInstance() as InGameItemController;
    }

    public void BeginGame()
    {
        running = true;
        turnCounter = 0;
        rollCounter = 0;
        turnThrower = null;
        strikes = 0;
        spares = 0;
        strikeStreak = 0;
        continueCount = 0;
        AchievementProgress achievements = AchievementProgress.GetInstance();
        achievements.ReportStage(StageSelection.GetInstance().selectedStageId);
        int mode = GameModeState.GetInstance().GetMode();
        if (mode == 4)
            achievements.ReportKind36();
        if (mode != 0 && mode != 4)
            pendingValue = 0;
    }

    public void EndGame(int localScore, int opponentScore, bool perfect, bool completed, int winnerId)
    {
        this.localScore = localScore;
        this.opponentScore = opponentScore;
        this.winnerId = winnerId;
        running = false;
        this.completed = completed;
        perfectGame = perfect;
        resultWasShown = resultShown;
        resultShown = false;
    }

    public void SetItemValues(long a, long b, long c)
    {
        gameValueA = a;
        gameValueB = b;
        prize = c;
    }

    public void SetResultValue(long value) { resultValue = value; }
    public void SetPendingValue(int value) { pendingValue = value; }
    public void SetStandingAtTurnStart(bool[] states) { standingAtTurnStart = states; }

    public void BeginTurn()
    {
        ++turnCounter;
        turnStartTime = Time.realtimeSinceStartup;
        TurnController turns = TurnController.Instance;
        turnThrower = turns != null ? turns.GetCurrentPlayer() : null;
        turnFrameNumber = turnThrower != null && turnThrower.Sheet != null ? turnThrower.Sheet.FrameNumber : 0;
        turnRollCount = turnThrower != null ? turnThrower.GetCurrentRollCount() : 0;
    }

    public void CountContinue() { ++continueCount; }

    // After the roll went onto the thrower's sheet.
    public void OnRollRecorded(GameSession thrower)
    {
        lastThrower = thrower;
        ++rollCounter;
        if (thrower == null || !thrower.IsLocalPlayerTurn() || thrower.Sheet == null)
            return;
        FrameRecord frame = thrower.Sheet.CurrentFrame();
        if (frame == null)
            return;
        PlayRecord record = PlayRecord.GetInstance();
        AchievementProgress achievements = AchievementProgress.GetInstance();
        if (frame.LastRollStrike)
        {
            ++strikes;
            ++strikeStreak;
            record.CountStrike(strikeStreak);
            achievements.SetProgress(CommonDefine.AchievementType.StrikeTotal, record.strikeTotal);
            achievements.SetProgress(CommonDefine.AchievementType.StrikeStreak, record.bestStrikeStreak);
        }
        else if (frame.LastRollSpare)
        {
            ++spares;
            strikeStreak = 0;
            ++record.spareTotal;
            achievements.SetProgress(CommonDefine.AchievementType.SpareTotal, record.spareTotal);
        }
        else
        {
            strikeStreak = 0;
        }
        achievements.SetProgress(CommonDefine.AchievementType.ScoreTotal, thrower.Sheet.Total);
    }

    public void MarkResultShown()
    {
        resultShown = true;
        pendingValue = 0;
        AchievementProgress.GetInstance().ReportKind35();
    }

    public float GetTurnElapsed()
    {
        return Time.realtimeSinceStartup - turnStartTime;
    }

    public float GetTurnTimeLeft()
    {
        return Mathf.Max(GameConfig.GetInstance().TurnTimeSeconds - GetTurnElapsed(), 0f);
    }

    // 0 without a limit (no configuration table yet), where the division would give NaN.
    public float GetTurnTimeFraction()
    {
        float limit = GameConfig.GetInstance().TurnTimeSeconds;
        if (!(limit > 0f))
            return 0f;
        return Mathf.Clamp01(GetTurnTimeLeft() / limit);
    }

    public bool IsLocalWinner() { return winnerId == PlayerData.GetInstance().userId; }
    public bool IsOpponentWinner() { return winnerId != 0 && winnerId != PlayerData.GetInstance().userId; }
    public bool IsDraw() { return winnerId == 0; }
    public bool HasPendingValue() { return pendingValue != 0; }
    public bool HasNoPendingValue() { return pendingValue == 0; }

    public bool IsRunning() { return running; }
    public bool[] GetStandingAtTurnStart() { return standingAtTurnStart; }
    public int GetTurnCounter() { return turnCounter; }
    public int GetRollCounter() { return rollCounter; }
    public GameSession GetLastThrower() { return lastThrower; }
    public GameSession GetTurnThrower() { return turnThrower; }
    public int GetTurnFrameNumber() { return turnFrameNumber; }
    public int GetTurnRollCount() { return turnRollCount; }
    public int GetLocalScore() { return localScore; }
    public int GetOpponentScore() { return opponentScore; }
    public int GetWinnerId() { return winnerId; }
    public bool IsCompleted() { return completed; }
    public bool IsPerfectGame() { return perfectGame; }
    public bool WasResultShown() { return resultWasShown; }
    public long GetGameValueA() { return gameValueA; }
    public long GetGameValueB() { return gameValueB; }
    public long GetPrize() { return prize; }
    public long GetResultValue() { return resultValue; }
    public int GetStrikes() { return strikes; }
    public int GetSpares() { return spares; }
    public int GetStrikeStreak() { return strikeStreak; }
    public int GetContinueCount() { return continueCount; }
    public int GetPendingValue() { return pendingValue; }
}
