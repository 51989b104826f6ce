using KorvaEngine;
using VMNetworkFrameworkCS;

// The solo panel's short ranking: up to three rows of the ranking brackets around the player
// (ranking type 0, as the stage screen's list reads them), each with the mark of its kind (1, 3,
// 2 or 5; none for another) and its amount. Rows the brackets do not reach keep their look.
public class NearbyRankingList : MonoBehaviour
{
    public const int RowCount = 3;

    public GameObject[] state1Marks = new GameObject[RowCount];
    public GameObject[] state3Marks = new GameObject[RowCount];
    public GameObject[] state2Marks = new GameObject[RowCount];
    public GameObject[] state5Marks = new GameObject[RowCount];
    public UILabel[] scoreLabels = new UILabel[RowCount];

    public void Refresh()
    {
        RankingRewardInfo[] rows = RankManager.GetInstance().GetGradeRewardRows((RankingType)0);
        for (int i = 0; i < RowCount && i < rows.Length; ++i)
        {
            int state = rows[i].rewardKind;
            Mark(state1Marks, i, state == 1);
            Mark(state3Marks, i, state == 3);
            Mark(state2Marks, i, state == 2);
            Mark(state5Marks, i, state == 5);
            if (scoreLabels != null && i < scoreLabels.Length && scoreLabels[i] != null)
                scoreLabels[i].text = Localization.instance.Format(LabelHelper.CountFormatKey, rows[i].rewardAmount);
        }
    }

    static void Mark(GameObject[] marks, int i, bool shown)
    {
        if (marks != null && i < marks.Length && marks[i] != null)
            marks[i].SetActive(shown);
    }
}
