using System;
using KorvaEngine;

// The lobby's home menu: its mode buttons record the kind of game and the lobby screen that
// prepares it (the lobby opens that screen once no popup covers it); the invitation button opens
// the friend invitation. Beside them the social link: its button while the account is not
// linked, the invitation reward once it is, and a few friends to invite once that is claimed.
public class PanelLobbyPlayMenu : PanelBase
{
    const CommonDefine.RewardType InviteRewardType = InviteRewardView.RewardType;

    public GameObject firstModeButton;
    public GameObject secondModeButton;
    public GameObject invitationButton;
    public GameObject thirdModeButton;
    public GameObject socialLinkButton;
    public GameObject inviteRewardButton;
    // Shown while linked and the invitation reward is still to be claimed.
    public GameObject linkedObject;
    public GameObject rewardAvailableObject;
    // Shown while not linked, the first with social rewards on, the second with them off.
    public GameObject unlinkedRewardObject;
    public GameObject unlinkedPlainObject;
    public FriendInviteList friendList;
    public UILabel inviteRewardLabel;
    public InviteRewardView inviteRewardView;
    // The game's page on the social network, which the invitation reward sends the player to.
    public string socialPageAddress = "";

    Action<object, object> reply;
    bool lastLinked;
    bool lastClaimed;

    public override void OnOpen(bool firstTime)
    {
        if (firstTime)
        {
            if (ListenToClicks(OnClickButton, firstModeButton, secondModeButton, invitationButton, thirdModeButton,
                               socialLinkButton, inviteRewardButton) > 0)
                Debug.LogError(name + ": the play menu misses one of its buttons");
        }
        RefreshLinkState();
        AccountRewardInfo row = AccountRewardManager.GetInstance().GetRewardInfo(InviteRewardType);
        long amount = row != null && row.goodsKind == 2 ? row.amount : 0;
        BalanceCounter.Show(inviteRewardLabel, amount);
        if (inviteRewardView != null)
            inviteRewardView.Refresh();
    }

    public override void OnUpdate()
    {
        if (PlayerData.GetInstance().IsSocialLinked() != lastLinked || !CanClaimInviteReward() != lastClaimed)
            RefreshLinkState();
    }

    static bool CanClaimInviteReward()
    {
        return AccountRewardManager.GetInstance().CanReceive(InviteRewardType);
    }

    public void RefreshLinkState()
    {
        lastLinked = PlayerData.GetInstance().IsSocialLinked();
        lastClaimed = !CanClaimInviteReward();
        bool rewardsOn = GameConfig.GetInstance().RewardsEnabled;
        SetActive(socialLinkButton, !lastLinked);
        SetActive(unlinkedRewardObject, !lastLinked && rewardsOn);
        SetActive(unlinkedPlainObject, !lastLinked && !rewardsOn);
        SetActive(linkedObject, lastLinked && !lastClaimed);
        SetActive(rewardAvailableObject, lastLinked && !lastClaimed);
        SetActive(inviteRewardButton, lastLinked && !lastClaimed);
        if (friendList == null)
            return;
        if (lastLinked && lastClaimed)
            friendList.Show();
        else
            friendList.Hide();
        Debug.Log("lobby: play menu " + (lastLinked ? "linked" : "not linked") + (lastClaimed ? "" : ", invitation reward open"));
    }

    public void SetReply(Action<object, object> callback) { reply = callback; }

    public void RaiseReply(object first, object second)
    {
        if (reply != null)
            reply(first, second);
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == firstModeButton)
            Choose(CommonDefine.GameMode.RandomMatch, 1);
        else if (clicked == secondModeButton)
            // Screen 2 is the stage select, which lists the single-player stages in mode 2 only.
            Choose(CommonDefine.GameMode.SecondMatch, 2);
        else if (clicked == invitationButton)
            InvitePopup.ShowScenePopup();
        else if (clicked == thirdModeButton)
            Choose(CommonDefine.GameMode.SecondMatch, 1);
        else if (clicked == socialLinkButton)
            SocialRequests.RequestFriends(ok =>
            {
                if (ok)
                    PopupController.GetInstance().ShowDailyPopup();
            });
        else if (clicked == inviteRewardButton && CanClaimInviteReward())
            SocialManager.GetInstance().OpenPageAndClaimReward(socialPageAddress);
    }

    static void Choose(CommonDefine.GameMode mode, int screen)
    {
        GameModeState.GetInstance().mode = (int)mode;
        LobbyPhase.SetPendingScreen(screen);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null && target.activeSelf != active)
            target.SetActive(active);
    }
}
