using KorvaEngine;

// A player's card on the invitation popup: picture, grade and name.
public class InvitePlayerCard : MonoBehaviour
{
    public UITexture pictureWidget;
    public UISprite gradeWidget;
    public UILabel nameLabel;

    // Social players' pictures come from the social network; the local player shows their own.
    public void Setup(bool isLocalPlayer, bool isSocialPlayer, string playerName, string socialId, int grade)
    {
        AccountInfoManager accounts = AccountInfoManager.GetInstance();
        if (pictureWidget != null)
        {
            pictureWidget.mainTexture = accounts.defaultPicture;
            string pictureId = isLocalPlayer ? PlayerData.GetInstance().socialId : socialId;
            if (isLocalPlayer || isSocialPlayer)
            {
                if (string.IsNullOrEmpty(pictureId))
                {
                    if (!isLocalPlayer)
                        pictureWidget.mainTexture = accounts.noIdPicture;
                }
                else
                {
                    UITexture widget = pictureWidget;
                    SocialManager.GetInstance().GetPicture(pictureId, (ok, picture) =>
                    {
                        if (widget != null)
                            widget.mainTexture = ok && picture != null ? picture : accounts.defaultPicture;
                    });
                }
            }
        }
        if (nameLabel != null)
            nameLabel.text = playerName ?? "";
        if (gradeWidget != null)
            gradeWidget.spriteName = AccountInfoManager.GetGradeIconName(grade);
    }
}
