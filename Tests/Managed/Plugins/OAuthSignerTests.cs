using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using KorvaEngine.Tests;
using NUnit.Framework;
using QVXNetKit;

namespace KorvaGame.Tests
{
    // The OAuth 1.0 signer against RFC 5849's photos example, Python's hmac and hashlib and
    // Debian's python3-oauthlib (oauth_oracle.py beside these tests), and its two token requests
    // against tools/WebApiServer in its plain mode, whose logged Authorization headers oauthlib
    // verifies.
    [TestFixture]
    public class OAuthSignerTests
    {
        const string PhotosUrl = "http://photos.example.net/photos?file=vacation.jpg&size=original";

        static string[] Oracle(string mode, params string[] values)
        {
            var arguments = new StringBuilder(mode);
            foreach (string value in values)
                arguments.Append(" \"").Append(PluginOracle.Units(value)).Append('"');
            string folder = Environment.GetEnvironmentVariable("KORVA_PLUGIN_ORACLE");
            return PythonOracle.RunFile(Path.Combine(folder, "oauth_oracle.py"), arguments.ToString()).Split('\n');
        }

        static OAuthSigner Photos()
        {
            var signer = new OAuthSigner("dpf43f3p2l4k3l03", "kd94hf93k423kf44", "nnch734d00sl2jdk", "pfkkdhi9sl3r4s00");
            signer["nonce"] = "kllo9940pd9333jh";
            signer["timestamp"] = "1191242096";
            return signer;
        }

        [Test]
        public void ThePhotosExampleSignsAsTheRfcAndPythonSay()
        {
            OAuthSigner signer = Photos();
            string signatureBase = signer.BuildSignatureBase(PhotosUrl, "GET");
            // The base string RFC 5849 prints for the example.
            Assert.AreEqual("GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03" +
                            "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1191242096" +
                            "%26oauth_token%3Dnnch734d00sl2jdk%26oauth_version%3D1.0%26size%3Doriginal", signatureBase);
            signer.ComputeSignature(PhotosUrl, "GET");
            Assert.AreEqual("tR3+Ty81lMeYAr/Fid0kMTYa/WM=", signer["signature"]);
            Assert.AreEqual(Oracle("hmac", signatureBase, "kd94hf93k423kf44&pfkkdhi9sl3r4s00")[0], signer["signature"]);

            string header = signer.BuildAuthorizationHeaderWithoutRenewal(PhotosUrl, "GET");
            Assert.AreEqual("OAuth oauth_consumer_key=\"dpf43f3p2l4k3l03\", oauth_nonce=\"kllo9940pd9333jh\", " +
                            "oauth_signature=\"tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D\", oauth_signature_method=\"HMAC-SHA1\", " +
                            "oauth_timestamp=\"1191242096\", oauth_token=\"nnch734d00sl2jdk\", oauth_version=\"1.0\"", header);
            Assert.AreEqual("yes", Oracle("verify", "GET", PhotosUrl, header, "kd94hf93k423kf44", "pfkkdhi9sl3r4s00")[0]);
            string withRealm = signer.BuildAuthorizationHeader(PhotosUrl, "GET", "Photos");
            StringAssert.StartsWith("OAuth realm=\"Photos\", oauth_consumer_key=", withRealm);
            Assert.AreEqual("yes", Oracle("verify", "GET", PhotosUrl, withRealm, "kd94hf93k423kf44", "pfkkdhi9sl3r4s00")[0], "renewed and signed again");
            Assert.AreNotEqual("kllo9940pd9333jh", signer["nonce"]);
        }

        [Test]
        public void NonAsciiReservedCharactersAndPortsSignAsOauthlibDoes()
        {
            var cases = new[]
            {
                new { method = "GET", url = "http://Example.COM:8080/a/b?q=%C3%A9t%C3%A9&r=a%2Bb&s=a+b&t=%2F%3F%26%3D&empty=" },
                new { method = "POST", url = "https://api.example.com:443/1/statuses?status=%E2%82%AC%20300%21&x=%7E" },
                new { method = "GET", url = "https://api.example.com:8443/p?b=2&a=2&a=1" },
                new { method = "DELETE", url = "http://example.com:80/item/%C3%A9" },
            };
            foreach (var c in cases)
            {
                foreach (string token in new[] { "tok\u00e9n", "" })
                {
                    var signer = new OAuthSigner("key \u00e9+&", "s\u00e9cret/", token, token.Length > 0 ? "t\u20acs" : "");
                    signer["nonce"] = "n0nce";
                    signer["timestamp"] = "1700000000";
                    signer.ComputeSignature(c.url, c.method);
                    Assert.AreEqual(Oracle("sign", c.method, c.url, "key \u00e9+&", "s\u00e9cret/", token, token.Length > 0 ? "t\u20acs" : "",
                                           "n0nce", "1700000000")[0], signer["signature"], c.method + " " + c.url + " token " + token);
                    if (token.Length == 0)
                        StringAssert.DoesNotContain("oauth_token", signer.BuildSignatureBase(c.url, c.method));
                }
            }
            StringAssert.Contains("http%3A%2F%2Fexample.com%3A8080%2Fa%2Fb", Photos().BuildSignatureBase(cases[0].url, "GET"), "port 8080 kept, host in lower case");
            StringAssert.Contains("https%3A%2F%2Fapi.example.com%2F1%2Fstatuses&", Photos().BuildSignatureBase(cases[1].url, "POST"), "https 443 dropped");
            StringAssert.DoesNotContain("oauth_extra", Photos().BuildSignatureBase("http://e.com/?oauth_extra=1&a=1", "GET"), "query oauth_ pairs left out");
        }

        [Test]
        public void PercentEncodingNoncesAndErrors()
        {
            string[] texts = { "a b~", "\u00e9", "\u20ac", "\ud83c\udfb3", "-._~!*'();:@&=+$,/?#[]%" };
            string[] expected = Oracle("quote", texts);
            for (int i = 0; i < texts.Length; i++)
                Assert.AreEqual(expected[i], OAuthSigner.PercentEncode(texts[i]), texts[i]);
            Assert.AreEqual("a%20b~", OAuthSigner.PercentEncode("a b~"));
            Assert.AreEqual("%C3%A9", OAuthSigner.PercentEncode("\u00e9"), "UTF-8 first");

            var signer = new OAuthSigner();
            var nonces = new HashSet<string>();
            for (int i = 0; i < 200; i++)
            {
                string nonce = signer.MakeNonce();
                Assert.AreEqual(8, nonce.Length);
                foreach (char c in nonce)
                    Assert.IsTrue((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'), nonce);
                nonces.Add(nonce);
            }
            Assert.AreEqual(200, nonces.Count);
            long now = DateTimeOffset.UtcNow.ToUnixTimeSeconds();
            Assert.LessOrEqual(Math.Abs(long.Parse(OAuthSigner.MakeTimestamp()) - now), 2);

            var unknown = Assert.Throws<ArgumentException>(() => signer["callback"] = "x");
            Assert.AreEqual("callback", unknown.Message);
            var missing = Assert.Throws<ArgumentNullException>(() => signer.BuildAuthorizationHeader("http://e.com/", "GET"));
            Assert.AreEqual("consumer_key", missing.ParamName);
            signer["consumer_key"] = "k";
            signer["signature_method"] = "PLAINTEXT";
            Assert.Throws<NotImplementedException>(() => signer.ComputeSignature("http://e.com/", "GET"));

            var body = new Dictionary<string, string> { { "a", "1 2" }, { "b", "x&y" }, { "c", "" }, { "d", "\u00e9" } };
            Assert.AreEqual("a=1%202&b=x%26y&d=%C3%A9", Encoding.UTF8.GetString(OAuthSigner.BodyParameterBytes(body)));
        }

        [Test]
        public void TheTokenRequestsTakeTheirDecodedReplies()
        {
            using (var server = new LocalPeer("WebApiServer/web_api_server.py", "--plain --log {folder}/requests.log --replies {folder}/replies.json"))
            {
                File.WriteAllText(server.PathOf("replies.json"),
                                  "{\"POST /request_token\": {\"body\": \"oauth_token=req%20tok&oauth_token_secret=s%2Bx&oauth_callback_confirmed=true\"}," +
                                  " \"POST /access_token\": {\"body\": \"oauth_token=acc&oauth_token_secret=%C3%A9\"}," +
                                  " \"GET /bad\": {\"body\": \"oauth_token\"}, \"GET /none\": {\"body\": \"a=1\"}}");
                var signer = new OAuthSigner("ck", "cs", "", "");
                OAuthReply reply = signer.FetchRequestToken(server.Url("/request_token"), "POST");
                Assert.AreEqual("req tok", reply["oauth_token"]);
                Assert.AreEqual("true", reply["oauth_callback_confirmed"]);
                Assert.AreEqual("req tok", signer["token"]);
                Assert.AreEqual("s+x", signer["token_secret"]);

                reply = signer.FetchAccessToken(server.Url("/access_token"), "POST", "v 1");
                Assert.AreEqual("acc", signer["token"]);
                Assert.AreEqual("\u00e9", signer["token_secret"]);
                Assert.AreEqual("oauth_token=acc&oauth_token_secret=%C3%A9", reply.AllText);

                Assert.Throws<FormatException>(() => signer.FetchRequestToken(server.Url("/bad"), "GET"));
                Assert.Throws<KeyNotFoundException>(() => signer.FetchRequestToken(server.Url("/none"), "GET"));

                List<string> requests = server.Lines("requests.log");
                Assert.AreEqual(4, requests.Count);
                string[] secrets = { "", "s+x" };
                for (int i = 0; i < 2; i++)
                {
                    var request = (Dictionary<string, object>)JsonCodec.Parse(requests[i]);
                    string header = null;
                    foreach (object pair in (List<object>)request["headers"])
                    {
                        var nameAndValue = (List<object>)pair;
                        if ((string)nameAndValue[0] == "Authorization")
                            header = (string)nameAndValue[1];
                    }
                    Assert.IsNotNull(header, requests[i]);
                    Assert.AreEqual("POST", request["method"]);
                    Assert.AreEqual("yes", Oracle("verify", "POST", server.Url((string)request["path"]), header, "cs", secrets[i])[0], header);
                    if (i == 1)
                    {
                        StringAssert.Contains("oauth_verifier=\"v%201\"", header);
                        StringAssert.Contains("oauth_token=\"req%20tok\"", header);
                    }
                }
            }
        }
    }
}
