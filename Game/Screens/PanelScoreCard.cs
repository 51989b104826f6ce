using KorvaEngine;

// The score card the in-game score board drives: refreshed at the game's start, opened after
// every roll result, released (and closed with close true) from the board.
public abstract class PanelScoreCard : PanelBase
{
    public abstract void Hide(bool close);
    public abstract void Refresh();
}
