using KorvaEngine;

// The reward of periodic reward type 1 (linking the social account) as the friend screen previews
// it, shown again each time the slot is. With no row of type 1 nothing of a reward shows (both
// reward blocks hidden); a ball the ball table does not know shows no icon. Both are logged.
public class RewardPreviewSlot : MonoBehaviour
{
    public const CommonDefine.RewardType RewardType = (CommonDefine.RewardType)1;

    public GameObject rewardOnObject;
    public GameObject secondRewardOnObject;
    public GameObject rewardOffObject;
    // For every reward kind but 1.
    public GameObject generalRewardBlock;
    public GameObject kind1Block;
    public GameObject kind0Icon;
    public GameObject kind2Icon;
    public UITexture ballIcon;
    public UILabel generalAmountLabel;
    public UILabel kind1AmountLabel;

    void OnEnable()
    {
        Refresh();
    }

    public void Refresh()
    {
        bool rewards = GameConfig.GetInstance().RewardsEnabled;
        SetActive(rewardOnObject, rewards);
        SetActive(secondRewardOnObject, rewards);
        SetActive(rewardOffObject, !rewards);
        if (!rewards)
            return;
        AccountRewardInfo reward = AccountRewardManager.GetInstance().GetRewardInfo(RewardType);
        if (reward == null)
        {
            Debug.LogWarning(name + ": no reward row of type " + (int)RewardType + " to preview");
            SetActive(generalRewardBlock, false);
            SetActive(kind1Block, false);
            SetActive(kind0Icon, false);
            SetActive(kind2Icon, false);
            if (ballIcon != null)
                ballIcon.gameObject.SetActive(false);
            return;
        }
        int kind = reward.goodsKind;
        SetActive(generalRewardBlock, kind != 1);
        SetActive(kind1Block, kind == 1);
        SetActive(kind0Icon, kind == 0);
        SetActive(kind2Icon, kind == 2);
        if (ballIcon != null)
        {
            Texture icon = null;
            if (kind == (int)CommonDefine.GoodsKind.Ball)
            {
                icon = BallPicture.Icon(BallInfoManager.GetInstance().GetBallInfo(reward.goodsId));
                if (icon == null)
                    Debug.LogWarning(name + ": no icon of the reward's ball " + reward.goodsId);
            }
            ballIcon.gameObject.SetActive(icon != null);
            if (icon != null)
                ballIcon.mainTexture = icon;
        }
        UILabel amountLabel = kind == 1 ? kind1AmountLabel : generalAmountLabel;
        if (amountLabel != null)
            amountLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, reward.amount);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
