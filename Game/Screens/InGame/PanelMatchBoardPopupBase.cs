using KorvaEngine;

// A score card of the match board family: its board view, closed on a signal and showing the
// first player, which are the score card's hide and refresh as the score board calls them.
public class PanelMatchBoardPopupBase : PanelScoreCard
{
    public MatchBoardView boardView;

    public virtual void CloseOnSignal(bool close) { }
    public virtual void ShowFirstPlayer() { }

    public override void Hide(bool close) { CloseOnSignal(close); }
    public override void Refresh() { ShowFirstPlayer(); }
}
