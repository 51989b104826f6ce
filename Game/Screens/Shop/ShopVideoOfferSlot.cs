using KorvaEngine;

// The slot of a currency page that pays the video offer's reward (periodic reward 11) for watching
// a video advertisement; small amounts and large ones have labels of their own.
public class ShopVideoOfferSlot : GameBehaviour
{
    public const long LargeAmountFrom = 10000;

    public GameObject button;
    public UILabel smallAmountLabel;
    public UILabel largeAmountLabel;

    void Start()
    {
        if (button != null)
            UIEventListener.Get(button).onClick = OnClick;
    }

    public void Show()
    {
        gameObject.SetActive(true);
        AccountPeriodicRewardInfo reward = AccountRewardManager.GetInstance().FindEntry(CommonDefine.PeriodicRewardType.VideoOffer);
        if (reward == null || reward.goodsKind != 1)
            return;
        bool large = reward.amount >= LargeAmountFrom;
        string text = Localization.instance.Format(LabelHelper.CountFormatKey, reward.amount);
        Show(smallAmountLabel, !large, text);
        Show(largeAmountLabel, large, text);
    }

    static void Show(UILabel label, bool shown, string text)
    {
        if (label == null)
            return;
        label.gameObject.SetActive(shown);
        if (shown)
            label.text = text;
    }

    public void Hide()
    {
        gameObject.SetActive(false);
    }

    public static VideoAdManager Videos()
    {
        PluginManager plugins = PluginManager.Instance;
        return plugins != null ? plugins.GetVideoAdManager() : null;
    }

    void OnClick(GameObject clicked)
    {
        VideoAdManager videos = Videos();
        if (videos != null)
            videos.ShowVideo();
    }
}
