using System.Collections;
using KorvaEngine;

// Turns the score sheet's progress into popups over the lane: one when a player's frame starts,
// one for the result of every roll (mark B, perfect game, strike with its streak, spare, mark A,
// else the pin count, first match wins), then the score card. It watches the running game's
// turn and roll counters once per frame instead of being called for each roll.
public class InGameScoreBoard : GameBehaviour
{
    public PanelStrikePopup strikePopup;
    public PanelBase sparePopup;
    public PanelBase perfectGamePopup;
    // The roll carried the first, or the second, roll mark.
    public PanelBase markAPopup;
    public PanelBase markBPopup;
    public PanelPinCountPopup pinCountPopup;
    public PanelFrameStartPopup frameStartPopup;
    // Shown to the local player before a further roll of a frame.
    public PanelBase secondRollPopup;
    public PanelScoreCard scoreCard;

    public int lastTurnCounter;
    public int lastRollCounter;
    bool replaying;
    // A replayed turn not shown yet: it waits, as every turn does, for the roll's popup.
    bool replayingTurn;

    public void Open()
    {
        if (scoreCard != null)
            scoreCard.Refresh();
        lastRollCounter = 0;
        replaying = false;
        replayingTurn = false;
        StartCoroutine(WatchLoop());
    }

    public void Close()
    {
        if (scoreCard != null)
            scoreCard.Hide(true);
        foreach (PanelBase popup in Popups())
        {
            if (popup != null)
                popup.CloseImmediately();
        }
        StopAllCoroutines();
    }

    // The next pass of the watch loop shows the last turn and roll again.
    public void Replay()
    {
        --lastTurnCounter;
        --lastRollCounter;
        replaying = true;
        replayingTurn = true;
    }

    PanelBase[] Popups()
    {
        return new PanelBase[] { strikePopup, sparePopup, perfectGamePopup, markAPopup, markBPopup, pinCountPopup,
                                 frameStartPopup, secondRollPopup };
    }

    // The roll's result popup still shows: the turn's popups open at the same place on screen.
    bool RollPopupShowing()
    {
        foreach (PanelBase popup in new PanelBase[] { strikePopup, sparePopup, perfectGamePopup, markAPopup, markBPopup,
                                                      pinCountPopup })
        {
            if (popup != null && popup.IsActiveSelf())
                return true;
        }
        return false;
    }

    public IEnumerator WatchLoop()
    {
        while (true)
        {
            WatchPass();
            yield return 0f;
        }
    }

    public void WatchPass()
    {
        InGameItemController game = InGameItemController.GetInstance();
        if (game == null)
            return;
        bool replay = replaying;
        replaying = false;
        if (game.IsRunning() && game.GetRollCounter() != lastRollCounter)
        {
            // A new roll is its thrower's, whoever throws now; a replay, or a pass before this
            // game's first roll (the last thrower is then the previous game's), reads the current
            // thrower.
            bool newRoll = !replay && game.GetRollCounter() > 0;
            ShowRollResult(newRoll ? game.GetLastThrower() : null);
            lastRollCounter = game.GetRollCounter();
        }
        // The play phase records a roll and starts the next turn in one frame; the turn is shown
        // once the roll's popup has closed, the latest turn when several began meanwhile.
        if (game.GetTurnCounter() == lastTurnCounter)
            replayingTurn = false;
        else if (!RollPopupShowing())
        {
            replay = replayingTurn;
            replayingTurn = false;
            if (PanelInGameTurn.IsLocalTurn() && scoreCard != null)
                scoreCard.Hide(false);
            lastTurnCounter = game.GetTurnCounter();
            // A new turn as it began: the opponent's turn and its relayed roll can arrive in one
            // frame, the roll already on the sheet. A replay shows the current thrower's sheet.
            GameSession thrower = replay ? null : game.GetTurnThrower();
            if (thrower != null)
                ShowTurnStart(thrower, game.GetTurnFrameNumber(), game.GetTurnRollCount());
            else
                ShowTurnStart();
        }
    }

    public void ShowTurnStart()
    {
        GameSession thrower = PanelInGameTurn.CurrentThrower();
        if (thrower != null && thrower.Sheet != null)
            ShowTurnStart(thrower, thrower.Sheet.FrameNumber, thrower.Sheet.GetCurrentRollCount());
    }

    // The turn of the thrower in frame frameNumber after rollCount of its rolls.
    public void ShowTurnStart(GameSession thrower, int frameNumber, int rollCount)
    {
        if (thrower.Sheet == null)
            return;
        ScoreSheet sheet = thrower.Sheet;
        bool local = thrower.IsLocalPlayerTurn();
        if (rollCount == 0)
        {
            if (frameStartPopup != null)
                frameStartPopup.Show(frameNumber, local, frameNumber >= sheet.FrameCount, thrower.DisplayName, thrower.LoginId);
        }
        else if (local && frameNumber < sheet.FrameCount && secondRollPopup != null)
        {
            secondRollPopup.Open();
        }
    }

    // Reads the sheet of the player whose roll was recorded last (the current thrower when none):
    // a relayed result and the next player's turn can arrive in the same frame, and the current
    // thrower's frame then holds nothing of that roll.
    public void ShowRollResult(GameSession thrower)
    {
        if (thrower == null)
            thrower = PanelInGameTurn.CurrentThrower();
        ScoreSheet sheet = thrower != null ? thrower.Sheet : null;
        FrameRecord frame = sheet != null ? sheet.CurrentFrame() : null;
        if (frame != null && frame.GetRollCount() == 0)
            frame = sheet.PreviousFrame();
        if (frame != null)
            OpenRollPopup(sheet, frame);
        if (scoreCard != null)
            scoreCard.Open();
    }

    void OpenRollPopup(ScoreSheet sheet, FrameRecord frame)
    {
        if (frame.LastRollFlagged)
            OpenPopup(markBPopup);
        else if (sheet.StrikeStreak == sheet.FrameCount + 2)
            OpenPopup(perfectGamePopup);
        else if (frame.LastRollStrike)
        {
            if (strikePopup != null)
                strikePopup.Show(sheet.StrikeStreak);
        }
        else if (frame.LastRollSpare)
            OpenPopup(sparePopup);
        else if (frame.LastRollGutter)
            OpenPopup(markAPopup);
        else if (pinCountPopup != null)
            pinCountPopup.Show(frame.GetLastRollPins());
    }

    static void OpenPopup(PanelBase popup)
    {
        if (popup != null)
            popup.Open();
    }
}
