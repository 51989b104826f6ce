using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The stage result menu: the local player's sheet frame by frame, its total, and the stage's best
// score and rank from the ranking state of the stage ranking, which the server may send after the
// game: the labels follow a new state while the menu is open.
public class PanelStageResult : PanelBase
{
    public const string TotalFormatKey = "StageResultTotal";
    public const string BestFormatKey = "StageScore";
    public const string RankFormatKey = "StageRank";
    public const string NoRankKey = "StageNoRank";
    // The stage ranking.
    const RankingType StageRankingType = (RankingType)0;

    public UILabel totalLabel;
    public UILabel bestLabel;
    public UILabel rankLabel;
    // Shown when the game's total reaches the stage's best.
    public GameObject newBestMark;
    public PanelScoreFrame[] frames = new PanelScoreFrame[0];
    CRankingInfo shownRanking;
    bool rankingShown;

    public override void OnOpen(bool firstTime)
    {
        int total = ShowSheet();
        if (totalLabel != null)
            totalLabel.text = Localization.instance.Format(TotalFormatKey, total);
        rankingShown = false;
        ShowRanking(total);
    }

    public override void OnUpdate()
    {
        if (rankingShown && RankManager.GetInstance().GetRankingState(StageRankingType) != shownRanking)
            ShowRanking(LocalTotal());
    }

    static ScoreSheet LocalSheet()
    {
        TurnController turns = TurnController.Instance;
        GameSession local = turns != null ? turns.FindById(PlayerData.GetInstance().userId) : null;
        return local != null ? local.Sheet : null;
    }

    static int LocalTotal()
    {
        InGameItemController game = InGameItemController.GetInstance();
        return game != null ? game.GetLocalScore() : 0;
    }

    // Fills the frame cells from the local sheet; returns the game's total.
    int ShowSheet()
    {
        ScoreSheet sheet = LocalSheet();
        FrameRecord[] played = sheet != null ? sheet.GetFrames() : new FrameRecord[0];
        int running = 0;
        for (int i = 0; i < frames.Length; ++i)
        {
            PanelScoreFrame cell = frames[i];
            if (cell == null)
                continue;
            cell.Clear(i + 1);
            FrameRecord frame = i < played.Length ? played[i] : null;
            if (frame != null)
                running += frame.Score;
            cell.Show(false, false, running, frame);
        }
        return LocalTotal();
    }

    void ShowRanking(int total)
    {
        CRankingInfo state = RankManager.GetInstance().GetRankingState(StageRankingType);
        StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
        long best = stage != null ? RankManager.SelectScore(state, StageRules.RankingSelector(stage)) : 0;
        int rank = state != null ? state.rank : 0;
        Localization text = Localization.instance;
        // Without a ranking state from the server neither is known.
        string none = text.Get(NoRankKey);
        if (bestLabel != null)
            bestLabel.text = text.Format(BestFormatKey, state != null ? best.ToString(CultureInfo.InvariantCulture) : none);
        if (rankLabel != null)
            rankLabel.text = text.Format(RankFormatKey, rank != 0 ? rank.ToString(CultureInfo.InvariantCulture) : none);
        if (newBestMark != null)
            newBestMark.SetActive(state != null && total >= best && total > 0);
        shownRanking = state;
        rankingShown = true;
        Debug.Log("stage result: the result screen shows total " + total + " best " + best + " rank " + rank);
    }
}
