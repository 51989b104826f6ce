using System.Globalization;
using KorvaEngine;

// The social-network reward's box (periodic reward 2): the count still to collect and the next
// step's target, a post button while the reward waits and a page button once it can be claimed,
// and the state mark of (ready, has a count, reward switch). Refreshed whenever the server grants
// a reward.
public class SocialRewardBox : MonoBehaviour
{
    public const string NextStepFormatKey = "SocialRewardNextStep";
    public const string FeedTextKey = "SocialRewardFeed";
    const CommonDefine.PeriodicRewardType RewardType = CommonDefine.PeriodicRewardType.SocialNetwork;

    public GameObject postButton;
    public GameObject pageButton;
    public GameObject waitingWithFlag;
    public GameObject waitingWithoutFlag;
    public GameObject readyWithFlag;
    public GameObject readyWithoutFlag;
    public UILabel nextStepLabel;
    public UILabel countLabel;
    // The game's page on the social network.
    public string pageAddress = "";

    ServerConnectionManager subscribedTo;

    void Start()
    {
        foreach (GameObject button in new[] { postButton, pageButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnClick;
        }
    }

    void OnEnable()
    {
        Refresh();
        if (subscribedTo == null)
        {
            subscribedTo = ServerConnectionManager.GetInstance();
            subscribedTo.OnRewardGranted += OnRewardStateChanged;
        }
    }

    void OnDisable()
    {
        if (subscribedTo != null)
            subscribedTo.OnRewardGranted -= OnRewardStateChanged;
        subscribedTo = null;
    }

    void OnRewardStateChanged(int rewardType, int kind, int id, int amount)
    {
        Refresh();
    }

    public void Refresh()
    {
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        AccountPeriodicRewardInfo row = rewards.FindEntry(RewardType);
        int count = row != null && row.goodsKind == 2 ? row.amount : 0;
        AccountPeriodicRewardInfo next = rewards.FindNextStep(RewardType, rewards.GetStep(RewardType));
        if (next != null)
        {
            count = next.amount;
            if (nextStepLabel != null)
                nextStepLabel.text = Localization.instance.Format(NextStepFormatKey, next.step);
        }
        if (countLabel != null)
            countLabel.text = count.ToString(CultureInfo.InvariantCulture);
        bool ready = rewards.CanReceivePeriodic(RewardType);
        bool hasCount = count > 0;
        bool flag = GameConfig.GetInstance().RewardsEnabled;
        SetActive(pageButton, ready);
        SetActive(postButton, !ready && hasCount);
        SetActive(readyWithFlag, ready && flag);
        SetActive(readyWithoutFlag, ready && !flag);
        SetActive(waitingWithFlag, !ready && hasCount && flag);
        SetActive(waitingWithoutFlag, !ready && hasCount && !flag);
    }

    // Without a linked account both buttons ask for the friend list, which links it.
    public void OnClick(GameObject clicked)
    {
        bool linked = PlayerData.GetInstance().IsSocialLinked();
        if (clicked == postButton)
        {
            if (linked)
                SocialRequests.PostFeed(Localization.instance.Get(FeedTextKey));
            else
                SocialRequests.RequestFriends(null);
        }
        else if (clicked == pageButton)
        {
            if (linked)
                SocialManager.GetInstance().OpenPageAndClaimReward(pageAddress);
            else
                SocialRequests.RequestFriends(null);
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
