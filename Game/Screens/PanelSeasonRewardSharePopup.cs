using KorvaEngine;
using VMNetworkFrameworkCS;

// The result of a finished ranking season: the rank reached, up to two rewards and the share block.
public class PanelSeasonRewardSharePopup : PanelSharePopupBase
{
    public const string TopRankFormatKey = "ShareSeasonTopRank";
    public const string PositionFormatKey = "ShareSeasonPosition";
    public const string OwnRequestKey = "ShareSeasonRequest";

    [System.Serializable]
    public class RewardView
    {
        // Reward types 1, 2 and 3.
        public GameObject[] typeMarks = new GameObject[3];
        public UITexture ballTexture;
        public UILabel amountLabel;
    }

    public UISprite rankIcon;
    public GameObject rewardRoot;
    public GameObject rewardTitle;
    public GameObject noRewardRoot;
    public RewardView firstView = new RewardView();
    public RewardView secondView = new RewardView();
    public RewardView thirdView = new RewardView();
    public GameObject closeButton;

    CRankingInfo season;
    CRankingInfo takenFromController;

    public void SetSeason(CRankingInfo record) { season = record; }

    void Start()
    {
        RegisterShareButtons();
        if (closeButton != null)
            UIEventListener.Get(closeButton).onClick = clicked => Close();
    }

    protected override string ShareText()
    {
        if (season == null)
            return "";
        Localization texts = Localization.instance;
        if (season.rank == 1)
            return texts.Format(TopRankFormatKey, RankManager.GetInstance().GetGrade(1).name);
        return texts.Format(PositionFormatKey, season.position);
    }

    protected override string RequestTextKey() { return OwnRequestKey; }

    protected override bool IsOtherPost(object response) { return IsSharersPost(response); }

    static int TypeOf(CReward reward) { return reward != null ? (int)reward.rewardType : 0; }

    public override void OnOpen(bool firstTime)
    {
        // The popup controller's season queue hands its record over this way.
        PopupController popups = PopupController.FindExisting();
        if (popups != null && popups.ShownState != null && popups.ShownState != takenFromController)
            season = takenFromController = popups.ShownState;
        if (season == null)
        {
            Debug.LogWarning(name + ": no season to show; the popup closes");
            Close();
            return;
        }
        bool hasReward = TypeOf(season.reward1) != 0;
        if (rankIcon != null)
            rankIcon.spriteName = RankManager.GetInstance().GetRankName(season.rank);
        SetActive(rewardRoot, hasReward);
        SetActive(rewardTitle, hasReward);
        SetActive(noRewardRoot, !hasReward);
        if (hasReward)
            ShowReward(season.reward1, firstView);
        if (TypeOf(season.reward2) != 0)
        {
            ShowReward(season.reward2, secondView);
            ShowReward(season.reward2, thirdView);
        }
        OpenShareBlock();
    }

    static void ShowReward(CReward reward, RewardView view)
    {
        if (view == null)
            return;
        int type = TypeOf(reward);
        for (int i = 0; view.typeMarks != null && i < view.typeMarks.Length; ++i)
            SetActive(view.typeMarks[i], type == i + 1);
        if (view.ballTexture != null)
            view.ballTexture.gameObject.SetActive(type == 4);
        if (type >= 1 && type <= 3)
        {
            if (view.amountLabel != null)
                view.amountLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, reward.amount);
        }
        else if (type == 4 && view.ballTexture != null)
        {
            BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(reward.itemId);
            if (ball != null)
                view.ballTexture.mainTexture = BallPicture.Icon(ball);
            else
                Debug.LogWarning("season reward: no ball " + reward.itemId);
        }
    }
}
