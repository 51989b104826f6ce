using KorvaEngine;
using VMNetworkFrameworkCS;

// A preview of up to four ranking rewards (ranking type 0) around the player's rank. Rows the
// table does not give keep the prefab's look.
public class PanelNearbyRankingPopup : PanelBase
{
    public const int RowCount = 4;

    public GameObject[] kind3Marks = new GameObject[RowCount];
    public GameObject[] kind1Marks = new GameObject[RowCount];
    public GameObject[] kind2Marks = new GameObject[RowCount];
    public GameObject[] kind5Marks = new GameObject[RowCount];
    public UILabel[] amountLabels = new UILabel[RowCount];
    public GameObject closeButton;

    void Start()
    {
        if (closeButton != null)
            UIEventListener.Get(closeButton).onClick = OnClick;
    }

    public override void OnOpen(bool firstTime)
    {
        RankingRewardInfo[] rows = RankManager.GetInstance().GetGradeRewardRows((RankingType)0);
        var shown = new System.Text.StringBuilder();
        for (int i = 0; i < rows.Length && i < RowCount; ++i)
        {
            int kind = rows[i].rewardKind;
            Show(kind3Marks, i, kind == 3);
            Show(kind1Marks, i, kind == 1);
            Show(kind2Marks, i, kind == 2);
            Show(kind5Marks, i, kind == 5);
            if (i < amountLabels.Length && amountLabels[i] != null)
                amountLabels[i].text = Localization.instance.Format(LabelHelper.CountFormatKey, rows[i].rewardAmount);
            shown.Append(i > 0 ? ", " : "").Append(kind).Append(' ').Append(rows[i].rewardAmount);
        }
        Debug.Log("nearby ranking: rows [" + shown + "]");
    }

    static void Show(GameObject[] marks, int i, bool shown)
    {
        if (marks != null && i < marks.Length && marks[i] != null)
            marks[i].SetActive(shown);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == closeButton)
            Close();
    }
}
