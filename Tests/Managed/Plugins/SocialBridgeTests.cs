using System;
using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The share sheet and micro-blogging bridges: the texts their entry points get (against
    // Python's json.dumps) and the events their answers raise through the message queue.
    [TestFixture]
    public class SocialBridgeTests
    {
        readonly List<string> m_Events = new List<string>();

        void OnShared(string activity) { m_Events.Add("shared " + activity); }
        void OnShareCancelled() { m_Events.Add("share cancelled"); }
        void OnLogin(string user) { m_Events.Add("login " + user); }
        void OnLoginFailed(string reason) { m_Events.Add("login failed " + reason); }
        void OnRequestFailed(string error) { m_Events.Add("request failed " + error); }
        void OnSheet(bool sent) { m_Events.Add("sheet " + sent); }

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            m_Events.Clear();
            SharingManager.sharingFinishedWithActivityTypeEvent += OnShared;
            SharingManager.sharingCancelledEvent += OnShareCancelled;
            MurmurManager.loginSucceededEvent += OnLogin;
            MurmurManager.loginFailedEvent += OnLoginFailed;
            MurmurManager.requestFailedEvent += OnRequestFailed;
            MurmurManager.murmurSheetCompletedEvent += OnSheet;
        }

        [TearDown]
        public void Stop()
        {
            SharingManager.sharingFinishedWithActivityTypeEvent -= OnShared;
            SharingManager.sharingCancelledEvent -= OnShareCancelled;
            MurmurManager.loginSucceededEvent -= OnLogin;
            MurmurManager.loginFailedEvent -= OnLoginFailed;
            MurmurManager.requestFailedEvent -= OnRequestFailed;
            MurmurManager.murmurSheetCompletedEvent -= OnSheet;
            ServiceHost.Configure("");
        }

        static string Calls(Action calls)
        {
            using (var console = new ConsoleCapture())
            {
                calls();
                return console.Text;
            }
        }

        // json.dumps(items, separators=(",", ":"), ensure_ascii=False), quoted as the call log quotes.
        static string Dumped(string[] items)
        {
            var hex = new List<string>();
            foreach (string item in items)
                hex.Add(PluginOracle.Units(item));
            string folder = Environment.GetEnvironmentVariable("KORVA_PLUGIN_ORACLE");
            string units = PythonOracle.RunFile(Path.Combine(folder, "plugin_json_oracle.py"), "dumps " + string.Join(" ", hex)).Trim();
            var text = new System.Text.StringBuilder();
            for (int i = 0; i + 4 <= units.Length; i += 4)
                text.Append((char)Convert.ToInt32(units.Substring(i + 2, 2) + units.Substring(i, 2), 16));
            return "\"" + text.ToString().Replace("\\", "\\\\").Replace("\"", "\\\"") + "\"";
        }

        [Test]
        public void ShareItemsTravelAsPythonWritesThem()
        {
            string[] items = { "I bowled 300!", "http://example.invalid/a?b=c&d=\u00e9", "/tmp/missing.png", "tab\there \"quoted\" back\\slash \ud83c\udfb3 \u0001" };
            string[] excluded = { "com.apple.UIKit.activity.Print" };
            Assert.AreEqual("Plugin call: _sharingShareItems(" + Dumped(items) + ", null)\n" +
                            "Plugin call: _sharingShareItems(" + Dumped(items) + ", " + Dumped(excluded) + ")\n",
                            Calls(() =>
                            {
                                SharingBinding.ShareItems(items);
                                SharingBinding.ShareItems(items, excluded);
                            }));
        }

        [Test]
        public void TheSheetsOutcomeArrivesAsItsEvent()
        {
            ServiceHost.Configure("sharingPlugin = answer _sharingShareItems 1 sharingFinishedWithActivityType com.apple.UIKit.activity.Mail\n" +
                                  "sharingPlugin = answer _sharingShareItems 1 sharingCancelled\n");
            SharingBinding.ShareItems(new[] { "a" });
            StandInFrames.Run(4);
            CollectionAssert.AreEqual(new[] { "shared com.apple.UIKit.activity.Mail", "share cancelled" }, m_Events);
        }

        [Test]
        public void LoginsRequestsAndTheComposerAnswerThroughTheirEvents()
        {
            ServiceHost.Configure("murmurPlugin = answer _murmurShowOauthLoginDialog 1 loginSucceeded bowler_one\n" +
                                  "murmurPlugin = answer _murmurShowOauthLoginDialog 1 loginFailed cancelled\n" +
                                  "murmurPlugin = answer _murmurPerformRequest 1 requestFailed User is not logged in\n" +
                                  "murmurPlugin = answer _murmurShowMurmurComposer 1 murmurSheetCompleted 1\n" +
                                  "murmurPlugin = answer _murmurShowMurmurComposer 0 murmurSheetCompleted 0\n" +
                                  "murmurPlugin = answer _murmurShowMurmurComposer 0 murmurSheetCompleted x\n");
            string calls = Calls(() =>
            {
                MurmurBinding.Init("consumer-key", "consumer-secret");
                MurmurBinding.ShowLoginDialog();
                MurmurBinding.PostStatusUpdate("300 \u00e9");
                MurmurBinding.GetHomeTimeline();
                MurmurBinding.ShowMurmurComposer("hello");
            });
            StringAssert.Contains("_murmurInit(\"consumer-key\", \"***\")", calls);
            StringAssert.DoesNotContain("consumer-secret", calls);
            StringAssert.Contains("_murmurPerformRequest(\"POST\", \"1.1/statuses/update.json\", \"{\\\"status\\\":\\\"300 \u00e9\\\"}\")", calls);
            StringAssert.Contains("_murmurPerformRequest(\"GET\", \"1.1/statuses/home_timeline.json\", null)", calls, "no parameters: no text");
            StringAssert.Contains("_murmurShowMurmurComposer(\"hello\", null, null)", calls);
            StandInFrames.Run(4);
            CollectionAssert.AreEquivalent(new[] { "login bowler_one", "login failed cancelled", "request failed User is not logged in",
                                                   "request failed User is not logged in", "sheet True", "sheet False", "sheet False" }, m_Events);
        }

        [Test]
        public void AResponseIsDecodedOnlyForAHandler()
        {
            MurmurManager manager = RegisteredManager();
            const string response = "{\"id\":1,\"text\":\"x\\u0041\",\"ratio\":1.5,\"tags\":[]}";
            string loggedWithout = Calls(() => manager.requestSucceeded("not json"));
            StringAssert.DoesNotContain("not JSON", loggedWithout, "nothing decoded without a handler");
            object decoded = null;
            Action<object> handler = value => decoded = value;
            MurmurManager.requestSucceededEvent += handler;
            try
            {
                manager.requestSucceeded(response);
                Assert.AreEqual(PluginOracle.Loads(new[] { response })[0], PluginOracle.Describe(decoded));
            }
            finally
            {
                MurmurManager.requestSucceededEvent -= handler;
            }
        }

        static MurmurManager RegisteredManager()
        {
            // The set-up's subscriptions registered it.
            return (MurmurManager)KorvaEngine.Object.FindObjectOfType(typeof(MurmurManager));
        }
    }
}
