using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.SocialPlatforms;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The social facade forwards to whichever platform is active, arguments unchanged.
    [TestFixture]
    public class SocialTests
    {
        // Records each interface operation by its slot number (1 to 15) with its arguments.
        class RecordingPlatform : ISocialPlatform
        {
            public readonly List<string> calls = new List<string>();
            public readonly ILocalUser user = null;
            public readonly ILeaderboard board = new Board();
            public readonly IAchievement achievement = new Achievement();

            void Record(int slot, params object[] arguments)
            {
                calls.Add(slot + ":" + string.Join(",", Array.ConvertAll(arguments, a => a == null ? "null" : a.GetType().Name + "=" + a)));
            }

            public ILocalUser localUser { get { Record(1); return user; } }
            public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback) { Record(2, userIDs.Length, callback != null); }
            public void ReportProgress(string achievementID, double progress, Action<bool> callback) { Record(3, achievementID, progress); callback(true); }
            public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback) { Record(4); }
            public void LoadAchievements(Action<IAchievement[]> callback) { Record(5); }
            public IAchievement CreateAchievement() { Record(6); return achievement; }
            public void ReportScore(long score, string board, Action<bool> callback) { Record(7, score, board); callback(false); }
            public void LoadScores(string leaderboardID, Action<IScore[]> callback) { Record(8, leaderboardID); }
            public ILeaderboard CreateLeaderboard() { Record(9); return board; }
            public void ShowAchievementsUI() { Record(10); }
            public void ShowLeaderboardUI() { Record(11); }
            public void Authenticate(ILocalUser user, Action<bool> callback) { Record(12); }
            public void LoadFriends(ILocalUser user, Action<bool> callback) { Record(13); }
            public void LoadScores(ILeaderboard board, Action<bool> callback) { Record(14); }
            public bool GetLoading(ILeaderboard board) { Record(15); return false; }
        }

        class Board : ILeaderboard
        {
            public void LoadScores(Action<bool> callback) {}
            public bool loading { get { return false; } }
            public string id { get; set; }
            public IScore[] scores { get { return new IScore[0]; } }
        }

        class Achievement : IAchievement
        {
            public void ReportProgress(Action<bool> callback) {}
            public string id { get; set; }
            public double percentCompleted { get; set; }
            public bool completed { get { return false; } }
        }

        // The platforms' profiles and descriptions carry textures.
        [SetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [TearDown]
        public void ForgetThePlatform()
        {
            Social.Active = null;
        }

        [Test]
        public void EveryForwarderReachesTheActivePlatformUnchanged()
        {
            RecordingPlatform platform = new RecordingPlatform();
            Social.Active = platform;
            Assert.AreSame(platform, Social.Active);
            Assert.AreSame(platform, ActivePlatform.Instance);

            Assert.IsNull(Social.localUser);
            Social.LoadUsers(new[] {"a", "b"}, delegate(IUserProfile[] users) {});
            bool progressAnswer = false;
            Social.ReportProgress("strike", 12.5, delegate(bool ok) { progressAnswer = ok; });
            Social.LoadAchievementDescriptions(delegate(IAchievementDescription[] d) {});
            Social.LoadAchievements(delegate(IAchievement[] a) {});
            bool scoreAnswer = true;
            Social.ReportScore(5000000000L, "lane", delegate(bool ok) { scoreAnswer = ok; });
            Social.LoadScores("lane", delegate(IScore[] s) {});
            Assert.AreSame(platform.board, Social.CreateLeaderboard());
            Assert.AreSame(platform.achievement, Social.CreateAchievement());
            Social.ShowAchievementsUI();
            Social.ShowLeaderboardUI();

            CollectionAssert.AreEqual(new[] {"1:", "2:Int32=2,Boolean=True", "3:String=strike,Double=12.5", "4:", "5:",
                                             "7:Int64=5000000000,String=lane", "8:String=lane", "9:", "6:", "10:", "11:"},
                                      platform.calls);
            Assert.IsTrue(progressAnswer);
            Assert.IsFalse(scoreAnswer);
        }

        [Test]
        public void TheDefaultPlatformIsTheGameCenterPlatformMadeOnFirstUse()
        {
            Social.Active = null;
            ISocialPlatform first = Social.Active;
            Assert.IsInstanceOf<KorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform>(first);
            Assert.AreSame(first, Social.Active);
            Assert.AreSame(first, ActivePlatform.Instance);
            Social.Active = null;
            ISocialPlatform second = Social.Active;
            Assert.IsInstanceOf<KorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform>(second);
            Assert.AreNotSame(first, second);
        }

        [Test]
        public void SelectingAPlatformMakesANewDefaultWithoutStoringIt()
        {
            RecordingPlatform platform = new RecordingPlatform();
            Social.Active = platform;
            ISocialPlatform selected = ActivePlatform.SelectSocialPlatform();
            Assert.IsInstanceOf<KorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform>(selected);
            Assert.AreNotSame(selected, ActivePlatform.SelectSocialPlatform());
            Assert.AreSame(platform, Social.Active);
        }

        // The facade adds no checks: the platform's own failure reaches the caller.
        [Test]
        public void APlatformFailureReachesTheCallerUnchanged()
        {
            Social.Active = new RecordingPlatform();
            Assert.Throws<NullReferenceException>(delegate { Social.ReportProgress("strike", 1.0, null); });
        }

        // The in-memory platform's profiles and descriptions share one texture: grey where x AND y
        // is 0, white elsewhere.
        [Test]
        public void TheLocalPlatformsSampleDataShareItsDefaultTexture()
        {
            Social.Active = new Local();
            bool signedIn = false;
            Social.localUser.Authenticate(delegate(bool ok) { signedIn = ok; });
            Assert.IsTrue(signedIn);
            Texture2D image = Social.localUser.image;
            Assert.IsNotNull(image);
            Assert.AreEqual(32, image.width);
            Assert.AreEqual(32, image.height);
            int[,] points = { {0, 0}, {1, 1}, {2, 1}, {3, 1}, {31, 31}, {16, 15}, {5, 7} };
            for (int i = 0; i < points.GetLength(0); ++i)
            {
                int x = points[i, 0], y = points[i, 1];
                Color expected = (x & y) == 0 ? Color.grey : Color.white;
                Color pixel = image.GetPixel(x, y);
                Assert.AreEqual(expected.r, pixel.r, 0.01f, x + "," + y);
                Assert.AreEqual(expected.a, pixel.a, 0.01f, x + "," + y);
            }
            Social.localUser.LoadFriends(delegate(bool ok) { Assert.IsTrue(ok); });
            Assert.AreEqual(3, Social.localUser.friends.Length);
            foreach (IUserProfile friend in Social.localUser.friends)
                Assert.AreSame(image, friend.image, friend.id);
            IAchievementDescription[] descriptions = null;
            Social.LoadAchievementDescriptions(delegate(IAchievementDescription[] d) { descriptions = d; });
            Assert.AreEqual(3, descriptions.Length);
            foreach (IAchievementDescription description in descriptions)
                Assert.AreSame(image, description.image, description.id);
        }

        // The in-memory platform's rules: progress on an id that has only a description makes an
        // achievement, a lower report after a complete one makes a second; a reported score joins
        // the ranking by value; users are found by id, and a missing callback is skipped.
        [Test]
        public void TheLocalPlatformReportsRanksAndFindsUsersByItsRules()
        {
            Social.Active = new Local();
            Social.localUser.Authenticate(delegate(bool ok) { Assert.IsTrue(ok); });
            bool answer = false;
            Social.ReportProgress("turkey", 100.0, delegate(bool ok) { answer = ok; });
            Assert.IsTrue(answer);
            Social.ReportProgress("turkey", 50.0, delegate(bool ok) { answer = ok; });
            Assert.IsTrue(answer);
            Social.ReportProgress("no-such-id", 10.0, delegate(bool ok) { answer = ok; });
            Assert.IsFalse(answer);
            IAchievement[] achievements = null;
            Social.LoadAchievements(delegate(IAchievement[] loaded) { achievements = loaded; });
            Assert.AreEqual(2, achievements.Length);
            Assert.AreEqual("turkey", achievements[0].id);
            Assert.IsTrue(achievements[0].completed);
            Assert.AreEqual(100.0, achievements[0].percentCompleted);
            Assert.AreEqual("turkey", achievements[1].id);
            Assert.IsFalse(achievements[1].completed);
            Assert.AreEqual(50.0, achievements[1].percentCompleted);

            Social.ReportScore(260, "best-games", delegate(bool ok) { answer = ok; });
            Assert.IsTrue(answer);
            IScore[] scores = null;
            Social.LoadScores("best-games", delegate(IScore[] loaded) { scores = loaded; });
            Assert.AreEqual(5, scores.Length);
            long[] values = {300, 255, 55, 10, 260};
            int[] ranks = {1, 3, 4, 5, 2};
            for (int i = 0; i < scores.Length; ++i)
            {
                Assert.AreEqual(values[i], scores[i].value, "the board keeps its order");
                Assert.AreEqual(ranks[i], scores[i].rank, scores[i].value.ToString());
            }
            Assert.AreEqual("1000", scores[4].userID);

            IUserProfile[] users = null;
            Social.LoadUsers(new[] {"1004", "1001", "9999"}, delegate(IUserProfile[] found) { users = found; });
            Assert.AreEqual(2, users.Length);
            Assert.AreEqual("Diego", users[0].userName);
            Assert.AreEqual("Ana", users[1].userName);
            Social.LoadUsers(new[] {"1004"}, null);
        }

        [Test]
        public void ProfilesMadeWithoutAnImageGetTexturesOfTheirOwn()
        {
            Assert.AreEqual(32, new UserProfile().image.width);
            UserProfile named = new UserProfile("Ana", "1001", true);
            Assert.AreEqual(0, named.image.width);
            Assert.AreEqual(UserState.Offline, named.state);
            Assert.IsNull(new UserProfile("Ana", "1001", true, UserState.Online, null).image);
        }

        [Test]
        public void ADefaultTouchIsFingerZeroBeganAtTheOrigin()
        {
            Touch touch = new Touch();
            Assert.AreEqual(0, touch.fingerId);
            Assert.IsTrue(touch.position.Equals(Vector2.zero));
            Assert.IsTrue(touch.deltaPosition.Equals(Vector2.zero));
            Assert.AreEqual(0f, touch.deltaTime);
            Assert.AreEqual(0, touch.tapCount);
            Assert.AreEqual(TouchPhase.Began, touch.phase);
        }
    }
}
