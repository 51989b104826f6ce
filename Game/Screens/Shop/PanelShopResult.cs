using KorvaEngine;

// The shop's header: the open state's title and the two currency balances, each a button to its
// currency's page. Currency 1 counts from the shown balance to the new one with a gain or loss
// clip, whoever changed it; currency 0 is rewritten at once.
public class PanelShopResult : PanelBase
{
    // Formatted with the state's number.
    public const string StateTitleKey = "ShopStateTitle";
    public const float DefaultCountUpSeconds = 1.616f;

    public UILabel titleLabel;
    public UILabel currency0Label;
    public UILabel currency1Label;
    public GameObject currency0Button;
    public GameObject currency1Button;
    public Animation balanceAnimation;
    public string gainClip;
    public string lossClip;
    public string idleClip;
    public float countUpSeconds = DefaultCountUpSeconds;

    long currency0Shown = -1;
    long currency1Shown = -1;

    public long Currency1Shown { get { return currency1Shown; } }

    void Start()
    {
        if (currency0Button != null)
            UIEventListener.Get(currency0Button).onClick = OnClick;
        if (currency1Button != null)
            UIEventListener.Get(currency1Button).onClick = OnClick;
    }

    public void SetStateText(int state)
    {
        if (titleLabel != null)
            titleLabel.text = Localization.instance.Format(StateTitleKey, state);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == currency0Button)
            ShopUI.OpenState3();
        else if (clicked == currency1Button)
            ShopUI.OpenState4();
    }

    public override void OnOpen(bool firstTime)
    {
        currency1Shown = PlayerData.GetInstance().money;
        if (currency1Label != null)
            currency1Label.text = Localization.instance.Format(LabelHelper.CountFormatKey, currency1Shown);
        Play(idleClip, false);
    }

    public override void OnUpdate()
    {
        PlayerData player = PlayerData.GetInstance();
        if (player.currency0 != currency0Shown)
        {
            currency0Shown = player.currency0;
            if (currency0Label != null)
                currency0Label.text = Localization.instance.Format(LabelHelper.CountFormatKey, currency0Shown);
        }
        if (player.money != currency1Shown)
        {
            AnimateCurrency1(currency1Shown, player.money);
            currency1Shown = player.money;
        }
    }

    public void AnimateCurrency1(long from, long to)
    {
        StopAllCoroutines();
        Play(to < from ? lossClip : gainClip, false);
        Play(idleClip, true);
        Debug.Log("shop header: currency 1 from " + from + " to " + to + (to < from ? ", loss" : ", gain"));
        StartCoroutine(LabelHelper.CountUp(currency1Label, 0f, countUpSeconds, from, to, true));
    }

    void Play(string clip, bool queued)
    {
        if (balanceAnimation == null || string.IsNullOrEmpty(clip))
            return;
        if (queued)
            balanceAnimation.PlayQueued(clip);
        else
            balanceAnimation.Play(clip);
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }
}
