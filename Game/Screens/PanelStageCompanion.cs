using KorvaEngine;

// A companion of the match and stage screens that shows the selected stage: the phases set its
// stage id before it opens, and its label shows that stage's name.
public class PanelStageCompanion : PanelBase
{
    public int stageId;
    public UILabel nameLabel;

    public override void OnOpen(bool firstTime)
    {
        if (nameLabel == null)
            return;
        StageInfo stage = StageInfoManager.GetInstance().FindStage(stageId);
        nameLabel.text = stage != null ? Localization.Localize(stage.name) : "";
    }
}
