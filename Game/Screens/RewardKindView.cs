using System.Globalization;
using KorvaEngine;

// A periodic reward as the social-link and invitation views show it: the picture of its kind
// (a ball's own picture for kind 4), its amount and the kind's name.
public abstract class RewardKindView : MonoBehaviour
{
    public const string KindNameKeyFormat = "RewardKind{0}";

    // Shown for every kind but 1, then the ones for kinds 1, 0 and 2.
    public GameObject otherKindsObject;
    public GameObject kind1Object;
    public GameObject kind0Object;
    public GameObject kind2Object;
    public UITexture ballPicture;
    public UILabel kind1AmountLabel;
    public UILabel amountLabel;
    public UILabel kindNameLabel;

    protected void ShowReward(CommonDefine.RewardType type)
    {
        AccountRewardInfo row = AccountRewardManager.GetInstance().GetRewardInfo(type);
        int kind = row != null ? row.goodsKind : 0;
        SetActive(otherKindsObject, kind != 1);
        SetActive(kind1Object, kind == 1);
        SetActive(kind0Object, kind == 0);
        SetActive(kind2Object, kind == 2);
        if (ballPicture != null)
        {
            ballPicture.gameObject.SetActive(kind == (int)CommonDefine.GoodsKind.Ball);
            if (kind == (int)CommonDefine.GoodsKind.Ball)
            {
                BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(row.goodsId);
                Texture picture = BallPicture.Icon(ball);
                if (picture != null)
                    ballPicture.mainTexture = picture;
                else
                    Debug.LogWarning(name + ": no picture of the reward's ball " + row.goodsId);
            }
        }
        long amount = row != null ? row.amount : 0;
        BalanceCounter.Show(kind == 1 ? kind1AmountLabel : amountLabel, amount);
        if (kindNameLabel != null)
            kindNameLabel.text = Localization.instance.Get(string.Format(CultureInfo.InvariantCulture, KindNameKeyFormat, kind));
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
