using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// After a level-up: the new level and its reward, and two social actions with their rewards
// (inviting friends, posting on the micro-blog). Closing it offers the balls that unlock at the
// new level and that the player does not own.
public class PanelPopupLevelUp : PanelBase
{
    public const string RewardKey = "LevelUpReward";
    public const string LevelTextKey = "LevelUpText";
    public const string PostSuffixKey = "LevelUpPostSuffix";
    public const string InviteTitleKey = "LevelUpInviteTitle";
    public const string InviteTextKey = "LevelUpInviteText";
    public const string InviteCaptionKey = "LevelUpInviteCaption";
    // The social share's account reward, which the invite button earns.
    public const CommonDefine.RewardType InviteRewardType = (CommonDefine.RewardType)3;

    public UILabel levelLabel;
    public LevelRewardView reward;
    public GameObject inviteButton;
    public GameObject postButton;
    public GameObject inviteRewardBox;
    public GameObject[] inviteRewardKinds = new GameObject[3];
    public UILabel inviteAmountLabel;
    public GameObject postRewardBox;
    public GameObject[] postRewardKinds = new GameObject[3];
    public UILabel postAmountLabel;
    public PanelNewBallOffer newBallOfferPopup;

    AccountPeriodicRewardInfo shownPostReward;

    public override void OnOpen(bool firstTime)
    {
        foreach (GameObject button in new[] { inviteButton, postButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnClick;
        }
        int level = PlayerData.GetInstance().level;
        if (levelLabel != null)
            levelLabel.text = level.ToString(CultureInfo.InvariantCulture);
        if (reward != null)
            reward.Show(level, RewardKey);
        Debug.Log("level up: level " + level);
        ShowInviteReward();
        MurmurManager.loginFailedEvent += OnLoginFailed;
        MurmurManager.requestFailedEvent += OnRequestFailed;
        if (postButton != null)
            postButton.SetActive(true);
        shownPostReward = null;
        ShowPostReward();
    }

    public override void OnUpdate()
    {
        ShowPostReward();
    }

    // Every handler leaves with the popup, whatever became of a pending post or login: one left
    // behind would take another screen's later answer as this popup's and claim its reward again.
    public override void OnClose()
    {
        MurmurManager.loginFailedEvent -= OnLoginFailed;
        MurmurManager.requestFailedEvent -= OnRequestFailed;
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
        BallOfferInfo[] offers = NewBallOffers(PlayerData.GetInstance().level);
        if (offers.Length > 0 && newBallOfferPopup != null)
        {
            newBallOfferPopup.SetOffers(offers);
            PanelManager.ShowPanel(newBallOfferPopup);
        }
    }

    // The ball offers, in table order, that unlock at this level and that the player does not own.
    public static BallOfferInfo[] NewBallOffers(int level)
    {
        var offers = new List<BallOfferInfo>();
        PlayerEquipment equipment = PlayerEquipment.GetInstance();
        foreach (BallOfferInfo offer in ShopInfoManager.GetInstance().GetBallOffers())
        {
            if (!equipment.HasBall(offer.ballId) && offer.levelThreshold == level)
                offers.Add(offer);
        }
        return offers.ToArray();
    }

    void ShowInviteReward()
    {
        AccountRewardInfo row = AccountRewardManager.GetInstance().GetOfferedRewardInfo(InviteRewardType);
        SetActive(inviteRewardBox, row != null);
        if (row != null)
            ShowKind(inviteRewardKinds, inviteAmountLabel, row.goodsKind, row.amount);
    }

    void ShowPostReward()
    {
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        rewards.UpdateTimers();
        AccountPeriodicRewardInfo entry = GameConfig.GetInstance().RewardsEnabled
            ? rewards.FindEntry(CommonDefine.PeriodicRewardType.Timed) : null;
        if (entry == null)
        {
            shownPostReward = null;
            SetActive(postRewardBox, false);
            return;
        }
        if (shownPostReward != null && shownPostReward.step == entry.step)
            return;
        shownPostReward = entry;
        SetActive(postRewardBox, true);
        ShowKind(postRewardKinds, postAmountLabel, entry.goodsKind, entry.amount);
    }

    static void ShowKind(GameObject[] kinds, UILabel amountLabel, int kind, long amount)
    {
        for (int k = 0; kinds != null && k < kinds.Length; ++k)
            SetActive(kinds[k], k == kind);
        BalanceCounter.Show(amountLabel, amount);
    }

    string LevelText()
    {
        return Localization.instance.Format(LevelTextKey, PlayerData.GetInstance().level);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == inviteButton)
        {
            // Inviting needs the social account: without one the tap signs in and asks for the friends.
            if (!PlayerData.GetInstance().IsSocialLinked())
                SocialRequests.RequestFriends(null);
            else
                Invite();
        }
        else if (clicked == postButton)
        {
            // One handler however often the button is pressed before the answer: each would claim
            // the reward again.
            if (MurmurBinding.IsLoggedIn())
            {
                MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
                MurmurManager.requestSucceededEvent += OnRequestSucceeded;
                MurmurBinding.PostStatusUpdate(LevelText() + Localization.instance.Get(PostSuffixKey));
            }
            else
            {
                MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
                MurmurManager.loginSucceededEvent += OnLoginSucceeded;
                MurmurBinding.ShowLoginDialog();
            }
        }
    }

    // A sent request earns the share reward and closes the popup; a failed one leaves it open.
    void Invite()
    {
        Localization texts = Localization.instance;
        PanelSharePopupBase.SendShareRequest(this, texts.Get(InviteTitleKey), texts.Get(InviteTextKey), LevelText(),
            texts.Get(InviteCaptionKey), () =>
            {
                if (gameObject.activeSelf)
                    Close();
            });
    }

    // The post waits for the next press once logged in.
    void OnLoginSucceeded(string user)
    {
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
        if (AccountRewardManager.GetInstance().CanReceive(CommonDefine.RewardType.Sharing))
            ServerConnectionManager.GetInstance().Request3035();
    }

    void OnLoginFailed(string error)
    {
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
    }

    void OnRequestSucceeded(object reply)
    {
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
        if (AccountRewardManager.GetInstance().FindEntry(CommonDefine.PeriodicRewardType.Timed) != null)
            ServerConnectionManager.GetInstance().Request3041(0);
        Close();
    }

    void OnRequestFailed(string error)
    {
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
