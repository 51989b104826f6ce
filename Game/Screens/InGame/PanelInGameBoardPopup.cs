using KorvaEngine;

// The board popup of a game on the lane: the current thrower's total when it opens, the first
// player's row on refresh.
public class PanelInGameBoardPopup : PanelMatchBoardPopupBase
{
    public override void OnOpen(bool firstTime)
    {
        TurnController turns = TurnController.Instance;
        GameSession current = turns != null ? turns.GetCurrentPlayer() : null;
        if (current != null && boardView != null)
            boardView.FillValue(current.Sheet != null ? current.Sheet.Total : 0);
    }

    public override void ShowFirstPlayer()
    {
        TurnController turns = TurnController.Instance;
        GameSession[] players = turns != null ? turns.GetPlayers() : new GameSession[0];
        if (players.Length > 0 && boardView != null)
            boardView.FillPlayer(players[0]);
    }

    public override void CloseOnSignal(bool close)
    {
        if (close)
            Close();
    }
}
