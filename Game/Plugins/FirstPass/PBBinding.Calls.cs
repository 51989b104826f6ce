using KorvaEngine;

namespace Promoboard
{
    // Interstitial and more-apps ads. Init must come first: before it every call is refused with a
    // hint on the device (silently elsewhere).
    public partial class PBBinding
    {
        const string NotInitializedHint = "Promoboard: call PBBinding.Init before any other call; this one is ignored";

        public static bool initialized;

        static bool OnDevice
        {
            get { return Application.platform == RuntimePlatform.IPhonePlayer; }
        }

        public static void Init(string applicationId, string applicationSignature)
        {
            if (OnDevice)
                _promoBoardInit(applicationId, applicationSignature);
            initialized = true;
        }

        public static bool CheckReady()
        {
            if (!OnDevice)
                return false;
            if (initialized)
                return true;
            Debug.Log(NotInitializedHint);
            return false;
        }

        public static bool IsImpressionVisible()
        {
            return CheckReady() && PBManager.impressionVisible;
        }

        public static void CacheInterstitial(string location)
        {
            if (CheckReady())
                _promoBoardCacheInterstitial(location);
        }

        // Null is the default location, which the client knows as the empty text.
        public static bool HasCachedInterstitial(string location)
        {
            return CheckReady() && _promoBoardHasCachedInterstitial(location ?? string.Empty);
        }

        public static void ShowInterstitial(string location)
        {
            if (CheckReady())
                _promoBoardShowInterstitial(location);
        }

        public static void CacheMoreApps()
        {
            if (CheckReady())
                _promoBoardCacheMoreApps();
        }

        public static bool HasCachedMoreApps()
        {
            return CheckReady() && _promoBoardHasCachedMoreApps();
        }

        public static void ShowMoreApps()
        {
            if (CheckReady())
                _promoBoardShowMoreApps();
        }

        public static void ForceOrientation(ScreenOrientation orientation)
        {
            if (CheckReady())
                _promoBoardForceOrientation(orientation.ToString());
        }
    }
}
