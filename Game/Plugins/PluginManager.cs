using KorvaEngine;

// The service plugins' one scene object: the advertising switch, and the banner and interstitial
// ads, the offer wall, the second interstitial client and the rewarded videos created under it.
// It is placed in the start-up scene and lives for the whole run.
public class PluginManager : MonoBehaviour
{
    static PluginManager sInstance;
    // Off until the first login reply (or a plugin test) turns advertising on.
    static bool sAdsEnabled;

    Adlet m_Adlet;
    OfferWallManager m_OfferWall;
    InterstitialAdManager m_Interstitial;
    VideoAdManager m_VideoAds;

    // The stored manager, else the scene's one; never made here.
    public static PluginManager Instance
    {
        get
        {
            if (sInstance == null)
                sInstance = (PluginManager)FindObjectOfType(typeof(PluginManager));
            return sInstance;
        }
    }

    public static bool AdsEnabled { get { return sAdsEnabled; } }

    // Turning advertising off hides the banner; turning it on shows nothing until a screen asks.
    public static void SetAdsEnabled(bool enabled)
    {
        sAdsEnabled = enabled;
        if (enabled)
            return;
        PluginManager manager = Instance;
        if (manager != null && manager.m_Adlet != null)
            manager.m_Adlet.HideBanner();
        else
            Adlet._HideBannerView();
    }

    public Adlet GetAdlet() { return m_Adlet; }

    // A screen's ask for the scene's banner; nothing without the manager.
    public static void ShowBanner(bool show)
    {
        PluginManager manager = Instance;
        Adlet banner = manager != null ? manager.m_Adlet : null;
        if (banner == null)
            return;
        if (show)
            banner.ShowBanner();
        else
            banner.HideBanner();
    }
    public OfferWallManager GetOfferWallManager() { return m_OfferWall; }
    public InterstitialAdManager GetInterstitialAdManager() { return m_Interstitial; }
    public VideoAdManager GetVideoAdManager() { return m_VideoAds; }

    void Awake()
    {
        if (sInstance != null && sInstance != this)
        {
            Debug.LogWarning("PluginManager: a second plugin manager in " + gameObject.name + " is removed; the first stays");
            Destroy(gameObject);
            return;
        }
        sInstance = this;
        gameObject.name = typeof(PluginManager).Name;
        DontDestroyOnLoad(gameObject);
        m_Adlet = Adlet.Create(transform);
        m_OfferWall = OfferWallManager.Create(transform);
        m_Interstitial = InterstitialAdManager.Create(transform);
        m_VideoAds = new VideoAdManager();
    }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }
}
