using System.Globalization;
using KorvaEngine;

// Stands in for the stage play phase once the lane probe is done: the local player alone plays
// frames of a game through the turn controller, the game session, its score sheet and the game
// record, in the stage play order (a turn's set-up, the count 2.2 s after the ball's run, the roll
// applied at once, the next roll or frame), without a server. The sessions log the game in their
// own format; this probe logs, with "LaneGame: ", when a throw is ready and what the deck counted.
public class LaneGameProbe : MonoBehaviour
{
    public LaneProbe lane;
    public TurnController turns;
    public InGameItemController items;
    public Ball ball;
    public PinDeck pinDeck;
    public LaneCamera laneCamera;
    public int userId = 7;
    public int ballId = 1;
    public int pinSetId = 1;
    // Frames played before the game is ended; the stage has ten.
    public int framesToPlay = 2;
    public float countDelay = 2.2f;
    // Frames between the lane probe's end and the game's start, for the touch script to wait
    // for the first throw.
    public int startDelayFrames = 30;

    GameSession current;
    bool started;
    int laneDoneFrame = -1;
    bool turnActive;
    bool resultPending;
    float resultTime;
    int throwNumber;
    bool[] standingStates;

    static void Log(string line)
    {
        Debug.Log("LaneGame: " + line);
    }

    static string States(bool[] states)
    {
        string text = "";
        foreach (bool state in states)
            text += state ? "1" : "0";
        return text;
    }

    void Update()
    {
        if (!started)
        {
            if (laneDoneFrame < 0 && lane != null && lane.IsDone())
                laneDoneFrame = Time.frameCount;
            if (laneDoneFrame >= 0 && Time.frameCount >= laneDoneFrame + startDelayFrames)
                BeginGame();
            return;
        }
        if (!turnActive)
            return;
        if (!resultPending && ball.IsFinished())
        {
            resultTime = Time.time + countDelay;
            resultPending = true;
        }
        if (resultTime > 0f && Time.time >= resultTime)
        {
            resultTime = 0f;
            FinishThrow();
        }
    }

    void BeginGame()
    {
        started = true;
        // The login's user id: the session of this id is the local player's.
        PlayerData.GetInstance().userId = userId;
        StageSelection.GetInstance().frameCount = 10;
        turns.Clear();
        HurdleManager.GetInstance().Reset();
        turns.AddOrUpdatePlayer(false, "lane", userId, 1, 0, "lane", 1000, "us", ballId, pinSetId, 0, 0, 0, 0, 0, false, "",
                                false, 0, 0);
        turns.StartGame(true, 0);
        items.BeginGame();
        current = turns.GetCurrentPlayer();
        StartTurn(true);
    }

    void StartTurn(bool newFrame)
    {
        if (newFrame)
        {
            HurdleInfo hurdle = HurdleManager.GetInstance().Get(current.GetFrameNumber() + 1);
            current.StartFrame(hurdle != null ? hurdle.PinCount : pinDeck.Layouts[0].Pins.Length);
            pinDeck.SelectLayout(hurdle != null ? hurdle.RackLayout : 0);
            HurdleManager.GetInstance().PlaceFrameHurdle(current.GetFrameNumber());
        }
        else
        {
            pinDeck.SetStandingStates(standingStates);
        }
        pinDeck.ResetRack(newFrame);
        ball.ResetBall();
        laneCamera.StartThrowView(current.IsLocalPlayerTurn());
        items.SetStandingAtTurnStart(pinDeck.GetStandingStates());
        items.BeginTurn();
        current.BeginTurn();
        resultPending = false;
        turnActive = true;
        resultTime = 0f;
        ++throwNumber;
        Log("ready for throw " + throwNumber + ", standing " + States(pinDeck.GetStandingStates()));
    }

    void FinishThrow()
    {
        turnActive = false;
        pinDeck.CountFallen();
        bool gutter = ball.IsInGutter();
        current.EndTurn();
        standingStates = pinDeck.GetStandingStates();
        Log("throw " + throwNumber + " counted " + pinDeck.GetFallenCount() + " of " + pinDeck.GetPinCount() + ", standing " +
            States(standingStates) + ", gutter " + gutter);
        current.AddRoll(pinDeck.GetFallenCount(), gutter);
        items.OnRollRecorded(current);
        Log("record turns " + items.turnCounter + " rolls " + items.rollCounter + " strikes " + items.strikes + " spares " +
            items.spares + " streak " + items.strikeStreak);
        if (current.GetFrameNumber() >= framesToPlay && current.IsCurrentFrameComplete())
        {
            ScoreSheet sheet = current.Sheet;
            items.EndGame(sheet.Total, 0, sheet.IsPerfectGame(), true, 0);
            turns.EndGame();
            Log("done, total " + sheet.Total.ToString(CultureInfo.InvariantCulture));
            return;
        }
        if (current.IsCurrentFrameComplete())
        {
            turns.NextTurn();
            current = turns.GetCurrentPlayer();
            StartTurn(true);
        }
        else
        {
            StartTurn(false);
        }
    }
}
