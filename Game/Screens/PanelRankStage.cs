using KorvaEngine;
using VMNetworkFrameworkCS;

// The ranking button box: the league button (league rank icon and title) in most game modes,
// the ranking button in mode 2; each opens the ranking popup on its own tab.
public class PanelRankStage : PanelBase
{
    public UISprite rankIcon;
    public UILabel rankTitleLabel;
    public GameObject fallbackObject;
    public Transform friendMatchAnchor;
    public Transform otherAnchor;
    public GameObject leagueButton;
    public GameObject rankingButton;
    public GameObject leagueNewsBadge;
    public GameObject rankingNewsBadge;

    void Start()
    {
        if (leagueButton != null)
            UIEventListener.Get(leagueButton).onClick = OnClick;
        if (rankingButton != null)
            UIEventListener.Get(rankingButton).onClick = OnClick;
    }

    void OnEnable()
    {
        RankManager ranks = RankManager.GetInstance();
        var type0 = (RankingType)0;
        var type1 = (RankingType)1;
        if (ranks.GetRankingState(type0) == null || ranks.GetRankingState(type1) == null)
        {
            SetActive(leagueButton, false);
            SetActive(rankingButton, false);
            Close();
            return;
        }
        int mode = GameModeState.GetInstance().mode;
        if (mode == 2)
        {
            SetActive(leagueButton, false);
            SetActive(rankingButton, true);
        }
        else
        {
            RankingGradeInfo record = ranks.GetStateGrade(type1);
            string icon = ranks.GetRankName(record.grade);
            bool hasIcon = !string.IsNullOrEmpty(icon);
            if (rankIcon != null)
            {
                rankIcon.gameObject.SetActive(hasIcon);
                if (hasIcon)
                    rankIcon.spriteName = icon;
            }
            if (rankTitleLabel != null)
            {
                rankTitleLabel.gameObject.SetActive(hasIcon);
                if (hasIcon)
                    rankTitleLabel.text = record.name;
            }
            SetActive(fallbackObject, !hasIcon);
            SetActive(leagueButton, true);
            SetActive(rankingButton, false);
        }
        Transform anchor = mode == (int)CommonDefine.GameMode.FriendMatch ? friendMatchAnchor : otherAnchor;
        if (anchor != null)
        {
            if (leagueButton != null)
                leagueButton.transform.position = anchor.position;
            if (fallbackObject != null)
                fallbackObject.transform.position = anchor.position;
        }
        bool news = PopupController.GetInstance().CountRankingNotices() != 0;
        SetActive(rankingNewsBadge, mode == 2 && news);
        SetActive(leagueNewsBadge, mode != 2 && news);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == leagueButton)
            PopupController.GetInstance().ShowRankingScreenWith(1);
        else if (clicked == rankingButton)
            PopupController.GetInstance().ShowRankingScreenWith(2);
        else
            return;
        SetActive(leagueNewsBadge, false);
        SetActive(rankingNewsBadge, false);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
