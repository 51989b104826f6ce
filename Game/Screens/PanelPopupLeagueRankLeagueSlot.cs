// A ranking entry slot: the league list page's row, its league rank icon set and kept hidden.
public class PanelPopupLeagueRankLeagueSlot : PanelPopupLeagueRankRankingSlot
{
    protected override bool HasDataFlag { get { return true; } }
    protected override bool NameWithFallback { get { return true; } }
    protected override bool ShowsLeagueRank { get { return true; } }
}
