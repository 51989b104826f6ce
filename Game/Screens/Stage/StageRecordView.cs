using KorvaEngine;
using VMNetworkFrameworkCS;

// The stage entry popup's record view: the last game's score against the stored score of the
// selected stage and the season total, with a mark when the score reaches the stored one.
public class StageRecordView : GameBehaviour
{
    public const string RecordFormatKey = "StageRecord";

    public UILabel scoreLabel;
    public UILabel recordLabel;
    public GameObject newRecordMark;

    public void Refresh()
    {
        CRankingInfo entry = RankManager.GetInstance().GetRankingState((RankingType)0);
        StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
        long stored = stage != null ? RankManager.SelectScore(entry, StageRules.RankingSelector(stage)) : 0;
        long total = entry != null ? entry.score : 0;
        InGameItemController game = InGameItemController.GetInstance();
        int score = game != null ? game.GetLocalScore() : 0;
        if (scoreLabel != null)
            scoreLabel.text = score.ToString(System.Globalization.CultureInfo.InvariantCulture);
        if (recordLabel != null)
            recordLabel.text = Localization.instance.Format(RecordFormatKey, stored, total);
        if (newRecordMark != null)
            newRecordMark.SetActive(score >= stored);
    }
}
