using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The connection manager against tools/GameServer in its game mode: the login's states, a
    // refused login, a cut message closing the connection, and which requests go out, read from
    // the peer's calls log.
    [TestFixture]
    public class GameServerConnectionTests
    {
        LocalPeer m_Peer;
        GameObject m_Holder;
        // A match start asks for the scenery loader and a reply's popup for the panel manager and
        // popup controller, which the product makes where there are none.
        List<KorvaEngine.Object> m_SingletonsBefore;
        ServerConnectionManager m_Manager;
        readonly List<int> m_States = new List<int>();
        // The configuration values tests change, put back as they were (the switch is off until the
        // tables load, which later fixtures rely on).
        bool m_RewardSwitchBefore;
        int m_ReconnectSecondsBefore;
        // What the server's messages change in the game's records (the login's friend list and
        // items in progress, the friends' presence, the reward receipts), put back after each test.
        ServerFedState m_ServerFedBefore;

        class ServerFedState
        {
            readonly Dictionary<string, SocialFriend> friends;
            readonly Dictionary<int, List<string>> presenceGroups;
            readonly bool friendRefreshDone;
            readonly Dictionary<CommonDefine.RewardType, int> receivedCounts;
            readonly Dictionary<CommonDefine.PeriodicRewardType, int> currentStep;
            readonly Dictionary<CommonDefine.PeriodicRewardType, int> periodicTimer;
            readonly Dictionary<string, AchievementInfo> inProgress;
            readonly bool progressLoaded;

            public ServerFedState()
            {
                FriendManager friendList = FriendManager.GetInstance();
                friends = new Dictionary<string, SocialFriend>(friendList.friendsById);
                presenceGroups = friendList.presenceGroups.ToDictionary(group => group.Key, group => new List<string>(group.Value));
                friendRefreshDone = friendList.refreshDone;
                AccountRewardManager rewards = AccountRewardManager.GetInstance();
                receivedCounts = new Dictionary<CommonDefine.RewardType, int>(rewards.receivedCounts);
                currentStep = new Dictionary<CommonDefine.PeriodicRewardType, int>(rewards.currentStep);
                periodicTimer = new Dictionary<CommonDefine.PeriodicRewardType, int>(rewards.timer);
                AchievementProgress achievements = AchievementProgress.GetInstance();
                inProgress = new Dictionary<string, AchievementInfo>(achievements.inProgress);
                progressLoaded = achievements.progressLoaded;
            }

            public void Restore()
            {
                FriendManager friendList = FriendManager.GetInstance();
                friendList.friendsById = new Dictionary<string, SocialFriend>(friends);
                friendList.presenceGroups = presenceGroups.ToDictionary(group => group.Key, group => new List<string>(group.Value));
                friendList.refreshDone = friendRefreshDone;
                AccountRewardManager rewards = AccountRewardManager.GetInstance();
                rewards.receivedCounts = new Dictionary<CommonDefine.RewardType, int>(receivedCounts);
                rewards.currentStep = new Dictionary<CommonDefine.PeriodicRewardType, int>(currentStep);
                rewards.timer = new Dictionary<CommonDefine.PeriodicRewardType, int>(periodicTimer);
                AchievementProgress achievements = AchievementProgress.GetInstance();
                achievements.inProgress = new Dictionary<string, AchievementInfo>(inProgress);
                achievements.progressLoaded = progressLoaded;
            }
        }

        const string Accounts = "\"accounts\": {" +
            "\"alice\": {\"userId\": 11, \"profileText\": \"gold\", \"friendsDelayMs\": 400," +
            "  \"friends\": [[\"f1\", {\"number\": 5, \"text1\": \"first\"}], [\"f1\", {\"number\": 6, \"text1\": \"second\"}], [\"f2\", {\"number\": 7}]]}," +
            "\"bob\": {\"userId\": 12, \"refuse\": true}}";

        void Start(string scenario, string login)
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-game-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "scenario.json");
            File.WriteAllText(path, "{" + scenario + "}");
            m_Peer = new LocalPeer("GameServer/game_server.py", "--game \"" + path + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            PlayerData.Discard();
            PlayerData player = PlayerData.GetInstance();
            player.loginId = login;
            player.sessionCode = 7;
            m_Holder = new GameObject("server connection");
            m_Manager = m_Holder.AddComponent<ServerConnectionManager>();
            Assert.AreSame(m_Manager, ServerConnectionManager.GetInstance());
            m_States.Clear();
            m_States.Add(m_Manager.GetState());
            m_Manager.Connect("127.0.0.1", (ushort)m_Peer.Port);
            Note();
        }

        [SetUp]
        public void TakeSingletons()
        {
            m_SingletonsBefore = GameFixture.Singletons();
            m_RewardSwitchBefore = GameConfig.GetInstance().rewardSwitch;
            m_ReconnectSecondsBefore = GameConfig.GetInstance().reconnectSeconds;
            m_ServerFedBefore = new ServerFedState();
        }

        [TearDown]
        public void Stop()
        {
            if (m_Holder != null)
                KorvaEngine.Object.DestroyImmediate(m_Holder);
            GameFixture.RemoveSingletonsMadeSince(m_SingletonsBefore);
            if (m_Peer != null)
                m_Peer.Dispose();
            m_Peer = null;
            PlayerData.Discard();
            RankManager.Discard();
            GameConfig.GetInstance().rewardSwitch = m_RewardSwitchBefore;
            GameConfig.GetInstance().reconnectSeconds = m_ReconnectSecondsBefore;
            m_ServerFedBefore.Restore();
        }

        void Note()
        {
            if (m_States[m_States.Count - 1] != m_Manager.GetState())
                m_States.Add(m_Manager.GetState());
        }

        void RunFramesUntil(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what + "; states " + string.Join(",", m_States));
                Thread.Sleep(2);
                GraphicsHost.RenderFrame(1f / 60f);
                Note();
            }
        }

        List<string> Calls()
        {
            return m_Peer.Lines("calls.log");
        }

        [Test]
        public void TheLoginEndsWithTheFriendList()
        {
            Start(Accounts, "alice");
            RunFramesUntil(() => PlayerData.GetInstance().gradeName == "gold", "the login reply");
            Assert.AreEqual(ServerConnectionState.LoggingIn, m_Manager.GetState(), "logged in only with the friend list");
            Assert.IsFalse(m_Manager.IsLoggedIn());
            RunFramesUntil(() => m_Manager.IsLoggedIn(), "the friend list");
            CollectionAssert.AreEqual(new[] { 0, 1, 4, 5 }, m_States);
            StringAssert.Contains("\"rmi\": 3001, \"args\": [\"alice\", 7]", Calls()[0]);
            // The key named twice keeps its first entry.
            FriendManager friends = FriendManager.GetInstance();
            Assert.AreEqual(2, friends.friendsById.Count);
            Assert.AreEqual("first", friends.FindFriend("f1").name);
            Assert.AreEqual(5, friends.FindFriend("f1").gameId);
            // The server's clock is the device's here.
            Assert.Less(Math.Abs((m_Manager.GetServerTime() - DateTime.Now).TotalSeconds), 5.0);
        }

        [Test]
        public void ARefusedLoginDisconnectsAndChangesNothing()
        {
            Start(Accounts, "bob");
            RunFramesUntil(() => m_Manager.GetState() == ServerConnectionState.Disconnected, "the refusal");
            CollectionAssert.AreEqual(new[] { 0, 1, 4, 3 }, m_States);
            Assert.IsFalse(m_Manager.IsConnected());
            Assert.AreEqual("", PlayerData.GetInstance().gradeName);
        }

        [Test]
        public void ACutMessageClosesTheConnectionUnapplied()
        {
            Start(Accounts + ", \"pushes\": [{\"message\": 4018, \"args\": [5000], \"cut\": 1, \"afterMs\": 800}]", "alice");
            RunFramesUntil(() => m_Manager.IsLoggedIn(), "the login");
            long money = PlayerData.GetInstance().money;
            RunFramesUntil(() => m_Manager.GetState() == ServerConnectionState.Disconnected, "the cut message");
            Assert.AreEqual(money, PlayerData.GetInstance().money);
            Assert.IsTrue(Calls().Any(line => line.Contains("\"sent\": 4018") && line.Contains("\"cut\": 1")));
        }

        // Chips below 0 or past any balance are refused with a line naming them; the connection
        // stays, and a message longer than its arguments is still applied.
        [Test]
        public void OutOfRangeChipsAreRefusedAndTheGameGoesOn()
        {
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                Start(Accounts + ", \"pushes\": [" +
                      "{\"message\": 4018, \"args\": [-5000], \"afterMs\": 600}," +
                      "{\"message\": 4018, \"args\": [9223372036854775807], \"afterMs\": 700}," +
                      "{\"message\": 4018, \"args\": [4321], \"extra\": 51, \"afterMs\": 800}]", "alice");
                RunFramesUntil(() => PlayerData.GetInstance().money == 4321, "the last chip count");
                Assert.IsTrue(m_Manager.IsLoggedIn());
                foreach (string chips in new[] { "-5000", "9223372036854775807" })
                    Assert.AreEqual(1, log.Count(line => line == "game server: message 4018: its chips " + chips +
                                                         " is outside 0 to 1000000000000 and is refused"), chips + ":\n" + string.Join("\n", log));
                Assert.IsTrue(log.Any(line => line.Contains("left 51 bytes unread")), string.Join("\n", log));
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        // The opponent's emoticons are counted on its entry only while something shows them: the
        // card that shows the first one closes, so the second goes uncounted.
        [Test]
        public void AnEmoticonIsCountedWhileACardShowsIt()
        {
            var lane = new GameObject("lane");
            var shown = new List<string>();
            Action<int, string> card = null;
            try
            {
                TurnController turns = lane.AddComponent<TurnController>();
                GameSession opponent = turns.AddOrUpdatePlayer(false, "", 12, 1, 0, "", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
                Start(Accounts + ", \"pushes\": [" +
                      "{\"message\": 4002, \"args\": [12, \"Emoticon01\"], \"afterMs\": 600}," +
                      "{\"message\": 4002, \"args\": [12, \"Emoticon02\"], \"afterMs\": 700}," +
                      "{\"message\": 4018, \"args\": [4321], \"afterMs\": 800}]", "alice");
                card = (userId, key) =>
                {
                    shown.Add(userId + " " + key);
                    m_Manager.OnEmoticon -= card;
                };
                m_Manager.OnEmoticon += card;
                RunFramesUntil(() => PlayerData.GetInstance().money == 4321, "the chips after both emoticons");
                CollectionAssert.AreEqual(new[] { "12 Emoticon01" }, shown);
                Assert.AreEqual(1, opponent.NoticeCount);
            }
            finally
            {
                if (card != null)
                    m_Manager.OnEmoticon -= card;
                KorvaEngine.Object.DestroyImmediate(lane);
            }
        }

        // A request made with no connection is lost: each says so, whether or not its record
        // checks the connection first.
        [Test]
        public void RequestsWithoutAConnectionSayTheyAreNotSent()
        {
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
                m_Holder = new GameObject("server connection");
                m_Manager = m_Holder.AddComponent<ServerConnectionManager>();
                Assert.IsFalse(m_Manager.IsConnected());
                m_Manager.Request3026(5);
                m_Manager.Request3029("friend-key");
                m_Manager.Request3030("friend-key");
                m_Manager.Request3027("friend-key", 6);
                foreach (string expected in new[] {
                    "Game-server request 3026 not sent: no game-server connection",
                    "Game-server request 3029 not sent: no game-server connection",
                    "Game-server request 3030 not sent: no game-server connection",
                    "Game-server request 3027 (friend-key,6) not sent: no game-server connection" })
                    Assert.AreEqual(1, log.Count(line => line == expected), expected + ":\n" + string.Join("\n", log));
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        // A server that never completes the login (its friend list lost) ends it in the
        // connection's error path after the shortest answer time, with a line naming the wait.
        [Test]
        public void ALoginWithoutItsFriendListEndsDisconnected()
        {
            GameConfig.GetInstance().reconnectSeconds = 1;
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                Start("\"accounts\": {\"alice\": {\"userId\": 11, \"friendsDelayMs\": 600000}}", "alice");
                RunFramesUntil(() => m_Manager.GetState() == ServerConnectionState.Disconnected, "the time-out");
                CollectionAssert.AreEqual(new[] { 0, 1, 4, 3 }, m_States);
                CollectionAssert.Contains(log, "game server: no friend list (4033) within 10 s: the connection is closed");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        [Test]
        public void RewardRequestsWaitForTheSwitchAndAnEmptyPinListSendsNothing()
        {
            Start(Accounts, "alice");
            RunFramesUntil(() => m_Manager.IsLoggedIn(), "the login");
            GameConfig.GetInstance().rewardSwitch = false;
            m_Manager.Request3020();
            m_Manager.Request3022();
            m_Manager.Request3023();
            m_Manager.Request3035();
            m_Manager.Request3044(0.5f, new List<Transform>());
            GameConfig.GetInstance().rewardSwitch = true;
            m_Manager.Request3022();
            m_Manager.Request3016(new[] { 1, 255, 256, 513 });
            RunFramesUntil(() => Calls().Any(line => line.Contains("\"rmi\": 3016")), "the last request");
            List<int> sent = Calls().Where(line => line.Contains("\"rmi\"")).Select(
                line => int.Parse(line.Substring(line.IndexOf("\"rmi\": ") + 7, 4))).ToList();
            CollectionAssert.AreEqual(new[] { 3001, 3022, 3016 }, sent, string.Join("\n", Calls()));
            StringAssert.Contains("\"args\": [[1, 255, 0, 1]]", Calls().Last(line => line.Contains("\"rmi\": 3016")));
        }

        // A visit of the game's social page is rewarded a second of game time after the page
        // opens: markers sent at 0.9 s and 1.1 s bracket request 3022 in the server's log. A page
        // with no address does not open and claims nothing.
        [TestCase("http://127.0.0.1:9/page", new[] { 3001, 3016, 3022, 3023 })]
        [TestCase("", new[] { 3001, 3016, 3023 })]
        public void APageVisitSends3022ASecondLater(string address, int[] expected)
        {
            // The claim and the marker are reward requests, sent only with the switch on.
            GameConfig.GetInstance().rewardSwitch = true;
            Start(Accounts, "alice");
            RunFramesUntil(() => m_Manager.IsLoggedIn(), "the login");
            var social = new GameObject("social").AddComponent<SocialManager>();
            try
            {
                social.OpenPageAndClaimReward(address);
                for (int frame = 1; frame <= 66; ++frame)
                {
                    Thread.Sleep(1);
                    GraphicsHost.RenderFrame(1f / 60f);
                    if (frame == 54)
                        m_Manager.Request3016(new[] { 1 });
                }
                m_Manager.Request3023();
                RunFramesUntil(() => Calls().Any(line => line.Contains("\"rmi\": 3023")), "the second marker");
                List<int> sent = Calls().Where(line => line.Contains("\"rmi\"")).Select(
                    line => int.Parse(line.Substring(line.IndexOf("\"rmi\": ") + 7, 4))).ToList();
                CollectionAssert.AreEqual(expected, sent, string.Join("\n", Calls()));
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(social.gameObject);
            }
        }

        [Test]
        public void AnAnnouncedMoveWaitsAndThenLogsInOnTheOtherPort()
        {
            // The port comes with bits above 16, which the client drops.
            Start(Accounts + ", \"pushes\": [{\"message\": 4057, \"args\": [\"127.0.0.1\", \"MOVE_PORT+65536\"]}]", "alice");
            RunFramesUntil(() => m_Manager.IsLoggedIn() && m_Manager.IsMovePending(), "the login and the announcement");
            m_States.Clear();
            m_States.Add(m_Manager.GetState());
            m_Manager.CarryOutPendingMove();
            Note();
            Assert.IsFalse(m_Manager.IsMovePending());
            RunFramesUntil(() => m_Manager.IsLoggedIn(), "the login after the move");
            CollectionAssert.AreEqual(new[] { 5, 6, 4, 5 }, m_States);
            List<string> logins = Calls().Where(line => line.Contains("\"rmi\": 3001")).ToList();
            Assert.AreEqual(2, logins.Count);
            StringAssert.Contains("\"port\": " + m_Peer.Port + "}", logins[0]);
            StringAssert.DoesNotContain("\"port\": " + m_Peer.Port + "}", logins[1]);
        }

        [Test]
        public void ALostConnectionShowsOnePopupOutsideTheTitleAndLogsOutWhenAnswered()
        {
            GameConfig.GetInstance().reconnectSeconds = 1;
            var phasesObject = new GameObject("phases");
            try
            {
                PhaseManager phases = phasesObject.AddComponent<PhaseManager>();
                phases.ChangePhase((int)CommonDefine.Phase.Title);
                Start(Accounts, "alice");
                RunFramesUntil(() => m_Manager.IsLoggedIn(), "the login");
                m_Peer.Dispose();
                m_Peer = null;
                RunFramesUntil(() => m_Manager.GetState() == ServerConnectionState.Disconnected, "the keeper giving up");
                for (int i = 0; i < 10; i++)
                    GraphicsHost.RenderFrame(1f / 60f);
                Assert.IsFalse(PopupController.GetInstance().IsConnectionLostShown(), "none in the title phase");

                phases.ChangePhase((int)CommonDefine.Phase.Lobby);
                GraphicsHost.RenderFrame(1f / 60f);
                Assert.IsTrue(PopupController.GetInstance().IsConnectionLostShown(), "one in the lobby");
                PopupController.GetInstance().AnswerConnectionLost();
                Assert.AreEqual((int)CommonDefine.Phase.Title, phases.GetCurrentPhase(), "answering logs out to the title");
                for (int i = 0; i < 10; i++)
                    GraphicsHost.RenderFrame(1f / 60f);
                Assert.IsFalse(PopupController.GetInstance().IsConnectionLostShown());
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(phasesObject);
                KorvaEngine.Object.DestroyImmediate(PopupController.GetInstance().gameObject);
                GameConfig.GetInstance().reconnectSeconds = 30;
            }
        }

        // Two managers in one process stand for two players: the peer pairs their requests and
        // relays their throws.
        [Test]
        public void TwoPlayersGoThroughAMatch()
        {
            Start(Accounts, "alice");
            var otherHolder = new GameObject("second player");
            var ball = new GameObject("ball");
            // The scene's record of the game, which the game start fills.
            var record = new GameObject("game record");
            // A match stage that keeps a commission of 20 % of the pot.
            StageSelection selection = StageSelection.GetInstance();
            int savedStage = selection.selectedStageId;
            StageInfo savedRow = selection.selectedStage;
            int savedFrames = selection.frameCount;
            float savedMultiplier = selection.multiplier;
            var stage = new StageInfo { id = 9301, name = "Commission Lanes", kind = 0, durationValue = 5, commissionPercent = 20, factor = 0.8f };
            StageInfoManager.GetInstance().AddStage(stage);
            try
            {
                selection.SelectStage(stage.id);
                InGameItemController items = record.AddComponent<InGameItemController>();
                ServerConnectionManager other = otherHolder.AddComponent<ServerConnectionManager>();
                other.Connect("127.0.0.1", (ushort)m_Peer.Port);
                ServerConnectionManager first = m_Manager;
                RunFramesUntil(() => first.IsLoggedIn() && other.IsLoggedIn(), "both logins");

                var positions = new List<string>();
                other.onRemoteBallPosition = (player, seconds, position) =>
                    positions.Add(player + " " + seconds.ToString("R") + " " + position.x.ToString("R") + " " + position.y.ToString("R") + " " + position.z.ToString("R"));
                var pins = new List<string>();
                first.onPinStates = (player, second, third, standing, flag) => pins.Add(player + " " + second + " " + string.Join(",", standing));
                var finished = new List<int>();
                first.onGameFinished = (a, winner, c) => finished.Add(winner);
                other.onGameFinished = (a, winner, c) => finished.Add(winner);

                first.Request3003(0, 5, false);
                RunFramesUntil(() => first.GetMatchState() == MatchSyncState.SyncQueued, "the first in the queue");
                other.Request3003(0, 5, false);
                RunFramesUntil(() => first.GetMatchState() == MatchSyncState.SyncOpponentFound &&
                                     other.GetMatchState() == MatchSyncState.SyncOpponentFound, "the opponents found");
                // Ready before the intro ends: the ready request waits for the intro flag, and
                // goes a frame after it.
                first.SetReady();
                other.SetReady();
                GraphicsHost.RenderFrame(1f / 60f);
                Assert.AreEqual(MatchSyncState.SyncOpponentFound, first.GetMatchState());
                first.SetIntroFinished();
                other.SetIntroFinished();
                GraphicsHost.RenderFrame(1f / 60f);
                Assert.AreEqual(MatchSyncState.SyncLoading, first.GetMatchState());
                GraphicsHost.RenderFrame(1f / 60f);
                Assert.AreEqual(MatchSyncState.SyncReadySent, first.GetMatchState());
                RunFramesUntil(() => first.GetMatchState() == MatchSyncState.SyncStarted &&
                                     other.GetMatchState() == MatchSyncState.SyncStarted, "the start");
                Assert.AreSame(items, InGameItemController.GetInstance());
                Assert.AreEqual(new long[] { 100, 100, 80 }, new[] { items.gameValueA, items.gameValueB, items.prize },
                                "value 100 times the stage's 0.8, plus 0.1, truncated");

                ball.transform.position = new Vector3(1.234f, -0.5f, 20.009f);
                first.Request3043(1.237f, ball.transform);
                first.Request3011(0, 3, 3, new List<bool> { true, false, true }, false);
                other.Request3011(0, 1, 1, new List<bool> { false }, true);
                RunFramesUntil(() => finished.Count == 2, "the game's end");
                Assert.AreEqual(MatchSyncState.SyncFinished, first.GetMatchState());
                Assert.AreEqual(MatchSyncState.SyncFinished, other.GetMatchState());
                CollectionAssert.AreEqual(new[] { "0 1.23 1.23 -0.5 20" }, positions, "the user id comes with the web login");
                CollectionAssert.AreEqual(new[] { "0 1 False" }, pins);

                List<string> calls = Calls();
                // The two players' requests interleave; each kind comes after all of the one before.
                int[] kinds = { 3003, 3007, 3043 };
                for (int k = 1; k < kinds.Length; k++)
                    Assert.Less(calls.FindLastIndex(line => line.Contains("\"rmi\": " + kinds[k - 1])),
                                calls.FindIndex(line => line.Contains("\"rmi\": " + kinds[k])), "requests in match order at " + kinds[k]);
                StringAssert.Contains("\"args\": [0, 123, [123, -50, 2000]]", calls.First(line => line.Contains("\"sent\": 4054")));
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(otherHolder);
                KorvaEngine.Object.DestroyImmediate(ball);
                KorvaEngine.Object.DestroyImmediate(record);
                selection.selectedStageId = savedStage;
                selection.selectedStage = savedRow;
                selection.frameCount = savedFrames;
                selection.multiplier = savedMultiplier;
            }
        }

        // The account, friend and ranking messages the peer pushes after the login, in order; the
        // last (a new season) asks the server for the ranking state again.
        [Test]
        public void AccountFriendAndRankingBodiesApplyWhatTheServerSends()
        {
            SetupFile.Use(SetupFile.Standard());
            string table = SetupFile.WriteTable(BallInfoManager.BallTableFile,
                "<Table>\n<Row><id>77</id><model>m</model><substituteKind>3</substituteKind><substituteAmount>25</substituteAmount></Row>\n</Table>\n");
            try
            {
                BallInfoManager.GetInstance().LoadTables();
                Assert.IsNotNull(BallInfoManager.GetInstance().GetSubstitute(77));
                RankManager.Discard();
                string page1 = "[[1, \"u1\", \"g\", \"first\", 1, 1, 10, 0, 0, \"\", 0, 0, 0, 0, 0]]";
                string page2 = "[[2, \"u2\", \"g\", \"second\", 1, 2, 9, 0, 0, \"\", 0, 0, 0, 0, 0]]";
                string[] pushes =
                {
                    "{\"message\": 4031, \"args\": [true, 0, 10, 0, 77, 0]}",
                    "{\"message\": 4031, \"args\": [true, 0, 10, 3, 9, 5]}",
                    "{\"message\": 4031, \"args\": [false, 0, 10, 3, 9, 100]}",
                    "{\"message\": 4031, \"args\": [true, 0, 10, 0, 78, 0]}",
                    "{\"message\": 4030, \"args\": [false, 0]}",
                    "{\"message\": 4061, \"args\": [3, -2]}",
                    "{\"message\": 4049, \"args\": [[0, 1, 0, 0, 36000000000, 0]]}",
                    "{\"message\": 4051, \"args\": [0, 1, 1, " + page1 + "]}",
                    "{\"message\": 4051, \"args\": [0, 1, 1, " + page2 + "]}",
                    "{\"message\": 4059, \"args\": [50, 0, 900]}",
                    "{\"message\": 4035, \"args\": [\"f2\", 1]}",
                    "{\"message\": 4035, \"args\": [\"nobody\", 1]}",
                    "{\"message\": 4039, \"args\": [\"f1\", true, 0]}",
                    "{\"message\": 4049, \"args\": [[0, 2, 0, 0, 36000000000, 0]]}",
                };
                var timed = new List<string>();
                for (int i = 0; i < pushes.Length; i++)
                    timed.Add(pushes[i].Replace("{\"message\"", "{\"afterMs\": " + (700 + 20 * i) + ", \"message\""));
                var console = new ConsoleCapture();
                Start(Accounts + ", \"pushes\": [" + string.Join(", ", timed) + "]", "alice");
                int restarts = 0;
                m_Manager.OnTimerRestarted += () => restarts++;
                var granted = new List<string>();
                m_Manager.OnRewardGranted += (type, kind, id, amount) => granted.Add(type + " " + kind + " " + id + " " + amount);
                RankingType stages = (RankingType)0;
                RankingListType weekly = (RankingListType)1;
                bool firstSeasonSentNothing = true;
                RunFramesUntil(() =>
                {
                    if (RankManager.GetInstance().GetSeason(stages) != null && RankManager.GetInstance().GetSeason(stages).seasonNumber == 1 &&
                        Calls().Any(line => line.Contains("\"rmi\": 3042")))
                        firstSeasonSentNothing = false;
                    return Calls().Any(line => line.Contains("\"rmi\": 3042"));
                }, "the new season's request");
                Assert.IsTrue(firstSeasonSentNothing, "the first season of a type clears nothing and sends nothing");

                PlayerData player = PlayerData.GetInstance();
                Assert.AreEqual(25, player.GetItemCount((CommonDefine.InGameItem)4), "no amount: the table's kind 3 and amount, under id 4");
                Assert.AreEqual(5, player.GetItemCount((CommonDefine.InGameItem)9), "the refused reward added nothing");
                Assert.AreEqual(-2, player.GetItemCount((CommonDefine.InGameItem)3));
                CollectionAssert.AreEqual(new[] { "10 3 4 25", "10 3 9 5", "10 0 78 0" }, granted, "an unknown id credits nothing but is announced");
                Assert.AreEqual(0, restarts, "a refused timer restart");
                string log = console.Text;
                console.Dispose();
                StringAssert.Contains("call Message4030 has no handler", log, "a refused restart counts as not handled");
                Assert.AreEqual(1, log.Split(new[] { "call Message4031 has no handler" }, StringSplitOptions.None).Length - 1, "nor a refused reward");

                Assert.AreEqual(2, RankManager.GetInstance().GetSeason(stages).seasonNumber);
                Assert.AreEqual(RankingState.NewSeason, RankManager.GetInstance().GetRankingInfo(stages).state);
                CollectionAssert.IsEmpty(RankManager.GetInstance().GetRankingList(stages, weekly), "the new season emptied the pages");
                Assert.AreEqual(0, StageSelection.GetInstance().GetStageRecord(50), "and the stage records");
                Assert.AreEqual(1, Calls().Count(line => line.Contains("\"rmi\": 3042")));

                FriendManager friends = FriendManager.GetInstance();
                Assert.IsTrue(friends.FindFriend("f2").present);
                Assert.IsFalse(friends.FindFriend("f1").present);
                Assert.IsNull(friends.FindFriend("nobody"));
                Assert.IsTrue(friends.FindFriend("f1").installed);
            }
            finally
            {
                File.Delete(table);
                // Ball 77 goes with its file: the ball table as the cache gives it.
                BallInfoManager.GetInstance().LoadTables();
                StageSelection.GetInstance().ResetStageRecords();
            }
        }

        [Test]
        public void RankingPagesJoinInOrderUntilTheSeasonChanges()
        {
            RankManager ranks = RankManager.GetInstance();
            RankingType type = (RankingType)1;
            RankingListType list = (RankingListType)2;
            var first = new CRankingUserData { displayName = "a" };
            var second = new CRankingUserData { displayName = "b" };
            ranks.StoreRankingList((RankingListResultType)1, type, list, new List<CRankingUserData> { first });
            ranks.StoreRankingList((RankingListResultType)1, type, list, new List<CRankingUserData> { second });
            CollectionAssert.AreEqual(new[] { first, second }, ranks.GetRankingList(type, list));
            Assert.IsTrue(ranks.IsListReceived(type, list));
            var state = new CRankingInfo { rankingType = type, score = 5 };
            ranks.SetRankingInfo(state);
            ranks.SetRankingInfo(new CRankingInfo { rankingType = RankingType.None, score = 6 });
            Assert.AreSame(state, ranks.GetRankingInfo(type), "type -1 is ignored");
            var season = new RankingSeasonInfo { rankingType = type, seasonNumber = 3, remaining = TimeSpan.FromHours(1) };
            Assert.IsFalse(ranks.SetSeasonInfo(season));
            Assert.IsFalse(ranks.SetSeasonInfo(new RankingSeasonInfo { rankingType = type, seasonNumber = 3, remaining = TimeSpan.FromHours(2) }));
            Assert.AreEqual(2, ranks.GetRankingList(type, list).Count, "the same season keeps the pages");
            Assert.Greater(ranks.GetSeasonEnd(type), DateTime.Now + TimeSpan.FromMinutes(110), "and moves the end");
        }

        [Test]
        public void TheStartBonusIsExactInDoublePrecision()
        {
            // The float 0.1 widened to double is added before truncating.
            string[] expected = PythonOracle.Run("import struct, math\n" +
                "tenth = struct.unpack('<f', struct.pack('<f', 0.1))[0]\n" +
                "print(math.trunc(100 * 1.5 + tenth), math.trunc(2**40 * 1.5 + tenth), math.trunc(2**25 * 1.5 + tenth))", new byte[0]).Split(' ');
            Assert.AreEqual(long.Parse(expected[0]), ServerConnectionManager.StartBonus(100, 1.5f));
            Assert.AreEqual(150L, ServerConnectionManager.StartBonus(100, 1.5f));
            Assert.AreEqual(long.Parse(expected[1]), ServerConnectionManager.StartBonus(1L << 40, 1.5f));
            Assert.AreEqual(long.Parse(expected[2]), ServerConnectionManager.StartBonus((1L << 25) + 0, 1.5f));
        }
    }
}
