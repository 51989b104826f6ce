using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The development ad panel on the ad network's and the offer wall's stand-ins, read from
    // their call log and the ad plugin's own lines.
    [TestFixture]
    public class AdTestPanelTests : GameFixture
    {
        protected override void BeforeEachTest()
        {
            ScriptHost.UseDevelopmentData(true);
            ServiceHost.Configure("offerlyPlugin = answer _RequestOfferlyConnect 1 OfferlyConnectSuccess\n");
        }

        [TearDown]
        public void Restore()
        {
            ScriptHost.UseDevelopmentData(false);
            PluginManager.SetAdsEnabled(false);
            ServiceHost.Configure("");
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
        }

        static string Logged(System.Action calls)
        {
            using (var console = new ConsoleCapture())
            {
                calls();
                return console.Text;
            }
        }

        AdTestPanel Panel()
        {
            Make("plugins", typeof(PluginManager));
            AdTestPanel panel = Make("ad panel").AddComponent<AdTestPanel>();
            panel.offerWallButton = Make("offer wall");
            panel.fullScreenAdButton = Make("full screen");
            panel.bannerButton = Make("banner");
            panel.createInterstitialButton = Make("create interstitial");
            panel.showInterstitialButton = Make("show interstitial");
            panel.pushUserId = "push-9";
            return panel;
        }

        [Test]
        public void StartingSetsTheAdsUpWithTheSetupsIdsAndNeverLogsTheSecret()
        {
            SetupFile.Use(SetupFile.Standard() + "offerWallAppId = wall-app\nofferWallSecretKey = wall-secret-4\n");
            AdTestPanel panel = Panel();
            string started = Logged(() => StandInFrames.Run(3));
            Assert.IsTrue(PluginManager.AdsEnabled, "advertising on");
            StringAssert.Contains("Plugin call: _RequestOfferlyConnect(\"wall-app\", \"***\")", started);
            StringAssert.DoesNotContain("wall-secret-4", started, "the secret is never logged");
            Assert.IsTrue(panel.IsInvoking("SendPushRegistration"), "the push registration is scheduled");
            for (int i = 0; i < 30 * 4 + 1; ++i)
                RunFrame(0.25f);
            Assert.IsFalse(panel.IsInvoking("SendPushRegistration"), "and sent after 30 s");
        }

        int m_Received;
        void OnReceived() { ++m_Received; }

        // The banner's own lines go to the shell's error stream, which the player runs read.
        [Test]
        public void EachButtonDrivesItsAdAndTheBannerToggles()
        {
            SetupFile.Use(SetupFile.Standard() + "offerWallAppId = wall-app\nofferWallSecretKey = wall-secret-4\n");
            AdTestPanel panel = Panel();
            StandInFrames.Run(3);
            // (button, what its click reaches)
            object[,] cases = {
                { panel.offerWallButton, "Plugin call: _ShowOffers()" },
                { panel.fullScreenAdButton, "Plugin call: _GetFullScreenAd()" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                var button = (GameObject)cases[i, 0];
                string clicked = Logged(() =>
                {
                    button.SendMessage("OnClick", SendMessageOptions.DontRequireReceiver);
                    StandInFrames.Run(1);
                });
                StringAssert.Contains((string)cases[i, 1], clicked, "click " + i + " on " + button.name);
            }

            m_Received = 0;
            Adlet.InterstitialReceived += OnReceived;
            try
            {
                panel.createInterstitialButton.SendMessage("OnClick");
                StandInFrames.Run(3);
                Assert.AreEqual(1, m_Received, "the prepared interstitial loaded");
            }
            finally
            {
                Adlet.InterstitialReceived -= OnReceived;
            }

            panel.bannerButton.SendMessage("OnClick");
            Assert.IsFalse(panel.bannerShown, "the first banner click hides it");
            panel.bannerButton.SendMessage("OnClick");
            Assert.IsTrue(panel.bannerShown, "the second shows it again");
        }

        [Test]
        public void WithoutTheOfferWallsIdsNothingIsConnected()
        {
            SetupFile.Use(SetupFile.Standard() + "offerWallAppId = wall-app\n");
            Panel();
            string started = Logged(() => StandInFrames.Run(3));
            StringAssert.DoesNotContain("_RequestOfferlyConnect", started);
            StringAssert.Contains("offerWallSecretKey is not set: the offer wall is not connected", started);
        }
    
        [Test]
        public void OutsideDevelopmentDataThePanelTurnsNoAdsOnAndItsButtonsDoNothing()
        {
            ScriptHost.UseDevelopmentData(false);
            SetupFile.Use(SetupFile.Standard() + "offerWallAppId = wall-app\nofferWallSecretKey = wall-secret-4\n");
            AdTestPanel panel = Panel();
            string started = Logged(() => StandInFrames.Run(3));
            Assert.IsFalse(PluginManager.AdsEnabled, "advertising stays off");
            StringAssert.DoesNotContain("_RequestOfferlyConnect", started);
            Assert.IsFalse(panel.IsInvoking("SendPushRegistration"));
            string clicked = Logged(() =>
            {
                panel.OnClick(panel.offerWallButton);
                StandInFrames.Run(1);
            });
            StringAssert.DoesNotContain("_ShowOffers", clicked);
        }
    }
}
