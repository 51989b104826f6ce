using KorvaEngine;

// One reward row's marker on the mission track: its kind's icon, and the mark when it is the
// current step.
public class PanelPopupMissionProgressMarker : GameBehaviour
{
    public GameObject[] kindIcons = new GameObject[PanelPopupMissionProgressReward.KindCount];
    public GameObject currentMark;

    public void SetData(MissionRewardInfo row, bool isCurrent)
    {
        for (int k = 0; k < kindIcons.Length; ++k)
        {
            if (kindIcons[k] != null)
                kindIcons[k].SetActive(row != null && k == row.RewardKind);
        }
        if (currentMark != null)
            currentMark.SetActive(isCurrent);
    }
}
