using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The push registration against tools/DownloadServer: the platform stand-in delivers the token
    // 0A FF, the server keeps every post (posts.log) and answers posts to /reply/<file> with the
    // file. Preferences and the game setup are the test's own.
    [TestFixture]
    public class PushRegistrationTests : GameFixture
    {
        LocalPeer m_Server;
        string m_Folder;

        [SetUp]
        public void BeginPushScene()
        {
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-push-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            PreferencesStore.UseFile(Path.Combine(m_Folder, "PlayerPrefs.txt"));
            ServiceHost.Configure("pushToken = 0aff\n");
            m_Server = new LocalPeer("DownloadServer/download_server.py", "--root {folder} --posts {folder}/posts.log");
            File.WriteAllText(m_Server.PathOf("accept.json"), "{\"result\": \"success\"}");
            File.WriteAllText(m_Server.PathOf("refuse.json"), "{\"result\": \"unknown device\"}");
            File.WriteAllText(m_Server.PathOf("list.json"), "[\"success\"]");
            File.WriteAllText(m_Server.PathOf("garbage.json"), "<html>success</html>");
        }

        [TearDown]
        public void ClosePushScene()
        {
            DestroyMade();
            m_Server.Dispose();
            ServiceHost.Configure("");
            PreferencesStore.UseFile("");
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
            Directory.Delete(m_Folder, true);
        }

        void UsePushAddress(string address)
        {
            string path = Path.Combine(m_Folder, GameSetup.FileName);
            File.WriteAllText(path, GameSetup.PushAddress + " = " + address + "\n");
            GameSetup.Load(path);
        }

        static void Frame()
        {
            Thread.Sleep(2);
            ServiceHost.Step();
            RunFrame(FrameSeconds);
        }

        static void FramesUntil(System.Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                Frame();
            }
        }

        PushRegistration MakeRegistration()
        {
            PushRegistration push = Make("push").AddComponent<PushRegistration>();
            FramesUntil(() => push.GetStoredToken().Length > 0, "the device token");
            return push;
        }

        List<string> Posts() { return m_Server.Lines("posts.log"); }

        [Test]
        public void TheTokenIsStoredAsLowerCaseHexAndAnAcceptedRegistrationIsKept()
        {
            UsePushAddress(m_Server.Url("/reply/accept.json"));
            PushRegistration push = Make("push").AddComponent<PushRegistration>();
            Assert.AreEqual(PushRegistration.ObjectName, push.gameObject.name);
            Assert.AreEqual("8", push.appNumber);
            PushRegistration.Send(42L);
            FramesUntil(() => push.GetStoredToken().Length > 0, "the device token");
            Assert.AreEqual("0aff", push.GetStoredToken());
            Assert.AreEqual(0, Posts().Count, "a login before the token sends nothing");

            PushRegistration.Send(12345L);
            FramesUntil(() => push.IsRegistered(), "the accepted registration");
            List<string> posts = Posts();
            Assert.AreEqual(1, posts.Count);
            // The form field's JSON as Python reads it: members in order, with their values.
            string members = PythonOracle.Run(
                "import json, sys, urllib.parse\n" +
                "post = json.loads(sys.stdin.read())\n" +
                "assert post['path'] == '/reply/accept.json', post['path']\n" +
                "assert post['content_type'].startswith('application/x-www-form-urlencoded'), post['content_type']\n" +
                "fields = urllib.parse.parse_qs(post['body'].encode('latin-1').decode('ascii'), strict_parsing=True)\n" +
                "assert list(fields) == ['data'], list(fields)\n" +
                "pairs = json.loads(fields['data'][0], object_pairs_hook=list)\n" +
                "print(';'.join('%s=%r' % pair for pair in pairs))\n",
                Encoding.UTF8.GetBytes(posts[0])).Trim();
            string language = LanguageCodes.FromSystemLanguage((int)Application.systemLanguage);
            Assert.AreEqual("appNo='8';token='0aff';userId=12345;lang='" + language + "';kind=0", members);
            Assert.AreEqual("0aff", push.GetStoredToken());
        }

        [TestCase("/reply/refuse.json")]
        [TestCase("/reply/missing.json")]
        public void ARefusalOrAnErrorDeletesTheTokenAndTheNextFrameStoresItAgain(string path)
        {
            UsePushAddress(m_Server.Url(path));
            PushRegistration push = MakeRegistration();
            PushRegistration.Send("player");
            bool deleted = false;
            FramesUntil(() => {
                deleted |= push.GetStoredToken().Length == 0;
                return deleted && push.GetStoredToken().Length > 0;
            }, "the token deleted and stored again");
            Assert.AreEqual("0aff", push.GetStoredToken());
            Assert.IsFalse(push.IsRegistered());
            Assert.AreEqual(1, Posts().Count);
        }

        // Neither an acceptance nor a refusal: the stored token and the registered flag stay.
        [TestCase("/reply/list.json")]
        [TestCase("/reply/garbage.json")]
        public void AReplyThatIsNoJsonObjectLeavesThePreferences(string path)
        {
            UsePushAddress(m_Server.Url(path));
            PushRegistration push = MakeRegistration();
            push.SetRegistered(true);
            PushRegistration.Send("player");
            // A refusal would delete the token (stored again the frame after) once the reply is
            // taken: watched from the send to a second after the post arrived.
            bool deleted = false;
            FramesUntil(() => {
                deleted |= push.GetStoredToken().Length == 0;
                return Posts().Count == 1;
            }, "the registration posted");
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (clock.ElapsedMilliseconds < 1000)
            {
                Frame();
                deleted |= push.GetStoredToken().Length == 0;
            }
            Assert.IsFalse(deleted, "the token was deleted");
            Assert.AreEqual("0aff", push.GetStoredToken());
            Assert.IsTrue(push.IsRegistered());
        }

        [Test]
        public void WithoutAPushAddressNothingIsSent()
        {
            UsePushAddress("");
            PushRegistration push = MakeRegistration();
            push.SendRegistration("player");
            for (int i = 0; i < 30; ++i)
                Frame();
            Assert.AreEqual(0, Posts().Count);
            Assert.AreEqual("0aff", push.GetStoredToken());
            Assert.IsFalse(push.IsRegistered());
        }
    }
}
