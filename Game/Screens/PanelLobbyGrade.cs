using KorvaEngine;

// The player's grade on the lobby: its picture and name, the chips it follows from, and a marker
// along the six grades' track; redrawn when the chips change. The player button opens the
// player's own profile.
public class PanelLobbyGrade : PanelBase
{
    public const int GradeSteps = 6;

    public UISprite gradeSprite;
    public UILabel gradeLabel;
    public Transform progressMarker;
    public Transform trackStart;
    public Transform trackEnd;
    public UILabel gradePointLabel;
    public GameObject playerButton;

    long lastPoints = -1;

    void Start()
    {
        if (playerButton != null)
            UIEventListener.Get(playerButton).onClick = OnClickPlayer;
    }

    public override void OnOpen(bool firstTime)
    {
        Redraw();
    }

    public override void OnUpdate()
    {
        if (PlayerData.GetInstance().money != lastPoints)
            Redraw();
    }

    void Redraw()
    {
        long points = PlayerData.GetInstance().money;
        lastPoints = points;
        AccountInfoManager grades = AccountInfoManager.GetInstance();
        CommonDefine.UserGrade grade = grades.GetGradeForMoney(points);
        if (gradeSprite != null)
            gradeSprite.spriteName = AccountInfoManager.GetGradeIconName((int)grade);
        if (gradeLabel != null)
            gradeLabel.text = grades.GetGradeName(grade);
        BalanceCounter.Show(gradePointLabel, points);
        if (progressMarker != null && trackStart != null && trackEnd != null)
        {
            float p = grades.GetGradeProgress(points, CommonDefine.UserGrade.Grade0, (CommonDefine.UserGrade)GradeSteps);
            Vector3 start = trackStart.localPosition;
            progressMarker.localPosition = start + (trackEnd.localPosition - start) * p;
        }
    }

    void OnClickPlayer(GameObject clicked)
    {
        if (PopupController.GetInstance() != null)
            PopupController.GetInstance().ShowProfilePopup();
    }
}
