using KorvaEngine;
using VMNetworkFrameworkCS;

// Up to four reward rows of the stage ranking around the player: each row's tier mark and amount.
public class PanelStageSelectRankingList : GameBehaviour
{
    public const int RowCount = 4;
    public GameObject[] tier1Marks = new GameObject[RowCount];
    public GameObject[] tier3Marks = new GameObject[RowCount];
    public GameObject[] tier2Marks = new GameObject[RowCount];
    public GameObject[] tier5Marks = new GameObject[RowCount];
    public UILabel[] scoreLabels = new UILabel[RowCount];
    public Vector3 localScale = new Vector3(0f, 1f, 1f);

    public void Refresh()
    {
        RankingRewardInfo[] rows = RankManager.GetInstance().GetGradeRewardRows((RankingType)0);
        for (int i = 0; i < RowCount && i < rows.Length; ++i)
        {
            int tier = rows[i].rewardKind;
            Mark(tier1Marks, i, tier == 1);
            Mark(tier3Marks, i, tier == 3);
            Mark(tier2Marks, i, tier == 2);
            Mark(tier5Marks, i, tier == 5);
            if (i < scoreLabels.Length && scoreLabels[i] != null)
                scoreLabels[i].text = DisplayUtil.FormatAmount(rows[i].rewardAmount);
        }
        GetTransform().localScale = localScale;
    }

    static void Mark(GameObject[] marks, int i, bool show)
    {
        if (marks != null && i < marks.Length && marks[i] != null)
            marks[i].SetActive(show);
    }
}
