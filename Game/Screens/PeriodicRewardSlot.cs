using System.Globalization;
using KorvaEngine;

// One invitation milestone: how many invitations it needs, whether it can still be received (its
// open mark, or the variant's) or is done, and what it gives. Grids sort the milestones by the
// object's name, which grows with the required count.
public class PeriodicRewardSlot : MonoBehaviour
{
    // The negated required count keeps the sign in the name: "slot-000003" sorts before "slot-000005".
    public const string SlotNameFormat = "slot{0:D6}";

    public GameObject openMark;
    public GameObject alternativeOpenMark;
    public GameObject doneMark;
    public UILabel countLabel;
    public UILabel secondCountLabel;
    // Reward kinds 0, 1 and 2, by kind.
    public GameObject[] kindGroups = new GameObject[3];
    public UILabel[] kindAmountLabels = new UILabel[3];
    public GameObject ballGroup;
    public UITexture ballIcon;
    public UILabel ballAmountLabel;
    public bool variant;

    AccountRewardInfo reward;

    public AccountRewardInfo Reward { get { return reward; } }

    public void Bind(AccountRewardInfo row, bool variantFlag)
    {
        reward = row;
        if (row == null)
        {
            Debug.LogWarning(name + ": a milestone without a reward row");
            return;
        }
        var type = (CommonDefine.RewardType)row.rewardType;
        int count = AccountRewardManager.InviteThreshold(type);
        if (AccountRewardManager.GetInstance().CanReceive(type))
        {
            variant = variantFlag;
            SetActive(openMark, !variant);
            SetActive(alternativeOpenMark, variant);
            SetActive(doneMark, false);
            string text = count.ToString(CultureInfo.InvariantCulture);
            if (countLabel != null)
                countLabel.text = text;
            if (secondCountLabel != null)
                secondCountLabel.text = text;
        }
        else
        {
            SetActive(openMark, false);
            SetActive(alternativeOpenMark, false);
            SetActive(doneMark, true);
        }
        foreach (GameObject group in kindGroups)
            SetActive(group, false);
        SetActive(ballGroup, false);
        string amount = Localization.instance.Format(LabelHelper.CountFormatKey, row.amount);
        if (row.goodsKind >= 0 && row.goodsKind < kindGroups.Length)
        {
            SetActive(kindGroups[row.goodsKind], true);
            if (row.goodsKind < kindAmountLabels.Length && kindAmountLabels[row.goodsKind] != null)
                kindAmountLabels[row.goodsKind].text = amount;
        }
        else if (row.goodsKind == (int)CommonDefine.GoodsKind.Ball)
        {
            SetActive(ballGroup, true);
            BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(row.goodsId);
            if (ballIcon != null)
                ballIcon.mainTexture = BallPicture.Icon(ball);
            if (ballAmountLabel != null)
                ballAmountLabel.text = amount;
        }
        gameObject.name = string.Format(CultureInfo.InvariantCulture, SlotNameFormat, -count);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
