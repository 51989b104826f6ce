using System;
using System.Collections.Generic;
using KorvaEngine;
using QVXNetKit;

namespace Promoboard
{
    // Receives the advertising client's answers under "PromoBoardManager"; it must sit on an
    // object of the first scene, nothing creates it.
    public partial class PBManager : MonoBehaviour
    {
        const string ObjectName = "PromoBoardManager";

        public static bool impressionVisible { get; set; }

        static Action<string, PBImpressionError> sInterstitialFailed;
        static Action<string> sInterstitialDismissed;
        static Action<string> sInterstitialClosed;
        static Action<string> sInterstitialClicked;
        static Action<string> sInterstitialCached;
        static Action<string> sInterstitialShown;
        static Action<PBImpressionError> sMoreAppsFailed;
        static Action sMoreAppsDismissed;
        static Action sMoreAppsClosed;
        static Action sMoreAppsClicked;
        static Action sMoreAppsCached;
        static Action sMoreAppsShown;

        public static event Action<string, PBImpressionError> didFailToLoadInterstitialEvent
        {
            add { lock (typeof(PBManager)) sInterstitialFailed += value; }
            remove { lock (typeof(PBManager)) sInterstitialFailed -= value; }
        }

        public static event Action<string> didDismissInterstitialEvent
        {
            add { lock (typeof(PBManager)) sInterstitialDismissed += value; }
            remove { lock (typeof(PBManager)) sInterstitialDismissed -= value; }
        }

        public static event Action<string> didCloseInterstitialEvent
        {
            add { lock (typeof(PBManager)) sInterstitialClosed += value; }
            remove { lock (typeof(PBManager)) sInterstitialClosed -= value; }
        }

        public static event Action<string> didClickInterstitialEvent
        {
            add { lock (typeof(PBManager)) sInterstitialClicked += value; }
            remove { lock (typeof(PBManager)) sInterstitialClicked -= value; }
        }

        public static event Action<string> didCacheInterstitialEvent
        {
            add { lock (typeof(PBManager)) sInterstitialCached += value; }
            remove { lock (typeof(PBManager)) sInterstitialCached -= value; }
        }

        public static event Action<string> didShowInterstitialEvent
        {
            add { lock (typeof(PBManager)) sInterstitialShown += value; }
            remove { lock (typeof(PBManager)) sInterstitialShown -= value; }
        }

        public static event Action<PBImpressionError> didFailToLoadMoreAppsEvent
        {
            add { lock (typeof(PBManager)) sMoreAppsFailed += value; }
            remove { lock (typeof(PBManager)) sMoreAppsFailed -= value; }
        }

        public static event Action didDismissMoreAppsEvent
        {
            add { lock (typeof(PBManager)) sMoreAppsDismissed += value; }
            remove { lock (typeof(PBManager)) sMoreAppsDismissed -= value; }
        }

        public static event Action didCloseMoreAppsEvent
        {
            add { lock (typeof(PBManager)) sMoreAppsClosed += value; }
            remove { lock (typeof(PBManager)) sMoreAppsClosed -= value; }
        }

        public static event Action didClickMoreAppsEvent
        {
            add { lock (typeof(PBManager)) sMoreAppsClicked += value; }
            remove { lock (typeof(PBManager)) sMoreAppsClicked -= value; }
        }

        public static event Action didCacheMoreAppsEvent
        {
            add { lock (typeof(PBManager)) sMoreAppsCached += value; }
            remove { lock (typeof(PBManager)) sMoreAppsCached -= value; }
        }

        public static event Action didShowMoreAppsEvent
        {
            add { lock (typeof(PBManager)) sMoreAppsShown += value; }
            remove { lock (typeof(PBManager)) sMoreAppsShown -= value; }
        }

        void Awake()
        {
            gameObject.name = ObjectName;
            DontDestroyOnLoad(gameObject);
        }

        // The code as the platform allows it: the device knows neither 8 nor 9, and 4 and 7 are
        // never reported; anything else unknown is 0 too.
        public static PBImpressionError ImpressionErrorFromCode(object code)
        {
            bool onDevice = Application.platform == RuntimePlatform.IPhonePlayer;
            int number;
            try
            {
                number = Convert.ToInt32(code);
            }
            catch (Exception)
            {
                number = -1;
            }
            if (number < 0 || number > 9 || number == 4 || number == 7 || (onDevice && (number == 8 || number == 9)))
                return PBImpressionError.Internal;
            return (PBImpressionError)number;
        }

        // A failure text that is no object or lacks "errorCode" throws here, and no event is raised.
        static PBImpressionError ErrorOf(Dictionary<string, object> failure)
        {
            return ImpressionErrorFromCode(failure["errorCode"]);
        }

        public void didFailToLoadInterstitial(string json)
        {
            var failure = (Dictionary<string, object>)PBJson.Deserialize(json);
            PBImpressionError error = ErrorOf(failure);
            if (sInterstitialFailed == null)
                return;
            object location;
            failure.TryGetValue("location", out location);
            ActionFiring.Fire(sInterstitialFailed, location as string, error);
        }

        public void didDismissInterstitial(string location)
        {
            impressionVisible = false;
            ActionFiring.Fire(sInterstitialDismissed, location);
        }

        public void didCloseInterstitial(string location)
        {
            ActionFiring.Fire(sInterstitialClosed, location);
        }

        public void didClickInterstitial(string location)
        {
            ActionFiring.Fire(sInterstitialClicked, location);
        }

        public void didCacheInterstitial(string location)
        {
            ActionFiring.Fire(sInterstitialCached, location);
        }

        public void didShowInterstitial(string location)
        {
            impressionVisible = true;
            _promoBoardPauseKorva();
            ActionFiring.Fire(sInterstitialShown, location);
        }

        public void didFailToLoadMoreApps(string json)
        {
            PBImpressionError error = ErrorOf((Dictionary<string, object>)PBJson.Deserialize(json));
            ActionFiring.Fire(sMoreAppsFailed, error);
        }

        public void didDismissMoreApps(string empty)
        {
            impressionVisible = false;
            ActionFiring.Fire(sMoreAppsDismissed);
        }

        public void didCloseMoreApps(string empty)
        {
            ActionFiring.Fire(sMoreAppsClosed);
        }

        public void didClickMoreApps(string empty)
        {
            ActionFiring.Fire(sMoreAppsClicked);
        }

        public void didCacheMoreApps(string empty)
        {
            ActionFiring.Fire(sMoreAppsCached);
        }

        public void didShowMoreApps(string empty)
        {
            impressionVisible = true;
            _promoBoardPauseKorva();
            ActionFiring.Fire(sMoreAppsShown);
        }
    }
}
