using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Promoboard;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // The interstitial bridge: its readiness, its receiver's failures and visibility, and its small
    // JSON reader and writer against Python's json and repr.
    [TestFixture]
    public class InterstitialBridgeTests
    {
        GameObject m_Host;
        PBManager m_Manager;
        readonly List<string> m_Events = new List<string>();

        void OnFailed(string location, PBImpressionError error) { m_Events.Add("failed " + (location ?? "null") + " " + (int)error); }
        void OnShown(string location) { m_Events.Add("shown " + location); }
        void OnMoreAppsFailed(PBImpressionError error) { m_Events.Add("more apps failed " + (int)error); }

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            m_Events.Clear();
            m_Host = new GameObject("AdsInFirstScene");
            m_Manager = m_Host.AddComponent<PBManager>();
            PBManager.didFailToLoadInterstitialEvent += OnFailed;
            PBManager.didShowInterstitialEvent += OnShown;
            PBManager.didFailToLoadMoreAppsEvent += OnMoreAppsFailed;
        }

        [TearDown]
        public void Stop()
        {
            PBManager.didFailToLoadInterstitialEvent -= OnFailed;
            PBManager.didShowInterstitialEvent -= OnShown;
            PBManager.didFailToLoadMoreAppsEvent -= OnMoreAppsFailed;
            PBBinding.initialized = false;
            PBManager.impressionVisible = false;
            Object.DestroyImmediate(m_Host);
            ServiceHost.Configure("");
        }

        [Test]
        public void NothingIsCalledBeforeInitAndTheHintSaysWhy()
        {
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(PBBinding.CheckReady());
                PBBinding.ShowInterstitial(null);
                StringAssert.Contains("call PBBinding.Init before any other call", console.Text);
                StringAssert.DoesNotContain("_promoBoardShowInterstitial", console.Text);
            }
            ServiceHost.Configure("promoBoardPlugin = result _promoBoardHasCachedInterstitial yes\n");
            using (var console = new ConsoleCapture())
            {
                PBBinding.Init("4f21d0a1c9e77b0012345678", "app signature");
                Assert.IsTrue(PBBinding.CheckReady());
                Assert.IsTrue(PBBinding.HasCachedInterstitial(null));
                PBBinding.ForceOrientation(ScreenOrientation.Portrait);
                Assert.AreEqual("Plugin call: _promoBoardInit(\"4f21d0a1c9e77b0012345678\", \"***\")\n" +
                                "Plugin call: _promoBoardHasCachedInterstitial(\"\")\n" +
                                "Plugin call: _promoBoardForceOrientation(\"Portrait\")\n", console.Text, "the signature is never logged");
            }
        }

        [Test]
        public void TheReceiverRaisesFailuresWithTheirCodesAndFollowsVisibility()
        {
            Assert.AreEqual("PromoBoardManager", m_Host.name, "the client's messages go to this name");
            m_Manager.didFailToLoadInterstitial("{\"location\":null,\"errorCode\":6}");
            m_Manager.didFailToLoadInterstitial("{\"location\":\"level_end\",\"errorCode\":8}");
            m_Manager.didFailToLoadInterstitial("{\"location\":\"x\",\"errorCode\":\"four\"}");
            m_Manager.didFailToLoadMoreApps("{\"errorCode\":3}");
            CollectionAssert.AreEqual(new[] { "failed null 6", "failed level_end 0", "failed x 0", "more apps failed 3" }, m_Events);
            Assert.Throws<KeyNotFoundException>(() => m_Manager.didFailToLoadMoreApps("{\"code\":3}"));

            m_Manager.didShowInterstitial("level_end");
            Assert.IsTrue(PBManager.impressionVisible);
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(PBBinding.IsImpressionVisible(), "refused before Init like every other call");
                StringAssert.Contains("call PBBinding.Init before any other call", console.Text);
            }
            PBBinding.Init("id", "signature");
            Assert.IsTrue(PBBinding.IsImpressionVisible());
            m_Manager.didDismissInterstitial("level_end");
            Assert.IsFalse(PBBinding.IsImpressionVisible());
        }

        [Test]
        public void AMessageThroughTheQueueReachesTheManager()
        {
            PBBinding.Init("id", "signature");
            ServiceHost.Configure("promoBoardPlugin = answer _promoBoardShowInterstitial 1 didShowInterstitial\n" +
                                  "promoBoardPlugin = answer _promoBoardShowInterstitial 2 didDismissInterstitial\n");
            PBBinding.ShowInterstitial(null);
            StandInFrames.Run(2);
            CollectionAssert.AreEqual(new[] { "shown " }, m_Events);
            Assert.IsTrue(PBManager.impressionVisible);
            StandInFrames.Run(2);
            Assert.IsFalse(PBManager.impressionVisible);
        }

        [Test]
        public void ReadingAgreesWithPythonsJson()
        {
            var texts = new List<string>
            {
                "{\"a\":1,\"b\":1.5,\"c\":\"x\\u0041\"}",
                "[true,false,null,-12,0.125,\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]",
                "{\"nested\":{\"list\":[[],{}],\"k\":\"\u00e9\ud83c\udfb3\"},\"k\":2,\"k\":3}",
                "  [ 9223372036854775807 , -1.25 ]  ",
            };
            string[] expected = PluginOracle.Loads(texts);
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                for (int i = 0; i < texts.Count; i++)
                    Assert.AreEqual(expected[i], PluginOracle.Describe(PBJson.Deserialize(texts[i])), texts[i]);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
            var table = (Dictionary<string, object>)PBJson.Deserialize(texts[0]);
            Assert.IsInstanceOf<long>(table["a"]);
            Assert.IsInstanceOf<double>(table["b"]);
            Assert.AreEqual("xA", table["c"]);
        }

        [Test]
        public void AColonInAnArrayIsANullElementAndMalformedTextEnds()
        {
            CollectionAssert.AreEqual(new object[] { 1L, null, 2L }, (List<object>)PBJson.Deserialize("[1:2]"));
            var cases = new[]
            {
                new { text = "[1,2", result = "n" },
                new { text = "{\"a\" 1}", result = "n" },
                new { text = "{\"a\":[1:", result = "n" },
                // 1e5 is 100000.0 (little-endian bits from Python's struct); words that are no
                // number read as 0 of their kind.
                new { text = "[1e5, 1.x, -]", result = "[d00000000006af840,d0000000000000000,l0,]" },
                new { text = "[bogus]", result = "n" },
                new { text = ":", result = "n" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.result, PluginOracle.Describe(PBJson.Deserialize(c.text)), c.text);
            var deep = new System.Text.StringBuilder();
            for (int i = 0; i < 200000; i++)
                deep.Append("[{\"a\":");
            Assert.IsNull(PBJson.Deserialize(deep.ToString()), "nesting deeper than any stack, unclosed");
        }

        [Test]
        public void WritingGivesPythonsReprForDoubles()
        {
            double[] values = { 1.5, 0.1, 1.0 / 3.0, 1e16, 1e15, 123456789.125, 1e-5, 0.0001, 5e-324, double.MaxValue, -2.5e-7, 100.0, 0.0, 0.1 + 0.2, 4.35 };
            var bits = new List<string>();
            foreach (double value in values)
                bits.Add(BitConverter.ToString(BitConverter.GetBytes(value)).Replace("-", "").ToLowerInvariant());
            string folder = Environment.GetEnvironmentVariable("KORVA_PLUGIN_ORACLE");
            string[] reprs = PythonOracle.RunFile(Path.Combine(folder, "plugin_json_oracle.py"), "repr " + string.Join(" ", bits)).TrimEnd('\n').Split('\n');
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                for (int i = 0; i < values.Length; i++)
                    Assert.AreEqual(reprs[i], PBJson.Serialize(values[i]), bits[i]);
                Assert.AreEqual("[1,\"a\\\"\\u00e9\",true,null,{\"k\":0.5},\"c\",2.5]",
                                PBJson.Serialize(new List<object> { 1, "a\"\u00e9", true, null, new Dictionary<string, object> { { "k", 0.5 } }, 'c', 2.5f }));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
        }
    }
}
