using VMNetworkFrameworkCS;

// Sub-tabs 2 and 3 of the league tab: league lists 2 and 3, with the player's own row when the
// page does not hold it.
public class PanelPopupLeagueRankLeagueListPage : RankingListPage
{
    protected override RankingType Type { get { return (RankingType)1; } }

    public void Open(int type)
    {
        listType = type;
        page = 1;
        ownEntryShown = false;
        StartFill();
    }
}
