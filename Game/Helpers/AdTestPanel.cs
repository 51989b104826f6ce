using KorvaEngine;

// A development panel of five buttons that drives the banner, the interstitial and the offer
// wall, and sends the push registration half a minute after it starts. Placed only in the
// development data: it turns advertising on and connects the offer wall with the game setup's
// id and secret, which it never logs.
public class AdTestPanel : MonoBehaviour
{
    const float PushDelay = 30f;
    const string PushMethod = "SendPushRegistration";

    public GameObject offerWallButton;
    public GameObject fullScreenAdButton;
    public GameObject bannerButton;
    public GameObject createInterstitialButton;
    public GameObject showInterstitialButton;
    public string pushUserId = "";
    public bool bannerShown = true;

    void Start()
    {
        if (!DevelopmentOnly.Allows(this))
            return;
        foreach (GameObject button in new[] { offerWallButton, fullScreenAdButton, bannerButton, createInterstitialButton, showInterstitialButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick += OnClick;
        }
        PluginManager.SetAdsEnabled(true);
        PluginManager plugins = PluginManager.Instance;
        if (plugins == null)
        {
            Debug.LogWarning("AdTestPanel: no plugin manager in the scene: the ad buttons do nothing");
        }
        else
        {
            plugins.GetAdlet().CreateBanner(BannerSize.Banner, false, 1, 1);
            // The engine's only player is the phone's, so the one id and secret pair of the setup.
            GameSetup setup = GameSetup.Current;
            string applicationId = setup.GetText(GameSetup.OfferWallAppId);
            string secretKey = setup.GetText(GameSetup.OfferWallSecretKey);
            if (applicationId.Length == 0 || secretKey.Length == 0)
                Debug.LogWarning("AdTestPanel: " + GameSetup.OfferWallAppId + " or " + GameSetup.OfferWallSecretKey +
                                 " is not set: the offer wall is not connected");
            else
                plugins.GetOfferWallManager().Connect(applicationId, secretKey, "");
        }
        Invoke(PushMethod, PushDelay);
    }

    void SendPushRegistration()
    {
        PushRegistration.Send(pushUserId);
    }

    public void OnClick(GameObject button)
    {
        PluginManager plugins = PluginManager.Instance;
        if (!enabled || button == null || plugins == null)
            return;
        if (button == offerWallButton)
            plugins.GetOfferWallManager().ShowOffers();
        else if (button == fullScreenAdButton)
            plugins.GetOfferWallManager().GetFullScreenAd();
        else if (button == bannerButton)
        {
            bannerShown = !bannerShown;
            if (bannerShown)
                plugins.GetAdlet().ShowBanner();
            else
                plugins.GetAdlet().HideBanner();
        }
        else if (button == createInterstitialButton)
            plugins.GetAdlet().CreateInterstitial();
        else if (button == showInterstitialButton)
            plugins.GetAdlet().ShowInterstitial();
    }
}
