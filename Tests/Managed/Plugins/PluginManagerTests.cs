using System;
using System.Collections.Generic;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The plugin manager with its advertising children on the ad network's and the offer wall's
    // stand-ins, and the attribution client's guard, read from the stand-ins' call log and the
    // ad plugin's own log lines.
    [TestFixture]
    public class PluginManagerTests
    {
        GameObject m_Boot;
        readonly List<string> m_Events = new List<string>();

        void OnReceived() { m_Events.Add("received"); }
        void OnFailed() { m_Events.Add("failed"); }

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            m_Events.Clear();
            Adlet.InterstitialReceived += OnReceived;
            Adlet.InterstitialFailed += OnFailed;
        }

        [TearDown]
        public void Stop()
        {
            Adlet.InterstitialReceived -= OnReceived;
            Adlet.InterstitialFailed -= OnFailed;
            PluginManager.SetAdsEnabled(false);
            if (m_Boot != null)
                KorvaEngine.Object.DestroyImmediate(m_Boot);
            ServiceHost.Configure("");
        }

        static string Logged(Action calls)
        {
            using (var console = new ConsoleCapture())
            {
                calls();
                return console.Text;
            }
        }

        PluginManager Boot()
        {
            m_Boot = new GameObject("boot");
            return m_Boot.AddComponent<PluginManager>();
        }

        [Test]
        public void TheManagerMakesItsChildrenOnceAndAdvertisingFollowsItsSwitch()
        {
            PluginManager manager = Boot();
            Assert.AreEqual("PluginManager", m_Boot.name);
            Assert.AreSame(manager, PluginManager.Instance);
            CollectionAssert.AreEquivalent(new[] { "Adlet", "OfferWallPlugin", "New Game Object" },
                                           Enumerable.Range(0, m_Boot.transform.childCount).Select(i => m_Boot.transform.GetChild(i).name).ToArray());
            Assert.IsNotNull(manager.GetOfferWallManager().GetComponent<OfferWallPlugin>(), "the offer wall's receiver beside its manager");
            Assert.IsNotNull(manager.GetInterstitialAdManager());
            Assert.IsNotNull(manager.GetVideoAdManager());
            Assert.IsFalse(PluginManager.AdsEnabled, "off until the login says otherwise");

            var second = new GameObject("second");
            second.AddComponent<PluginManager>();
            StandInFrames.Run(1);
            Assert.IsTrue(second == null, "a second manager removes its object");
            Assert.AreEqual(1, KorvaEngine.Object.FindObjectsOfType(typeof(PluginManager)).Length);

            // The ad network's stand-in fails every interstitial request here: a failure is always
            // heard, so hearing none shows that no request went while advertising was off.
            Adlet adlet = manager.GetAdlet();
            ServiceHost.Configure("adNetworkInterstitial = 1 failed no fill\n");
            adlet.CreateInterstitial();
            StandInFrames.Run(3);
            CollectionAssert.IsEmpty(m_Events, "no interstitial requested with advertising off");
            PluginManager.SetAdsEnabled(true);
            adlet.CreateInterstitial();
            StandInFrames.Run(3);
            CollectionAssert.AreEqual(new[] { "failed" }, m_Events);

            ServiceHost.Configure("");
            adlet.CreateInterstitial();
            StandInFrames.Run(3);
            CollectionAssert.AreEqual(new[] { "failed", "received" }, m_Events, "a loaded interstitial with advertising on");
            // Loaded after advertising went off: not heard.
            adlet.CreateInterstitial();
            PluginManager.SetAdsEnabled(false);
            StandInFrames.Run(3);
            CollectionAssert.AreEqual(new[] { "failed", "received" }, m_Events);
            adlet.OnInterstitialResult("TRUE");
            CollectionAssert.AreEqual(new[] { "failed", "received", "failed" }, m_Events, "only \"true\" is a loaded one");
        }

        // As the boot phase makes it: hidden, shown only by a screen's ask while advertising is on.
        [Test]
        public void TheBannerShowsOnlyWhileAdvertisingIsOnAndTheSwitchHidesIt()
        {
            Adlet adlet = Boot().GetAdlet();
            adlet.CreateBanner(BannerSize.Banner, false, 1, 1);
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState());
            adlet.ShowBanner();
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "asked to show with advertising off");

            PluginManager.SetAdsEnabled(true);
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "turning on shows nothing by itself");
            adlet.ShowBanner();
            Assert.AreEqual(ServiceHost.Banner.Shown, ServiceHost.BannerState());
            PluginManager.SetAdsEnabled(false);
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "turning off hides the shown banner");
            PluginManager.SetAdsEnabled(true);
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState());
            adlet.ShowBanner();
            adlet.HideBanner();
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "hiding with advertising on");
            PluginManager.SetAdsEnabled(false);
            // Shown by the native half itself: hiding still reaches it with advertising off.
            Adlet._ShowBannerView();
            adlet.HideBanner();
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "hiding with advertising off");
        }

        // A banner made to be shown at once: a new view starts visible, so advertising off must hide it.
        [Test]
        public void ABannerMadeShownStaysHiddenWhileAdvertisingIsOff()
        {
            Adlet adlet = Boot().GetAdlet();
            PluginManager.SetAdsEnabled(false);
            adlet.CreateBanner(BannerSize.Banner, true, 1, 1);
            Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "made shown with advertising off");
            PluginManager.SetAdsEnabled(true);
            adlet.CreateBanner(BannerSize.Banner, true, 1, 1);
            Assert.AreEqual(ServiceHost.Banner.Shown, ServiceHost.BannerState(), "made shown with advertising on");
        }

        [Test]
        public void TheOfferWallConnectsAnswersAndRoutesPlacementEvents()
        {
            ServiceHost.Configure("offerlyPlugin = answer _RequestOfferlyConnect 1 OfferlyConnectSuccess\n" +
                                  "offerlyPlugin = answer _GetOfferPoints 1 OfferPointsLoaded 120\n");
            var points = new List<int>();
            int loadFailures = 0;
            Action<int> onPoints = value => points.Add(value);
            Action onPointsFailed = () => loadFailures++;
            OfferWallPlugin.PointsLoaded += onPoints;
            OfferWallPlugin.PointsLoadFailed += onPointsFailed;
            var holder = new GameObject("offers");
            try
            {
                OfferWallManager offers = OfferWallManager.Create(holder.transform);
                Assert.AreEqual("OfferWallPlugin", offers.gameObject.name);
                string connect = Logged(() =>
                {
                    offers.Connect("offer-app", "offer-secret", "user-5");
                    StandInFrames.Run(3);
                });
                int option = connect.IndexOf("Plugin call: _SetFlagKeyValue(");
                int request = connect.IndexOf("Plugin call: _RequestOfferlyConnect(\"offer-app\", ");
                Assert.IsTrue(option >= 0 && request > option, "the option before the connect: " + connect);
                StringAssert.DoesNotContain("offer-secret", connect, "the secret is never logged");
                StringAssert.Contains("Plugin call: _GetOfferPoints()", connect);
                StringAssert.Contains("Plugin call: _SetUserID(\"user-5\")", connect);
                CollectionAssert.AreEqual(new[] { 120 }, points);

                string noUser = Logged(() =>
                {
                    offers.Connect("offer-app", "offer-secret", "");
                    StandInFrames.Run(3);
                });
                StringAssert.DoesNotContain("_SetUserID", noUser, "no user id, none set");

                // A payload that is no decimal number: logged, the kind's failure raised.
                using (var console = new ConsoleCapture())
                {
                    offers.gameObject.SendMessage("OfferPointsLoaded", "12x");
                    StringAssert.Contains("no decimal number", console.Text);
                }
                Assert.AreEqual(1, loadFailures);
                CollectionAssert.AreEqual(new[] { 120, 120 }, points);

                var heard = new List<string>();
                var handler = new Heard(heard);
                var first = new OfferWallEvent("level_up");
                var second = new OfferWallEvent("level_up", "5");
                Assert.AreNotEqual(first.identifier, second.identifier);
                string parsed = PythonOracle.Run("import sys, uuid\nprint(' '.join(str(uuid.UUID(t)) for t in sys.stdin.read().split()))",
                                                 System.Text.Encoding.UTF8.GetBytes(first.identifier + " " + second.identifier)).Trim();
                Assert.AreEqual(first.identifier + " " + second.identifier, parsed);
                StringAssert.Contains("Plugin call: _SendEvent(\"" + second.identifier + "\")", Logged(() => second.Send(handler)));
                first.Send(handler);
                offers.gameObject.SendMessage("SendEventCompleteWithContent", second.identifier);
                offers.gameObject.SendMessage("SendEventFail", first.identifier);
                offers.gameObject.SendMessage("SendEventComplete", Guid.NewGuid().ToString());
                CollectionAssert.AreEqual(new[] { "completed level_up 5 True", "failed level_up  0" }, heard);

                offers.currencyId = "gold";
                string currency = Logged(() =>
                {
                    offers.ShowOffers();
                    offers.GetFullScreenAdWithCurrency();
                });
                StringAssert.Contains("Plugin call: _ShowOffersWithCurrencyID(\"gold\", false)", currency);
                StringAssert.Contains("Plugin call: _GetFullScreenAdWithCurrencyID(\"gold\")", currency);
            }
            finally
            {
                OfferWallPlugin.PointsLoaded -= onPoints;
                OfferWallPlugin.PointsLoadFailed -= onPointsFailed;
                KorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [Test]
        public void VideosWaitForCampaignsAndTheManagerFollowsTheShow()
        {
            ServiceHost.Configure("reelImpactPlugin = answer init 2 onCampaignsAvailable\n" +
                                  "reelImpactPlugin = result canShowImpact yes\n" +
                                  "reelImpactPlugin = result canShowCampaigns yes\n" +
                                  "reelImpactPlugin = result showImpact yes\n");
            var host = new GameObject("ReelImpactHost");
            try
            {
                host.AddComponent<ReelImpactPlugin>();
                var videos = new VideoAdManager();
                var completed = new List<string>();
                Action<string, bool> onCompleted = (key, skipped) => completed.Add(key + " " + skipped);
                VideoAdManager.onVideoCompleted += onCompleted;
                Assert.IsFalse(videos.CanShowVideo(), "no campaigns yet, though the client says yes");
                videos.ShowVideo();
                Assert.IsFalse(videos.IsShowing);
                StandInFrames.Run(3);
                Assert.IsTrue(videos.CanShowVideo());
                videos.ShowVideo();
                Assert.IsTrue(videos.IsShowing);
                host.SendMessage("onVideoCompleted", "coins;false");
                host.SendMessage("onImpactClose", "");
                Assert.IsFalse(videos.IsShowing);
                CollectionAssert.AreEqual(new[] { "coins False" }, completed);
                VideoAdManager.onVideoCompleted -= onCompleted;
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(host);
                ReelImpactPlugin.campaignsReady = false;
                ReelImpactPlugin.showing = false;
                Time.timeScale = 1.0f;
                AudioListener.volume = 1.0f;
                AudioListener.pause = false;
            }
        }

        class Heard : IOfferWallEventHandler
        {
            readonly List<string> m_Heard;
            public Heard(List<string> heard) { m_Heard = heard; }
            public void SendEventCompleted(OfferWallEvent placement, bool content) { m_Heard.Add("completed " + placement.name + " " + placement.parameter + " " + content); }
            public void SendEventFailed(OfferWallEvent placement, int code) { m_Heard.Add("failed " + placement.name + " " + placement.parameter + " " + code); }
        }

        // The attribution client reaches its native half only once its first component woke; a
        // later one removes itself. (No other test makes one: the flag is the run's.)
        [Test]
        public void AttributionWaitsForItsComponentAndKeepsTheFirst()
        {
            Assert.AreEqual("", Logged(() =>
            {
                Tracklet.UploadPurchaseEvent("u", 1.5, null);
                Tracklet.SetClientID("c");
                Assert.IsFalse(Tracklet.IsAppTrackingEnabled());
            }), "nothing before initialisation");
            var first = new GameObject("attribution");
            var later = new GameObject("attribution again");
            try
            {
                first.AddComponent<Tracklet>();
                later.AddComponent<Tracklet>();
                StandInFrames.Run(1);
                Assert.IsTrue(later == null, "the later component removed its object");
                Assert.IsTrue(first != null);
                string calls = Logged(() =>
                {
                    Tracklet.UploadPurchaseEvent("u", 1.5, null);
                    Tracklet.UploadPurchaseEventNoPrice(null, "EUR");
                });
                StringAssert.Contains("Plugin call: UploadPurchaseEvent_(\"u\", 1.5, \"\")", calls);
                StringAssert.Contains("Plugin call: UploadPurchaseEventNoPrice_(\"\", \"EUR\")", calls);
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(first);
                if (later != null)
                    KorvaEngine.Object.DestroyImmediate(later);
            }
        }
    }
}
