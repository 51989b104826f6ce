using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // The rewarded-video plugin on its stand-in: readiness, a show that freezes and silences the
    // game until its close, the completion's key and flag, and the options text.
    [TestFixture]
    public class RewardedVideoBridgeTests
    {
        const string Ready = "reelImpactPlugin = answer init 2 onCampaignsAvailable\n" +
                             "reelImpactPlugin = result canShowImpact yes\n" +
                             "reelImpactPlugin = result canShowCampaigns yes\n" +
                             "reelImpactPlugin = result showImpact yes\n";

        GameObject m_Host;
        readonly List<string> m_Events = new List<string>();

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            m_Events.Clear();
        }

        [TearDown]
        public void Stop()
        {
            if (m_Host != null)
                Object.DestroyImmediate(m_Host);
            ReelImpactPlugin.campaignsReady = false;
            ReelImpactPlugin.showing = false;
            Time.timeScale = 1.0f;
            AudioListener.volume = 1.0f;
            AudioListener.pause = false;
            ServiceHost.Configure("");
        }

        void Place(string settings)
        {
            ServiceHost.Configure(settings);
            m_Host = new GameObject("ReelImpactHost");
            m_Host.AddComponent<ReelImpactPlugin>();
            ReelImpactPlugin.videoCompletedHandler = (key, skipped) => m_Events.Add("completed " + key + " " + skipped);
            ReelImpactPlugin.impactCloseHandler = () => m_Events.Add("closed");
            ReelImpactPlugin.campaignsAvailableHandler = () => m_Events.Add("available");
        }

        [Test]
        public void NothingShowsBeforeCampaignsAreAvailable()
        {
            Place(Ready);
            Assert.IsFalse(ReelImpactPlugin.CanShowImpact(), "the client says yes, but no campaigns came yet");
            Assert.IsFalse(ReelImpactPlugin.ShowImpact("rewardedZone"));
            CollectionAssert.IsEmpty(ReelImpactPlugin.GetRewardItemKeys());
            StandInFrames.Run(3);
            CollectionAssert.AreEqual(new[] { "available" }, m_Events);
            Assert.IsTrue(ReelImpactPlugin.CanShowImpact());
            Assert.IsTrue(ReelImpactPlugin.CanShowCampaigns());
            ReelImpactPlugin.campaignsFetchFailedHandler = () => m_Events.Add("fetch failed");
            m_Host.GetComponent<ReelImpactPlugin>().onCampaignsFetchFailed("");
            CollectionAssert.AreEqual(new[] { "available", "fetch failed" }, m_Events);
            Assert.IsFalse(ReelImpactPlugin.CanShowImpact(), "a failed fetch takes the readiness back");
            Assert.IsFalse(ReelImpactPlugin.ShowImpact("rewardedZone"));
        }

        [Test]
        public void AShowFreezesTheGameUntilItsCloseRestoresItExactly()
        {
            Place(Ready + "reelImpactPlugin = answer showImpact 1 onImpactOpen\n" +
                  "reelImpactPlugin = answer showImpact 2 onVideoCompleted chips;false\n" +
                  "reelImpactPlugin = answer showImpact 1 onImpactClose\n");
            StandInFrames.Run(3);
            Time.timeScale = 0.75f;
            AudioListener.volume = 0.6f;
            Assert.IsTrue(ReelImpactPlugin.ShowImpact("rewardedZone"));
            Assert.IsFalse(ReelImpactPlugin.ShowImpact("rewardedZone"), "a second show while one plays");
            Assert.AreEqual(0.0f, Time.timeScale);
            Assert.AreEqual(0.0f, AudioListener.volume);
            Assert.IsTrue(AudioListener.pause);
            StandInFrames.Run(4);
            Assert.AreEqual(0.0f, Time.timeScale, "still frozen before the close");
            CollectionAssert.AreEqual(new[] { "available", "completed chips False" }, m_Events);
            AudioListener.volume = 0.3f;
            StandInFrames.Run(1);
            CollectionAssert.AreEqual(new[] { "available", "completed chips False", "closed" }, m_Events);
            Assert.AreEqual(0.75f, Time.timeScale);
            Assert.AreEqual(0.6f, AudioListener.volume);
            Assert.IsFalse(AudioListener.pause);
            Assert.IsFalse(ReelImpactPlugin.showing);
        }

        [Test]
        public void ACompletionGivesItsKeyAndWhetherItWasSkipped()
        {
            Place("");
            var plugin = m_Host.GetComponent<ReelImpactPlugin>();
            plugin.onVideoCompleted("coins;false");
            plugin.onVideoCompleted("coins;true");
            plugin.onVideoCompleted("coins;True");
            int malformed = ReelImpactPlugin.MalformedCompletions;
            using (var console = new ConsoleCapture())
            {
                plugin.onVideoCompleted("coins");
                StringAssert.Contains("has no key and flag", console.Text);
            }
            plugin.onVideoCompleted(null);
            Assert.AreEqual(malformed + 1, ReelImpactPlugin.MalformedCompletions);
            CollectionAssert.AreEqual(new[] { "completed coins False", "completed coins True", "completed coins False", "completed coins True" }, m_Events);
        }

        [Test]
        public void ACloseThatNeverComesIsGivenUpAfterItsBound()
        {
            Place(Ready);
            StandInFrames.Run(3);
            m_Host.GetComponent<ReelImpactPlugin>().closeTimeoutSeconds = 0.05f;
            Time.timeScale = 0.5f;
            Assert.IsTrue(ReelImpactPlugin.ShowImpact("rewardedZone"));
            Assert.AreEqual(0.0f, Time.timeScale);
            StandInFrames.Run(1);
            Assert.AreEqual(0.0f, Time.timeScale, "within the bound");
            using (var console = new ConsoleCapture())
            {
                ServiceHost.Step();
                GraphicsHost.RunFrame(0.1f);
                StringAssert.Contains("no close came", console.Text);
            }
            Assert.AreEqual(0.5f, Time.timeScale);
            Assert.IsFalse(AudioListener.pause);
            CollectionAssert.AreEqual(new[] { "available", "closed" }, m_Events);
        }

        [Test]
        public void OptionsAreWrittenInTheirFixedOrder()
        {
            var options = new Dictionary<string, string> { { "sid", "w" }, { "other", "z" }, { "noOfferScreen", "v" } };
            Assert.AreEqual("noOfferScreen:v,sid:w", ReelImpactPlugin.OptionsToText(options));
            Assert.AreEqual("", ReelImpactPlugin.OptionsToText(null));
            var all = new Dictionary<string, string> { { "useDeviceOrientationForVideo", "true" }, { "muteVideoSounds", "true" }, { "sid", "s" },
                                                       { "openAnimated", "false" }, { "noOfferScreen", "true" } };
            Assert.AreEqual("noOfferScreen:true,openAnimated:false,sid:s,muteVideoSounds:true,useDeviceOrientationForVideo:true",
                            ReelImpactPlugin.OptionsToText(all));
        }
    }
}
