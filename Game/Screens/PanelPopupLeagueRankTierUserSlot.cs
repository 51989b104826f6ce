// A ranking entry slot: a league row that names the player by display name only.
public class PanelPopupLeagueRankTierUserSlot : PanelPopupLeagueRankRankingSlot
{
    protected override bool HasDataFlag { get { return true; } }
    protected override bool NameWithFallback { get { return false; } }
    protected override bool ShowsLeagueRank { get { return true; } }
}
