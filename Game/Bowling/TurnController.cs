using System.Collections.Generic;
using KorvaEngine;

// The players of the game on the lane: each one's session, the throwing order and the current
// thrower, and the lane objects every session shares. The server-message handlers add players,
// start and end games and apply changes by user id; the play phases ask for the current player
// and advance the turn.
public class TurnController : MonoBehaviour
{
    public Ball Ball;
    public PinDeck Deck;
    public ThrowControl ThrowControl;
    // Players in throwing order.
    public List<GameSession> TurnOrder = new List<GameSession>();
    // Every session added since the last Clear, removed ones included.
    public List<GameSession> Sessions = new List<GameSession>();
    // Index into TurnOrder of the current thrower.
    public int CurrentIndex;

    // The scene's controller, set when it wakes; a destroyed one tests as null.
    public static TurnController Instance { get; private set; }

    void Awake()
    {
        Instance = this;
    }

    public void Clear()
    {
        foreach (GameSession session in Sessions)
            session.Dispose();
        TurnOrder.Clear();
        Sessions.Clear();
        CurrentIndex = 0;
    }

    public GameSession AddOrUpdatePlayer(bool isRecorded, string loginId, int userId, int level, int levelExp,
                                         string displayName, long money, string countryCode, int ballId, int pinSetId,
                                         int wins, int games, int winStreak, int bestWinStreak, long totalWinnings,
                                         bool isSocialLinked, string socialId, bool rankFlag, int rank, long rankPoints)
    {
        GameSession session = FindById(userId);
        bool isNew = session == null;
        if (isNew)
        {
            session = new GameSession();
            session.SetLaneObjects(Ball, Deck, ThrowControl);
            TurnOrder.Add(session);
            Sessions.Add(session);
        }
        session.Setup(isNew, isRecorded, loginId, userId, level, levelExp, displayName, money, countryCode, ballId,
                      pinSetId, wins, games, winStreak, bestWinStreak, totalWinnings, isSocialLinked, socialId, rankFlag,
                      rank, rankPoints);
        return session;
    }

    // Takes the session out of the throwing order (it stays in Sessions) and passes the turn on.
    public void Remove(GameSession session)
    {
        TurnOrder.Remove(session);
        NextTurn();
    }

    public void RemoveRemotePlayers()
    {
        foreach (GameSession session in Sessions.ToArray())
        {
            if (session.IsLocalPlayerTurn())
                continue;
            Remove(session);
            session.Dispose();
        }
    }

    public GameSession FindById(int userId)
    {
        foreach (GameSession session in Sessions)
        {
            if (session.UserId == userId)
                return session;
        }
        return null;
    }

    public void NextTurn()
    {
        CurrentIndex = TurnOrder.Count == 0 ? 0 : (CurrentIndex + 1) % TurnOrder.Count;
    }

    public GameSession GetCurrentPlayer()
    {
        if (CurrentIndex < 0 || CurrentIndex >= TurnOrder.Count)
            return null;
        return TurnOrder[CurrentIndex];
    }

    public void MarkThrowerBonus(GameSession entry)
    {
        if (entry != null)
            entry.Bonus = true;
    }

    // The local player throws first when localFirst is true, else the last listed remote player;
    // without a matching session the index stays.
    public void StartGame(bool localFirst, long fee)
    {
        int count = TurnOrder.Count;
        for (int i = 0; i < count; ++i)
        {
            GameSession session = TurnOrder[i];
            session.StartGame(fee);
            if (localFirst == session.IsLocalPlayerTurn())
                CurrentIndex = i;
        }
    }

    public void EndGame()
    {
        InGameItemController items = InGameItemController.GetInstance();
        if (items == null)
            Debug.LogError("TurnController: the game ends without the scene's in-game item controller: nobody won");
        bool localWon = items != null && items.IsLocalWinner();
        bool opponentWon = items != null && items.IsOpponentWinner();
        int count = Sessions.Count;
        for (int i = 0; i < count; ++i)
        {
            GameSession session = Sessions[i];
            session.ApplyResult(session.IsLocalPlayerTurn() ? localWon : opponentWon);
        }
        if (Deck != null)
            Deck.ReleasePins();
    }

    public void SetReply(int userId, bool value)
    {
        GameSession session = FindById(userId);
        if (session != null)
            session.SetReply(value);
    }

    public void IncrementNoticeCount(int userId)
    {
        GameSession session = FindById(userId);
        if (session != null)
            session.IncrementNoticeCount();
    }

    public void FlagRoll(int userId)
    {
        GameSession session = FindById(userId);
        if (session != null)
            session.FlagRoll();
    }

    public void SetBallId(int userId, int ballId)
    {
        foreach (GameSession session in Sessions)
        {
            if (session.UserId == userId)
                session.SetBallId(ballId);
        }
    }

    public void SetPinSet(int userId, int pinSetId)
    {
        foreach (GameSession session in Sessions)
        {
            if (session.UserId == userId)
                session.SetPinSet(pinSetId);
        }
    }

    // Stores the player's money (the messages that change it and the player record's own changes).
    public void SetPlayerExp(int userId, long money)
    {
        GameSession session = FindById(userId);
        if (session != null)
            session.SetMoney(money);
    }

    public GameSession[] GetTurnOrder() { return TurnOrder.ToArray(); }
    public GameSession[] GetPlayers() { return Sessions.ToArray(); }
    public int GetCurrentIndex() { return CurrentIndex; }
    public int GetTurnOrderCount() { return TurnOrder.Count; }

    // True when every opponent plays from a recording, also when there is none.
    public bool AreAllOpponentsRecorded()
    {
        foreach (GameSession session in Sessions)
        {
            if (!session.IsLocalPlayerTurn() && !session.IsRecorded)
                return false;
        }
        return true;
    }
}
