using System;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Sub-tab 1 of the league tab: the top-tier list (league list 1) with the season's remaining time
// and the reward of league rank 1. It adds no own row.
public class PanelPopupLeagueRankTopTierPage : RankingListPage
{
    static readonly int[] RewardKinds = { 3, 1, 2, 4 };

    public UISprite leagueRankIcon;
    public UILabel leagueRankNameLabel;
    // The icons of reward kinds 3, 1 and 2 and the ball picture's object (kind 4).
    public GameObject[] rewardIcons = new GameObject[4];
    public UILabel rewardAmountLabel;
    public UILabel remainingTimeLabel;

    TimeSpan shownRemaining = TimeSpan.Zero;

    protected override RankingType Type { get { return (RankingType)1; } }
    protected override string PreviousButtonName { get { return "0TopPrevious"; } }
    protected override string NextButtonName { get { return "3TopNext"; } }
    protected override bool AddsOwnEntry { get { return false; } }

    public void Open()
    {
        page = 1;
        listType = 1;
        StartFill();
    }

    void Update()
    {
        TimeSpan left = RankingTimeText.Remaining(Type);
        if (RankingTimeText.LeagueChanged(left, shownRemaining, false))
            DrawRemainingTime(left);
    }

    void DrawRemainingTime(TimeSpan left)
    {
        shownRemaining = left;
        if (remainingTimeLabel != null)
            remainingTimeLabel.text = RankingTimeText.LeagueText(left);
    }

    protected override void DrawHeader()
    {
        DrawRemainingTime(RankingTimeText.Remaining(Type));
        RankManager ranks = RankManager.GetInstance();
        RankingGradeInfo top = ranks.GetGrade(1);
        if (leagueRankIcon != null)
            leagueRankIcon.spriteName = ranks.GetRankName(1);
        if (leagueRankNameLabel != null)
            leagueRankNameLabel.text = top.name;
        ShowKind(rewardIcons, RewardKinds, top.rewardKind);
        if (rewardAmountLabel != null)
            rewardAmountLabel.text = Number(top.rewardAmount);
    }
}
