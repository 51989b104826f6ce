using KorvaEngine;

// The selected stage as the stage entry panel shows it: its name, frames and players.
public class StageInfoView : GameBehaviour
{
    public UILabel nameLabel;
    public UILabel frameCountLabel;
    public UILabel playerCountLabel;

    public void Refresh()
    {
        StageInfo row = StageSelection.GetInstance().GetSelectedStage();
        if (row == null)
        {
            Debug.LogWarning(name + ": no stage is selected");
            return;
        }
        Localization texts = Localization.instance;
        if (nameLabel != null)
            nameLabel.text = row.name;
        if (frameCountLabel != null)
            frameCountLabel.text = texts.Format(PanelStageSelectSingleSlot.FrameCountFormatKey, StageRules.FrameCount(row));
        if (playerCountLabel != null)
            playerCountLabel.text = texts.Format(StageRules.PlayerCountFormatKey, StageRules.ShownPlayerCount(row));
    }
}
