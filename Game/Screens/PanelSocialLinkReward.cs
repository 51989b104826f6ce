using System.Collections;
using KorvaEngine;

// Asks the player to link the social account, with its reward while social rewards are on. The
// panel closes as soon as the link is recorded, however long the social network takes.
public class PanelSocialLinkReward : PanelBase
{
    public const string RewardKey = "SocialLinkReward";

    // Used while social rewards are on, and while they are off.
    public GameObject rewardLinkButton;
    public GameObject plainLinkButton;
    public GameObject[] rewardObjects = new GameObject[2];
    public GameObject[] noRewardObjects = new GameObject[2];
    public UILabel rewardLabel;

    static bool RewardsOn { get { return GameConfig.GetInstance().RewardsEnabled; } }

    void Start()
    {
        GameObject button = RewardsOn ? rewardLinkButton : plainLinkButton;
        if (button == null)
            Debug.LogError(name + ": no link button for social rewards " + (RewardsOn ? "on" : "off"));
        else
            UIEventListener.Get(button).onClick = OnClickLink;
    }

    public override void OnOpen(bool firstTime)
    {
        bool on = RewardsOn;
        SetAll(rewardObjects, on);
        SetAll(noRewardObjects, !on);
        if (on && rewardLabel != null)
        {
            AccountRewardInfo row = AccountRewardManager.GetInstance().GetRewardInfo(SocialRewardView.RewardType);
            rewardLabel.text = Localization.instance.Format(RewardKey, row != null && row.goodsKind == 1 ? row.amount : 0);
        }
    }

    void OnClickLink(GameObject clicked)
    {
        SocialRequests.RequestFriends(null);
        StartCoroutine(WaitForLink());
    }

    public IEnumerator WaitForLink()
    {
        while (!PlayerData.GetInstance().IsSocialLinked())
            yield return null;
        Close();
    }

    static void SetAll(GameObject[] objects, bool active)
    {
        if (objects == null)
            return;
        foreach (GameObject target in objects)
        {
            if (target != null)
                target.SetActive(active);
        }
    }
}
