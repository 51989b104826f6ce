using System;
using KorvaEngine;

// The banner and interstitial ads of the ad network under the plugin manager. The banner shows
// and the interstitial is made and shown only while advertising is on; hiding always reaches the
// native half.
public partial class Adlet : MonoBehaviour
{
    const string BannerAdUnit = "korva-lobby-banner";
    const string InterstitialAdUnit = "korva-lobby-interstitial";
    const string ResultMethod = "OnInterstitialResult";
    // The ad network's extras: non-personalised ads.
    const string Extras = "{\"npa\":\"1\"}";

    // Set by nothing in the game: ads are requested as test ads while it is empty.
    public string publisherTag = "";
    bool m_Testing;

    public static event Action InterstitialReceived = delegate { };
    public static event Action InterstitialFailed = delegate { };

    public static Adlet Create(Transform parent)
    {
        var holder = new GameObject();
        holder.transform.parent = parent;
        return holder.AddComponent<Adlet>();
    }

    void Awake()
    {
        gameObject.name = typeof(Adlet).Name;
        _RegisterCallback(gameObject.name, ResultMethod);
    }

    public void CreateInterstitial()
    {
        if (PluginManager.AdsEnabled)
            _CreateInterstitial(InterstitialAdUnit);
    }

    // Advertising off shows no interstitial, whoever asks.
    public void ShowInterstitial()
    {
        if (PluginManager.AdsEnabled)
            _ShowInterstitial();
    }

    public void CreateBanner(BannerSize size, bool show, int horizontal, int vertical)
    {
        m_Testing = string.IsNullOrEmpty(publisherTag);
        _CreateBannerView(BannerAdUnit, size.ToString(), horizontal, vertical);
        ShowOrHide(show);
    }

    public void CreateBannerEx(BannerSize size, bool show, int horizontal, int vertical)
    {
        m_Testing = string.IsNullOrEmpty(publisherTag);
        _CreateBannerViewEx(BannerAdUnit, size.ToString(), horizontal, vertical);
        ShowOrHide(show);
    }

    // A new banner view starts visible: with advertising off it is hidden even when asked to show.
    void ShowOrHide(bool show)
    {
        if (show && PluginManager.AdsEnabled)
            ShowBanner();
        else
            HideBanner();
        RequestBannerAd();
    }

    public void RequestBannerAd()
    {
        _RequestBannerAd(m_Testing, Extras);
    }

    public void ShowBanner()
    {
        if (PluginManager.AdsEnabled)
            _ShowBannerView();
    }

    public void HideBanner()
    {
        _HideBannerView();
    }

    // "true" is a loaded interstitial, heard only while advertising is on; anything else failed.
    public void OnInterstitialResult(string result)
    {
        if (result == "true")
        {
            if (PluginManager.AdsEnabled)
                InterstitialReceived();
        }
        else
            InterstitialFailed();
    }
}
