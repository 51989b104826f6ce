using KorvaEngine;

// The friend the player has invited to a match, shown on the lobby's status bar while the
// invitation runs.
public class InviteFriendBadge : GameBehaviour
{
    public UITexture pictureWidget;
    public UILabel nameLabel;

    public void Show()
    {
        InviteInfo target = MatchInvite.GetInstance().Partner;
        if (target == null)
            return;
        if (pictureWidget != null)
        {
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
            // text2 is the target's social id.
            if (target.text2.Length > 0)
            {
                UITexture widget = pictureWidget;
                SocialManager.GetInstance().GetPicture(target.text2, (ok, picture) =>
                {
                    if (ok && picture != null && widget != null)
                        widget.mainTexture = picture;
                });
            }
        }
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, target.text1, target.name);
        gameObject.SetActive(true);
        Debug.Log("invite badge: shown for " + target.name);
    }

    public void Hide()
    {
        gameObject.SetActive(false);
    }

    public bool IsShown()
    {
        return gameObject.activeSelf;
    }
}
