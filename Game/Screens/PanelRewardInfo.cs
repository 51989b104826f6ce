using KorvaEngine;

// One reward row on its own: its title, the picture of its kind (a ball's own picture for kind 4;
// kind 3 by its sub-value) and its amount, or the no-amount note for kind 5, which has none.
public class PanelRewardInfo : PanelBase
{
    public const string AmountKey = "RewardInfoAmount";
    public const int NoAmountKind = 5;

    public class Row
    {
        public readonly string textKey;
        public readonly int kind;
        // The ball id for kind 4, the sub-value for kind 3.
        public readonly int value;
        public readonly long amount;

        public Row(string textKey, int kind, int value, long amount)
        {
            this.textKey = textKey ?? "";
            this.kind = kind;
            this.value = value;
            this.amount = amount;
        }
    }

    public UILabel titleLabel;
    public GameObject kind1Object;
    public GameObject kind0Object;
    public GameObject kind2Object;
    public GameObject ballObject;
    // Kind 3 with sub-value 4, and with sub-value 5.
    public GameObject kind3Value4Object;
    public GameObject kind3Value5Object;
    public UITexture ballIcon;
    public UILabel amountLabel;
    public GameObject amountBlock;
    public GameObject noAmountBlock;

    Row reward = new Row("", 0, 0, 0);

    public Row Reward
    {
        get { return reward; }
        set { reward = value ?? new Row("", 0, 0, 0); }
    }

    public override void OnOpen(bool firstTime)
    {
        int kind = reward.kind;
        if (titleLabel != null)
            titleLabel.text = Localization.instance.Get(reward.textKey);
        SetActive(kind1Object, kind == 1);
        SetActive(kind0Object, kind == 0);
        SetActive(kind2Object, kind == 2);
        SetActive(ballObject, kind == (int)CommonDefine.GoodsKind.Ball);
        SetActive(kind3Value4Object, kind == 3 && reward.value == 4);
        SetActive(kind3Value5Object, kind == 3 && reward.value == 5);
        if (kind == (int)CommonDefine.GoodsKind.Ball && ballIcon != null)
        {
            Texture icon = BallPicture.Icon(BallInfoManager.GetInstance().GetBallInfo(reward.value));
            if (icon != null)
                ballIcon.mainTexture = icon;
            else
                Debug.LogWarning(name + ": no picture of the reward's ball " + reward.value);
        }
        string amount = Localization.instance.Format(AmountKey, reward.amount);
        if (amountLabel != null)
            amountLabel.text = amount;
        SetActive(amountBlock, kind != NoAmountKind);
        SetActive(noAmountBlock, kind == NoAmountKind);
        Debug.Log("reward info: " + reward.textKey + " kind " + kind + " value " + reward.value +
                  (kind != NoAmountKind ? " amount " + reward.amount : " no amount"));
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
