using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Text;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;

namespace KorvaGame.Tests
{
    // Graph requests of the logged-in device implementation against tools/WebApiServer in its
    // plain mode (every request logged whole), their queries checked against Python's
    // urllib.parse; and the downloaded loader, which runs only a module signed by a trusted
    // publisher (keys from Mono's sn, compiled with mcs), served by tools/DownloadServer; and the
    // hosted program's access-token dialog against both.
    [TestFixture]
    public class PlazaGraphTests
    {
        LocalPeer m_Server;
        // The graph beside the module's download server.
        LocalPeer m_Graph;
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
            AssemblyVerifier.ClearTrustedPublisherTokens();
            PlazaEndpoints.GraphAddress = "";
            PlazaEndpoints.DownloadAddress = "";
            if (m_Server != null)
                m_Server.Dispose();
            m_Server = null;
            if (m_Graph != null)
                m_Graph.Dispose();
            m_Graph = null;
        }

        PZCallback Answer(string name)
        {
            return result => m_Answers.Add(name + " " + (result.Text ?? "null") + " " + (string.IsNullOrEmpty(result.Error) ? "none" : "error"));
        }

        void LoggedIn()
        {
            m_Server = new LocalPeer("WebApiServer/web_api_server.py", "--plain --log {folder}/requests.log --replies {folder}/replies.json");
            File.WriteAllText(m_Server.PathOf("replies.json"),
                              "{\"GET /me\": {\"status\": 200, \"type\": \"application/json\", \"body\": \"{\\\"id\\\":\\\"42\\\"}\"}," +
                              " \"GET /gone\": {\"status\": 404, \"body\": \"no\"}}");
            // What the game's setup hands over (socialGraphAddress).
            PlazaEndpoints.GraphAddress = m_Server.Url("/");
            ServiceHost.Configure("plazaPlugin = answer iosLogin 1 OnLogin {\"user_id\":\"42\",\"access_token\":\"t\"}\n");
            bool ready = false;
            PZ.Init(() => ready = true, null, null);
            for (int frame = 0; frame < 10 && !ready; frame++)
                StandInFrames.Run(1);
            PZ.Login("email", null);
            StandInFrames.Run(2);
            Assert.IsTrue(ready && PZ.IsLoggedIn);
        }

        // The requests the server logged: method, path, query and body.
        List<Dictionary<string, object>> Requests(int count)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (m_Server.Lines("requests.log").Count < count || m_Answers.Count < count)
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + count + " requests");
                Thread.Sleep(2);
                GraphicsHost.RenderFrame(1f / 60f);
            }
            var requests = new List<Dictionary<string, object>>();
            foreach (string line in m_Server.Lines("requests.log"))
                requests.Add((Dictionary<string, object>)JsonCodec.Parse(line));
            return requests;
        }

        static string Encoded(string pairs)
        {
            return PythonOracle.Run("import urllib.parse\nprint(urllib.parse.urlencode(" + pairs + ", quote_via=urllib.parse.quote))", null);
        }

        [Test]
        public void GraphQueriesCarryTheTokenOnce()
        {
            LoggedIn();
            PZ.ApiRequest("me", GraphVerb.GET, Answer("me"), new Dictionary<string, string> { { "a", "1 2" }, { "b", "x&y" } });
            PZ.ApiRequest("/me?fields=id", GraphVerb.GET, Answer("fields"), (Dictionary<string, string>)null);
            PZ.ApiRequest("me?access_token=given", GraphVerb.GET, Answer("given"), (Dictionary<string, string>)null);
            PZ.ApiRequest("gone", GraphVerb.GET, Answer("gone"), new Dictionary<string, string> { { "access_token", "mine" } });
            Assert.AreEqual(4, PluginObjectHost.Host.GetComponents<GraphRequest>().Length, "one component per request");
            List<Dictionary<string, object>> requests = Requests(4);
            var queries = new Dictionary<string, string>();
            foreach (Dictionary<string, object> request in requests)
            {
                Assert.AreEqual("GET", request["method"]);
                queries[(string)request["path"] + "?" + (string)request["query"]] = "";
            }
            CollectionAssert.AreEquivalent(new[]
            {
                "/me?" + Encoded("[('a', '1 2'), ('b', 'x&y'), ('access_token', 't')]"),
                "/me?fields=id&access_token=t",
                // An address with a query and no parameters keeps the bare separator.
                "/me?access_token=given&",
                "/gone?access_token=mine",
            }, queries.Keys);
            Assert.AreEqual("/me?a=1%202&b=x%26y&access_token=t", "/me?" + Encoded("[('a', '1 2'), ('b', 'x&y'), ('access_token', 't')]"));
            CollectionAssert.AreEquivalent(new[] { "me {\"id\":\"42\"} none", "fields {\"id\":\"42\"} none", "given {\"id\":\"42\"} none", "gone  error" },
                                           m_Answers);
            RunFrames(2);
            Assert.AreEqual(0, PluginObjectHost.Host.GetComponents<GraphRequest>().Length, "each request removed itself");
        }

        [Test]
        public void AfterALogoutNoTokenGoesAlongAndABareDeletePostsOnlyItsField()
        {
            LoggedIn();
            PZ.Logout();
            Assert.AreEqual("t", PZ.AccessToken, "still readable");
            PZ.ApiRequest("me", GraphVerb.GET, Answer("get"), (Dictionary<string, string>)null);
            PZ.ApiRequest("post/1", GraphVerb.DELETE, Answer("delete"), (Dictionary<string, string>)null);
            PZ.ApiRequest("feed", GraphVerb.POST, Answer("post"), new Dictionary<string, string> { { "message", "300 \u00e9" } });
            var form = new WWWForm();
            form.AddField("kind", "photo");
            PZ.ApiRequest("photos", GraphVerb.POST, Answer("form"), form);
            var bodies = new Dictionary<string, string>();
            foreach (Dictionary<string, object> request in Requests(4))
                bodies[(string)request["method"] + " " + (string)request["path"] + "?" + (string)request["query"]] = (string)request["body"];
            CollectionAssert.AreEquivalent(new[] { "GET /me?", "POST /post/1?", "POST /feed?", "POST /photos?" }, bodies.Keys);
            Assert.AreEqual("", bodies["GET /me?"]);
            Assert.AreEqual("method=delete", bodies["POST /post/1?"]);
            Assert.AreEqual("True", PythonOracle.Run("import sys, urllib.parse\nprint(urllib.parse.parse_qsl(sys.stdin.read()) == [('message', '300 \\u00e9')])",
                                                     Encoding.ASCII.GetBytes(bodies["POST /feed?"])), bodies["POST /feed?"]);
            Assert.AreEqual("kind=photo", bodies["POST /photos?"]);
        }

        [Test]
        public void WithoutAGraphAddressTheCallbackGetsAnError()
        {
            LoggedIn();
            PlazaEndpoints.GraphAddress = "";
            PZ.ApiRequest("me", GraphVerb.GET, Answer("me"), (Dictionary<string, string>)null);
            CollectionAssert.AreEqual(new[] { "me null error" }, m_Answers);
            Assert.IsTrue(m_Log.Contains("Error " + SocialPlatformBase.NoGraphAddressError));
        }

        static void RunFrames(int count)
        {
            for (int i = 0; i < count; i++)
                GraphicsHost.RenderFrame(1f / 60f);
        }

        static string Run(string program, string arguments, string folder)
        {
            var start = new ProcessStartInfo(program, arguments);
            start.WorkingDirectory = folder;
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            using (Process process = Process.Start(start))
            {
                string output = process.StandardOutput.ReadToEnd() + process.StandardError.ReadToEnd();
                process.WaitForExit();
                Assert.AreEqual(0, process.ExitCode, program + " " + arguments + ":\n" + output);
                return output;
            }
        }

        // The module of a class deriving from the device implementation, signed with a key of its
        // own whose token is trusted, served as the class's module. mcs refuses to sign a module
        // that references the unsigned social module, so the class is written in IL for ilasm.
        byte[] ServeSignedModule(string className)
        {
            string folder = m_Server.Folder;
            Run("sn", "-q -k kit.snk", folder);
            Run("sn", "-q -p kit.snk kit.pub", folder);
            string printed = Run("sn", "-tp kit.pub", folder);
            string token = printed.Substring(printed.IndexOf("Public Key Token:") + "Public Key Token:".Length).Trim().Substring(0, 16);
            File.WriteAllText(Path.Combine(folder, "kit.il"),
                              ".assembly extern mscorlib {}\n.assembly extern KorvaPlaza {}\n.assembly " + className + " {}\n" +
                              ".class public auto ansi beforefieldinit Plaza." + className + " extends [KorvaPlaza]Plaza.IOSPlaza {\n" +
                              "  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed {\n" +
                              "    ldarg.0\n    call instance void [KorvaPlaza]Plaza.IOSPlaza::.ctor()\n    ret\n  }\n}\n");
            Run("ilasm", "-dll -key:kit.snk -out:signed.dll kit.il", folder);
            var tokenBytes = new byte[8];
            for (int i = 0; i < 8; i++)
                tokenBytes[i] = Convert.ToByte(token.Substring(2 * i, 2), 16);
            AssemblyVerifier.AddTrustedPublisherToken(tokenBytes);
            // What the game's setup hands over (socialModuleAddress).
            PlazaEndpoints.DownloadAddress = m_Server.Url("/");
            byte[] signed = File.ReadAllBytes(Path.Combine(folder, "signed.dll"));
            File.WriteAllBytes(Path.Combine(folder, className + ".dll"), signed);
            return signed;
        }

        [Test]
        public void TheDownloadedLoaderRunsOnlyASignedModule()
        {
            m_Server = new LocalPeer("DownloadServer/download_server.py", "--root {folder} --log {folder}/requests.log");
            string folder = m_Server.Folder;
            byte[] signed = ServeSignedModule(DownloadedPlazaLoader.ImplementationClass);

            // One byte of the class name changed after signing: the module still reads, but is not run.
            byte[] changed = (byte[])signed.Clone();
            byte[] name = Encoding.ASCII.GetBytes("CanvasPlazaKit");
            int at = IndexOf(changed, name);
            Assert.GreaterOrEqual(at, 0);
            changed[at + name.Length - 1] = (byte)'b';
            File.WriteAllBytes(Path.Combine(folder, DownloadedPlazaLoader.ImplementationClass + ".dll"), changed);
            PluginObjectHost.GetComponent<DownloadedPlazaLoader>(MissingComponentRule.AddNew);
            WaitForLoader();
            Assert.IsTrue(m_Log.Exists(line => line.StartsWith("Error ") && line.Contains("carries no valid signature")), string.Join("\n", m_Log.ToArray()));
            Assert.Throws<NullReferenceException>(() => { IPlaza none = PZ.Impl; });

            File.WriteAllBytes(Path.Combine(folder, DownloadedPlazaLoader.ImplementationClass + ".dll"), signed);
            PluginObjectHost.GetComponent<DownloadedPlazaLoader>(MissingComponentRule.AddNew);
            WaitForLoader();
            Assert.AreEqual("Plaza." + DownloadedPlazaLoader.ImplementationClass, PZ.Impl.GetType().FullName);
            CollectionAssert.AreEqual(new[] { "GET /CanvasPlazaKit.dll", "GET /CanvasPlazaKit.dll" }, m_Server.Lines("requests.log"));
        }

        [Test]
        public void TheHostedTestImplementationInitialisesItsDownloadedOneOnceItArrives()
        {
            m_Server = new LocalPeer("DownloadServer/download_server.py", "--root {folder} --log {folder}/requests.log");
            ServeSignedModule(HostedTestPlaza.ImplementationClass);
            // The held implementation's own completion is not the one under test.
            ServiceHost.Configure("plazaPlugin = answer iosInit 1 OnLogout\n");
            var hosted = PluginObjectHost.GetComponent<HostedTestPlaza>(MissingComponentRule.AddNew);
            int initialised = 0;
            string calls = Calls(() =>
            {
                hosted.Init(() => initialised++, "app-1", true, false, true, false, "/channel.html", null, true, null);
                Assert.AreEqual(0, initialised, "not before the module arrived");
                var clock = System.Diagnostics.Stopwatch.StartNew();
                while (initialised == 0)
                {
                    Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "the hosted implementation did not initialise");
                    Thread.Sleep(2);
                    StandInFrames.Run(1);
                }
                hosted.AppRequest("hi", null, null, null, null, null, null, null);
                StandInFrames.Run(3);
            });
            Assert.AreEqual(1, initialised);
            Assert.AreEqual("Plaza." + HostedTestPlaza.ImplementationClass, hosted.Held.GetType().FullName);
            StringAssert.Contains("iosInit(true, false, true, true, \"\")", calls, "the held one initialised with the same arguments");
            StringAssert.Contains("iosAppRequest(1, \"hi\"", calls, "requests go to the held one");
            Assert.AreEqual(0, hosted.ShareDialogMode);
            hosted.GetDeepLink(result => m_Answers.Add(result.Text));
            Assert.AreEqual(1, m_Answers.Count);
            CheckTheAccessTokenDialog(hosted);
        }

        static string BatchAnswer(string userId, string appId)
        {
            // The graph's batch reply: one entry per request, its body the JSON text of the answer.
            return PythonOracle.Run(
                "import json\nprint(json.dumps([{'code': 200, 'body': json.dumps({'id': '" + userId + "'})}," +
                " {'code': 200, 'body': json.dumps({'id': '" + appId + "', 'name': 'Bowling'})}]), end='')", null);
        }

        static string Reply(int status, string body)
        {
            return "{\"GET /\": {\"status\": " + status + ", \"type\": \"application/json\", \"body\": " +
                   PythonOracle.Run("import json, sys\nprint(json.dumps(sys.stdin.read()), end='')", Encoding.UTF8.GetBytes(body)) + "}}";
        }

        // The hosted program's login: the dialog sends the pasted token in one batched graph GET
        // (tools/WebApiServer, its query against Python's urlencode); a token of another
        // application, or a failed request, is refused with an error, the login cleared and the
        // dialog shown again; a confirmed one logs in here and in the held implementation and
        // answers the waiting callback; cancelling answers without a login.
        // (A module of one name loads once a run: the hosted implementation's test goes on here.)
        void CheckTheAccessTokenDialog(HostedTestPlaza hosted)
        {
            m_Answers.Clear();
            m_Graph = new LocalPeer("WebApiServer/web_api_server.py", "--plain --log {folder}/requests.log --replies {folder}/replies.json");
            PlazaEndpoints.GraphAddress = m_Graph.Url("/");
            var held = (SocialPlatformBase)hosted.Held;
            System.Diagnostics.Stopwatch clock;

            hosted.Login("email", Answer("login"));
            AccessTokenDialog dialog = PluginObjectHost.Host.GetComponent<AccessTokenDialog>();
            Assert.IsNotNull(dialog, "logging in shows the dialog");
            Assert.AreEqual(1, PluginObjectHost.Host.GetComponents<SocialSdkDialogSkin>().Length, "and fetches the dialogs' skin beside it");
            Assert.IsTrue(dialog.IsShown);
            Assert.AreEqual(m_Graph.Url("/tools/access-token") + "?app_id=app-1", dialog.TokenPageUrl());
            var cases = new[]
            {
                new { reply = Reply(200, BatchAnswer("77", "app-2")), token = "foreign", accepted = false, what = "another application's token" },
                new { reply = Reply(500, "down"), token = "any", accepted = false, what = "a failed request" },
                new { reply = Reply(200, "[]"), token = "any", accepted = false, what = "an answer without entries" },
                new { reply = Reply(200, BatchAnswer("77", "app-1")), token = "tok en", accepted = true, what = "a token of the application" },
            };
            int sent = 0;
            foreach (var c in cases)
            {
                File.WriteAllText(m_Graph.PathOf("replies.json"), c.reply);
                m_Log.Clear();
                dialog.Token = c.token;
                dialog.SubmitToken();
                sent++;
                Assert.IsTrue(dialog.IsWaiting, c.what + ": the controls wait for the answer");
                Assert.AreEqual(c.token, hosted.AccessToken, c.what + ": the typed token is the implementation's");
                clock = System.Diagnostics.Stopwatch.StartNew();
                while (dialog.IsWaiting)
                {
                    Assert.Less(clock.Elapsed.TotalSeconds, 20.0, c.what + ": no answer");
                    Thread.Sleep(2);
                    GraphicsHost.RenderFrame(1f / 60f);
                }
                Assert.AreEqual(sent, m_Graph.Lines("requests.log").Count, c.what);
                var request = (Dictionary<string, object>)JsonCodec.Parse(m_Graph.Lines("requests.log")[sent - 1]);
                Assert.AreEqual("GET", request["method"], c.what);
                Assert.AreEqual("/", request["path"], c.what);
                Assert.AreEqual(Encoded("[('batch', '[{\"method\":\"GET\",\"relative_url\":\"me?fields=id\"},{\"method\":\"GET\",\"relative_url\":\"app?fields=id\"}]'), " +
                                        "('method', 'post'), ('access_token', '" + c.token + "')]"), request["query"], c.what);
                Assert.AreEqual(!c.accepted, dialog.IsShown, c.what + ": the dialog again after a refusal");
                Assert.AreEqual(c.accepted, hosted.IsLoggedIn, c.what);
                Assert.AreEqual(c.accepted ? "77" : "", hosted.UserId, c.what);
                Assert.AreEqual(c.accepted ? c.token : "", hosted.AccessToken, c.what);
                Assert.AreEqual(!c.accepted, m_Log.Exists(line => line.StartsWith("Error ") && line.Contains("access token was not taken")), c.what);
                Assert.AreEqual(c.accepted ? 1 : 0, m_Answers.Count, c.what + ": the callback waits for a confirmed token");
            }
            Assert.AreEqual("77", held.UserId, "the held implementation has the user");
            Assert.AreEqual("tok en", held.AccessToken, "and the token");
            Assert.AreEqual("login  none", m_Answers[0], "an empty answer without an error");
            Assert.IsTrue(hosted.IsLoggedIn);

            hosted.Login("email", Answer("cancelled"));
            Assert.IsTrue(dialog.IsShown);
            dialog.Cancel();
            Assert.IsFalse(dialog.IsShown, "cancelling closes the dialog");
            Assert.AreEqual(2, m_Answers.Count);
            Assert.AreEqual("cancelled  none", m_Answers[1], "the callback answered, empty and without an error");
            Assert.AreEqual(4, m_Graph.Lines("requests.log").Count, "cancelling sends nothing");
        }

        static string Calls(Action calls)
        {
            using (var console = new ConsoleCapture())
            {
                calls();
                return console.Text;
            }
        }

        static void WaitForLoader()
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (PluginObjectHost.GetComponent<DownloadedPlazaLoader>(MissingComponentRule.ReturnNone) != null)
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "the loader did not end");
                Thread.Sleep(2);
                GraphicsHost.RenderFrame(1f / 60f);
            }
        }

        static int IndexOf(byte[] bytes, byte[] part)
        {
            for (int i = 0; i + part.Length <= bytes.Length; i++)
            {
                int j = 0;
                while (j < part.Length && bytes[i + j] == part[j])
                    j++;
                if (j == part.Length)
                    return i;
            }
            return -1;
        }
    }
}
