using KorvaEngine;

// What the social-network reward (periodic reward 2) gives: its kind's mark, the amount, for a
// ball the ball's picture, and the kind's name.
public class SocialRewardDisplay : MonoBehaviour
{
    // Followed by the kind's number, as the other reward screens name their kinds.
    public const string KindNameKeyPrefix = "RewardKind";
    const CommonDefine.PeriodicRewardType RewardType = CommonDefine.PeriodicRewardType.SocialNetwork;

    public GameObject notKind1Object;
    public GameObject kind1Object;
    public GameObject kind0Object;
    public GameObject kind2Object;
    // Its game object is the ball reward's (kind 4) mark.
    public UITexture picture;
    public UILabel amountLabel;
    public UILabel kind1AmountLabel;
    public UILabel kindNameLabel;

    public void Refresh()
    {
        AccountPeriodicRewardInfo row = AccountRewardManager.GetInstance().FindEntry(RewardType);
        int kind = row != null ? row.goodsKind : -1;
        SetActive(notKind1Object, kind != 1);
        SetActive(kind1Object, kind == 1);
        SetActive(kind0Object, kind == 0);
        SetActive(kind2Object, kind == 2);
        if (picture != null)
            picture.gameObject.SetActive(kind == (int)CommonDefine.GoodsKind.Ball);
        int amount = row != null ? row.amount : 0;
        if (kind == (int)CommonDefine.GoodsKind.Ball && picture != null)
        {
            BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(row.goodsId);
            if (ball == null)
                Debug.LogWarning(name + ": the social reward's ball " + row.goodsId + " is not in the ball table");
            else
                picture.mainTexture = BallPicture.Icon(ball);
        }
        UILabel shown = kind == 1 ? kind1AmountLabel : amountLabel;
        if (shown != null)
            shown.text = Localization.instance.Format(LabelHelper.CountFormatKey, amount);
        if (kindNameLabel != null)
            kindNameLabel.text = row != null ? Localization.instance.Get(KindNameKeyPrefix + kind.ToString(System.Globalization.CultureInfo.InvariantCulture)) : "";
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
