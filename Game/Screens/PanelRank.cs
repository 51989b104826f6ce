using System;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The league panel (ranking type 1): league rank icon, score, progress up the ladder, the
// season's remaining time and a news badge; its button opens the ranking popup. It shows only
// while the player takes part in the league.
public class PanelRank : PanelBase
{
    public UISprite rankIcon;
    public GameObject fallbackObject;
    public UILabel tierLabel;
    public UILabel scoreLabel;
    public UILabel remainingTimeLabel;
    public Transform topRankAnchor;
    public Transform otherAnchor;
    public Transform progressMarker;
    public Transform progressStart;
    public Transform progressEnd;
    public GameObject popupButton;
    public GameObject newsBadge;

    bool topRank;
    TimeSpan shownRemaining = TimeSpan.Zero;

    void Start()
    {
        if (popupButton != null)
            UIEventListener.Get(popupButton).onClick = OnClick;
    }

    public override void OnOpen(bool firstTime)
    {
        RankManager ranks = RankManager.GetInstance();
        var type = (RankingType)1;
        CRankingInfo entry = ranks.GetRankingState(type);
        if (entry == null)
        {
            Close();
            return;
        }
        if (entry.state != RankingState.Active && entry.state != RankingState.NewSeason)
        {
            CloseImmediately();
            return;
        }
        topRank = ranks.IsAtTopGrade(type);
        DrawRemainingTime(RankingTimeText.Remaining(type));
        Refresh(entry);
        if (newsBadge != null)
            newsBadge.SetActive(PopupController.GetInstance().CountRankingNotices() != 0);
    }

    void Refresh(CRankingInfo entry)
    {
        RankManager ranks = RankManager.GetInstance();
        string icon = ranks.GetRankName(entry.rank);
        bool hasIcon = !string.IsNullOrEmpty(icon);
        if (rankIcon != null)
        {
            rankIcon.gameObject.SetActive(hasIcon);
            if (hasIcon)
                rankIcon.spriteName = icon;
        }
        if (fallbackObject != null)
            fallbackObject.SetActive(!hasIcon);
        if (tierLabel != null)
        {
            tierLabel.gameObject.SetActive(topRank);
            if (topRank)
                tierLabel.text = WebRequestHelper.GetPlaceText(entry.position);
        }
        Transform anchor = topRank ? topRankAnchor : otherAnchor;
        if (anchor != null)
        {
            if (rankIcon != null)
                rankIcon.transform.position = anchor.position;
            if (fallbackObject != null)
                fallbackObject.transform.position = anchor.position;
        }
        if (scoreLabel != null)
            scoreLabel.text = WebRequestHelper.FormatShortNumber(entry.score, true);
        float t = 0f;
        if (!ranks.IsStateInactive((RankingType)1) && entry.rank != 0)
            t = ranks.GetGradeProgress(ranks.GetStateGrade((RankingType)1), entry.score);
        if (progressMarker != null && progressStart != null && progressEnd != null)
        {
            Vector3 at = progressMarker.position;
            at.x = progressStart.position.x + (progressEnd.position.x - progressStart.position.x) * t;
            progressMarker.position = at;
        }
    }

    void DrawRemainingTime(TimeSpan left)
    {
        shownRemaining = left;
        if (remainingTimeLabel != null)
            remainingTimeLabel.text = RankingTimeText.LeagueText(left);
    }

    public override void OnUpdate()
    {
        TimeSpan left = RankingTimeText.Remaining((RankingType)1);
        if (RankingTimeText.LeagueChanged(left, shownRemaining, true))
            DrawRemainingTime(left);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked != popupButton)
            return;
        PopupController.GetInstance().ShowRankingScreen();
        if (newsBadge != null)
            newsBadge.SetActive(false);
    }
}
