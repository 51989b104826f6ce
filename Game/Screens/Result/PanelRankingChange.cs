using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// After a match: the match ranking's state before the game and now, as the subclass tells it.
public abstract class PanelRankingChange : PanelBase
{
    // The match ranking.
    const RankingType MatchRankingType = (RankingType)1;

    public UILabel beforeLabel;
    public UILabel afterLabel;

    protected abstract string Describe(CRankingInfo state);

    public override void OnOpen(bool firstTime)
    {
        RankManager ranks = RankManager.GetInstance();
        string before = Describe(ranks.GetPreviousRankingState(MatchRankingType));
        string after = Describe(ranks.GetRankingState(MatchRankingType));
        if (beforeLabel != null)
            beforeLabel.text = before;
        if (afterLabel != null)
            afterLabel.text = after;
        Debug.Log(name + ": " + before + " -> " + after);
    }

    protected static string Decimal(long number)
    {
        return number.ToString(CultureInfo.InvariantCulture);
    }
}
