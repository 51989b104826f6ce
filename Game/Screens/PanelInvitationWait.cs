using KorvaEngine;

// The other player's name and picture while a friend-match invitation is under way.
public class PanelInvitationWait : PanelBase
{
    public const string WaitingFormatKey = "InvitationWaiting";

    public UITexture pictureWidget;
    public UILabel nameLabel;

    public override void OnOpen(bool firstTime)
    {
        InviteInfo other = MatchInvite.GetInstance().Partner;
        if (other == null)
        {
            Close();
            return;
        }
        if (nameLabel != null)
            nameLabel.text = Localization.instance.Format(WaitingFormatKey,
                LabelHelper.TextOrFallback(nameLabel, other.text1, other.name));
        if (pictureWidget != null)
        {
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
            if (other.text2.Length > 0)
            {
                UITexture widget = pictureWidget;
                SocialManager.GetInstance().GetPicture(other.text2, (ok, picture) =>
                {
                    if (ok && picture != null && widget != null)
                        widget.mainTexture = picture;
                });
            }
        }
    }
}
