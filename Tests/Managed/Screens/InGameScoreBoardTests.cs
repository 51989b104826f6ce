using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A score card that logs what the board asks of it.
    public class LoggingScoreCard : PanelScoreCard
    {
        public readonly List<string> log = new List<string>();
        public override void Hide(bool close) { log.Add("Hide " + close); }
        public override void Refresh() { log.Add("Refresh"); }
        public override void OnOpen(bool firstTime) { log.Add("Open"); }
    }

    // The in-game score board on a running two-player game: which popup each roll and each turn
    // start opens, as the board's watch loop sees the item controller's counters frame by frame.
    [TestFixture]
    public class InGameScoreBoardTests : PanelFixture
    {
        const int LocalId = 41;
        const int RemoteId = 42;
        int savedUserId;
        int savedFrames;
        InGameItemController items;
        TurnController turns;
        InGameScoreBoard board;
        LoggingScoreCard card;
        GameSession local;
        GameSession remote;
        readonly Dictionary<string, PanelBase> popups = new Dictionary<string, PanelBase>();

        protected override void BeforeEachTest()
        {
            savedUserId = PlayerData.GetInstance().userId;
            savedFrames = StageSelection.GetInstance().frameCount;
            PlayerData.GetInstance().userId = LocalId;
            StageSelection.GetInstance().frameCount = 10;
            items = Make("record").AddComponent<InGameItemController>();
            turns = Make("turns").AddComponent<TurnController>();
            local = turns.AddOrUpdatePlayer(false, "me", LocalId, 1, 0, "Me", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            remote = turns.AddOrUpdatePlayer(false, "them", RemoteId, 1, 0, "Them", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            turns.StartGame(true, 0);
            items.BeginGame();
        }

        [TearDown]
        public void ARestoreRecords()
        {
            PlayerData.GetInstance().userId = savedUserId;
            StageSelection.GetInstance().frameCount = savedFrames;
            popups.Clear();
        }

        T Popup<T>(string name) where T : PanelBase
        {
            GameObject made = Make(name);
            made.transform.parent = uiCamera.transform;
            T popup = made.AddComponent<T>();
            made.SetActive(false);
            popups[name] = popup;
            return popup;
        }

        GameObject[] Objects(GameObject parent, string prefix, int count)
        {
            var made = new GameObject[count];
            for (int i = 0; i < count; ++i)
            {
                made[i] = Make(prefix + i);
                made[i].transform.parent = parent.transform;
            }
            return made;
        }

        void MakeBoard(int pinObjects)
        {
            board = Make("board").AddComponent<InGameScoreBoard>();
            board.strikePopup = Popup<PanelStrikePopup>("strike");
            board.strikePopup.streakObjects = Objects(board.strikePopup.gameObject, "streak", 3);
            board.sparePopup = Popup<LoggingPanel>("spare");
            board.perfectGamePopup = Popup<LoggingPanel>("perfect");
            board.markAPopup = Popup<LoggingPanel>("markA");
            board.markBPopup = Popup<LoggingPanel>("markB");
            board.pinCountPopup = Popup<PanelPinCountPopup>("pins");
            board.pinCountPopup.countObjects = Objects(board.pinCountPopup.gameObject, "count", pinObjects);
            board.frameStartPopup = Popup<PanelFrameStartPopup>("frameStart");
            board.secondRollPopup = Popup<LoggingPanel>("secondRoll");
            card = Popup<LoggingScoreCard>("card");
            board.scoreCard = card;
            board.Open();
        }

        // The popups open now.
        string Showing()
        {
            var open = new List<string>();
            foreach (KeyValuePair<string, PanelBase> popup in popups)
            {
                if (popup.Key != "card" && popup.Value.gameObject.activeSelf)
                    open.Add(popup.Key);
            }
            return string.Join(" ", open.ToArray());
        }

        // The popups open now, closed again for the next roll.
        string Opened()
        {
            string open = Showing();
            foreach (PanelBase popup in popups.Values)
                popup.CloseImmediately();
            return open;
        }

        void Roll(GameSession player, int pins, bool gutter = false, bool flagged = false)
        {
            if (player.GetFrameNumber() == 0 || player.IsCurrentFrameComplete())
                player.StartFrame(10);
            if (flagged)
                player.FlagRoll();
            Assert.IsTrue(player.AddRoll(pins, gutter));
            items.OnRollRecorded(player);
            RunFrames(1);
        }

        void StartTurn(GameSession player)
        {
            turns.CurrentIndex = turns.TurnOrder.IndexOf(player);
            if (player.GetFrameNumber() == 0 || player.IsCurrentFrameComplete())
                player.StartFrame(10);
            items.BeginTurn();
            RunFrames(1);
        }

        [Test]
        public void TheTwelfthStrikeShowsThePerfectGameAndTheEleventhTheLongestStreak()
        {
            MakeBoard(11);
            RunFrames(1);
            Opened();
            for (int i = 1; i <= 12; ++i)
            {
                Roll(local, 10);
                string opened = Opened();
                Assert.AreEqual(i == 12 ? "perfect" : "strike", opened, "strike " + i);
                if (i < 12)
                {
                    // Streak entries 1, 2 and 3; every longer streak takes the last.
                    GameObject[] streak = board.strikePopup.streakObjects;
                    int shown = System.Array.FindIndex(streak, o => o.activeSelf);
                    Assert.AreEqual(Mathf.Min(i, 3) - 1, shown, "strike " + i);
                }
            }
            Assert.IsTrue(local.Sheet.IsPerfectGame());
            Assert.AreEqual(300, local.Sheet.Total);
        }

        [Test]
        public void EachRollOpensTheFirstMatchingPopupAndThenTheScoreCard()
        {
            MakeBoard(11);
            RunFrames(1);
            Opened();
            card.log.Clear();
            // (rolls before, the roll, the popup): mark B beats a strike, a spare beats mark A,
            // mark A beats the pin count.
            Roll(local, 10, false, true);
            Assert.AreEqual("markB", Opened(), "a flagged strike");
            Roll(local, 3, true);
            Assert.AreEqual("markA", Opened(), "a marked open roll");
            Roll(local, 7, true);
            Assert.AreEqual("spare", Opened(), "a marked spare");
            Roll(local, 4);
            Assert.AreEqual("pins", Opened(), "four pins");
            Assert.IsTrue(board.pinCountPopup.countObjects[4].activeSelf);
            Assert.IsFalse(board.pinCountPopup.countObjects[0].activeSelf);
            Roll(local, 0, false, true);
            Assert.AreEqual("markB", Opened(), "a flagged miss");
            Assert.AreEqual("Open Open Open Open Open", string.Join(" ", card.log.ToArray()), "the card after every roll");
        }

        [Test]
        public void APinCountWithoutItsObjectOpensOnlyTheScoreCard()
        {
            MakeBoard(5);
            RunFrames(1);
            Opened();
            card.log.Clear();
            Roll(local, 7);
            Assert.AreEqual("", Opened());
            Roll(local, 1);
            Assert.AreEqual("pins", Opened(), "one pin: its object exists");
            Assert.AreEqual("Open Open", string.Join(" ", card.log.ToArray()));
        }

        [Test]
        public void TheSecondRollPopupIsTheLocalPlayersAndNeverInTheLastFrame()
        {
            MakeBoard(11);
            StartTurn(local);
            Assert.AreEqual("frameStart", Opened(), "frame 1 starts");
            Roll(local, 3);
            Opened();
            StartTurn(local);
            Assert.AreEqual("secondRoll", Opened(), "the local player's second roll");
            Roll(local, 4);
            Opened();
            StartTurn(remote);
            Assert.AreEqual("frameStart", Opened());
            Roll(remote, 2);
            Opened();
            StartTurn(remote);
            Assert.AreEqual("", Opened(), "the opponent's second roll");
            // The local player in the tenth frame.
            for (int frame = 2; frame <= 9; ++frame)
            {
                Roll(local, 1);
                Roll(local, 1);
            }
            Opened();
            StartTurn(local);
            Assert.AreEqual("frameStart", Opened(), "frame 10 starts");
            Roll(local, 5);
            Opened();
            StartTurn(local);
            Assert.AreEqual("", Opened(), "a second roll in the last frame");
        }

        // A relayed result (4015) and the next player's turn (4016) reach the play phase in the
        // same frame: the board sees both counters move at once, the turn already passed on.
        [Test]
        public void ARollShowsItsThrowersResultWhenTheTurnPassedInTheSameFrame()
        {
            MakeBoard(11);
            StartTurn(local);
            Roll(local, 3);
            Roll(local, 4);
            StartTurn(remote);
            Opened();
            card.log.Clear();

            Assert.IsTrue(remote.AddRoll(10, false));
            items.OnRollRecorded(remote);
            turns.CurrentIndex = turns.TurnOrder.IndexOf(local);
            local.StartFrame(10);
            items.BeginTurn();
            RunFrames(1);

            Assert.IsTrue(board.strikePopup.streakObjects[0].activeSelf, "a streak of one");
            Assert.AreEqual("strike", Opened(), "the opponent's strike");
            RunFrames(1);
            Assert.AreEqual("frameStart", Opened(), "then the local frame start");
            Assert.AreEqual("Open Hide False", string.Join(" ", card.log.ToArray()), "the card opened for the roll, hidden for the local turn");

            // The local player's own roll next is read from the local sheet again.
            Roll(local, 6);
            Assert.AreEqual("pins", Opened());
            Assert.IsTrue(board.pinCountPopup.countObjects[6].activeSelf);
        }

        // The opponent's turn (4016) and its relayed roll (4015) reach the play phase in the same
        // frame: the board sees both counters move at once, the roll already on the sheet.
        [Test]
        public void TheOpponentsFrameStartShowsWhenItsRollCameInTheSameFrame()
        {
            MakeBoard(11);
            board.frameStartPopup.opponentObject = Objects(board.frameStartPopup.gameObject, "opponent", 1)[0];
            board.frameStartPopup.frameLabels = new[] { Make("frame").AddComponent<UILabel>() };
            StartTurn(local);
            Roll(local, 3);
            Roll(local, 4);
            Opened();

            turns.CurrentIndex = turns.TurnOrder.IndexOf(remote);
            remote.StartFrame(10);
            items.BeginTurn();
            Assert.IsTrue(remote.AddRoll(5, false));
            items.OnRollRecorded(remote);
            RunFrames(1);

            Assert.IsTrue(board.pinCountPopup.countObjects[5].activeSelf);
            Assert.AreEqual("pins", Opened(), "the opponent's five");
            RunFrames(1);
            Assert.AreEqual("frameStart", Opened(), "then its frame's start");
            Assert.IsTrue(board.frameStartPopup.opponentObject.activeSelf, "the opponent's banner");
            Assert.AreEqual("1", board.frameStartPopup.frameLabels[0].text);
        }

        // The stage records each roll and starts the next turn in one frame: the turn's popup
        // waits for the roll's, however long that shows, and then opens for every turn.
        [Test]
        public void TheTurnWaitsUntilTheRollsPopupHasClosed()
        {
            MakeBoard(11);
            board.frameStartPopup.frameLabels = new[] { Make("frame").AddComponent<UILabel>() };
            StartTurn(local);
            Assert.AreEqual("frameStart", Opened(), "frame 1 starts");
            // (pins, the roll's popup, the turn's popup, the frame it shows)
            var rolls = new[] {
                new { pins = 10, roll = "strike", turn = "frameStart", frame = "2" },
                new { pins = 4, roll = "pins", turn = "secondRoll", frame = "2" },
                new { pins = 6, roll = "spare", turn = "frameStart", frame = "3" },
                new { pins = 2, roll = "pins", turn = "secondRoll", frame = "3" },
                new { pins = 3, roll = "pins", turn = "frameStart", frame = "4" },
            };
            foreach (var r in rolls)
            {
                Assert.IsTrue(local.AddRoll(r.pins, false));
                items.OnRollRecorded(local);
                if (local.IsCurrentFrameComplete())
                    local.StartFrame(10);
                items.BeginTurn();
                RunFrames(1);
                Assert.AreEqual(r.roll, Showing(), r.roll + " alone");
                RunFrames(3);
                Assert.AreEqual(r.roll, Showing(), r.roll + " still alone");
                popups[r.roll].CloseImmediately();
                RunFrames(1);
                Assert.AreEqual(r.turn, Opened(), "the turn after " + r.roll);
                Assert.AreEqual(r.frame, board.frameStartPopup.frameLabels[0].text);
                RunFrames(2);
                Assert.AreEqual("", Opened(), "once only");
            }
        }

        [Test]
        public void ReplayShowsBothDisplaysOnceMore()
        {
            MakeBoard(11);
            StartTurn(local);
            Roll(local, 6);
            Opened();
            RunFrames(3);
            Assert.AreEqual("", Opened(), "nothing new, nothing shown");
            board.Replay();
            RunFrames(1);
            Assert.AreEqual("pins", Opened(), "the roll again");
            RunFrames(1);
            Assert.AreEqual("secondRoll", Opened(), "then the turn");
            RunFrames(3);
            Assert.AreEqual("", Opened(), "once only");
        }

        // A stage continue (4065) from frame 9 after the tenth frame: the sheet keeps frames 1 to 8,
        // frame 9 starts again and the board, told to replay, shows the last roll still on the
        // sheet (frame 8's) and the restarted frame's start, once.
        [Test]
        public void ReplayAfterAContinueShowsTheRollBeforeTheRestartedFrameAndItsStart()
        {
            MakeBoard(11);
            for (int frame = 1; frame <= 8; ++frame)
            {
                Roll(local, 3);
                Roll(local, frame == 8 ? 5 : 4);
            }
            Roll(local, 10);
            Roll(local, 6);
            Roll(local, 2);
            Opened();
            RunFrames(2);
            Assert.AreEqual("", Opened());

            local.RewindTo(9);
            local.StartFrame(10);
            items.BeginTurn();
            board.Replay();
            RunFrames(1);
            Assert.AreEqual(9, local.Sheet.FrameNumber);
            Assert.AreEqual(7 * 7 + 8, local.Sheet.Total, "frames 1 to 8 only");
            Assert.IsTrue(board.pinCountPopup.countObjects[5].activeSelf, "the five of frame 8");
            Assert.AreEqual("pins", Opened(), "frame 8's last roll");
            RunFrames(1);
            Assert.AreEqual("frameStart", Opened(), "then frame 9's start");
            RunFrames(3);
            Assert.AreEqual("", Opened(), "once only");
        }

        [Test]
        public void OpenRefreshesTheCardAndCloseReleasesItAndClosesThePopups()
        {
            MakeBoard(11);
            Assert.AreEqual("Refresh", string.Join(" ", card.log.ToArray()));
            Roll(local, 10);
            board.Close();
            foreach (KeyValuePair<string, PanelBase> popup in popups)
            {
                if (popup.Key != "card")
                    Assert.IsFalse(popup.Value.gameObject.activeSelf, popup.Key);
            }
            Assert.AreEqual("Hide True", card.log[card.log.Count - 1]);
            int rolls = card.log.Count;
            Roll(local, 5);
            Assert.AreEqual(rolls, card.log.Count, "the loop stopped");
        }
    }
}
