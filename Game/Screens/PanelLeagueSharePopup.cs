using KorvaEngine;
using VMNetworkFrameworkCS;

// The player's previous and current place in the league ranking (type 1), with the share block.
public class PanelLeagueSharePopup : PanelSharePopupBase
{
    public const string ShareFormatKey = "ShareLeagueText";
    public const string OwnRequestKey = "ShareLeagueRequest";
    public const int LeagueRanking = 1;

    public GameObject closeButton;
    public UILabel currentPlaceLabel;
    public UILabel previousPlaceLabel;

    CRankingInfo current;

    void Start()
    {
        RegisterShareButtons();
        if (closeButton != null)
            UIEventListener.Get(closeButton).onClick = clicked => Close();
    }

    protected override string ShareText()
    {
        return Localization.instance.Format(ShareFormatKey, current != null ? current.position : 0);
    }

    protected override string RequestTextKey() { return OwnRequestKey; }

    public override void OnOpen(bool firstTime)
    {
        RankManager ranks = RankManager.GetInstance();
        current = ranks.GetRankingState((RankingType)LeagueRanking);
        CRankingInfo previous = ranks.GetPreviousRankingState((RankingType)LeagueRanking);
        if (currentPlaceLabel != null)
            currentPlaceLabel.text = PlaceText(current != null ? current.position : 0);
        if (previousPlaceLabel != null)
            previousPlaceLabel.text = PlaceText(previous != null ? previous.position : 0);
        Debug.Log("league share: place " + (current != null ? current.position : 0) + ", before " +
                  (previous != null ? previous.position : 0));
        OpenShareBlock();
    }
}
