using KorvaEngine;

// A friend who plays the stage: their picture and a challenge button that prepares a friend
// match on the stage, once the level range and the stake allow it.
public class PanelStageSelectFriendSlot : MonoBehaviour
{
    public UITexture picture;
    public GameObject challengeButton;
    public AudioClip buttonSound;

    SocialFriend friend;
    int stageId;

    public SocialFriend Friend { get { return friend; } }

    void Start()
    {
        if (challengeButton != null)
            UIEventListener.Get(challengeButton).onClick = OnClick;
    }

    public void Set(SocialFriend entry, int stage)
    {
        friend = entry;
        stageId = stage;
        if (picture == null)
            return;
        if (entry == null || !entry.hasId)
        {
            picture.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
            return;
        }
        UITexture widget = picture;
        // A failed download leaves the picture the widget has.
        SocialManager.GetInstance().GetPicture(entry.userId, (ok, texture) =>
        {
            if (ok && texture != null && widget != null)
                widget.mainTexture = texture;
        });
    }

    public void OnClick(GameObject button)
    {
        if (button != challengeButton || friend == null)
            return;
        StageInfo row = StageInfoManager.GetInstance().FindStage(stageId);
        if (row == null)
        {
            Debug.LogError("stage select: the challenged stage " + stageId + " is not in the stage table");
            return;
        }
        if (!StageRules.IsLevelAllowed(row, false))
        {
            StageRules.RefuseLevel(row, buttonSound);
            return;
        }
        if (StageRules.ExperienceTotal() < StageRules.Stake(row))
        {
            ShopUI.OpenState4();
            SoundManager.PlayOnce(buttonSound);
            return;
        }
        MatchInvite.GetInstance().SetOutgoing(friend.userId, friend.gameId, friend.name, friend.userId, "");
        GameModeState.GetInstance().mode = (int)CommonDefine.GameMode.FriendMatch;
        StageSelection.GetInstance().SelectStage(stageId);
        Debug.Log("stage select: friend " + friend.userId + " challenged on stage " + stageId);
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
    }
}
