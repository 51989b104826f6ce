using KorvaEngine;

// A received reward of one of five kinds (0 to 4; 4 is a ball) with its amount.
public class PanelRewardReceived : PanelBase
{
    public const string AmountKey = "RewardReceivedAmount";

    // By kind: 0, 1, 2, 3 and 4 (the ball).
    public GameObject[] kindObjects = new GameObject[5];
    public UITexture ballIcon;
    public UILabel amountLabel;

    int kind = 1;
    int amount;
    int ballId;

    public int Kind { get { return kind; } }
    public int Amount { get { return amount; } }
    public int BallId { get { return ballId; } }

    public void Set(int kind, int amount, int ballId)
    {
        this.kind = kind;
        this.amount = amount;
        this.ballId = ballId;
    }

    public override void OnOpen(bool firstTime)
    {
        for (int i = 0; i < kindObjects.Length; ++i)
        {
            if (kindObjects[i] != null)
                kindObjects[i].SetActive(i == kind);
        }
        if (kind == (int)CommonDefine.GoodsKind.Ball && ballIcon != null)
        {
            // The ball's own picture, as the reward row shows it.
            Texture icon = BallPicture.Load(ballId);
            if (icon != null)
                ballIcon.mainTexture = icon;
            else
                Debug.LogWarning(name + ": no picture of the rewarded ball " + ballId);
        }
        if (amountLabel != null)
            amountLabel.text = Localization.instance.Format(AmountKey, amount);
    }
}
