using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using QVXNetKit;

namespace KorvaGame.Tests
{
    // The toolkit's REST client against tools/WebApiServer in its plain mode (replies by method
    // and path, every request logged whole); queries and forms checked with Python's urllib.parse.
    [TestFixture]
    public class RestClientTests
    {
        LocalPeer m_Server;
        RestClient m_Client;
        readonly List<string> m_Answers = new List<string>();
        readonly List<object> m_Results = new List<object>();

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            m_Server = new LocalPeer("WebApiServer/web_api_server.py", "--plain --log {folder}/requests.log --replies {folder}/replies.json");
            File.WriteAllText(m_Server.PathOf("replies.json"),
                              "{\"GET /list\": {\"type\": \"application/json; charset=utf-8\", \"body\": \"[1]\"}," +
                              " \"GET /cut\": {\"type\": \"application/json\", \"body\": \"[1\"}," +
                              " \"GET /spaced\": {\"type\": \"text/javascript\", \"body\": \" {}\"}," +
                              " \"GET /plain\": {\"type\": \"text/plain\", \"body\": \"[1]\"}," +
                              " \"GET /missing\": {\"status\": 404, \"body\": \"no\"}}");
            m_Client = new RestClient(m_Server.Url("/"));
            m_Answers.Clear();
            m_Results.Clear();
        }

        [TearDown]
        public void Stop()
        {
            KorvaEngine.Object.DestroyImmediate(m_Client.HostObject);
            m_Server.Dispose();
        }

        RestClient.Completion Answer(string name)
        {
            return (error, result) =>
            {
                m_Answers.Add(name + (string.IsNullOrEmpty(error) ? "" : " error"));
                m_Results.Add(result);
            };
        }

        List<Dictionary<string, object>> Requests(int count)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (m_Answers.Count < count)
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + count + " answers");
                Thread.Sleep(2);
                GraphicsHost.RenderFrame(1f / 60f);
            }
            var requests = new List<Dictionary<string, object>>();
            foreach (string line in m_Server.Lines("requests.log"))
                requests.Add((Dictionary<string, object>)JsonCodec.Parse(line));
            return requests;
        }

        static string ParsedByPython(string form)
        {
            return PythonOracle.Run("import sys, urllib.parse\nprint(ascii(urllib.parse.parse_qsl(sys.stdin.read(), keep_blank_values=True)))",
                                    Encoding.ASCII.GetBytes(form));
        }

        [Test]
        public void QueriesAndFormsCarryTheTextParameters()
        {
            var parameters = new Dictionary<string, object> { { "a", "1" }, { "b", 2 }, { "c", "x y&\u00e9" } };
            m_Client.SendGet("/items", parameters, Answer("get"));
            m_Client.SendGet("items?page=2", new Dictionary<string, object> { { "a", "1" } }, Answer("joined"));
            m_Client.SendPost("forms", Answer("empty"));
            m_Client.SendPost("forms", new Dictionary<string, object> { { "a", "1 2" }, { "n", 3 }, { "bin", new byte[] { 1, 2 } } }, Answer("post"));
            m_Client.SendPut("forms", new Dictionary<string, object>(), Answer("put"));
            var byCall = new Dictionary<string, Dictionary<string, object>>();
            var calls = new List<string>();
            foreach (Dictionary<string, object> request in Requests(5))
            {
                string call = (string)request["method"] + " " + (string)request["path"] + "?" + (string)request["query"] + " " + ((string)request["body"]).Length;
                byCall[call] = request;
                calls.Add(call.StartsWith("POST /forms? ") ? "POST /forms? multipart" : call);
            }
            Assert.AreEqual(5, calls.Count);

            Dictionary<string, object> get = Find(byCall, "GET /items?a=");
            Assert.AreEqual("[('a', '1'), ('c', 'x y&\\xe9')]", ParsedByPython((string)get["query"]), "the integer skipped, the blank escaped");
            StringAssert.DoesNotContain(" ", (string)get["query"]);
            Assert.AreEqual("page=2&a=1", Find(byCall, "GET /items?page")["query"]);
            // Forms without fields carry no body, which the engine's web request sends as a GET.
            CollectionAssert.AreEquivalent(new[] { "GET /items?" + (string)get["query"] + " 0", "GET /items?page=2&a=1 0", "GET /forms? 0",
                                                   "GET /forms? 0", "POST /forms? multipart" }, calls);
            string multipart = FindBody(byCall);
            StringAssert.Contains("name=\"a\"", multipart, "text and bytes as a multipart form");
            StringAssert.Contains("name=\"bin\"", multipart);
            StringAssert.DoesNotContain("name=\"n\"", multipart, "other values are skipped");
            CollectionAssert.AreEquivalent(new[] { "get", "joined", "empty", "post", "put" }, m_Answers);
        }

        static Dictionary<string, object> Find(Dictionary<string, Dictionary<string, object>> byCall, string prefix)
        {
            foreach (KeyValuePair<string, Dictionary<string, object>> pair in byCall)
            {
                if (pair.Key.StartsWith(prefix))
                    return pair.Value;
            }
            Assert.Fail("no request " + prefix + " among " + string.Join("\n", new List<string>(byCall.Keys).ToArray()));
            return null;
        }

        static string FindBody(Dictionary<string, Dictionary<string, object>> byCall)
        {
            foreach (Dictionary<string, object> request in byCall.Values)
            {
                string body = (string)request["body"];
                if (body.Contains("name=\"bin\""))
                    return body;
            }
            return "";
        }

        [Test]
        public void ResponsesArriveAsErrorsJsonOrText()
        {
            string[] paths = { "list", "cut", "spaced", "plain", "missing" };
            foreach (string path in paths)
                m_Client.SendGet(path, Answer(path));
            m_Client.SendGet("list", null);
            Requests(paths.Length);
            var byName = new Dictionary<string, object>();
            for (int i = 0; i < m_Answers.Count; i++)
                byName[m_Answers[i]] = m_Results[i];
            var list = byName["list"] as IList;
            Assert.IsNotNull(list, "JSON content gives a list");
            Assert.AreEqual(1, list.Count);
            Assert.AreEqual(1L, Convert.ToInt64(list[0]));
            Assert.AreEqual("[1", byName["cut"], "a cut text gives the raw text");
            Assert.AreEqual(" {}", byName["spaced"], "the opener test skips no blank");
            Assert.AreEqual("[1]", byName["plain"], "not marked as JSON");
            Assert.IsNull(byName["missing error"]);

            m_Client.forceJson = true;
            m_Answers.Clear();
            m_Results.Clear();
            m_Client.SendGet("plain", Answer("forced"));
            Requests(1);
            Assert.IsInstanceOf<IList>(m_Results[0]);
        }

        [Test]
        public void OnlyHttpAndHttpsMakeAPathAnAbsoluteAddress()
        {
            var cases = new[]
            {
                new { path = "https://other.invalid/a?b=1", url = "https://other.invalid/a?b=1" },
                new { path = "http://other.invalid/a", url = "http://other.invalid/a" },
                new { path = "httpbin/x", url = m_Server.Url("/") + "httpbin/x" },
                new { path = "/kept", url = m_Server.Url("/") + "/kept" },
            };
            foreach (var c in cases)
            {
                WWW request = m_Client.BuildRequest(c.path, HttpVerb.Get, null);
                try
                {
                    Assert.AreEqual(c.url, request.url, c.path);
                }
                finally
                {
                    request.Dispose();
                }
            }
            Hashtable put = m_Client.HeadersForVerb(HttpVerb.Put);
            Assert.AreEqual("PUT", put[RestClient.MethodOverrideHeader]);
            Assert.IsNull(m_Client.HeadersForVerb(HttpVerb.Post));
        }

        [Test]
        public void ServiceErrorsReadFromTheirJson()
        {
            ServiceError raw = ServiceError.FromText("Bad Gateway");
            Assert.AreEqual("Bad Gateway", raw.Message);
            Assert.AreEqual(-1, raw.Code);
            Assert.AreEqual("ServiceError: Bad Gateway", raw.ToString());
            ServiceError parsed = ServiceError.FromText("{\"message\":\"m\",\"detail\":\"d\",\"code\":\"42\",\"extra\":{\"k\":1}}");
            Assert.AreEqual("m", parsed.Message);
            Assert.AreEqual("d", parsed.Detail);
            Assert.AreEqual(42, parsed.Code);
            Assert.AreEqual(1L, Convert.ToInt64(parsed.Extra["k"]));
            StringAssert.StartsWith("ServiceError: {", parsed.ToString());
            Assert.AreEqual(-1, ServiceError.FromText("{\"message\":\"m\"}").Code);
            Assert.AreEqual("the service's error is not a JSON object", ServiceError.FromText("{broken").Message);
            Assert.Throws<FormatException>(() => ServiceError.FromText("{\"code\":\"x1\"}"));
        }
    }
}
