using KorvaEngine;

// The reward of the mission's current step: the icon and amount of its kind.
public class PanelPopupMissionProgressReward : GameBehaviour
{
    public const string AmountKey = "MissionRewardAmount";
    public const int KindCount = 4;

    public GameObject[] kindIcons = new GameObject[KindCount];
    public UILabel[] amountLabels = new UILabel[KindCount];

    public void SetData(MissionRewardInfo row)
    {
        int kind = row != null ? row.RewardKind : -1;
        for (int k = 0; k < kindIcons.Length; ++k)
        {
            if (kindIcons[k] != null)
                kindIcons[k].SetActive(k == kind);
        }
        if (row == null || kind < 0 || kind >= amountLabels.Length || amountLabels[kind] == null)
            return;
        amountLabels[kind].text = Localization.instance.Format(AmountKey, row.Amount);
    }
}
