using System;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The match result screen: the win and draw markers and the stake's chip picture by the
    // match's winner and stake, the reward buttons only for a winner, the level bar's fractions
    // against the formula worked by hand, and the add-friend button once the opponent has left:
    // it sends 3026 to the game server peer (tools/GameServer), whose 4036 opens the server
    // notice, and its confirmation hides the button.
    [TestFixture]
    public class ResultScreenTests : PopupFixture
    {
        const int LocalId = 11;
        const int RemoteId = 12;
        static readonly int[] Thresholds = { 1000, 5000, 20000 };
        LocalPeer peer;
        GameObject holder;
        InGameItemController game;
        TurnController turns;
        GameSession remote;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            PlayerData.Discard();
            PlayerData.GetInstance().userId = LocalId;
            game = Make("record").AddComponent<InGameItemController>();
            turns = Make("turns").AddComponent<TurnController>();
        }

        [TearDown]
        public void AStopServer()
        {
            if (holder != null)
                KorvaEngine.Object.DestroyImmediate(holder);
            holder = null;
            if (peer != null)
                peer.Dispose();
            peer = null;
            PlayerData.Discard();
            CleanPopups();
        }

        void Players(int games)
        {
            turns.AddOrUpdatePlayer(false, "alice", LocalId, 4, 0, "Alice", 0, "", 1, 1, 0, games, 0, 0, 0, false, "", false, 0, 0);
            remote = turns.AddOrUpdatePlayer(true, "bob", RemoteId, 6, 0, "Bob", 0, "", 1, 1, 0, games, 0, 0, 0, false, "", false, 0, 0);
        }

        GameObject[] Markers(GameObject parent, string name)
        {
            return new[] { Child(parent, name + "0"), Child(parent, name + "1") };
        }

        PanelResultPlayer Card(GameObject parent, string name)
        {
            GameObject root = Child(parent, name);
            PanelResultPlayer card = root.AddComponent<PanelResultPlayer>();
            card.nameLabel = Label(root, "Name");
            card.winMarkers = Markers(root, "Win");
            card.drawMarkers = Markers(root, "Draw");
            card.leaveObject = Child(root, "Left");
            GameObject bubble = Child(root, "Bubble");
            card.speechBubble = bubble.AddComponent<SpeechBubble>();
            card.speechBubble.textLabel = Label(bubble, "Text");
            return card;
        }

        PanelResult Screen()
        {
            GameObject root = Make("PanelResult");
            root.transform.parent = uiCamera.transform;
            PanelResult result = root.AddComponent<PanelResult>();
            result.localCard = Card(root, "Local");
            result.opponentCard = Card(root, "Opponent");
            GameObject chipObject = Child(root, "Chip");
            result.chip = chipObject.AddComponent<PanelResultChip>();
            result.chip.thresholds = Thresholds;
            result.chip.winPictures = Thresholds.Select(t => Child(chipObject, "Win" + t)).ToArray();
            result.chip.losePictures = Thresholds.Select(t => Child(chipObject, "Lose" + t)).ToArray();
            GameObject levelObject = Child(root, "Level");
            result.level = levelObject.AddComponent<PanelResultLevel>();
            result.level.levelBar = Child(levelObject, "Bar").AddComponent<UISprite>();
            result.matchAmountLabel = Label(root, "MatchAmount");
            result.resultAmountLabel = Label(root, "ResultAmount");
            result.inviteButton = Button(root, "Invite");
            result.postButton = Button(root, "Post");
            result.addFriendButton = Button(root, "AddFriend");
            root.SetActive(false);
            return result;
        }

        static string Shown(GameObject[] objects)
        {
            return string.Join(" ", objects.Where(o => o.activeSelf).Select(o => o.name).ToArray());
        }

        // (winner, stake, win markers local/opponent, draw markers, chip pictures, reward buttons)
        static object[] Outcomes { get { return new object[]
        {
            new object[] { 0, 5000L, "", "", "Draw0 Draw1", "Win5000", "Lose5000", false },
            new object[] { LocalId, 999L, "Win0 Win1", "", "", "Win1000", "", true },
            new object[] { RemoteId, 20000L, "", "Win0 Win1", "", "", "Lose20000", false },
            new object[] { LocalId, 20001L, "Win0 Win1", "", "", "", "", true },
        }; } }

        [TestCaseSource("Outcomes")]
        public void TheMarkersChipPictureAndRewardButtonsFollowTheWinnerAndTheStake(int winner, long stake, string localWins,
            string opponentWins, string draws, string winPictures, string losePictures, bool rewards)
        {
            Players(3);
            game.SetItemValues(stake, 700, 0);
            game.EndGame(150, 120, false, true, winner);
            PanelResult result = Screen();
            PanelManager.ShowPanel(result);
            RunFrames(3);
            Assert.AreEqual(localWins, Shown(result.localCard.winMarkers), "the local card's win markers");
            Assert.AreEqual(opponentWins, Shown(result.opponentCard.winMarkers), "the opponent card's win markers");
            Assert.AreEqual(draws, Shown(result.localCard.drawMarkers), "the local card's draw markers");
            Assert.AreEqual(draws, Shown(result.opponentCard.drawMarkers), "the opponent card's draw markers");
            Assert.AreEqual(winPictures, Shown(result.chip.winPictures), "win pictures for the stake " + stake);
            Assert.AreEqual(losePictures, Shown(result.chip.losePictures), "lose pictures for the stake " + stake);
            Assert.AreEqual(rewards, result.inviteButton.activeSelf, "the invite button");
            Assert.AreEqual(rewards, result.postButton.activeSelf, "the post button");
            Assert.AreEqual(new[] { "Alice", "Bob" }, new[] { result.localCard.nameLabel.text, result.opponentCard.nameLabel.text });
        }

        // A winner's invite reward is the account reward of type 3 (the level-up popup's), shown by
        // its kind and amount while rewards are on; a periodic step of type 3 is none. (switch, the
        // account row, the periodic step: shown kind objects, amount or null when hidden)
        [TestCase(true, true, true, "Kind2", "300")]
        [TestCase(true, true, false, "Kind2", "300")]
        [TestCase(true, false, true, "", null)]
        [TestCase(false, true, true, "", null)]
        public void TheInviteRewardIsTheAccountRewardOfTypeThree(bool rewardSwitch, bool accountRow, bool periodicStep,
            string kinds, string amount)
        {
            UseEnglishTexts();
            GameConfig config = GameConfig.GetInstance();
            bool savedSwitch = config.rewardSwitch;
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            var invite = PanelPopupLevelUp.InviteRewardType;
            config.rewardSwitch = rewardSwitch;
            if (accountRow)
                rewards.rewards[invite] = new AccountRewardInfo((int)invite, 2, 0, 300, 0);
            if (periodicStep)
            {
                rewards.periodicRows[91] = new AccountPeriodicRewardInfo((int)CommonDefine.PeriodicRewardType.Stage, 0, 1, 1, 0, 40);
                rewards.SetState(CommonDefine.PeriodicRewardType.Stage, 1, 0);
            }
            try
            {
                Players(3);
                game.SetItemValues(1000, 700, 0);
                game.EndGame(150, 120, false, true, LocalId);
                PanelResult result = Screen();
                GameObject button = result.inviteButton;
                result.inviteAmountLabel = Label(button, "Amount");
                result.inviteRewardKinds = new[] { Child(button, "Kind0"), Child(button, "Kind1"), Child(button, "Kind2") };
                PanelManager.ShowPanel(result);
                RunFrames(3);
                Assert.IsTrue(result.inviteButton.activeSelf);
                Assert.AreEqual(amount != null, result.inviteAmountLabel.gameObject.activeSelf, "the amount label");
                if (amount != null)
                {
                    Assert.AreEqual(kinds, Shown(result.inviteRewardKinds));
                    Assert.AreEqual(amount, result.inviteAmountLabel.text);
                }
            }
            finally
            {
                config.rewardSwitch = savedSwitch;
                rewards.rewards.Remove(invite);
                rewards.periodicRows.Remove(91);
                rewards.currentStep.Remove(CommonDefine.PeriodicRewardType.Stage);
                rewards.timer.Remove(CommonDefine.PeriodicRewardType.Stage);
            }
        }

        PanelPlayerProfilePopup ProfilePopup()
        {
            GameObject root = Make("PanelPlayerProfilePopup");
            root.transform.parent = uiCamera.transform;
            PanelPlayerProfilePopup popup = root.AddComponent<PanelPlayerProfilePopup>();
            popup.levelLabel = Label(root, "Level");
            popup.experienceGauge = Child(root, "Gauge").AddComponent<UISprite>();
            popup.nameLabel = Label(root, "Name");
            popup.addFriendButton = Button(root, "AddFriend");
            popup.rankIcon = Child(root, "RankIcon").AddComponent<UISprite>();
            popup.rankLessMark = Child(root, "RankLess");
            popup.positionLabel = Label(root, "Position");
            popup.winRecordLabel = Label(root, "WinRecord");
            popup.winningRunLabel = Label(root, "WinningRun");
            popup.winningsLabel = Label(root, "Winnings");
            root.SetActive(false);
            return popup;
        }

        // (rank step, friend already asked, the level's experience: rank icon, rank-less mark,
        // position, add-friend button, gauge). The gauge holds 50 of the level's experience; a
        // level the table gives none (the first) shows it empty, as the lobby's bar does.
        [TestCase(0, false, 200, false, true, false, true, 0.25f)]
        [TestCase(1, false, 200, true, false, true, true, 0.25f)]
        [TestCase(2, true, 200, true, false, false, false, 0.25f)]
        [TestCase(0, false, 0, false, true, false, true, 0f)]
        public void TheOpponentCardOpensTheOpponentsProfile(int rank, bool asked, int need, bool icon, bool rankLess, bool position,
                                                             bool addFriend, float gauge)
        {
            var levels = AccountInfoManager.GetInstance().levels;
            AccountInfoManager.LevelInfo saved;
            bool hadLevel = levels.TryGetValue(6, out saved);
            levels[6] = new AccountInfoManager.LevelInfo(6, 6, need, 0, 0, 0, 1);
            try
            {
                turns.AddOrUpdatePlayer(false, "alice", LocalId, 4, 0, "Alice", 0, "", 1, 1, 0, 1, 0, 0, 0, false, "", false, 0, 0);
                // An id of each case's own (its rank step and its level's experience tell them
                // apart): the friend manager keeps the ids asked for.
                int opponentId = 30 + rank + need;
                remote = turns.AddOrUpdatePlayer(true, "bob", opponentId, 6, 50, "Bob", 0, "", 1, 1, 3, 0, 0, 4, 900, false, "", true,
                                                 rank, 12);
                if (asked)
                    FriendManager.GetInstance().AddFriendId(opponentId);
                PanelResult result = Screen();
                result.opponentCard.profileButton = Button(result.opponentCard.gameObject, "Profile");
                PanelPlayerProfilePopup popup = ProfilePopup();
                PopupController controller = Make("Popups").AddComponent<PopupController>();
                controller.popupD = popup;
                PanelManager.ShowPanel(result);
                RunFrames(3);
                Click(result.opponentCard.profileButton);
                RunFrames(2);
                Assert.IsTrue(popup.gameObject.activeSelf, "the profile popup opened");
                Assert.AreSame(remote, popup.Player);
                Assert.AreEqual("6", popup.levelLabel.text);
                Assert.AreEqual(gauge, popup.experienceGauge.fillAmount, 1e-5f, "50 of the level's " + need);
                Assert.AreEqual("4", popup.winningRunLabel.text);
                Assert.AreEqual(0, remote.GetWinRate(), "no games: a win rate of 0");
                Assert.AreEqual(icon, popup.rankIcon.gameObject.activeSelf, "the rank icon");
                Assert.AreEqual(rankLess, popup.rankLessMark.activeSelf, "the rank-less mark");
                Assert.AreEqual(position, popup.positionLabel.gameObject.activeSelf, "the position");
                Assert.AreEqual(addFriend, popup.addFriendButton.activeSelf, "the add-friend button");
                if (addFriend)
                {
                    popup.OnFriendRequestConfirmed(opponentId);
                    Assert.IsFalse(popup.addFriendButton.activeSelf, "gone once the request is confirmed");
                    Assert.IsTrue(FriendManager.GetInstance().HasFriendId(opponentId));
                }
            }
            finally
            {
                if (hadLevel)
                    levels[6] = saved;
                else
                    levels.Remove(6);
            }
        }

        // Level 4 needs 200; 80 experience were gained in the match.
        [TestCase(0, 150, 3.0f, 70f / 200f)]
        [TestCase(0, 150, 3.325f, 70f / 200f + 0.5f * 80f / 200f)]
        [TestCase(0, 150, 3.65f, 150f / 200f)]
        [TestCase(0, 150, 1.0f, 70f / 200f)]
        [TestCase(1, 30, 3.65f, 1f)]
        [TestCase(1, 30, 3.0f, 120f / 200f)]
        public void TheLevelBarMovesFromThreeSecondsOverAHalfAndAQuarter(int levelsGained, int experience, float seconds, float expected)
        {
            CheckLevelBar(200, levelsGained, experience, seconds, expected);
        }

        // A level the table gives no experience for (the first level's row) would divide by zero:
        // the bar stays empty throughout, as the lobby's experience bar shows that level.
        [TestCase(0, 150, 1.0f)]
        [TestCase(0, 150, 3.3f)]
        [TestCase(0, 150, 3.65f)]
        public void TheLevelBarOfALevelWithoutExperienceIsEmpty(int levelsGained, int experience, float seconds)
        {
            CheckLevelBar(0, levelsGained, experience, seconds, 0f);
        }

        void CheckLevelBar(int need, int levelsGained, int experience, float seconds, float expected)
        {
            var levels = AccountInfoManager.GetInstance().levels;
            AccountInfoManager.LevelInfo saved;
            bool hadLevel = levels.TryGetValue(4, out saved);
            levels[4] = new AccountInfoManager.LevelInfo(4, 4, need, 0, 0, 0, 1);
            try
            {
                CheckLevelBarWithLevels(levelsGained, experience, seconds, expected);
            }
            finally
            {
                if (hadLevel)
                    levels[4] = saved;
                else
                    levels.Remove(4);
            }
        }

        void CheckLevelBarWithLevels(int levelsGained, int experience, float seconds, float expected)
        {
            PlayerSnapshot snapshot = PlayerSnapshot.GetInstance();
            PlayerData player = PlayerData.GetInstance();
            player.level = 4;
            // Without a level-up 70 grow to 150; with one the level's last 50 and 30 of the next.
            player.levelExp = levelsGained > 0 ? 150 : 70;
            snapshot.Capture();
            player.level = 4 + levelsGained;
            player.levelExp = experience;
            snapshot.Capture();
            Assert.AreEqual(80, snapshot.GetExpGain(), "the snapshot's gain");
            GameObject levelObject = Make("level");
            PanelResultLevel level = levelObject.AddComponent<PanelResultLevel>();
            level.levelBar = Child(levelObject, "Bar").AddComponent<UISprite>();
            level.Show();
            Assert.AreEqual(4, level.levelBefore);
            Assert.AreEqual(expected, level.Fraction(level.startTime + seconds), 1e-4f);
        }

        [Test]
        public void AddFriendSends3026AndTheButtonGoesOnceTheServersNoticeIsConfirmed()
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-result-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "scenario.json");
            File.WriteAllText(path, "{\"accounts\": {\"alice\": {\"userId\": " + LocalId + "}}, \"replies\": {\"3026\": [[4036, [" +
                RemoteId + ", true, 0]]]}}");
            peer = new LocalPeer("GameServer/game_server.py", "--game \"" + path + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.GetInstance().loginId = "alice";
            holder = new GameObject("server connection");
            ServerConnectionManager manager = holder.AddComponent<ServerConnectionManager>();
            manager.Connect("127.0.0.1", (ushort)peer.Port);
            RunFramesUntil(manager.IsLoggedIn, "the login");
            PlayerData.GetInstance().userId = LocalId;

            PanelPopupMessage notice = MessagePopup("PanelServerNotice");
            PopupController controller = Controller();
            controller.serverNoticePopup = notice;
            Players(3);
            game.EndGame(150, 120, false, true, LocalId);
            PanelResult result = Screen();
            PanelManager.ShowPanel(result);
            RunFrames(3);
            Assert.IsFalse(result.addFriendButton.activeSelf, "hidden while the opponent is there");
            remote.IsRemoved = true;
            RunFrames(2);
            Assert.IsTrue(result.addFriendButton.activeSelf, "the opponent left: a friend request is possible");
            Assert.IsTrue(result.opponentCard.leaveObject.activeSelf);

            Click(result.addFriendButton);
            RunFramesUntil(() => notice.gameObject.activeSelf, "message 4036's notice");
            Assert.AreEqual(1, peer.Lines("calls.log").Count(l => l.Contains("\"rmi\": 3026,") && l.Contains("[" + RemoteId + "]")));
            Assert.IsTrue(result.addFriendButton.activeSelf, "the button stays until the notice is confirmed");
            RunFrames(3);
            Click(notice.MessageButton0);
            RunFrames(2);
            Assert.IsFalse(result.addFriendButton.activeSelf, "confirmed: the button goes");
            Assert.IsTrue(FriendManager.GetInstance().HasFriendId(RemoteId));
        }
    }
}
