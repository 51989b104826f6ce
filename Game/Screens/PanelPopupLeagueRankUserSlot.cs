// A ranking entry slot: a row without has-data flag that names the player by display name only.
public class PanelPopupLeagueRankUserSlot : PanelPopupLeagueRankRankingSlot
{
    protected override bool HasDataFlag { get { return false; } }
    protected override bool NameWithFallback { get { return false; } }
    protected override bool ShowsLeagueRank { get { return false; } }
}
