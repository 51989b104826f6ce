using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The web-API client against tools/WebApiServer: the order and addresses of its posts, the
    // bodies as openssl decrypts them and parse_qs reads them, the replies' envelope, failures of
    // every kind, cancelling and the allow-list of base addresses.
    [TestFixture]
    public class VMApiTests : HttpFixture
    {
        const string KeyA = "Web key A 16 chr";
        const string KeyB = "Boot key B 16 ch";
        // Different vectors each way: a mix-up of the two shows.
        const string EncryptA = "000102030405060708090A0B0C0D0E0F";
        const string DecryptA = "101112131415161718191A1B1C1D1E1F";
        const string EncryptB = "F0E1D2C3B4A5968778695A4B3C2D1E0F";
        const string DecryptB = "0F1E2D3C4B5A69788796A5B4C3D2E1F0";

        internal const string Vocabulary =
            "webApiPaths = api/version, api/notice, api/info, api/join, api/login, api/ball_buy, api/ball_equip, api/pin_buy, " +
            "api/pin_equip, api/social_login, api/social_register, api/social_friends, api/profile, iap/purchase_start, iap/purchase_grant\n" +
            "webApiKeys = uid, build, clientversion, tableversionnum, loginflag, sid, mail, nam, pwd, cli, productid, ear, iid, " +
            "socialuids, querykind, value, result, err, baseurl, tablever, update, tables\n" +
            "webApiFormField = dat\nwebApiQuery = ?reqnumber=\nwebApiClientCode = LX\n";

        LocalPeer m_Api;
        VMApi m_Client;
        readonly List<string> m_Replies = new List<string>();

        static string Setup(string address)
        {
            return "stringCryptoKey = " + KeyA + "\nstringCryptoEncryptIV = " + EncryptA + "\nstringCryptoDecryptIV = " + DecryptA + "\n" +
                   "versionCheckKey = " + KeyB + "\nversionCheckEncryptIV = " + EncryptB + "\nversionCheckDecryptIV = " + DecryptB + "\n" +
                   "cipherTextReplace = 0020 002B\n" + Vocabulary +
                   (address != null ? "webApiAddress = " + address + "\nwebApiAllowedBases = http://allowed.invalid/, " + address + "\n" : "");
        }

        // A web-API server with the scenario (JSON, or null) and a client configured for it.
        void Start(string scenario)
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-webapi-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            File.WriteAllText(Path.Combine(folder, "setup.txt"), Setup(null));
            string arguments = "--setup \"" + Path.Combine(folder, "setup.txt") + "\" --log {folder}/posts.log --accounts {folder}/accounts.json" +
                               " --ledger {folder}/ledger.txt";
            if (scenario != null)
            {
                File.WriteAllText(Path.Combine(folder, "scenario.json"), scenario);
                arguments += " --scenario \"" + Path.Combine(folder, "scenario.json") + "\"";
            }
            m_Api = new LocalPeer("WebApiServer/web_api_server.py", arguments);
            Directory.Delete(folder, true);
            m_Client = new VMApi(SetupFile.Use(Setup(m_Api.Url("/"))));
            m_Replies.Clear();
        }

        protected override void StopOwnPeers()
        {
            if (m_Client != null)
                m_Client.ClearQueue();
            if (m_Api != null)
                m_Api.Dispose();
            m_Api = null;
            m_Client = null;
        }

        void Reply(bool success, int code, string text)
        {
            m_Replies.Add(success + " " + code + " " + (text == null ? "none" : "text"));
        }

        // The posts the server saw: type, query, field value (as parse_qs gives it), decrypted JSON.
        List<Dictionary<string, object>> Posts()
        {
            var posts = new List<Dictionary<string, object>>();
            foreach (string line in m_Api.Lines("posts.log"))
                posts.Add((Dictionary<string, object>)JsonCodec.Parse(line));
            return posts;
        }

        static byte[] Utf8(string text)
        {
            return Encoding.UTF8.GetBytes(text);
        }

        [Test]
        public void SameFrameRequestsPostInTurnWithTheirCounters()
        {
            Start("{\"2\": [{\"fail\": \"slow\", \"seconds\": 0.4}, {}]}");
            m_Client.RequestApi2("K1", Reply);
            m_Client.RequestApi2("K1", Reply);
            m_Client.RequestApi3(null);
            RunFramesUntil(() =>
            {
                int posted = m_Api.Lines("posts.log").Count;
                Assert.That(posted <= m_Replies.Count + 1, "a post before the previous reply");
                return posted == 3 && !m_Client.IsBusy();
            }, "three posts");
            List<Dictionary<string, object>> posts = Posts();
            Assert.AreEqual("reqnumber=0", posts[0]["query"]);
            Assert.AreEqual("reqnumber=1", posts[1]["query"]);
            Assert.AreEqual("reqnumber=0", posts[2]["query"]);
            Assert.AreEqual("api/info", posts[0]["path"]);
            CollectionAssert.AreEqual(new[] { "True 0 text", "True 0 text" }, m_Replies);
        }

        // The type 0 body is what openssl decrypts with the version-check key, members in the
        // request's order; the form value parse_qs reads is exactly openssl's Base64 (a '+' left
        // unescaped would read as a blank). The others use the string key.
        [Test]
        public void BodiesAreWhatOpensslAndParseQsRead()
        {
            Start(null);
            string[] logins = { "K1", "K22", "K333", "K4444", "K55555", "K666666" };
            foreach (string login in logins)
                m_Client.RequestApi0(10008, 3, login, Reply);
            m_Client.RequestApi5("K1", "ball.red", true, Reply);
            RunFramesUntil(() => m_Replies.Count == logins.Length + 1, "the replies");
            List<Dictionary<string, object>> posts = Posts();
            bool sawPlus = false;
            for (int i = 0; i < logins.Length; ++i)
            {
                string json = "{\"build\":8,\"clientversion\":10008,\"tableversionnum\":3,\"loginflag\":1,\"uid\":\"" + logins[i] + "\"}";
                string expected = SetupFile.OpenSslBase64("aes-128-cbc", Utf8(KeyB), EncryptB, Utf8(json));
                Assert.AreEqual(expected, posts[i]["field"], logins[i]);
                Assert.AreEqual(json, posts[i]["json"]);
                sawPlus |= expected.IndexOf('+') >= 0;
            }
            Assert.IsTrue(sawPlus, "some cipher text holds a '+'");
            string buy = "{\"uid\":\"K1\",\"productid\":\"ball.red\",\"ear\":1}";
            Assert.AreEqual(SetupFile.OpenSslBase64("aes-128-cbc", Utf8(KeyA), EncryptA, Utf8(buy)), posts[logins.Length]["field"]);
            foreach (string reply in m_Replies)
                Assert.AreEqual("True 0 text", reply);
        }

        // Every other type's members in their order, as the server decrypts them with the string
        // key: the callers' values, the fixed 1, the client code and the empty texts in their places.
        [Test]
        public void EachTypesBodyHoldsItsMembersInOrder()
        {
            Start(null);
            m_Client.RequestApi1("note", Reply);
            m_Client.RequestApi2("K1", Reply);
            m_Client.RequestApi3(Reply);
            m_Client.RequestApi4("K1", Reply);
            m_Client.RequestApi5("K1", "ball.red", false, Reply);
            m_Client.RequestApi6("K1", 7, Reply);
            m_Client.RequestApi7("K1", "pins.gold", Reply);
            m_Client.RequestApi8("K1", 9, Reply);
            m_Client.RequestApi9("K1", "S1", "V1", Reply);
            m_Client.RequestApi10("K1", "S2", "Name", Reply);
            m_Client.RequestApi11("K1", "S3", Reply);
            m_Client.RequestApi12(WebRequestHelper.ProfileReportType.LevelUp, "S4", 2.5, Reply);
            string[] bodies =
            {
                "{\"sid\":\"note\"}",
                "{\"uid\":\"K1\"}",
                "{\"mail\":\"\",\"nam\":\"\",\"pwd\":\"\",\"loginflag\":1,\"cli\":\"LX\"}",
                "{\"uid\":\"K1\",\"loginflag\":1,\"cli\":\"LX\",\"pwd\":\"\"}",
                "{\"uid\":\"K1\",\"productid\":\"ball.red\",\"ear\":0}",
                "{\"uid\":\"K1\",\"iid\":7}",
                "{\"uid\":\"K1\",\"productid\":\"pins.gold\"}",
                "{\"uid\":\"K1\",\"iid\":9}",
                "{\"uid\":\"K1\",\"sid\":\"S1\",\"nam\":\"V1\"}",
                "{\"uid\":\"K1\",\"sid\":\"S2\",\"nam\":\"Name\"}",
                "{\"uid\":\"K1\",\"socialuids\":\"S3\"}",
                "{\"querykind\":\"LevelUp\",\"uid\":\"S4\",\"value\":2.5}",
            };
            RunFramesUntil(() => m_Replies.Count == bodies.Length, "the replies");
            List<Dictionary<string, object>> posts = Posts();
            Assert.AreEqual(bodies.Length, posts.Count);
            for (int i = 0; i < bodies.Length; ++i)
            {
                Assert.AreEqual(i + 1, Convert.ToInt32(posts[i]["type"]), "type " + (i + 1));
                Assert.AreEqual(bodies[i], posts[i]["json"], "type " + (i + 1));
            }
        }

        [Test]
        public void FailuresCompleteAndTheNextRequestGoes()
        {
            Start("{\"2\": [{\"fail\": \"html500\"}, {\"fail\": \"undecryptable\"}, {\"fail\": \"noreply\"}, {\"code\": 23}, " +
                  "{\"reply\": {\"result\": \"yes\"}}, {}]}");
            string lastText = null;
            for (int i = 0; i < 6; ++i)
                m_Client.RequestApi2("K1", (success, code, text) => { Reply(success, code, text); lastText = text; });
            RunFramesUntil(() => m_Replies.Count == 6, "six completions");
            CollectionAssert.AreEqual(new[]
            {
                "False 0 none", "False 0 text", "False 0 none", "False 23 text", "False 0 text", "True 0 text",
            }, m_Replies);
            var reply = (Dictionary<string, object>)JsonCodec.Parse(lastText);
            Assert.AreEqual(true, reply["result"]);
        }

        [Test]
        public void CancellingTheHttpQueueFailsThePostInFlight()
        {
            Start("{\"4\": [{\"fail\": \"slow\", \"seconds\": 1}]}");
            m_Client.RequestApi4("K1", Reply);
            m_Client.RequestApi2("K1", Reply);
            RunFramesUntil(() => m_Api.Lines("posts.log").Count == 1, "the slow post");
            manager.CancelAll();
            Assert.AreEqual(new[] { "False 0 none" }, m_Replies.ToArray());
            RunFramesUntil(() => m_Replies.Count == 2, "the next request");
            Assert.AreEqual("True 0 text", m_Replies[1]);
            RunFramesFor(1.2);
            Assert.AreEqual(2, m_Replies.Count, "the cancelled post never completes again");
        }

        // Accounts made by type 3 log in with type 4; the version check's base address moves the
        // client only along the allow-list.
        [Test]
        public void AccountsAndBaseAddresses()
        {
            Start("{\"0\": [{\"reply\": {\"baseurl\": \"http://elsewhere.invalid/\"}}]}");
            string joined = null, login = null, boot = null;
            m_Client.RequestApi3((success, code, text) => joined = text);
            RunFramesUntil(() => joined != null, "the new account");
            string loginId = (string)((Dictionary<string, object>)JsonCodec.Parse(joined))["uid"];
            m_Client.RequestApi4(loginId, (success, code, text) => login = success + " " + text);
            m_Client.RequestApi0(10008, 1, loginId, (success, code, text) => boot = text);
            RunFramesUntil(() => boot != null, "the version check");
            StringAssert.StartsWith("True ", login);
            StringAssert.Contains("\"balance1\":1000", login);
            string offered = (string)((Dictionary<string, object>)JsonCodec.Parse(boot))["baseurl"];
            string before = m_Client.GetBaseUrl();
            Assert.IsFalse(m_Client.SetBaseUrl(offered));
            Assert.AreEqual(before, m_Client.GetBaseUrl());
            Assert.IsTrue(m_Client.SetBaseUrl("http://allowed.invalid"));
            Assert.AreEqual("http://allowed.invalid/iap/purchase_start", PurchaseManager.GetInstance().startAddress);
            Assert.AreEqual("http://allowed.invalid/api/x", m_Client.MakeUrl("///api/x"));
            Assert.AreEqual("https://o/p", m_Client.MakeUrl("https://o/p"));
        }

        // The purchase server's two paths, posted as the purchase manager posts them: the order of
        // the start is credited once in the ledger, a repeated grant is refused.
        [Test]
        public void APurchaseIsCreditedOnce()
        {
            Start(null);
            var replies = new List<Dictionary<string, object>>();
            Action<string, string> post = (address, json) =>
            {
                WWWRequest form = manager.GetPendingRequest();
                form.SetHeader("Content-Type", "application/x-www-form-urlencoded");
                form.AddField("dat", UriText.EscapeData(StringCrypto.Encrypt(json)));
                manager.Request(address, true, request =>
                    replies.Add((Dictionary<string, object>)JsonCodec.Parse(StringCrypto.Decrypt(request.GetWWW().text))));
            };
            PurchaseManager purchases = PurchaseManager.GetInstance();
            post(purchases.startAddress, "{\"uid\":\"K1\",\"productid\":\"chips.100\"}");
            RunFramesUntil(() => replies.Count == 1, "the start reply");
            Assert.AreEqual(true, replies[0]["result"]);
            string grant = "{\"kind\":1,\"order\":\"" + replies[0]["order"] + "\",\"uid\":\"K1\",\"data\":{\"receipt\":\"r\",\"productid\":\"chips.100\"},\"value\":5}";
            post(purchases.grantAddress, grant);
            post(purchases.grantAddress, grant);
            RunFramesUntil(() => replies.Count == 3, "two grant replies");
            Assert.AreEqual(true, replies[1]["result"]);
            Assert.AreEqual(false, replies[2]["result"]);
            Assert.AreEqual("already credited", replies[2]["message"]);
            List<string> ledger = m_Api.Lines("ledger.txt");
            Assert.AreEqual(1, ledger.Count);
            var credit = (Dictionary<string, object>)JsonCodec.Parse(ledger[0]);
            Assert.AreEqual(replies[0]["order"], credit["order"]);
            Assert.AreEqual("chips.100", credit["product"]);
            Assert.AreEqual("K1", credit["login"]);
        }

        // A stored reply with a lifetime answers without a post and leaves the counter alone.
        [Test]
        public void ALivingReplyIsServedFromTheCache()
        {
            Start(null);
            m_Client.AddApi(VMApi.ApiType.Api2, "ignored", 600f);
            m_Client.RequestApi2("K1", Reply);
            RunFramesUntil(() => m_Replies.Count == 1, "the first reply");
            m_Client.RequestApi2("K1", Reply);
            Assert.AreEqual(2, m_Replies.Count, "answered inside the call");
            m_Client.AddApi(VMApi.ApiType.Api2, "ignored", 0f);
            m_Client.GetApiInfo(VMApi.ApiType.Api2).expiry = 0f;
            m_Client.RequestApi2("K1", Reply);
            RunFramesUntil(() => m_Replies.Count == 3, "the posted reply");
            List<Dictionary<string, object>> posts = Posts();
            Assert.AreEqual(2, posts.Count);
            Assert.AreEqual("reqnumber=1", posts[1]["query"]);
        }
    }
}
