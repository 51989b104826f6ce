using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The platform's own banners and interstitials: absent by default on this platform, and as
    // the services' settings script them when made available.
    [TestFixture]
    public class AdvertisingApiTests
    {
        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            GraphicsHost.SetScreenOrientation(1);
            Screen.SetResolution(640, 960, false);
            GraphicsHost.RunFrame();
            ServiceHost.SetContentScale(2.0f);
            ServiceHost.Step();
        }

        [TearDown]
        public void Reset()
        {
            ServiceHost.Configure("");
            ServiceHost.SetPlayerPaused(false);
            GraphicsHost.SetScreenOrientation(3);
            Screen.SetResolution(960, 640, false);
            ServiceHost.SetContentScale(1.0f);
            GraphicsHost.RunFrame();
            ServiceHost.Step();
        }

        static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                ServiceHost.Step();
        }

        [Test]
        public void WithoutTheFrameworkEveryMemberAnswersNothingLoaded()
        {
            ServiceHost.Configure("adBanner = 1 loaded\nadInterstitial = 1 loaded\n");
            var banner = new ADBannerView();
            var interstitial = new ADInterstitialAd();
            Frames(3);
            banner.Show();
            Assert.IsFalse(banner.visible);
            Assert.IsFalse(banner.loaded);
            Assert.IsFalse(banner.actionInProgress);
            Assert.IsNull(banner.error);
            Assert.AreEqual(0, banner.requiredSizeIdentifiers.Length);
            banner.requiredSizeIdentifiers = new[] { ADSizeIdentifier.Portrait };
            Assert.AreEqual(0, banner.requiredSizeIdentifiers.Length);
            Assert.AreEqual((ADSizeIdentifier)0, banner.currentSizeIdentifier);
            banner.position = new Vector2(10, 20);
            Assert.AreEqual(Vector2.zero, banner.position);
            Assert.AreEqual(Vector2.zero, ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Portrait));
            banner.autoPosition = ADPosition.Bottom;
            Assert.AreEqual(ADPosition.Bottom, banner.autoPosition, "the record keeps its settings all the same");
            Assert.IsFalse(interstitial.loaded);
            Assert.IsFalse(interstitial.Present());
            Assert.IsFalse(interstitial.visible);
            Assert.IsNull(interstitial.error);
        }

        [Test]
        public void ALoadedBannerJoinsTheEngineViewHiddenAndAutoPositionPutsItAtTheBottom()
        {
            ServiceHost.Configure("adFramework = available\nadBanner = 2 loaded\n");
            var banner = new ADBannerView();
            Assert.IsFalse(banner.visible, "a new banner is hidden");
            Frames(1);
            Assert.IsFalse(banner.loaded);
            Frames(1);
            Assert.IsTrue(banner.loaded);
            Assert.IsFalse(banner.visible, "loaded, still hidden until shown");
            banner.Show();
            Assert.IsTrue(banner.visible);

            banner.currentSizeIdentifier = ADSizeIdentifier.Portrait;
            Assert.AreEqual(new Vector2(320, 50), ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Portrait));
            banner.autoPosition = ADPosition.Bottom;
            // A 960-pixel-high screen at scale 2 is 480 points: a 50-point banner starts at 430.
            Assert.AreEqual(960, Screen.height);
            Assert.AreEqual(new Vector2(0, 430), banner.position);
            banner.autoPosition = ADPosition.Top;
            Assert.AreEqual(new Vector2(0, 0), banner.position, "no status bar above it here");

            banner.requiredSizeIdentifiers = new[] { ADSizeIdentifier.Portrait, (ADSizeIdentifier)5, ADSizeIdentifier.Landscape };
            Assert.AreEqual(2, banner.requiredSizeIdentifiers.Length);
            banner.currentSizeIdentifier = 0;
            Assert.AreEqual((ADSizeIdentifier)0, banner.currentSizeIdentifier, "0 clears the current size");
        }

        [Test]
        public void AutoSizeAndRotationHideAShownBannerOnlyWhileTheScreenTurns()
        {
            ServiceHost.Configure("adFramework = available\nadBanner = 1 loaded\n");
            var shown = new ADBannerView();
            var hidden = new ADBannerView();
            Frames(1);
            shown.Show();
            shown.autoSize = true;
            hidden.autoSize = true;
            Assert.AreEqual(ADSizeIdentifier.Portrait, shown.currentSizeIdentifier);
            GraphicsHost.SetScreenOrientation(3);
            ServiceHost.Step();
            Assert.AreEqual(ADSizeIdentifier.Landscape, shown.currentSizeIdentifier);
            Assert.AreEqual(ADSizeIdentifier.Landscape, hidden.currentSizeIdentifier);
            Assert.IsTrue(shown.visible, "shown again after the turn");
            Assert.IsFalse(hidden.visible, "a hidden banner stays hidden");
        }

        [Test]
        public void AFailedLoadKeepsItsErrorUntilTheNextAdLoads()
        {
            ServiceHost.Configure("adFramework = available\nadBanner = 1 failed 3 No ads to show|Inventory unavailable\n" +
                                  "adBanner = 2 loaded\n");
            var banner = new ADBannerView();
            Frames(1);
            ADError error = banner.error;
            Assert.IsNotNull(error);
            Assert.AreEqual(3, error.code);
            Assert.AreEqual("No ads to show", error.description);
            Assert.AreEqual("Inventory unavailable", error.reason);
            Assert.IsFalse(banner.loaded);
            Frames(2);
            Assert.IsTrue(banner.loaded);
            Assert.IsNull(banner.error, "a loaded ad clears the error");
        }

        [Test]
        public void ABannerActionIsInProgressUntilItFinishes()
        {
            ServiceHost.Configure("adFramework = available\nadBanner = 1 loaded\nadBanner = 1 action\nadBanner = 2 actionFinished\n");
            var banner = new ADBannerView();
            Frames(1);
            banner.Show();
            Frames(1);
            Assert.IsTrue(banner.actionInProgress);
            Frames(2);
            Assert.IsFalse(banner.actionInProgress);
        }

        [Test]
        public void AnInterstitialIsShownOnlyWhenThereIsSomethingToShow()
        {
            ServiceHost.Configure("adFramework = available\nadInterstitial = 2 loaded\nadInterstitial = 3 unloaded\n");
            var interstitial = new ADInterstitialAd();
            Assert.IsFalse(interstitial.Present(), "nothing loaded yet");
            Frames(2);
            Assert.IsTrue(interstitial.loaded);
            Assert.IsFalse(interstitial.visible);
            Assert.IsTrue(interstitial.Present());
            Assert.IsTrue(interstitial.visible);
            Assert.IsTrue(interstitial.Present(), "already on screen");
            Frames(3);
            Assert.IsFalse(interstitial.visible, "the ad went");
            Assert.IsFalse(interstitial.Present(), "shown once: nothing is left to show");
        }
    }
}
