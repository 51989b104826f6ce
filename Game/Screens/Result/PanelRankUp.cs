using VMNetworkFrameworkCS;

// The player rose in the top tier of the match ranking.
public class PanelRankUp : PanelRankingChange
{
    public const string PositionFormatKey = "RankChangePosition";

    protected override string Describe(CRankingInfo state)
    {
        return state != null ? Localization.instance.Format(PositionFormatKey, Decimal(state.position)) : "";
    }
}
