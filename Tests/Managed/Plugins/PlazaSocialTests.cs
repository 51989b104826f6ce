using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;

namespace KorvaGame.Tests
{
    // The social front end on the device implementation and the social plugin's stand-in: the
    // loader's delivery, the native calls (the call log) and the answers the settings script,
    // matched to their callbacks. Each test starts without the host object, as a fresh program.
    [TestFixture]
    public class PlazaSocialTests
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

        // PZ.Init on the stand-in; the init callback's own view of the login is recorded.
        void InitSocial(string settings)
        {
            ServiceHost.Configure(settings);
            bool ready = false;
            PZ.Init(() =>
            {
                ready = true;
                m_Answers.Add("init " + PZ.UserId + " " + PZ.IsLoggedIn);
            }, null, null);
            for (int frame = 0; frame < 10 && !ready; frame++)
                StandInFrames.Run(1);
            Assert.IsTrue(ready, "the initialisation did not complete");
        }

        static string Calls(Action calls)
        {
            using (var console = new ConsoleCapture())
            {
                calls();
                return console.Text;
            }
        }

        // The gift slot gives the friend's social id, the invitation and share screens the
        // player's own: only the friend's addresses the request; the player's own leaves the
        // recipients to the network's dialog rather than sending the player his own invitation.
        [Test]
        public void AnAppRequestGoesToAFriendNeverToItsOwnSender()
        {
            InitSocial("plazaPlugin = answer iosAppRequest 1 OnRequestComplete 1:{\"request\":\"r\",\"to\":[\"f7\"]}\n");
            PlayerData.Discard();
            PlayerData.GetInstance().socialId = "me";
            try
            {
                var sent = new List<bool>();
                string calls = Calls(() =>
                {
                    SocialRequests.SendAppRequest("title", "message", "data", "further", "f7", ok => sent.Add(ok));
                    SocialRequests.SendAppRequest("title", "message", "data", "further", "me", ok => sent.Add(ok));
                    SocialRequests.SendAppRequest("title", "message", "data", "further", "", ok => sent.Add(ok));
                    StandInFrames.Run(3);
                });
                StringAssert.Contains("iosAppRequest(1, \"message\", [\"f7\"], 1, \"further\"", calls);
                StringAssert.Contains("iosAppRequest(2, \"message\", null, 0, \"further\"", calls);
                StringAssert.Contains("iosAppRequest(3, \"message\", null, 0, \"further\"", calls);
                StringAssert.DoesNotContain("[\"me\"]", calls);
                CollectionAssert.AreEqual(new[] { true }, sent, "the friend's request answered");
            }
            finally
            {
                PlayerData.Discard();
            }
        }

        [Test]
        public void AnswersFindTheirCallbacksByRequestIdOnce()
        {
            InitSocial("plazaPlugin = answer iosAppRequest 1 OnRequestComplete 2:hello\n" +
                       "plazaPlugin = answer iosFeedRequest 1 OnRequestComplete :x\n" +
                       "plazaPlugin = answer iosPZSettingsPublishInstall 1 OnRequestComplete x\n");
            m_Answers.Clear();
            string calls = Calls(() =>
            {
                PZ.AppRequest("first", new[] { "7", "8" }, null, null, null, "d", "t", Answer("one"));
                PZ.AppRequest("second", null, "app_users", new[] { "9" }, 5, null, null, Answer("two"));
                StandInFrames.Run(3);
            });
            StringAssert.Contains("iosAppRequest(1, \"first\", [\"7\",\"8\"], 2, null, null, 0, false, 0, \"d\", \"t\")", calls);
            StringAssert.Contains("iosAppRequest(2, \"second\", null, 0, \"app_users\", [\"9\"], 1, true, 5, null, null)", calls);
            // Both completions name request 2: only its callback answers, and only once.
            CollectionAssert.AreEqual(new[] { "two hello none" }, m_Answers);

            m_Log.Clear();
            calls = Calls(() =>
            {
                PZ.Feed("7", "http://l", null, null, null, null, null, null, null, null, null, Answer("feed"));
                PZ.PublishInstall(Answer("install"));
                StandInFrames.Run(3);
            });
            StringAssert.Contains("iosFeedRequest(3, \"7\", \"http://l\"", calls, "app, feed and install requests share one counter");
            StringAssert.Contains("iosPZSettingsPublishInstall(4, \"0\")", calls);
            CollectionAssert.AreEqual(new[] { "two hello none" }, m_Answers, "a completion without an id calls nothing");
            Assert.AreEqual(4, m_Log.FindAll(line => line.StartsWith("Error ")).Count, "two errors for each bad completion: " + string.Join("\n", m_Log.ToArray()));
            Assert.IsTrue(m_Log.Exists(line => line.EndsWith("The completion was: :x")));
            Assert.IsTrue(m_Log.Exists(line => line.EndsWith("The completion was: x")));
        }

        [Test]
        public void ALoginAnswersEveryWaitingAuthCallbackWithTheSummary()
        {
            InitSocial("plazaPlugin = answer iosLogin 2 OnLogin {\"user_id\":\"42\",\"access_token\":\"t\",\"expiration_timestamp\":\"1700000000\"}\n");
            Assert.AreEqual(IOSPlaza.PlaceholderAccessToken, PZ.AccessToken, "the placeholder before a login");
            m_Answers.Clear();
            PZ.Impl.GetAuthResponse(Answer("first"));
            PZ.Impl.GetAuthResponse(Answer("second"));
            PZ.Login("email", Answer("login"));
            StandInFrames.Run(4);
            Assert.AreEqual("42", PZ.UserId);
            Assert.IsTrue(PZ.IsLoggedIn);
            Assert.AreEqual("t", PZ.AccessToken);
            string expiry = PythonOracle.Run("import datetime\nprint(datetime.datetime.utcfromtimestamp(1700000000).isoformat())", null);
            Assert.AreEqual("2023-11-14T22:13:20", expiry);
            Assert.AreEqual(expiry, PZ.AccessTokenExpiresAt.ToString("s", CultureInfo.InvariantCulture));
            string summary = "{\"is_logged_in\":true,\"user_id\":\"42\",\"access_token\":\"t\",\"access_token_expires_at\":\"" + expiry + "\"}";
            CollectionAssert.AreEqual(new[] { "first " + summary + " none", "second " + summary + " none", "login " + summary + " none" }, m_Answers);

            // A later waiting callback waits for the next answer; then the token refreshes.
            m_Answers.Clear();
            var device = (IOSPlaza)PZ.Impl;
            PZ.Impl.GetAuthResponse(Answer("third"));
            StandInFrames.Run(2);
            Assert.IsEmpty(m_Answers);
            device.OnAccessTokenRefresh("{\"access_token\":\"n\",\"expiration_timestamp\":\"4102444800\"}");
            Assert.AreEqual("n", PZ.AccessToken);
            Assert.AreEqual(PythonOracle.Run("import datetime\nprint(datetime.datetime.utcfromtimestamp(4102444800).isoformat())", null),
                            PZ.AccessTokenExpiresAt.ToString("s", CultureInfo.InvariantCulture), "after 2038");
            foreach (string bad in new[] { "\"soon\"", "1.5", "-1", "99999999999999999999", "\"\"" })
            {
                device.OnAccessTokenRefresh("{\"expiration_timestamp\":" + bad + "}");
                Assert.AreEqual(new DateTime(2100, 1, 1), PZ.AccessTokenExpiresAt, "a bad expiry keeps the old one: " + bad);
            }

            // Logging out keeps the user id and token readable.
            PZ.Logout();
            Assert.IsFalse(PZ.IsLoggedIn);
            Assert.AreEqual("42", PZ.UserId);
            Assert.AreEqual("n", PZ.AccessToken);
        }

        [Test]
        public void AnEmptyOrMalformedLoginAnswerLogsNobodyInButStillAnswers()
        {
            InitSocial("plazaPlugin = answer iosLogin 1 OnLogin\n" +
                       "plazaPlugin = answer iosLogin 1 OnLogin {\"user_id\":\"5\",\"expiration_timestamp\":1e5}\n");
            m_Answers.Clear();
            PZ.Login("", Answer("login"));
            StandInFrames.Run(2);
            Assert.IsFalse(PZ.IsLoggedIn);
            Assert.AreEqual("", PZ.UserId);
            Assert.AreEqual(1, m_Answers.Count, string.Join("\n", m_Answers.ToArray()));
            StringAssert.StartsWith("login {\"is_logged_in\":false,\"user_id\":\"\"", m_Answers[0]);
            // A number that does not parse still answers, as an answer without members.
            PZ.Login("", Answer("again"));
            StandInFrames.Run(4);
            Assert.IsFalse(PZ.IsLoggedIn);
            StringAssert.StartsWith("again {\"is_logged_in\":false", m_Answers[m_Answers.Count - 1]);
        }

        [Test]
        public void InitCompleteAppliesItsLoginBeforeTheInitCallback()
        {
            InitSocial("plazaPlugin = answer iosInit 1 OnInitComplete {\"user_id\":\"7\",\"access_token\":\"a\"}\n");
            CollectionAssert.AreEqual(new[] { "init 7 True" }, m_Answers);
        }

        [Test]
        public void TheFrontEndBeforeAndAfterInit()
        {
            Assert.AreEqual("", PZ.UserId);
            Assert.IsFalse(PZ.IsLoggedIn);
            Assert.AreEqual(DateTime.MinValue, PZ.AccessTokenExpiresAt);
            var error = Assert.Throws<NullReferenceException>(() => PZ.Login("email", null));
            Assert.AreEqual(PZ.NotInitialisedMessage, error.Message);

            string calls = Calls(() => InitSocial(""));
            StringAssert.Contains("iosInit(true, true, true, true, \"\")", calls, "the settings' defaults");
            Assert.IsTrue(m_Log.Exists(line => line.StartsWith("Log Social SDK 1.0.0 build 261219.korva")), string.Join("\n", m_Log.ToArray()));
            Assert.IsNotNull(PluginObjectHost.GetComponent<IOSPlaza>(MissingComponentRule.ReturnNone));
            Assert.IsNull(PluginObjectHost.GetComponent<DevicePlazaLoader>(MissingComponentRule.ReturnNone), "the loader goes once it delivered");

            m_Answers.Clear();
            calls = Calls(() =>
            {
                PZ.Init(() => m_Answers.Add("again"), "app-2", false, true, false, false, true, null, null);
                StandInFrames.Run(3);
            });
            StringAssert.Contains("iosInit(false, true, false, true, \"\")", calls, "initialised again with the new arguments");
            Assert.IsTrue(m_Log.Exists(line => line.StartsWith("Warning PZ.Init was called again")));
            CollectionAssert.AreEqual(new[] { "again" }, m_Answers);
            Assert.AreEqual("app-2", PZ.AppId);
            Assert.Throws<PlatformNotSupportedException>(() => PZ.HostPage.Pay("p", "a", 1, null, null, null, null, null, null));
        }

        [Test]
        public void AppEventsAndDeepLinksReachTheNativeSide()
        {
            InitSocial("plazaPlugin = answer iosGetDeepLink 1 OnGetDeepLinkComplete {\"deep_link\":\"korva://lane\"}\n" +
                       "plazaPlugin = answer iosGetDeepLink 1 OnGetDeepLinkComplete {}\n");
            m_Answers.Clear();
            string calls = Calls(() =>
            {
                PZ.AppEvents.LogEvent("done", 2.5f, new Dictionary<string, object> { { "stage", 3 }, { "ratio", 0.5 } });
                PZ.AppEvents.LogPurchase(0.99f, "", null);
                PZ.AppEvents.LimitEventUsage = true;
                PZ.GetDeepLink(null);
                PZ.GetDeepLink(Answer("link"));
                StandInFrames.Run(4);
            });
            StringAssert.Contains("iosPZAppEventsLogEvent(\"done\", 2.5, 2, [\"stage\",\"ratio\"], [\"3\",\"0.5\"])", calls);
            StringAssert.Contains("iosPZAppEventsLogPurchase(" + PluginDouble(0.99f) + ", \"USD\", 0, null, null)", calls);
            StringAssert.Contains("iosPZAppEventsSetLimitEventUsage(true)", calls);
            Assert.AreEqual(1, calls.Split(new[] { "iosGetDeepLink()" }, StringSplitOptions.None).Length - 1, "no callback: no call");
            Assert.IsTrue(PZ.AppEvents.LimitEventUsage);
            CollectionAssert.AreEqual(new[] { "link korva://lane none", "link  none" }, m_Answers);
        }

        // How the call log writes a double the single was widened to (Python's repr).
        static string PluginDouble(float value)
        {
            byte[] bits = BitConverter.GetBytes((double)value);
            return PluginOracle.Ask("repr", new[] { BitConverter.ToString(bits).Replace("-", "").ToLowerInvariant() })[0];
        }

        [Test]
        public void AResultOverATextHasNoTextureAndKeepsItsOwnError()
        {
            var cases = new[] { new { text = "body", error = "failed" }, new { text = (string)null, error = (string)null } };
            foreach (var c in cases)
            {
                var result = new PZResult(c.text, c.error);
                Assert.AreEqual(c.text, result.Text);
                Assert.AreEqual(c.error, result.Error);
                Assert.IsNull(result.Texture, "a text is no texture");
                result.Dispose();
                result.Dispose();
                Assert.AreEqual(c.text, result.Text, "disposing a text result leaves its text");
            }
        }

        // The settings the program ships without a settings asset: the placeholder app id, which
        // is not valid, under its label, and setters that store only a different value.
        [Test]
        public void TheDefaultSettingsHoldThePlaceholderAppId()
        {
            var settings = (SocialSettings)ScriptableObject.CreateInstance(typeof(SocialSettings));
            CollectionAssert.AreEqual(new[] { "0" }, settings.appIds);
            Assert.AreEqual(1, settings.appLabels.Count);
            Assert.LessOrEqual(settings.appLabels[0].Length, 8);
            Assert.AreEqual("", settings.iosURLSuffix);
            Assert.AreEqual(0, settings.selectedAppIndex);
            CollectionAssert.AreEqual(new[] { true, true, true, false, true },
                                      new[] { settings.cookie, settings.logging, settings.status, settings.xfbml, settings.frictionlessRequests });
            Assert.AreEqual(13, SocialSettings.ChannelUrl.Length);
            Assert.AreEqual(16, SocialSettings.ResourceName.Length);

            // The program's own instance (none in its resources): the defaults, so no valid id.
            Assert.AreEqual(SocialSettings.PlaceholderAppId, SocialSettings.AppId);
            Assert.IsFalse(SocialSettings.IsValidAppId, "the placeholder is no app id");
            SocialSettings.Instance.SetAppId(0, "4711");
            try
            {
                Assert.IsTrue(SocialSettings.IsValidAppId);
                Assert.AreEqual("4711", SocialSettings.AppId);
                SocialSettings.Instance.SetAppId(3, "x");
                CollectionAssert.AreEqual(new[] { "4711" }, SocialSettings.Instance.appIds, "an index past the list stores nothing");
            }
            finally
            {
                SocialSettings.Instance.SetAppId(0, SocialSettings.PlaceholderAppId);
            }
        }

        [Test]
        public void AspectRatiosAskForWholeMultiplesOfTheScreenHeight()
        {
            var cases = new[] { new { h = 768, w = 1024 }, new { h = 700, w = 932 }, new { h = 2, w = 0 } };
            foreach (var c in cases)
            {
                int width;
                Assert.IsTrue(HostScreen.AspectResolution(4, 3, c.h, out width));
                Assert.AreEqual(c.w, width, "a " + c.h + "-pixel screen");
            }
            int none;
            Assert.IsFalse(HostScreen.AspectResolution(4, 0, 768, out none), "no height: refused, no division by zero");
            PZ.HostPage.SetAspectRatio(4, 0);
            Assert.IsTrue(m_Log.Exists(line => line.StartsWith("Error An aspect ratio of 4 x 0 is refused")));
        }
    }
}
