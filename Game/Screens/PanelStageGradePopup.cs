using KorvaEngine;

// The player's grade beside the grade range of one stage, with one of two texts for a player
// whose grade is above the stage's range and one who is not.
public class PanelStageGradePopup : PanelBase
{
    public const string TooHighTitleKey = "StageGradeTooHighTitle";
    public const string TooHighBodyKey = "StageGradeTooHighBody";
    public const string InRangeTitleKey = "StageGradeTitle";
    public const string InRangeBodyKey = "StageGradeBody";

    public UILabel titleLabel;
    public UILabel gradeNameLabel;
    public UISprite gradeIcon;
    public UISprite[] stepIcons = new UISprite[0];
    public UILabel bodyLabel;

    int stageId;

    public void SetStageId(int id)
    {
        stageId = id;
    }

    public override void OnOpen(bool firstTime)
    {
        AccountInfoManager accounts = AccountInfoManager.GetInstance();
        CommonDefine.UserGrade grade = PlayerData.GetInstance().GetGrade();
        int step = (int)grade;
        if (gradeNameLabel != null)
            gradeNameLabel.text = accounts.GetGradeName(grade);
        if (gradeIcon != null)
            gradeIcon.spriteName = AccountInfoManager.GetGradeIconName(step);
        StageInfo stage = StageInfoManager.GetInstance().FindStage(stageId);
        if (stage == null)
        {
            Debug.LogError(name + ": no stage " + stageId);
            return;
        }
        for (int i = 0; i < stepIcons.Length; ++i)
        {
            if (stepIcons[i] == null)
                continue;
            int k = i + stage.lowestLevel;
            bool shown = k <= stage.highestLevel;
            stepIcons[i].gameObject.SetActive(shown);
            if (shown)
                stepIcons[i].spriteName = AccountInfoManager.GetGradeIconName(k);
        }
        bool tooHigh = stage.highestLevel < step;
        if (titleLabel != null)
            titleLabel.text = Localization.instance.Get(tooHigh ? TooHighTitleKey : InRangeTitleKey);
        if (bodyLabel != null)
            bodyLabel.text = Localization.instance.Get(tooHigh ? TooHighBodyKey : InRangeBodyKey);
    }
}
