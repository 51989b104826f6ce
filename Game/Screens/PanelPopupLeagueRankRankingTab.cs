using System;
using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Tab 2 of the ranking popup: the ranking of type 0 in three lists, with the season's remaining
// time, the player's score and position and the reward that position earns.
public class PanelPopupLeagueRankRankingTab : RankingListPage
{
    static readonly int[] RewardKinds = { 1, 3, 2, 5 };

    public GameObject[] subTabButtons = new GameObject[3];
    public UICheckbox[] subTabCheckboxes = new UICheckbox[3];
    public UILabel scoreLabel;
    public UILabel positionLabel;
    public UILabel remainingTimeLabel;
    public GameObject rewardBox;
    public GameObject noRewardObject;
    // The icons of reward kinds 1, 3, 2 and 5.
    public GameObject[] rewardIcons = new GameObject[4];
    public UILabel rewardAmountLabel;

    int currentSubTab;
    TimeSpan shownRemaining = TimeSpan.Zero;

    protected override RankingType Type { get { return (RankingType)0; } }

    public int GetSubTab() { return currentSubTab; }

    protected override void Start()
    {
        base.Start();
        foreach (GameObject button in subTabButtons)
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnClick;
        }
    }

    public void Open()
    {
        currentSubTab = 0;
        ownEntryShown = false;
        SelectSubTab(1);
    }

    public override void OnClick(GameObject clicked)
    {
        for (int i = 0; i < subTabButtons.Length; ++i)
        {
            if (clicked != null && clicked == subTabButtons[i])
            {
                SelectSubTab(i + 1);
                return;
            }
        }
        base.OnClick(clicked);
    }

    public void SelectSubTab(int n)
    {
        StopFill();
        if (n == currentSubTab || n < 1 || n > 3)
            return;
        currentSubTab = n;
        page = 1;
        ownEntryShown = false;
        for (int k = 0; k < subTabCheckboxes.Length; ++k)
        {
            if (subTabCheckboxes[k] != null)
                subTabCheckboxes[k].isChecked = n == k + 1;
        }
        listType = n;
        StartFill();
    }

    void Update()
    {
        TimeSpan left = RankingTimeText.Remaining(Type);
        if (RankingTimeText.RankingChanged(left, shownRemaining))
            DrawRemainingTime(left);
    }

    void DrawRemainingTime(TimeSpan left)
    {
        shownRemaining = left;
        if (remainingTimeLabel != null)
            remainingTimeLabel.text = RankingTimeText.RankingText(left);
    }

    protected override void DrawHeader()
    {
        DrawRemainingTime(RankingTimeText.Remaining(Type));
        ShowMyReward();
    }

    protected override void DrawState(List<CRankingUserData> entries, CRankingInfo state)
    {
        if (scoreLabel != null)
            scoreLabel.text = Number(state != null ? state.score : 0);
        int userId = PlayerData.GetInstance().userId;
        int position = 0;
        if (listType == 1)
        {
            if (state != null && state.state == RankingState.Active)
            {
                CRankingUserData mine = entries.Find(e => e.userId == userId);
                // Off the list's first hundred: 101, unless the server placed the player further down.
                position = mine != null ? mine.position : state.position > 100 ? state.position : 101;
                state.position = position;
            }
        }
        else
        {
            CRankingUserData mine = entries.Find(e => e.userId == userId);
            position = mine != null ? mine.position : 0;
        }
        if (positionLabel != null)
            positionLabel.text = position == 0 ? PanelPopupLeagueRankRankingSlot.Placeholder : WebRequestHelper.GetPlaceText(position);
    }

    public void ShowMyReward()
    {
        RankManager ranks = RankManager.GetInstance();
        CRankingInfo state = ranks.GetRankingState(Type);
        RankingRewardInfo[] rows = ranks.GetGradeRewardRows(Type);
        RankingRewardInfo candidate = null;
        if (state != null && state.position != 0)
        {
            long p = state.position;
            for (int i = rows.Length - 1; i >= 0; --i)
            {
                if (rows[i].rankTo < p)
                    break;
                candidate = rows[i];
            }
        }
        if (rewardBox != null)
            rewardBox.SetActive(listType == 1 && candidate != null);
        if (noRewardObject != null)
            noRewardObject.SetActive(listType == 1 && candidate == null);
        if (candidate == null)
            return;
        ShowKind(rewardIcons, RewardKinds, candidate.rewardKind);
        if (rewardAmountLabel != null)
            rewardAmountLabel.text = Number(candidate.rewardAmount);
    }
}
