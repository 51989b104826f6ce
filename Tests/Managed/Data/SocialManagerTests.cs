using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Profile pictures from tools/DownloadServer standing in for the social graph (PNGs made by
    // Pillow), one download at a time, once the social network's stand-in has initialised; the
    // social user file in UTF-8.
    [TestFixture]
    public class SocialManagerTests : HttpFixture
    {
        SocialManager m_Social;
        readonly List<string> m_Answers = new List<string>();

        protected override void StopOwnPeers()
        {
            if (m_Social != null)
                KorvaEngine.Object.DestroyImmediate(m_Social.gameObject);
            m_Social = null;
            KorvaEngine.Object.DestroyImmediate(Plaza.PluginObjectHost.Host);
            ServiceHost.Configure("");
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
        }

        void Start(string serviceSettings = "")
        {
            SetupFile.Use(SetupFile.Standard() + "socialGraphAddress = " + server.Url("/graph/") + "\n");
            ServiceHost.Configure(serviceSettings);
            m_Social = SocialManager.GetInstance();
            m_Answers.Clear();
            bool ready = false;
            m_Social.Init(() => ready = true);
            for (int frame = 0; frame < 10 && !ready; frame++)
                StandInFrames.Run(1);
            Assert.IsTrue(ready, "the social network's initialisation did not complete");
        }

        void ServePicture(string userId, int width)
        {
            Directory.CreateDirectory(server.PathOf("graph/" + userId));
            PythonOracle.Run(
                "import sys\nfrom PIL import Image\n" +
                "Image.new('RGBA', (" + width + ", 4), (10, 200, 30, 255)).save(sys.stdin.read().strip(), 'PNG')",
                Encoding.UTF8.GetBytes(server.PathOf("graph/" + userId + "/picture")));
        }

        PictureRequest.Callback Answer(string name)
        {
            return (ok, picture) => m_Answers.Add(name + " " + ok + " " + (picture != null ? picture.width.ToString() : "none"));
        }

        [Test]
        public void PicturesDownloadInTurnAndAFailedOneIsFetchedAgain()
        {
            Start();
            ServePicture("sns-1", 8);
            m_Social.GetPicture("sns-1", Answer("first"));
            m_Social.GetPicture("sns-1", Answer("second"));
            m_Social.GetPicture("sns-2", Answer("missing"));
            RunFramesUntil(() => m_Answers.Count == 3, "three answers");
            CollectionAssert.AreEqual(new[] { "first True 8", "second True 8", "missing False none" }, m_Answers);
            List<string> requests = Requests();
            CollectionAssert.AreEqual(new[] { "GET /graph/sns-1/picture?", "GET /graph/sns-1/picture?", "GET /graph/sns-2/picture?" }, requests);

            m_Answers.Clear();
            m_Social.GetPicture("sns-1", Answer("cached"));
            Assert.AreEqual(new[] { "cached True 8" }, m_Answers.ToArray(), "a cached picture answers at once");
            ServePicture("sns-2", 6);
            m_Social.GetPicture("sns-2", Answer("again"));
            RunFramesUntil(() => m_Answers.Count == 2, "the failed picture again");
            Assert.AreEqual("again True 6", m_Answers[1]);
            Assert.AreEqual(4, Requests().Count);
        }

        // A reply that is no image is a failure, not the error picture handed on as a success.
        [Test]
        public void AReplyWithoutAPictureIsAFailure()
        {
            Start();
            foreach (string user in new[] { "text", "empty" })
                Directory.CreateDirectory(server.PathOf("graph/sns-" + user));
            File.WriteAllText(server.PathOf("graph/sns-text/picture"), "<html>no picture here</html>");
            File.WriteAllBytes(server.PathOf("graph/sns-empty/picture"), new byte[0]);
            m_Social.GetPicture("sns-text", Answer("text"));
            m_Social.GetPicture("sns-empty", Answer("empty"));
            RunFramesUntil(() => m_Answers.Count == 2, "two answers");
            CollectionAssert.AreEqual(new[] { "text False none", "empty False none" }, m_Answers);
        }

        // The graph's two friend lists: entries without an id, or repeating one, are left out.
        [Test]
        public void BothFriendListsLoadBeforeTheFlagIsSetAndAFailedOneKeepsTheEarlierLists()
        {
            Start();
            Directory.CreateDirectory(server.PathOf("graph/me"));
            File.WriteAllText(server.PathOf("graph/me/friends"),
                              "{\"data\": [{\"id\": \"p1\", \"name\": \"Pia\"}, {\"name\": \"no id\"}, {\"id\": \"p1\", \"name\": \"again\"}]}");
            File.WriteAllText(server.PathOf("graph/me/invitable_friends"),
                              "{\"data\": [{\"id\": \"i1\", \"name\": \"Ida\"}, {\"id\": 42, \"name\": \"Number\"}]}");
            m_Social.LoadFriendLists();
            Assert.IsFalse(m_Social.friendListLoaded);
            RunFramesUntil(() => m_Social.friendListLoaded, "both lists");
            CollectionAssert.AreEqual(new[] { "p1 Pia True" }, m_Social.PlayingFriends.Select(f => f.userId + " " + f.name + " " + f.installed).ToArray());
            CollectionAssert.AreEqual(new[] { "i1 Ida", "42 Number" }, m_Social.InvitableFriends.Select(f => f.userId + " " + f.name).ToArray());
            CollectionAssert.AreEqual(new[] { "GET /graph/me/friends?", "GET /graph/me/invitable_friends?" }, Requests());

            m_Social.friendListLoaded = false;
            File.WriteAllText(server.PathOf("graph/me/invitable_friends"), "not json");
            m_Social.LoadFriendLists();
            for (int i = 0; i < 40; ++i)
                StandInFrames.Run(1);
            Assert.IsFalse(m_Social.friendListLoaded, "an unreadable list sets no flag");
            Assert.AreEqual(1, m_Social.PlayingFriends.Count, "and leaves the lists as they were");
            Assert.AreEqual(2, m_Social.InvitableFriends.Count);
        }

        [Test]
        public void TheUserNameIsCachedAsUtf8()
        {
            Start("plazaPlugin = answer iosLogin 1 OnLogin {\"user_id\":\"../u/1\"}\n");
            PZ.Login("", null);
            StandInFrames.Run(3);
            Assert.AreEqual("../u/1", PZ.UserId);
            m_Social.userName = "\u00c9lodie \u4e2d\u6587 \u0100";
            m_Social.SaveUserFile();
            string path = Path.Combine(Application.temporaryCachePath, SocialManager.UserFileName("../u/1"));
            try
            {
                StringAssert.Contains("\u4e2d", File.ReadAllText(path, Encoding.UTF8).Replace("\\u4e2d", "\u4e2d"));
                m_Social.userName = "";
                m_Social.LoadCacheFiles();
                Assert.AreEqual("\u00c9lodie \u4e2d\u6587 \u0100", m_Social.userName);
            }
            finally
            {
                File.Delete(path);
            }
        }
    }
}
