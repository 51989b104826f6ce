using System.Collections;
using KorvaEngine;

// Sends the player to the store's rating page and, a second later, claims the reward for it.
public class PanelRateRewardPopup : PanelBase
{
    public const float ClaimDelay = 1f;
    public const CommonDefine.RewardType RateRewardType = (CommonDefine.RewardType)0;

    public GameObject rateButton;
    public UILabel rewardLabel;
    public GameObject[] rewardItems = new GameObject[3];
    public GameObject noRewardItem;

    void Start()
    {
        if (rateButton != null)
            UIEventListener.Get(rateButton).onClick = OnClick;
    }

    public override void OnOpen(bool firstTime)
    {
        bool rewards = GameConfig.GetInstance().RewardsEnabled;
        foreach (GameObject item in rewardItems)
        {
            if (item != null)
                item.SetActive(rewards);
        }
        if (noRewardItem != null)
            noRewardItem.SetActive(!rewards);
        if (!rewards || rewardLabel == null)
            return;
        // The rating's own account reward (type 0), not the timed reward of the same number.
        AccountRewardInfo row = AccountRewardManager.GetInstance().GetRewardInfo(RateRewardType);
        long amount = row != null && row.goodsKind == 1 ? row.amount : 0;
        rewardLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, amount);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked != rateButton)
            return;
        string address = GameSetup.Current.GetText(GameSetup.RatePageAddress);
        if (string.IsNullOrEmpty(address))
            Debug.LogWarning("rate popup: no rating page address is set");
        else
            Application.OpenURL(address);
        StopAllCoroutines();
        StartCoroutine(Claim());
    }

    IEnumerator Claim()
    {
        yield return new WaitForSeconds(ClaimDelay);
        ServerConnectionManager.GetInstance().Request3020();
        Close();
    }
}
