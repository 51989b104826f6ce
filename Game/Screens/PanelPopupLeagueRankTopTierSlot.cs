// A ranking entry slot: the top-tier page's row, without has-data flag, its position shown only above 3.
public class PanelPopupLeagueRankTopTierSlot : PanelPopupLeagueRankRankingSlot
{
    protected override bool HasDataFlag { get { return false; } }
    protected override bool NameWithFallback { get { return true; } }
    protected override bool ShowsLeagueRank { get { return false; } }
}
