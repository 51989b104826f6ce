using System;
using System.Globalization;
using KorvaEngine;

// One player's side of the game on the lane: who plays, the money won or paid in this game, the
// ball and pin set used, the player's score sheet, and the lane objects every player shares. The
// turn controller creates and finds sessions; the play phases call the current thrower's at each
// step of a turn.
//
// The game log: every session writes its game's steps to the log, one line each, for the checks
// that read a game back:
//   Game session: start player U frames F                  a game began with F frames
//   Game session: turn player U frame N roll K             the player's turn began, roll K of frame N
//   Game session: roll player U frame N pins P gutter G flagged L
//                                                          a roll went onto the sheet (G, L True/False)
//   Game session: sheet player U total T streak S frames R:C:F ...
//                                                          the sheet after that roll: each frame its
//                                                          rolls' pins comma-separated, its score and
//                                                          F when final or - while it may change
//   Game session: result player U won W streak S           the game's end for the player
// U is the user id, numbers are decimal. A refused roll writes no roll or sheet line; the sheet
// reports it as an error.
public class GameSession
{
    public const string LogPrefix = "Game session: ";

    public string LoginId = "";
    public string DisplayName;
    public string CountryCode;
    public string SocialId;
    public Texture2D Picture;
    public Ball Ball;
    public PinDeck Deck;
    public ThrowControl ThrowControl;
    public ScoreSheet Sheet;
    // This player's ball model, spawned under the ball.
    public GameObject BallModel;
    // The key of the session: the player's user id on the game server.
    public int UserId;
    public bool IsRemoved;
    // The server reported this player's reply on the result screen.
    public bool HasReplied;
    public bool ReplyValue;
    // The opponent plays from a recording; always false for the local player.
    public bool IsRecorded;
    public int Level;
    public int LevelExp;
    public int Wins;
    public int Games;
    // The server flagged the roll in progress; the next AddRoll takes it.
    public bool RollFlagged;
    public long Money;
    public int WinStreak;
    public int BestWinStreak;
    public long TotalWinnings;
    // Money won (positive) or paid (negative) in the current game.
    public long GameMoneyDelta;
    public bool IsSocialLinked;
    // Ball id of the spawned BallModel.
    public int LoadedBallId;
    public int PinSetId;
    public bool RankFlag;
    public int Rank;
    public long RankPoints;
    public int BallId;
    // Kept up to date from the server by the match play phase.
    public int StatusValue;
    public int NoticeCount;
    // The throw control is armed for this player.
    public bool IsArmed;
    // The player opened a bonus question box (kind 4) in this game.
    public bool Bonus;
    public bool SteerReversed;

    static string N(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static void Log(string line)
    {
        Debug.Log(LogPrefix + line);
    }

    public void SetLaneObjects(Ball ball, PinDeck deck, ThrowControl throwControl)
    {
        Ball = ball;
        Deck = deck;
        ThrowControl = throwControl;
    }

    public void Setup(bool isNew, bool isRecorded, string loginId, int userId, int level, int levelExp, string displayName,
                      long money, string countryCode, int ballId, int pinSetId, int wins, int games, int winStreak,
                      int bestWinStreak, long totalWinnings, bool isSocialLinked, string socialId, bool rankFlag, int rank,
                      long rankPoints)
    {
        IsRecorded = isRecorded;
        LoginId = loginId ?? "";
        UserId = userId;
        Level = level;
        LevelExp = levelExp;
        DisplayName = displayName;
        Money = money;
        CountryCode = countryCode;
        Wins = wins;
        Games = games;
        WinStreak = winStreak;
        BestWinStreak = bestWinStreak;
        TotalWinnings = totalWinnings;
        IsSocialLinked = isSocialLinked;
        SocialId = socialId;
        RankFlag = rankFlag;
        Rank = rank;
        RankPoints = rankPoints;
        StatusValue = 0;
        if (Picture == null)
            LoadPicture();
        if (isNew)
            GameMoneyDelta = 0;
        SetBallId(ballId);
        RefreshBallModel();
        PinSetId = pinSetId;
    }

    // A fresh sheet of the selected stage's frames; the fee is paid from what the player has.
    public void StartGame(long fee)
    {
        Sheet = new ScoreSheet();
        Sheet.Init(StageSelection.GetInstance().frameCount);
        GameMoneyDelta -= Math.Min(Money, fee);
        // The server updates the local player's money itself.
        if (!IsLocalPlayerTurn())
            Money = Math.Max(Money - fee, 0);
        HasReplied = false;
        SteerReversed = false;
        Log("start player " + N(UserId) + " frames " + N(Sheet.FrameCount));
    }

    public void StartFrame(int pinCount)
    {
        if (Sheet == null)
        {
            Debug.LogError("GameSession: player " + UserId + " starts a frame before the game");
            return;
        }
        Sheet.StartFrame(pinCount);
        SteerReversed = false;
    }

    public void BeginTurn()
    {
        if (IsLocalPlayerTurn())
            ArmThrow();
        else
            DisarmThrow();
        RefreshBallModel();
        if (BallModel != null)
            BallModel.SetActive(true);
        if (Deck != null)
            Deck.InitPins(PinSetId);
        if (Sheet != null)
            Log("turn player " + N(UserId) + " frame " + N(Sheet.FrameNumber) + " roll " + N(Sheet.GetCurrentRollCount() + 1));
    }

    public void EndTurn()
    {
        if (IsArmed && ThrowControl != null)
            ThrowControl.Disarm();
        DisarmThrow();
        if (BallModel != null)
            BallModel.SetActive(false);
    }

    // False when the sheet refused the roll (reported there).
    public bool AddRoll(int pins, bool gutter)
    {
        bool flagged = RollFlagged;
        RollFlagged = false;
        if (Sheet == null)
        {
            Debug.LogError("GameSession: player " + UserId + " rolled " + pins + " before the game");
            return false;
        }
        if (!Sheet.AddRoll(pins, gutter, flagged))
            return false;
        Log("roll player " + N(UserId) + " frame " + N(Sheet.FrameNumber) + " pins " + N(pins) + " gutter " + gutter +
            " flagged " + flagged);
        Log("sheet player " + N(UserId) + " " + Sheet.Describe());
        return true;
    }

    public void RewindTo(int frameNumber)
    {
        if (Sheet != null)
            Sheet.RewindTo(frameNumber);
    }

    public void ApplyResult(bool won)
    {
        if (won)
        {
            ++WinStreak;
            InGameItemController items = InGameItemController.GetInstance();
            if (items != null)
            {
                GameMoneyDelta += items.prize;
                TotalWinnings += items.prize;
            }
            else
            {
                Debug.LogError("GameSession: player " + UserId + " won without the scene's in-game item controller: no prize");
            }
        }
        else
        {
            WinStreak = 0;
        }
        BestWinStreak = Math.Max(BestWinStreak, WinStreak);
        if (Sheet != null)
            Sheet.FinalizeAll();
        Log("result player " + N(UserId) + " won " + won + " streak " + N(WinStreak));
    }

    public void Dispose()
    {
        EndTurn();
        if (BallModel != null)
            KorvaEngine.Object.DestroyImmediate(BallModel);
        BallModel = null;
        IsRemoved = true;
    }

    public void SetBallId(int ballId)
    {
        BallId = ballId;
        if (IsLocalPlayerTurn() || !IsArmed)
            RefreshBallModel();
    }

    public void SetPinSet(int pinSetId)
    {
        PinSetId = pinSetId;
        if (IsArmed && Deck != null)
            Deck.InitPins(PinSetId);
    }

    public void SetMoney(long money) { Money = money; }

    public void SetReply(bool value)
    {
        HasReplied = true;
        ReplyValue = value;
    }

    public void FlagRoll() { RollFlagged = true; }
    public void IncrementNoticeCount() { ++NoticeCount; }
    public void SetStatusValue(int value) { StatusValue = value; }

    public void ReverseSteering()
    {
        SteerReversed = true;
        if (ThrowControl != null)
            ThrowControl.ReverseSteering();
    }

    public void RefreshBallModel()
    {
        if (BallModel != null && LoadedBallId == BallId)
            return;
        bool wasActive = BallModel != null && BallModel.activeSelf;
        if (BallModel != null)
            KorvaEngine.Object.DestroyImmediate(BallModel);
        BallModel = null;
        BallInfo row = BallInfoManager.GetInstance().GetBallInfo(BallId);
        if (Ball == null)
            return;
        // A ball id the table does not hold (0: the player has no ball equipped) rolls the plain
        // ball: there is no model to ask the bundle for.
        if (row != null && !string.IsNullOrEmpty(row.modelName))
            BallModel = Ball.SpawnEffect(row.modelName);
        if (BallModel != null)
        {
            BallModel.SetActive(wasActive);
            Debug.Log("Game session: player " + UserId + " ball " + BallId + " model " + row.modelName);
        }
        LoadedBallId = BallId;
        if (IsLocalPlayerTurn() && ThrowControl != null)
            ThrowControl.SetBall(LoadedBallId);
    }

    public void ArmThrow()
    {
        IsArmed = true;
        if (ThrowControl != null)
            ThrowControl.Arm(SteerReversed);
    }

    public void DisarmThrow()
    {
        IsArmed = false;
        if (ThrowControl != null)
            ThrowControl.Disarm();
    }

    public void LoadPicture()
    {
        if (Picture != null)
            return;
        if (IsLocalPlayerTurn())
        {
            Picture = PlayerData.GetInstance().profilePicture;
        }
        else if (IsSocialLinked)
        {
            if (string.IsNullOrEmpty(SocialId))
                Picture = AccountInfoManager.GetInstance().noIdPicture;
            else
                SocialManager.GetInstance().GetPicture(SocialId, OnPictureLoaded);
        }
        else
        {
            Picture = AccountInfoManager.GetInstance().defaultPicture;
        }
    }

    public void OnPictureLoaded(bool ok, Texture2D texture)
    {
        Picture = ok ? texture : AccountInfoManager.GetInstance().defaultPicture;
    }

    public bool IsLocalPlayerTurn() { return UserId == PlayerData.GetInstance().userId; }

    public int GetWinRate()
    {
        return GameUtil.WinRate(Wins, Games);
    }

    public int GetLevelExpNeeded() { return AccountInfoManager.GetInstance().GetLevelValue(Level); }

    public int GetFrameNumber() { return Sheet == null ? 0 : Sheet.FrameNumber; }
    public int GetCurrentRollCount() { return Sheet == null ? 0 : Sheet.GetCurrentRollCount(); }
    public bool IsCurrentFrameComplete() { return Sheet != null && Sheet.IsCurrentFrameComplete(); }
    public bool IsLastFrameStarted() { return Sheet != null && Sheet.IsLastFrameStarted(); }
}
