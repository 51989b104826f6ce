using KorvaEngine;

// The grade panel's way to the chips-needed popup: the chips the next grade asks for (the top
// grade asks for its own).
public class ChipsNeededOpener : MonoBehaviour
{
    public GameObject button;
    public PanelPopupChipsNeeded popup;

    void Start()
    {
        if (button == null || popup == null)
            Debug.LogError(name + ": the chips-needed opener has no button or no popup");
        else
            UIEventListener.Get(button).onClick += OnClickButton;
    }

    void OnClickButton(GameObject clicked)
    {
        int grade = (int)PlayerData.GetInstance().GetGrade();
        popup.TargetGrade = Mathf.Min(grade + 1, (int)CommonDefine.UserGrade.Grade6);
        Debug.Log("popups: " + popup.name + " opened by " + clicked.name + " for grade " + popup.TargetGrade);
        PanelManager.ShowPanel(popup);
    }
}
