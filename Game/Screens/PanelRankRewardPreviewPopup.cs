using KorvaEngine;
using VMNetworkFrameworkCS;

// A preview of the first three league rewards (ranking type 1): currency marks with amounts, a
// ball's picture.
public class PanelRankRewardPreviewPopup : PanelBase
{
    public const int RowCount = 3;

    public GameObject[] kind3Marks = new GameObject[RowCount];
    public GameObject[] kind1Marks = new GameObject[RowCount];
    public GameObject[] kind2Marks = new GameObject[RowCount];
    public UITexture[] ballPictures = new UITexture[RowCount];
    public UILabel[] amountLabels = new UILabel[RowCount];
    public GameObject closeButton;

    void Start()
    {
        if (closeButton != null)
            UIEventListener.Get(closeButton).onClick = OnClick;
    }

    // Fewer than three rows in the table leave the remaining rows as the prefab shows them.
    public override void OnOpen(bool firstTime)
    {
        RankingRewardInfo[] rows = RankManager.GetInstance().GetGradeRewardRows((RankingType)1);
        var shown = new System.Text.StringBuilder();
        for (int i = 0; i < RowCount && i < rows.Length; ++i)
        {
            RankingRewardInfo row = rows[i];
            shown.Append(i > 0 ? ", " : "").Append(row.rewardKind).Append(' ').Append(row.rewardAmount);
            Show(kind3Marks, i, row.rewardKind == 3);
            Show(kind1Marks, i, row.rewardKind == 1);
            Show(kind2Marks, i, row.rewardKind == 2);
            UITexture ball = i < ballPictures.Length ? ballPictures[i] : null;
            if (ball != null)
                ball.gameObject.SetActive(row.rewardKind == 4);
            if (row.rewardKind >= 1 && row.rewardKind <= 3 && i < amountLabels.Length && amountLabels[i] != null)
                amountLabels[i].text = Localization.instance.Format(LabelHelper.CountFormatKey, row.rewardAmount);
            if (row.rewardKind == 4 && ball != null)
                ball.mainTexture = BallPicture.Load(row.rewardId);
        }
        Debug.Log("rank reward preview: rows [" + shown + "]");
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
