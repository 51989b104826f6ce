using KorvaEngine;

namespace Promoboard
{
    // Writes each of the interstitial and more-apps plugin's events to the log while enabled.
    public class PromoboardEventLogger : MonoBehaviour
    {
        void OnEnable()
        {
            PBManager.didFailToLoadInterstitialEvent += InterstitialFailed;
            PBManager.didDismissInterstitialEvent += InterstitialDismissed;
            PBManager.didCloseInterstitialEvent += InterstitialClosed;
            PBManager.didClickInterstitialEvent += InterstitialClicked;
            PBManager.didCacheInterstitialEvent += InterstitialCached;
            PBManager.didShowInterstitialEvent += InterstitialShown;
            PBManager.didFailToLoadMoreAppsEvent += MoreAppsFailed;
            PBManager.didDismissMoreAppsEvent += MoreAppsDismissed;
            PBManager.didCloseMoreAppsEvent += MoreAppsClosed;
            PBManager.didClickMoreAppsEvent += MoreAppsClicked;
            PBManager.didCacheMoreAppsEvent += MoreAppsCached;
            PBManager.didShowMoreAppsEvent += MoreAppsShown;
        }

        void OnDisable()
        {
            PBManager.didFailToLoadInterstitialEvent -= InterstitialFailed;
            PBManager.didDismissInterstitialEvent -= InterstitialDismissed;
            PBManager.didCloseInterstitialEvent -= InterstitialClosed;
            PBManager.didClickInterstitialEvent -= InterstitialClicked;
            PBManager.didCacheInterstitialEvent -= InterstitialCached;
            PBManager.didShowInterstitialEvent -= InterstitialShown;
            PBManager.didFailToLoadMoreAppsEvent -= MoreAppsFailed;
            PBManager.didDismissMoreAppsEvent -= MoreAppsDismissed;
            PBManager.didCloseMoreAppsEvent -= MoreAppsClosed;
            PBManager.didClickMoreAppsEvent -= MoreAppsClicked;
            PBManager.didCacheMoreAppsEvent -= MoreAppsCached;
            PBManager.didShowMoreAppsEvent -= MoreAppsShown;
        }

        void InterstitialFailed(string location, PBImpressionError error)
        {
            Debug.Log("interstitial: failed to load at " + location + ": " + error);
        }

        void InterstitialDismissed(string location) { Debug.Log("interstitial: dismissed at " + location); }
        void InterstitialClosed(string location) { Debug.Log("interstitial: closed at " + location); }
        void InterstitialClicked(string location) { Debug.Log("interstitial: clicked at " + location); }
        void InterstitialCached(string location) { Debug.Log("interstitial: cached at " + location); }
        void InterstitialShown(string location) { Debug.Log("interstitial: shown at " + location); }
        void MoreAppsFailed(PBImpressionError error) { Debug.Log("more apps: failed to load: " + error); }
        void MoreAppsDismissed() { Debug.Log("more apps: dismissed"); }
        void MoreAppsClosed() { Debug.Log("more apps: closed"); }
        void MoreAppsClicked() { Debug.Log("more apps: clicked"); }
        void MoreAppsCached() { Debug.Log("more apps: cached"); }
        void MoreAppsShown() { Debug.Log("more apps: shown"); }
    }
}
