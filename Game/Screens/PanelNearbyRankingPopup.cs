using KorvaEngine;
using VMNetworkFrameworkCS;

// A preview of up to four ranking rewards (ranking type 0) around the player's rank; a row tapped
// shows its reward on its own. Rows the table does not give keep the prefab's look.
public class PanelNearbyRankingPopup : PanelBase
{
    public const int RowCount = 4;
    public const string RewardTitleKey = "NearbyRankingRewardTitle";

    public GameObject[] kind3Marks = new GameObject[RowCount];
    public GameObject[] kind1Marks = new GameObject[RowCount];
    public GameObject[] kind2Marks = new GameObject[RowCount];
    public GameObject[] kind5Marks = new GameObject[RowCount];
    public UILabel[] amountLabels = new UILabel[RowCount];
    public GameObject closeButton;
    public GameObject[] rowButtons = new GameObject[RowCount];

    RankingRewardInfo[] shownRows = new RankingRewardInfo[0];

    void Start()
    {
        ListenToClicks(OnClick, closeButton);
        if (rowButtons != null)
            ListenToClicks(OnClick, rowButtons);
    }

    public override void OnOpen(bool firstTime)
    {
        RankingRewardInfo[] rows = RankManager.GetInstance().GetGradeRewardRows((RankingType)0);
        shownRows = rows;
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
        {
            Close();
            return;
        }
        int i = System.Array.IndexOf(rowButtons, clicked);
        // A row the table did not fill has no reward to show.
        if (i < 0 || i >= shownRows.Length || PopupController.GetInstance() == null)
            return;
        RankingRewardInfo row = shownRows[i];
        PopupController.GetInstance().ShowRewardInfo(new PanelRewardInfo.Row(RewardTitleKey, row.rewardKind, row.rewardId, row.rewardAmount));
    }
}
