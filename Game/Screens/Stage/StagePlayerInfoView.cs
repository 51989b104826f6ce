using KorvaEngine;

// The stage entry popup's player view: name, level, grade and picture of the signed-in player,
// with a button to the player's profile popup.
public class StagePlayerInfoView : GameBehaviour
{
    public UITexture picture;
    public UILabel nameLabel;
    public UILabel levelLabel;
    public UISprite grade;
    public GameObject button;

    void Start()
    {
        PanelBase.ListenToClicks(OnClickButton, button);
    }

    void OnClickButton(GameObject clicked)
    {
        PopupController.GetInstance().ShowProfilePopup();
    }

    public void Refresh()
    {
        PlayerData player = PlayerData.GetInstance();
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.displayName, player.loginId);
        if (levelLabel != null)
            levelLabel.text = player.level.ToString(System.Globalization.CultureInfo.InvariantCulture);
        if (grade != null)
            grade.spriteName = AccountInfoManager.GetGradeIconName((int)player.GetGrade());
        if (picture != null && player.profilePicture != null)
            picture.mainTexture = player.profilePicture;
    }
}
