using System;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Sub-tab 4 of the league tab: the player's league standing (own view) or the league's rewards
// and thresholds (overview), switched by a button. A player outside the league sees the overview
// only.
public class PanelPopupLeagueRankStatusPage : MonoBehaviour
{
    public const string CurrentRankKey = "LeagueCurrentRank";
    public const string PointsNeededKey = "LeaguePointsNeeded";
    public const string RewardAmountKey = "LeagueRewardAmount";
    public const string BoundaryRewardKey = "LeagueBoundaryReward";
    public const string ThresholdKey = "LeagueThreshold";
    public const string TopThresholdKey = "LeagueTopThreshold";
    static readonly int[] BoundaryRewardRanks = { 16, 11, 6, 1 };
    static readonly int[] ThresholdRanks = { 15, 10, 5 };

    public GameObject ownViewRoot;
    public GameObject overviewRoot;
    public UISprite leagueRankIcon;
    public UILabel leagueRankNameLabel;
    public UILabel ownRemainingTimeLabel;
    public GameObject kind3Icon;
    public GameObject kind1Icon;
    public GameObject kind2Icon;
    public UITexture ballPicture;
    public UILabel rewardAmountLabel;
    public GameObject viewButton;
    public GameObject infoButton;
    public UILabel currentRankLabel;
    public UILabel scoreLabel;
    public Transform progressMarker;
    public Transform progressStart;
    public Transform progressEnd;
    public GameObject nextRankBox;
    public GameObject topRankBox;
    public UISprite nextRankIcon;
    public UILabel nextRankNameLabel;
    public UILabel nextRankNameLabel2;
    public UILabel pointsNeededLabel;
    public UILabel nextRankRewardLabel;
    // The top-rank box's three reward rows, element i of each array for row i.
    public GameObject[] topKind3Icons = new GameObject[3];
    public GameObject[] topKind1Icons = new GameObject[3];
    public GameObject[] topKind2Icons = new GameObject[3];
    public UITexture[] topBallPictures = new UITexture[3];
    public UILabel[] topAmountLabels = new UILabel[3];
    public UILabel overviewRemainingTimeLabel;
    public GameObject[] overviewKind3Icons = new GameObject[3];
    public GameObject[] overviewKind1Icons = new GameObject[3];
    public GameObject[] overviewKind2Icons = new GameObject[3];
    public UITexture[] overviewBallPictures = new UITexture[3];
    public UILabel[] overviewAmountLabels = new UILabel[3];
    // League ranks 16, 11, 6 and 1.
    public UILabel[] boundaryRewardLabels = new UILabel[4];
    // League ranks 15, 10 and 5.
    public UILabel[] thresholdLabels = new UILabel[3];
    public UILabel topThresholdLabel;

    bool inactive;
    bool topRank;
    bool ownView;
    TimeSpan shownRemaining = TimeSpan.Zero;

    public bool IsOwnView() { return ownView; }

    void OnEnable()
    {
        RankManager ranks = RankManager.GetInstance();
        inactive = ranks.IsStateInactive((RankingType)1);
        topRank = ranks.IsAtTopGrade((RankingType)1);
        ownView = !inactive;
    }

    void Start()
    {
        if (viewButton != null)
            UIEventListener.Get(viewButton).onClick = OnClick;
        if (infoButton != null)
            UIEventListener.Get(infoButton).onClick = OnClick;
    }

    public void OnClick(GameObject clicked)
    {
        if (clicked == null)
            return;
        if (clicked == viewButton)
            Show(true);
        else if (clicked == infoButton && !inactive)
            Show(true);
    }

    void Update()
    {
        TimeSpan left = RankingTimeText.Remaining((RankingType)1);
        if (RankingTimeText.LeagueChanged(left, shownRemaining, false))
            DrawRemainingTime(left);
    }

    void DrawRemainingTime(TimeSpan left)
    {
        shownRemaining = left;
        UILabel target = ownView ? ownRemainingTimeLabel : overviewRemainingTimeLabel;
        if (target != null)
            target.text = RankingTimeText.LeagueText(left);
    }

    public void Show(bool toggle)
    {
        if (toggle)
            ownView = !ownView;
        if (ownViewRoot != null)
            ownViewRoot.SetActive(ownView);
        if (overviewRoot != null)
            overviewRoot.SetActive(!ownView);
        DrawRemainingTime(RankingTimeText.Remaining((RankingType)1));
        if (ownView)
            ShowOwnView();
        else
            ShowOverview();
    }

    void ShowOwnView()
    {
        RankManager ranks = RankManager.GetInstance();
        var type = (RankingType)1;
        CRankingInfo state = ranks.GetRankingState(type) ?? new CRankingInfo();
        RankingGradeInfo current = ranks.GetStateGrade(type);
        RankingGradeInfo next = ranks.GetNextGrade(type);
        if (leagueRankIcon != null)
            leagueRankIcon.spriteName = ranks.GetRankName(state.rank);
        if (leagueRankNameLabel != null)
            leagueRankNameLabel.text = current.name;
        SetKind(kind3Icon, kind1Icon, kind2Icon, ballPicture, current.rewardKind);
        if (rewardAmountLabel != null)
        {
            if (current.rewardKind >= 1 && current.rewardKind <= 3)
                rewardAmountLabel.text = Number(current.rewardAmount);
            else if (current.rewardKind == 4)
                rewardAmountLabel.text = ShowBall(ballPicture, current.rewardId);
        }
        if (currentRankLabel != null)
            currentRankLabel.text = Localization.instance.Format(CurrentRankKey, current.name);
        if (scoreLabel != null)
            scoreLabel.text = WebRequestHelper.FormatShortNumber(state.score, true);
        float progress = ranks.GetGradeProgress(current, state.score);
        if (progressMarker != null && progressStart != null && progressEnd != null)
        {
            Vector3 at = progressMarker.position;
            at.x = progressStart.position.x + progress * (progressEnd.position.x - progressStart.position.x);
            progressMarker.position = at;
        }
        if (nextRankBox != null)
            nextRankBox.SetActive(!topRank);
        if (topRankBox != null)
            topRankBox.SetActive(topRank);
        if (topRank)
        {
            ShowRows(topKind3Icons, topKind1Icons, topKind2Icons, topBallPictures, topAmountLabels);
            return;
        }
        if (nextRankIcon != null)
            nextRankIcon.spriteName = ranks.GetRankName(next.grade);
        if (nextRankNameLabel != null)
            nextRankNameLabel.text = next.name;
        if (nextRankNameLabel2 != null)
            nextRankNameLabel2.text = next.name;
        if (pointsNeededLabel != null)
            pointsNeededLabel.text = Localization.instance.Format(PointsNeededKey, WebRequestHelper.FormatShortNumberPlain(next.pointLow - state.score));
        if (nextRankRewardLabel != null)
            nextRankRewardLabel.text = Number(next.rewardAmount);
    }

    void ShowOverview()
    {
        RankManager ranks = RankManager.GetInstance();
        ShowRows(overviewKind3Icons, overviewKind1Icons, overviewKind2Icons, overviewBallPictures, overviewAmountLabels);
        for (int i = 0; i < boundaryRewardLabels.Length && i < BoundaryRewardRanks.Length; ++i)
        {
            if (boundaryRewardLabels[i] != null)
                boundaryRewardLabels[i].text = Localization.instance.Format(BoundaryRewardKey, ranks.GetGrade(BoundaryRewardRanks[i]).rewardAmount);
        }
        for (int i = 0; i < thresholdLabels.Length && i < ThresholdRanks.Length; ++i)
        {
            if (thresholdLabels[i] != null)
                thresholdLabels[i].text = Localization.instance.Format(ThresholdKey,
                    WebRequestHelper.FormatShortNumberPlain(ranks.GetGrade(ThresholdRanks[i]).pointLow));
        }
        if (topThresholdLabel != null)
            topThresholdLabel.text = Localization.instance.Format(TopThresholdKey, WebRequestHelper.FormatShortNumberPlain(ranks.GetGrade(5).pointLow));
    }

    static void ShowRows(GameObject[] kind3, GameObject[] kind1, GameObject[] kind2, UITexture[] balls, UILabel[] labels)
    {
        RankingRewardInfo[] rows = RankManager.GetInstance().GetGradeRewardRows((RankingType)1);
        for (int i = 0; i < 3 && i < rows.Length; ++i)
            ShowRewardRow(rows[i], At(kind3, i), At(kind1, i), At(kind2, i), At(balls, i), At(labels, i));
    }

    static T At<T>(T[] array, int i) where T : class
    {
        return array != null && i < array.Length ? array[i] : null;
    }

    public static void ShowRewardRow(RankingRewardInfo row, GameObject kind3, GameObject kind1, GameObject kind2, UITexture ball, UILabel label)
    {
        SetKind(kind3, kind1, kind2, ball, row.rewardKind);
        if (label == null)
            return;
        if (row.rewardKind >= 1 && row.rewardKind <= 3)
            label.text = Localization.instance.Format(RewardAmountKey, row.rewardAmount);
        else if (row.rewardKind == 4)
            label.text = ShowBall(ball, row.rewardId);
    }

    static void SetKind(GameObject kind3, GameObject kind1, GameObject kind2, UITexture ball, int kind)
    {
        if (kind3 != null)
            kind3.SetActive(kind == 3);
        if (kind1 != null)
            kind1.SetActive(kind == 1);
        if (kind2 != null)
            kind2.SetActive(kind == 2);
        if (ball != null)
            ball.gameObject.SetActive(kind == 4);
    }

    // The ball's picture when the ball exists; the amount text of one ball either way.
    static string ShowBall(UITexture ball, int ballId)
    {
        Texture picture = BallPicture.Load(ballId);
        if (picture != null && ball != null)
            ball.mainTexture = picture;
        return Localization.instance.Format(RewardAmountKey, 1);
    }

    static string Number(long value)
    {
        return Localization.instance.Format(LabelHelper.CountFormatKey, value);
    }
}
