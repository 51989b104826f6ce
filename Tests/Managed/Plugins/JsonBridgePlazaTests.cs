using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;

namespace KorvaGame.Tests
{
    // The JSON-bridge social platform: what each operation packs against Python's json
    // (jsonbridge_oracle.py beside these tests), the answers it takes, and its loader. Each test
    // starts without the host object, as a fresh program.
    [TestFixture]
    public class JsonBridgePlazaTests
    {
        readonly List<string> m_Answers = new List<string>();
        readonly List<string> m_Log = new List<string>();

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            KorvaEngine.Object.DestroyImmediate(PluginObjectHost.Host);
            m_Answers.Clear();
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(type + " " + text));
        }

        [TearDown]
        public void Stop()
        {
            Application.RegisterLogCallback(null);
            KorvaEngine.Object.DestroyImmediate(PluginObjectHost.Host);
            ServiceHost.Configure("");
        }

        PZCallback Answer(string name)
        {
            return result => m_Answers.Add(name + " " + (result.Text ?? "null") + " " + (result.Error ?? "none"));
        }

        static Dictionary<string, string[]> Expected()
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_PLUGIN_ORACLE");
            var expected = new Dictionary<string, string[]>();
            string[] lines = PythonOracle.RunFile(Path.Combine(folder, "jsonbridge_oracle.py"), "").Split('\n');
            Assert.AreEqual("end", lines[lines.Length - 1]);
            foreach (string line in lines)
            {
                if (line == "end")
                    break;
                string[] fields = line.Split('\t');
                Assert.AreEqual(3, fields.Length, line);
                expected[fields[0]] = new[] { fields[1], fields[2] };
            }
            return expected;
        }

        int Errors(string text)
        {
            return m_Log.FindAll(line => line == "Error " + text).Count;
        }

        [Test]
        public void EachOperationPacksItsArgumentsAsPythonsJsonAndSendsNothing()
        {
            var bridge = PluginObjectHost.AddComponent<JsonBridgePlaza>();
            PZCallback ignored = result => { };
            var properties = new Dictionary<string, string[]>();
            properties["one"] = new[] { "x" };
            properties["two"] = new[] { "t", "http://h.example/", "extra" };
            properties["none"] = new string[0];
            var parameters = new Dictionary<string, object>();
            parameters["level"] = 3;
            parameters["name"] = "a";
            parameters["gone"] = null;
            var purchase = new Dictionary<string, object>();
            purchase["item"] = "pins";

            // In order: the request keys run 1, 2, 3, 4 across app, feed and install requests.
            var cases = new KeyValuePair<string, Action>[]
            {
                new KeyValuePair<string, Action>("init_full", () => bridge.Init(null, "123", true, false, false, true,
                    "https://c.example/channel.html", "ar", true, null)),
                new KeyValuePair<string, Action>("init_defaults", () => bridge.Init(null, "123", false, true, true, false, "", null, false, null)),
                new KeyValuePair<string, Action>("login", () => bridge.Login("email,user_friends", ignored)),
                new KeyValuePair<string, Action>("app_request_full", () => bridge.AppRequest("Play \u00e9 \"now\"\n", new[] { "7", "8" },
                    "app_users", new[] { "9" }, 5, "d", "t", ignored)),
                new KeyValuePair<string, Action>("app_request_bare", () => bridge.AppRequest("m", null, "", null, null, null, "", null)),
                new KeyValuePair<string, Action>("feed_full", () => bridge.FeedRequest("7", "http://l.example/", "n", "", "d", "p", null,
                    "Play", "http://a.example/", "r", properties, ignored)),
                new KeyValuePair<string, Action>("feed_half_action", () => bridge.FeedRequest(null, null, "\u2603", null, null, null, null,
                    "Play", "", null, null, null)),
                new KeyValuePair<string, Action>("event_full", () => bridge.AppEventsLogEvent("level_done", 2.5f, parameters)),
                new KeyValuePair<string, Action>("event_bare", () => bridge.AppEventsLogEvent("open", null, null)),
                new KeyValuePair<string, Action>("purchase", () => bridge.AppEventsLogPurchase(4.25f, "", purchase)),
                new KeyValuePair<string, Action>("purchase_currency", () => bridge.AppEventsLogPurchase(1f, "EUR", null)),
                new KeyValuePair<string, Action>("install", () => bridge.PublishInstall("123", ignored)),
                new KeyValuePair<string, Action>("logout", () => bridge.Logout()),
                new KeyValuePair<string, Action>("limit_event_usage", () => bridge.LimitEventUsage = true),
                new KeyValuePair<string, Action>("deep_link", () => bridge.GetDeepLink(ignored)),
            };
            Dictionary<string, string[]> expected = Expected();
            Assert.AreEqual(expected.Count, cases.Length);
            foreach (KeyValuePair<string, Action> one in cases)
            {
                m_Log.Clear();
                one.Value();
                Assert.AreEqual(expected[one.Key][0], bridge.LastCallOperation, one.Key);
                Assert.AreEqual(expected[one.Key][1], bridge.LastCallArguments, one.Key);
                Assert.AreEqual(1, Errors(JsonBridgePlaza.NotReachable), one.Key + ": " + string.Join("\n", m_Log.ToArray()));
                Assert.AreEqual(1, m_Log.Count, one.Key + " logs only that nothing was sent");
            }
            Assert.IsTrue(bridge.LimitEventUsage);

            // Calls that send nothing at all.
            m_Log.Clear();
            bridge.GetDeepLink(null);
            bridge.ShareDialogMode = 2;
            Assert.AreEqual(0, bridge.ShareDialogMode);
            foreach (string appId in new[] { null, "" })
            {
                var error = Assert.Throws<ArgumentException>(() => bridge.Init(null, appId, true, true, true, false, "", "", true, null));
                StringAssert.StartsWith(JsonBridgePlaza.NoAppIdError, error.Message);
            }
            Assert.Throws<PlatformNotSupportedException>(() => bridge.Pay("p", "purchaseitem", 1, null, null, null, null, null, ignored));
            Assert.IsEmpty(m_Log);
            Assert.AreEqual("getDeepLink", bridge.LastCallOperation);
        }

        [Test]
        public void AnswersApplyTheLoginAndFindTheirRequestsOnce()
        {
            var bridge = PluginObjectHost.AddComponent<JsonBridgePlaza>();
            bool initialised = false;
            bridge.Init(() =>
            {
                initialised = true;
                m_Answers.Add("init " + bridge.UserId + " " + bridge.IsLoggedIn + " " + bridge.AppSignature);
            }, "123", true, true, true, false, "", "", true, null);
            bridge.GetAuthResponse(Answer("waiting"));
            bridge.OnInitComplete("{\"user_id\":\"42\",\"access_token\":\"t\",\"expiration_timestamp\":\"4102444800\",\"app_sign\":\"s1gnatur\"}");
            Assert.IsTrue(initialised);
            string expiry = PythonOracle.Run("import datetime\nprint(datetime.datetime.utcfromtimestamp(4102444800).isoformat())", null);
            string summary = "{\"is_logged_in\":true,\"user_id\":\"42\",\"access_token\":\"t\",\"access_token_expires_at\":\"" + expiry + "\"}";
            CollectionAssert.AreEqual(new[] { "waiting " + summary + " none", "init 42 True s1gnatur" }, m_Answers,
                                      "the login data apply before the init callback");

            bridge.OnAccessTokenRefresh("{\"user_id\":\"99\",\"access_token\":\"n\",\"expiration_timestamp\":\"1700000000\"}");
            Assert.AreEqual("42", bridge.UserId, "a refresh changes only the token and its expiry");
            Assert.AreEqual("n", bridge.AccessToken);
            Assert.AreEqual("2023-11-14T22:13:20", bridge.AccessTokenExpiresAt.ToString("s", CultureInfo.InvariantCulture));

            m_Answers.Clear();
            bridge.AppRequest("m", null, null, null, null, null, null, Answer("app"));
            bridge.FeedRequest(null, null, null, null, null, null, null, null, null, null, null, Answer("feed"));
            bridge.PublishInstall("123", Answer("install"));
            bridge.AppRequest("m", null, null, null, null, null, null, Answer("app2"));
            bridge.OnAppRequestsComplete("{\"callbackId\":\"1\",\"request\":\"r9\",\"to[0]\":\"7\",\"to[1]\":\"8\"}");
            bridge.OnAppRequestsComplete("{\"callbackId\":\"1\",\"request\":\"again\"}");
            bridge.OnFeedRequestComplete("{\"callbackId\":\"2\"}");
            bridge.OnPublishInstallComplete("{\"callbackId\":\"3\",\"ignored\":1}");
            m_Log.Clear();
            bridge.OnAppRequestsComplete("{\"request\":\"r10\"}");
            bridge.OnAppRequestsComplete("not json");
            CollectionAssert.AreEqual(new[]
            {
                "app {\"request\":\"r9\",\"to\":[\"7\",\"8\"]} none",
                "feed null " + JsonBridgePlaza.EmptyAnswerError,
                "install  none",
            }, m_Answers, "each request answered once, the recipients gathered");
            Assert.AreEqual(2, Errors("A social platform answer without a callback id was dropped"), string.Join("\n", m_Log.ToArray()));

            m_Answers.Clear();
            bridge.OnGetDeepLinkComplete("{\"deep_link\":\"korva://lane/3\"}");
            Assert.IsEmpty(m_Answers, "no deep link was asked for");
            bridge.GetDeepLink(Answer("link"));
            bridge.OnGetDeepLinkComplete("{\"deep_link\":\"korva://lane/3\"}");
            bridge.OnGetDeepLinkComplete("{}");
            CollectionAssert.AreEqual(new[] { "link korva://lane/3 none", "link  none" }, m_Answers);

            bridge.OnLogout("");
            Assert.IsFalse(bridge.IsLoggedIn);
            Assert.AreEqual("", bridge.UserId);
            Assert.AreEqual("", bridge.AccessToken);
        }

        // PZ initialised on the device stand-in, then the bridge's loader delivers its own.
        void InitThenLoadBridge()
        {
            ServiceHost.Configure("");
            bool ready = false;
            PZ.Init(() => ready = true, "123", true, true, true, false, true, null, null);
            for (int frame = 0; frame < 10 && !ready; frame++)
                StandInFrames.Run(1);
            Assert.IsTrue(ready, "the initialisation did not complete");
            Assert.IsInstanceOf<IOSPlaza>(PZ.Impl);
            Assert.AreEqual("", PZ.BridgeInfo.AppSignature, "no bridge, no signature");
            PluginObjectHost.GetComponent<JsonBridgeLoader>(MissingComponentRule.AddNew);
            StandInFrames.Run(2);
        }

        [Test]
        public void TheLoaderAddsTheBridgeWhenMissingAndPzInitialisesIt()
        {
            Assert.IsNull(PluginObjectHost.Host.GetComponent<JsonBridgePlaza>());
            InitThenLoadBridge();
            var bridge = PZ.Impl as JsonBridgePlaza;
            Assert.IsNotNull(bridge, "the bridge is the implementation");
            Assert.AreSame(bridge, PluginObjectHost.Host.GetComponent<JsonBridgePlaza>());
            Assert.IsNull(PluginObjectHost.Host.GetComponent<JsonBridgeLoader>(), "the loader goes once it has delivered");
            Assert.AreEqual("init", bridge.LastCallOperation);
            // The channel address is the settings' own.
            Assert.AreEqual("{\"appId\":\"123\",\"cookie\":true,\"channelUrl\":\"" + SocialSettings.ChannelUrl + "\",\"frictionlessRequests\":true}",
                            bridge.LastCallArguments);

            Assert.AreEqual("", PZ.BridgeInfo.AppSignature);
            bridge.OnLogin("{\"user_id\":\"42\",\"app_sign\":\"s1gnatur\"}");
            Assert.AreEqual("s1gnatur", PZ.BridgeInfo.AppSignature);
            Assert.AreEqual("42", PZ.UserId);
        }

        [Test]
        public void TheLoaderUsesABridgeAlreadyOnTheHost()
        {
            var existing = PluginObjectHost.AddComponent<JsonBridgePlaza>();
            InitThenLoadBridge();
            Assert.AreSame(existing, PZ.Impl);
            Assert.AreEqual(1, PluginObjectHost.Host.GetComponents<JsonBridgePlaza>().Length);
        }
    }
}
