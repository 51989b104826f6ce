using KorvaEngine;

// An old and a new grade, without sharing.
public class PanelGradeChangePopup : PanelBase
{
    public const string TitleKey = "GradeChangeTitle";
    public const string SubtitleKey = "GradeChangeSubtitle";
    public const string NewGradeFormatKey = "GradeChangeNew";
    public const string OldGradeFormatKey = "GradeChangeOld";

    public UILabel titleLabel;
    public UILabel subtitleLabel;
    public UILabel newGradeLabel;
    public UISprite newGradeIcon;
    public UILabel oldGradeLabel;
    public UISprite oldGradeIcon;

    int oldStep;
    int newStep;

    public void SetGrades(int oldGrade, int newGrade)
    {
        oldStep = oldGrade;
        newStep = newGrade;
    }

    public override void OnOpen(bool firstTime)
    {
        Localization texts = Localization.instance;
        AccountInfoManager grades = AccountInfoManager.GetInstance();
        if (titleLabel != null)
            titleLabel.text = texts.Get(TitleKey);
        if (subtitleLabel != null)
            subtitleLabel.text = texts.Get(SubtitleKey);
        if (newGradeLabel != null)
            newGradeLabel.text = texts.Format(NewGradeFormatKey, grades.GetGradeName((CommonDefine.UserGrade)newStep));
        if (oldGradeLabel != null)
            oldGradeLabel.text = texts.Format(OldGradeFormatKey, grades.GetGradeName((CommonDefine.UserGrade)oldStep));
        PanelGradeUpSharePopup.SetIcon(newGradeIcon, newStep);
        PanelGradeUpSharePopup.SetIcon(oldGradeIcon, oldStep);
    }
}
