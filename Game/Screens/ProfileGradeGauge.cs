using KorvaEngine;

// The profile's grade gauge: a marker along the six grade steps by the player's chips, and the
// chips as a number.
public class ProfileGradeGauge : MonoBehaviour
{
    public Transform marker;
    public Transform start;
    public Transform end;
    public UILabel pointsLabel;

    void Update()
    {
        long points = PlayerData.GetInstance().money;
        float t = AccountInfoManager.GetInstance().GetGradeProgress(points, (CommonDefine.UserGrade)0, (CommonDefine.UserGrade)6);
        if (marker != null && start != null && end != null)
            marker.localPosition = start.localPosition + (end.localPosition - start.localPosition) * t;
        if (pointsLabel != null)
            pointsLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, points);
    }
}
