using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The players of a game on a lane without lane objects: the turn controller's membership,
    // order and games, each session's money, sheet, results and game log, and the player record's
    // money reaching the local session.
    [TestFixture]
    public class GameSessionTests : GameFixture
    {
        const int LocalId = 11;
        const int RemoteId = 22;
        readonly List<string> m_Log = new List<string>();
        int m_SavedUserId;
        long m_SavedMoney;
        int m_SavedFrameCount;
        TurnController m_Turns;

        protected override void BeforeEachTest()
        {
            PlayerData player = PlayerData.GetInstance();
            m_SavedUserId = player.userId;
            m_SavedMoney = player.money;
            m_SavedFrameCount = StageSelection.GetInstance().frameCount;
            player.userId = LocalId;
            StageSelection.GetInstance().frameCount = 10;
            m_Turns = Make("turns").AddComponent<TurnController>();
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void RestoreRecords()
        {
            Application.RegisterLogCallback(null);
            PlayerData.GetInstance().userId = m_SavedUserId;
            PlayerData.GetInstance().money = m_SavedMoney;
            StageSelection.GetInstance().frameCount = m_SavedFrameCount;
        }

        GameSession Add(int userId, long money)
        {
            return m_Turns.AddOrUpdatePlayer(false, "login" + userId, userId, 3, 40, "player " + userId, money, "us", 1, 1,
                                             2, 3, 1, 2, 500, false, "", false, 0, 0);
        }

        [Test]
        public void AFeeOverTheMoneyCostsOnlyTheMoneyAndLeavesNoNegativeBalance()
        {
            GameSession local = Add(LocalId, 300);
            GameSession remote = Add(RemoteId, 200);
            m_Turns.StartGame(true, 500);
            Assert.AreEqual(-300, local.GameMoneyDelta);
            Assert.AreEqual(300, local.Money, "the server updates the local player's money");
            Assert.AreEqual(-200, remote.GameMoneyDelta);
            Assert.AreEqual(0, remote.Money);
            Assert.AreEqual(10, local.Sheet.FrameCount);
            // A fee within the money.
            m_Turns.StartGame(true, 50);
            Assert.AreEqual(-350, local.GameMoneyDelta);
            Assert.AreEqual(0, remote.Money);
        }

        [Test]
        public void TurnsGoRoundAndTheGameStartFindsWhoThrowsFirst()
        {
            Assert.IsNull(m_Turns.GetCurrentPlayer(), "nobody yet");
            m_Turns.NextTurn();
            Assert.AreEqual(0, m_Turns.GetCurrentIndex(), "an empty order stays at 0");
            GameSession remote = Add(RemoteId, 100);
            GameSession local = Add(LocalId, 100);
            m_Turns.StartGame(true, 0);
            Assert.AreEqual(1, m_Turns.GetCurrentIndex(), "the local player is second in the order");
            Assert.AreSame(local, m_Turns.GetCurrentPlayer());
            m_Turns.StartGame(false, 0);
            var seen = new List<int> { m_Turns.GetCurrentIndex() };
            m_Turns.NextTurn();
            seen.Add(m_Turns.GetCurrentIndex());
            m_Turns.NextTurn();
            seen.Add(m_Turns.GetCurrentIndex());
            CollectionAssert.AreEqual(new[] { 0, 1, 0 }, seen);
            Assert.AreSame(remote, m_Turns.GetCurrentPlayer());
            m_Turns.CurrentIndex = -1;
            Assert.IsNull(m_Turns.GetCurrentPlayer());
            Assert.AreEqual(new[] { remote, local }, m_Turns.GetTurnOrder());
        }

        [Test]
        public void AddingAPlayerAgainSetsUpTheSameSessionAndKeepsItsGameMoney()
        {
            GameSession first = Add(LocalId, 300);
            m_Turns.StartGame(true, 100);
            Assert.AreEqual(-100, first.GameMoneyDelta);
            first.SetStatusValue(5);
            GameSession again = Add(LocalId, 900);
            Assert.AreSame(first, again);
            Assert.AreEqual(1, m_Turns.GetPlayers().Length);
            Assert.AreEqual(1, m_Turns.GetTurnOrderCount());
            Assert.AreEqual(-100, again.GameMoneyDelta, "not new: the game's money stays");
            Assert.AreEqual(900, again.Money);
            Assert.AreEqual(0, again.StatusValue);
            Assert.AreEqual("login11", again.LoginId);
        }

        [Test]
        public void RemovingTheRemotePlayersDuringTheirTurnPassesItOnAndKeepsTheirSession()
        {
            GameSession local = Add(LocalId, 100);
            GameSession remote = Add(RemoteId, 100);
            remote.IsRecorded = false;
            Assert.IsFalse(m_Turns.AreAllOpponentsRecorded());
            m_Turns.StartGame(false, 0);
            Assert.AreSame(remote, m_Turns.GetCurrentPlayer());
            m_Turns.RemoveRemotePlayers();
            Assert.AreSame(local, m_Turns.GetCurrentPlayer());
            Assert.AreEqual(new[] { local }, m_Turns.GetTurnOrder());
            Assert.AreEqual(new[] { local, remote }, m_Turns.GetPlayers());
            Assert.IsTrue(remote.IsRemoved);
            Assert.IsFalse(local.IsRemoved);
            m_Turns.Clear();
            Assert.IsTrue(local.IsRemoved);
            Assert.AreEqual(0, m_Turns.GetPlayers().Length);
            Assert.IsTrue(m_Turns.AreAllOpponentsRecorded(), "no opponent");
        }

        [Test]
        public void ChangesByUserIdReachTheirSession()
        {
            GameSession local = Add(LocalId, 100);
            GameSession remote = Add(RemoteId, 100);
            m_Turns.SetReply(RemoteId, true);
            m_Turns.IncrementNoticeCount(RemoteId);
            m_Turns.SetBallId(RemoteId, 4);
            m_Turns.SetPinSet(RemoteId, 6);
            m_Turns.SetPlayerExp(RemoteId, 777);
            m_Turns.FlagRoll(999);
            Assert.IsTrue(remote.HasReplied && remote.ReplyValue);
            Assert.AreEqual(new long[] { 1, 4, 6, 777 }, new long[] { remote.NoticeCount, remote.BallId, remote.PinSetId, remote.Money });
            Assert.IsFalse(local.HasReplied);
            Assert.AreEqual(new long[] { 0, 1, 1, 100 }, new long[] { local.NoticeCount, local.BallId, local.PinSetId, local.Money });
            Assert.IsFalse(local.RollFlagged || remote.RollFlagged, "nobody of that id");
        }

        [Test]
        public void ThePlayerRecordsMoneyReachesTheLocalSession()
        {
            GameSession local = Add(LocalId, 100);
            GameSession remote = Add(RemoteId, 100);
            PlayerData.GetInstance().SetMoney(4321);
            Assert.AreEqual(4321, local.Money);
            Assert.AreEqual(100, remote.Money);
        }

        [Test]
        public void AFlaggedRollIsFlaggedOnceAndEveryRollIsLogged()
        {
            GameSession local = Add(LocalId, 100);
            m_Turns.StartGame(true, 0);
            local.StartFrame(10);
            m_Turns.FlagRoll(LocalId);
            m_Log.Clear();
            Assert.IsTrue(local.AddRoll(3, false));
            Assert.IsTrue(local.AddRoll(0, true));
            FrameRecord frame = local.Sheet.CurrentFrame();
            Assert.IsTrue(frame.Rolls[0].IsFlagged);
            Assert.IsFalse(frame.Rolls[1].IsFlagged);
            Assert.IsTrue(frame.Rolls[1].IsGutter);
            CollectionAssert.AreEqual(new[] {
                "Game session: roll player 11 frame 1 pins 3 gutter False flagged True",
                "Game session: sheet player 11 total 3 streak 0 frames 3:3:-",
                "Game session: roll player 11 frame 1 pins 0 gutter True flagged False",
                "Game session: sheet player 11 total 3 streak 0 frames 3,0:3:F",
            }, m_Log);
            // A late roll into the complete frame: refused, not logged as a roll.
            m_Log.Clear();
            Assert.IsFalse(local.AddRoll(5, false));
            Assert.AreEqual(1, m_Log.Count);
            StringAssert.Contains("refused", m_Log[0]);
            Assert.AreEqual(3, local.Sheet.Total);
            // A new frame, rewound away again.
            local.StartFrame(10);
            local.AddRoll(10, false);
            local.StartFrame(10);
            local.RewindTo(2);
            Assert.AreEqual(1, local.GetFrameNumber());
            Assert.IsTrue(local.IsCurrentFrameComplete());
        }

        [Test]
        public void AWinAddsThePrizeAndTheStreaksAndALossEndsTheStreak()
        {
            InGameItemController items = Make("record").AddComponent<InGameItemController>();
            GameSession local = Add(LocalId, 1000);
            GameSession remote = Add(RemoteId, 1000);
            local.WinStreak = 3;
            local.BestWinStreak = 3;
            remote.WinStreak = 2;
            remote.BestWinStreak = 5;
            m_Turns.StartGame(true, 100);
            items.SetItemValues(0, 1000, ServerConnectionManager.StartBonus(1000, 1.5f));
            items.EndGame(120, 90, false, true, LocalId);
            m_Turns.EndGame();
            Assert.AreEqual(1500, items.prize);
            Assert.AreEqual(new long[] { 4, 4, 1400, 2000 }, new[] { local.WinStreak, local.BestWinStreak, local.GameMoneyDelta, local.TotalWinnings });
            Assert.AreEqual(new long[] { 0, 5, -100, 500 }, new[] { remote.WinStreak, remote.BestWinStreak, remote.GameMoneyDelta, remote.TotalWinnings });
            // A draw: nobody's prize.
            m_Turns.StartGame(true, 0);
            items.EndGame(100, 100, false, true, 0);
            m_Turns.EndGame();
            Assert.AreEqual(new long[] { 0, 4, 1400 }, new[] { local.WinStreak, local.BestWinStreak, local.GameMoneyDelta });
            Assert.Contains("Game session: result player 11 won True streak 4", m_Log);
            Assert.Contains("Game session: result player 22 won False streak 0", m_Log);
        }

        [Test]
        public void TheWinRateIsAWholePercentTruncated()
        {
            GameSession session = Add(LocalId, 0);
            int[,] cases = { { 0, 0, 0 }, { 1, 3, 33 }, { 2, 3, 66 }, { 29, 100, 29 }, { 57, 100, 57 }, { 5, 5, 100 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                session.Wins = cases[i, 0];
                session.Games = cases[i, 1];
                Assert.AreEqual(cases[i, 2], session.GetWinRate(), cases[i, 0] + " of " + cases[i, 1]);
            }
        }
    }
}
