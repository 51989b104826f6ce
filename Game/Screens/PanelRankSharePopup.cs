using KorvaEngine;
using VMNetworkFrameworkCS;

// The player's rank in ranking 1 with a gauge that replays the progress from the previous
// ranking to the current one over and over (rest 0.5 s, fill one fixed step a frame, rest 0.5 s),
// with the share block.
public class PanelRankSharePopup : PanelSharePopupBase
{
    public const string ShareFormatKey = "RankShareText";
    public const string OwnRequestKey = "RankShareRequest";
    public const int LeagueRanking = 1;
    public const float RestSeconds = 0.5f;

    public UISprite rankIcon;
    public Transform marker;
    public Transform start;
    public Transform end;
    public GameObject closeButton;

    CRankingInfo currentEntry;
    float fromRatio;
    float toRatio;
    float shownRatio;
    float t;
    float stateStartTime;
    int state;

    public float ShownRatio { get { return shownRatio; } }
    public int State { get { return state; } }

    void Start()
    {
        RegisterShareButtons();
        if (closeButton != null)
            UIEventListener.Get(closeButton).onClick = clicked => Close();
    }

    protected override string ShareText()
    {
        int rank = currentEntry != null ? currentEntry.rank : 0;
        return Localization.instance.Format(ShareFormatKey, RankManager.GetInstance().GetGrade(rank).name);
    }

    protected override string RequestTextKey() { return OwnRequestKey; }

    public override void OnOpen(bool firstTime)
    {
        RankManager ranks = RankManager.GetInstance();
        var type = (RankingType)LeagueRanking;
        currentEntry = ranks.GetRankingState(type);
        CRankingInfo previousEntry = ranks.GetPreviousRankingState(type);
        if (rankIcon != null)
            rankIcon.spriteName = ranks.GetRankName(currentEntry != null ? currentEntry.rank : 0);
        fromRatio = toRatio = 0f;
        if (!ranks.IsStateInactive(type))
        {
            if (previousEntry != null)
                fromRatio = ranks.GetGradeProgress(ranks.GetGrade(previousEntry.rank), previousEntry.score);
            if (currentEntry != null)
                toRatio = ranks.GetGradeProgress(ranks.GetStateGrade(type), currentEntry.score);
        }
        SetState(0);
        OpenShareBlock();
        MoveMarker();
    }

    void SetState(int next)
    {
        state = next;
        if (next == 0)
            t = 0f;
        else if (next == 2)
            t = 1f;
        stateStartTime = GetTime();
    }

    public override void OnUpdate()
    {
        base.OnUpdate();
        switch (state)
        {
            case 0:
                if (GetTime() - stateStartTime >= RestSeconds)
                    SetState(1);
                break;
            case 1:
                t += Time.fixedDeltaTime;
                if (t >= 1f)
                    SetState(2);
                break;
            default:
                if (GetTime() - stateStartTime >= RestSeconds)
                    SetState(0);
                break;
        }
        MoveMarker();
    }

    void MoveMarker()
    {
        shownRatio = fromRatio + (toRatio - fromRatio) * t;
        if (marker == null || start == null || end == null)
            return;
        Vector3 position = marker.position;
        marker.position = new Vector3(start.position.x + (end.position.x - start.position.x) * shownRatio, position.y, position.z);
    }
}
