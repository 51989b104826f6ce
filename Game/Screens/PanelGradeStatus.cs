using KorvaEngine;

// The player's grade, chips and progress towards the next grade: a marker along the track of the
// six grades. The grade is the one the chips give, as on the lobby, not the player's level: the
// levels run far past the grades' pictures and names.
public class PanelGradeStatus : PanelBase
{
    public const int GradeSteps = 6;

    public UISprite gradeIcon;
    public UILabel gradeNameLabel;
    public UILabel chipsLabel;
    public GameObject closeButton;
    public Transform marker;
    public Transform trackStart;
    public Transform trackEnd;

    void Start()
    {
        if (ListenToClicks(OnClickClose, closeButton) > 0)
            Debug.LogError(name + ": the grade status has no close button");
    }

    public override void OnOpen(bool firstTime)
    {
        long chips = PlayerData.GetInstance().money;
        AccountInfoManager grades = AccountInfoManager.GetInstance();
        CommonDefine.UserGrade grade = grades.GetGradeForMoney(chips);
        if (gradeIcon != null)
            gradeIcon.spriteName = AccountInfoManager.GetGradeIconName((int)grade);
        string gradeName = grades.GetGradeName(grade);
        if (gradeNameLabel != null)
            gradeNameLabel.text = gradeName;
        if (chipsLabel != null)
            chipsLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, chips);
        float progress = grades.GetGradeProgress(chips, CommonDefine.UserGrade.Grade0, (CommonDefine.UserGrade)GradeSteps);
        if (marker != null && trackStart != null && trackEnd != null)
        {
            Vector3 start = trackStart.position, at = marker.position;
            marker.position = new Vector3(start.x + (trackEnd.position.x - start.x) * progress, at.y, at.z);
        }
        Debug.Log("grade status: grade " + (int)grade + " (" + gradeName + "), chips " + chips + ", progress " +
                  progress.ToString("0.000", System.Globalization.CultureInfo.InvariantCulture));
    }

    void OnClickClose(GameObject clicked)
    {
        Close();
    }
}
