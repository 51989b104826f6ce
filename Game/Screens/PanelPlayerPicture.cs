using System.Collections;
using KorvaEngine;

// A friend's grade, picture and name, the name written once it is known.
public class PanelPlayerPicture : PanelBase
{
    public UISprite gradeWidget;
    public UITexture pictureWidget;
    public UILabel nameLabel;

    FriendEntry friend;

    public FriendEntry Friend { get { return friend; } }

    public void Show(FriendEntry entry)
    {
        friend = entry;
        if (entry == null)
            return;
        if (gradeWidget != null)
            gradeWidget.spriteName = AccountInfoManager.GetGradeIconName(entry.grade);
        if (pictureWidget != null)
        {
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
            if (entry.pictureUserId.Length > 0)
            {
                UITexture widget = pictureWidget;
                SocialManager.GetInstance().GetPicture(entry.pictureUserId, (ok, picture) =>
                {
                    if (ok && picture != null && widget != null)
                        widget.mainTexture = picture;
                });
            }
        }
        Open();
        StartCoroutine(WaitForName());
    }

    IEnumerator WaitForName()
    {
        while (friend != null && !friend.nameReady)
            yield return null;
        if (friend != null && nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, friend.displayName, friend.id);
    }

    public override void OnClose()
    {
        StopAllCoroutines();
    }
}
