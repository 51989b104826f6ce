using KorvaEngine;

// The slot of a currency page that pays the video offer's reward (the account reward of type 11, as
// the free-chips screen's video rows show it) for watching a video advertisement; small amounts and
// large ones have labels of their own.
public class ShopVideoOfferSlot : GameBehaviour
{
    public const long LargeAmountFrom = 10000;
    public const CommonDefine.RewardType RewardType = (CommonDefine.RewardType)11;

    public GameObject button;
    public UILabel smallAmountLabel;
    public UILabel largeAmountLabel;
    bool subscribed;

    void Start()
    {
        if (button != null)
            UIEventListener.Get(button).onClick = OnClick;
    }

    public void Show()
    {
        gameObject.SetActive(true);
        AccountRewardInfo reward = AccountRewardManager.GetInstance().GetRewardInfo(RewardType);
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

    // The offer's reward is the first kind of video reward: a video watched to its end from this
    // slot asks the server for it (3039) once; one skipped, or shown from elsewhere, asks nothing.
    void OnClick(GameObject clicked)
    {
        VideoAdManager videos = Videos();
        if (videos == null || !videos.CanShowVideo())
            return;
        if (!subscribed)
        {
            VideoAdManager.onVideoCompleted += OnVideoCompleted;
            subscribed = true;
        }
        videos.ShowVideo();
    }

    void OnVideoCompleted(string rewardKey, bool skipped)
    {
        Unsubscribe();
        Debug.Log("shop: the video offer's video was " + (skipped ? "skipped" : "watched"));
        if (!skipped)
            ServerConnectionManager.GetInstance().Request3039();
    }

    void Unsubscribe()
    {
        if (!subscribed)
            return;
        VideoAdManager.onVideoCompleted -= OnVideoCompleted;
        subscribed = false;
    }

    void OnDestroy()
    {
        Unsubscribe();
    }
}
