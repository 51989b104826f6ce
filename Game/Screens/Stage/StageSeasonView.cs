using System;
using System.Collections;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The stage entry popup's season view: the time left in the stage ranking's season, the places
// the player rose since the previous ranking (counted up over a second from 10 on), the rank and
// the reward bracket the rank earns.
public class StageSeasonView : GameBehaviour
{
    public const string HoursFormatKey = "SeasonHoursLeft";
    public const string MinutesFormatKey = "SeasonMinutesLeft";
    public const string UnrankedKey = "SeasonUnranked";
    public const string RewardTitleKey = "SeasonRewardTitle";
    public const string NoRewardKey = "SeasonNoReward";
    public const string RankFormatKey = "SeasonRank";
    public const string RiseFormatKey = "SeasonRise";
    public const float CountUpSeconds = 1f;
    // Rises above this count up.
    public const int CountUpAbove = 9;
    static readonly int[] KindValues = { 1, 3, 2, 5 };
    const RankingType StageRanking = (RankingType)0;

    public UILabel remainingLabel;
    public GameObject riseObject;
    public UILabel riseLabel;
    public UILabel rankLabel;
    public UILabel rewardTitleLabel;
    // The marks of the reward kinds 1, 3, 2 and 5, in that order.
    public GameObject[] rewardKinds = new GameObject[4];
    public UILabel kind1AmountLabel;
    public UILabel otherAmountLabel;

    TimeSpan shownRemaining = TimeSpan.Zero;
    int shownTimeValue = -1;
    int shownRise = -1;
    RankingRewardInfo bracket;

    public int GetShownTimeValue() { return shownTimeValue; }
    public TimeSpan GetShownRemaining() { return shownRemaining; }
    public int GetShownRise() { return shownRise; }
    public RankingRewardInfo GetBracket() { return bracket; }

    static TimeSpan Remaining()
    {
        return RankManager.GetInstance().GetSeasonTime(StageRanking) - DateTime.Now;
    }

    public void Refresh()
    {
        SetRemaining(Remaining());
        ShowRankChange();
        ShowRewardBracket();
    }

    // Hours from one hour left on (the hours component of the span), minutes below it.
    public void SetRemaining(TimeSpan remaining)
    {
        shownRemaining = remaining;
        bool hours = remaining.Ticks >= TimeSpan.TicksPerHour;
        shownTimeValue = hours ? remaining.Hours : remaining.Minutes;
        if (remainingLabel != null)
            remainingLabel.text = Localization.instance.Format(hours ? HoursFormatKey : MinutesFormatKey, shownTimeValue);
    }

    void Update()
    {
        TimeSpan remaining = Remaining();
        if (remaining.Ticks >= 0 && remaining < shownRemaining &&
            (remaining.Hours != shownRemaining.Hours || remaining.Minutes != shownRemaining.Minutes))
            SetRemaining(remaining);
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }

    public void ShowRankChange()
    {
        RankManager ranks = RankManager.GetInstance();
        CRankingInfo current = ranks.GetRankingState(StageRanking);
        CRankingInfo previous = ranks.GetPreviousRankingState(StageRanking);
        StopAllCoroutines();
        bool rose = current != null && previous != null && current.rank != 0 && current.rank < previous.rank;
        if (riseObject != null)
            riseObject.SetActive(rose);
        shownRise = -1;
        if (rose)
        {
            int up = previous.rank - current.rank;
            ShowRise(up);
            if (up > CountUpAbove && IsActiveInHierarchy())
                StartCoroutine(CountUpRankChange(up));
        }
        if (rankLabel != null)
            rankLabel.text = current != null && current.rank != 0
                ? Localization.instance.Format(RankFormatKey, WebRequestHelper.GetPlaceText(current.rank, null))
                : Localization.instance.Get(UnrankedKey);
    }

    void ShowRise(int value)
    {
        shownRise = value;
        if (riseLabel != null)
            riseLabel.text = Localization.instance.Format(RiseFormatKey, value);
    }

    IEnumerator CountUpRankChange(int up)
    {
        float start = GetRealtime();
        while (GetRealtime() - start < CountUpSeconds)
        {
            ShowRise(Mathf.FloorToInt((GetRealtime() - start) * up));
            yield return null;
        }
        ShowRise(up);
    }

    // The bracket whose upper bound the rank does not pass, walking the stage ranking's brackets
    // from the last; none for an unranked player or a rank beyond every bracket.
    public void ShowRewardBracket()
    {
        CRankingInfo current = RankManager.GetInstance().GetRankingState(StageRanking);
        bracket = null;
        if (current != null && current.rank != 0)
        {
            RankingRewardInfo[] rows = RankManager.GetInstance().GetGradeRewardRows(StageRanking);
            for (int i = rows.Length - 1; i >= 0; --i)
            {
                if (rows[i].rankTo < current.rank)
                    break;
                bracket = rows[i];
            }
        }
        for (int i = 0; i < rewardKinds.Length && i < KindValues.Length; ++i)
        {
            if (rewardKinds[i] != null)
                rewardKinds[i].SetActive(bracket != null && bracket.rewardKind == KindValues[i]);
        }
        bool kind1 = bracket != null && bracket.rewardKind == 1;
        if (kind1AmountLabel != null)
            kind1AmountLabel.gameObject.SetActive(bracket != null && kind1);
        if (otherAmountLabel != null)
            otherAmountLabel.gameObject.SetActive(bracket != null && !kind1);
        if (rewardTitleLabel != null)
            rewardTitleLabel.text = Localization.instance.Get(bracket != null ? RewardTitleKey : NoRewardKey);
        UILabel amount = kind1 ? kind1AmountLabel : otherAmountLabel;
        if (bracket != null && amount != null)
            amount.text = DisplayUtil.FormatAmount(bracket.rewardAmount);
    }
}
