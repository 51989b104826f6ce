using KorvaEngine;

// The service plugins' scene object. Only the advertising switch the player record sets is here.
public class PluginManager : MonoBehaviour
{
    static PluginManager sInstance;
    static bool sAdsEnabled = true;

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

    void Awake()
    {
        sInstance = this;
    }

    // Turning advertising off hides the banner.
    public static void SetAdsEnabled(bool enabled)
    {
        sAdsEnabled = enabled;
        if (!enabled)
            Adlet._HideBannerView();
    }
}
