using KorvaEngine;

// After a game: the friend of the invitation the player sent, which is no longer pending.
public class PanelInvitationNote : PanelBase
{
    public UILabel nameLabel;

    public override void OnOpen(bool firstTime)
    {
        InviteInfo partner = MatchInvite.GetInstance().Partner;
        if (nameLabel != null)
            nameLabel.text = partner != null ? partner.name : "";
        Debug.Log("invitation note: " + (partner != null ? partner.name : "nobody"));
    }
}
