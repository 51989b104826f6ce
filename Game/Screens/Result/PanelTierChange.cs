using VMNetworkFrameworkCS;

// The match ranking's tier changed.
public class PanelTierChange : PanelRankingChange
{
    public const string TierFormatKey = "RankChangeTier";

    protected override string Describe(CRankingInfo state)
    {
        return state != null ? Localization.instance.Format(TierFormatKey, Decimal(state.rank)) : "";
    }
}
