using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The scene's record of a game: the local player's rolls counted and passed to the play record,
    // the opponent's only counted, the turn timer, the game's end and the values kept around it,
    // and the prize of the game start against numpy.
    [TestFixture]
    public class InGameItemControllerTests : GameFixture
    {
        const int LocalId = 31;
        int m_SavedUserId;
        int m_SavedMode;
        float m_SavedLimit;
        InGameItemController m_Items;
        TurnController m_Turns;

        protected override void BeforeEachTest()
        {
            m_SavedUserId = PlayerData.GetInstance().userId;
            m_SavedMode = GameModeState.GetInstance().GetMode();
            m_SavedLimit = GameConfig.GetInstance().TurnTimeSeconds;
            PlayerData.GetInstance().userId = LocalId;
            m_Items = Make("record").AddComponent<InGameItemController>();
            m_Turns = Make("turns").AddComponent<TurnController>();
        }

        [TearDown]
        public void RestoreRecords()
        {
            PlayerData.GetInstance().userId = m_SavedUserId;
            GameModeState.GetInstance().SetMode(m_SavedMode);
            SetTurnTime(m_SavedLimit);
        }

        // As the configuration table gives it, in milliseconds.
        static void SetTurnTime(float seconds)
        {
            GameConfig.GetInstance().Set("TurnTimeSeconds", (seconds * 1000f).ToString("R", System.Globalization.CultureInfo.InvariantCulture));
            Assert.AreEqual(seconds, GameConfig.GetInstance().TurnTimeSeconds, 1e-3f);
        }

        GameSession Add(int userId)
        {
            GameSession session = m_Turns.AddOrUpdatePlayer(false, "", userId, 1, 0, "", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "",
                                                            false, 0, 0);
            return session;
        }

        static void Roll(GameSession session, InGameItemController items, int pins)
        {
            if (session.IsCurrentFrameComplete() || session.GetFrameNumber() == 0)
                session.StartFrame(10);
            Assert.IsTrue(session.AddRoll(pins, false));
            items.OnRollRecorded(session);
        }

        [Test]
        public void TwoStrikesAndASpareCountTwoStrikesOneSpareAndEndTheStreak()
        {
            Assert.AreSame(m_Items, InGameItemController.GetInstance());
            PlayRecord record = PlayRecord.GetInstance();
            int strikeTotal = record.strikeTotal;
            int spareTotal = record.spareTotal;
            GameSession local = Add(LocalId);
            GameSession remote = Add(LocalId + 1);
            m_Turns.StartGame(true, 0);
            m_Items.BeginGame();
            Roll(local, m_Items, 10);
            Roll(remote, m_Items, 10);
            Roll(local, m_Items, 10);
            Assert.AreEqual(2, m_Items.strikeStreak);
            Roll(local, m_Items, 3);
            Roll(local, m_Items, 7);
            Assert.AreEqual(new[] { 2, 1, 0 }, new[] { m_Items.strikes, m_Items.spares, m_Items.strikeStreak });
            Assert.AreEqual(5, m_Items.rollCounter, "the opponent's roll counted too");
            Assert.AreSame(local, m_Items.lastThrower);
            Assert.AreEqual(strikeTotal + 2, record.strikeTotal);
            Assert.AreEqual(spareTotal + 1, record.spareTotal);
            Assert.GreaterOrEqual(record.bestStrikeStreak, 2);
            // The opponent's rolls only move the counter and the last thrower.
            Roll(remote, m_Items, 3);
            Roll(remote, m_Items, 7);
            Assert.AreEqual(new[] { 2, 1, 0, 7 }, new[] { m_Items.strikes, m_Items.spares, m_Items.strikeStreak, m_Items.rollCounter });
            Assert.AreSame(remote, m_Items.lastThrower);
            // A new game starts the counts again.
            m_Items.BeginGame();
            Assert.AreEqual(new[] { 0, 0, 0, 0, 0 }, new[] { m_Items.strikes, m_Items.spares, m_Items.strikeStreak, m_Items.rollCounter, m_Items.turnCounter });
        }

        [Test]
        public void TheTurnTimeFractionWithoutALimitIsZeroNotNaN()
        {
            SetTurnTime(0f);
            m_Items.BeginTurn();
            Assert.AreEqual(1, m_Items.turnCounter);
            Assert.AreEqual(0f, m_Items.GetTurnTimeFraction());
            Assert.AreEqual(0f, m_Items.GetTurnTimeLeft());
            SetTurnTime(1000f);
            m_Items.BeginTurn();
            Assert.AreEqual(2, m_Items.turnCounter);
            Assert.Greater(m_Items.GetTurnTimeFraction(), 0.9f);
            Assert.LessOrEqual(m_Items.GetTurnTimeFraction(), 1f);
            // A turn that began long ago has no time left, never less.
            m_Items.turnStartTime = Time.realtimeSinceStartup - 5000f;
            Assert.AreEqual(0f, m_Items.GetTurnTimeLeft());
            Assert.AreEqual(0f, m_Items.GetTurnTimeFraction());
        }

        [Test]
        public void TheGameEndKeepsTheResultAndTheWinnerDecidesWhoWon()
        {
            m_Items.resultShown = true;
            m_Items.EndGame(150, 120, true, true, LocalId);
            Assert.IsFalse(m_Items.running);
            Assert.IsTrue(m_Items.resultWasShown && !m_Items.resultShown);
            Assert.IsTrue(m_Items.perfectGame && m_Items.completed);
            Assert.AreEqual(new[] { 150, 120 }, new[] { m_Items.localScore, m_Items.opponentScore });
            Assert.IsTrue(m_Items.IsLocalWinner());
            Assert.IsFalse(m_Items.IsOpponentWinner() || m_Items.IsDraw());
            m_Items.EndGame(100, 100, false, false, 0);
            Assert.IsFalse(m_Items.resultWasShown);
            Assert.IsTrue(m_Items.IsDraw());
            Assert.IsFalse(m_Items.IsLocalWinner() || m_Items.IsOpponentWinner(), "a draw has no winner");
            m_Items.EndGame(100, 110, false, true, LocalId + 1);
            Assert.IsTrue(m_Items.IsOpponentWinner());
        }

        [Test]
        public void APendingValueSurvivesTheGameStartOnlyInModesZeroAndFour()
        {
            int[] modes = { 0, 4, 2, 1 };
            bool[] kept = { true, true, false, false };
            for (int i = 0; i < modes.Length; ++i)
            {
                GameModeState.GetInstance().SetMode(modes[i]);
                m_Items.SetPendingValue(9);
                m_Items.BeginGame();
                Assert.AreEqual(kept[i], m_Items.HasPendingValue(), "mode " + modes[i]);
                Assert.IsTrue(m_Items.running);
            }
            m_Items.SetPendingValue(9);
            m_Items.MarkResultShown();
            Assert.IsTrue(m_Items.HasNoPendingValue() && m_Items.resultShown);
        }

        [Test]
        public void ThePrizeIsTheValueTimesTheFactorPlusATenthTruncated()
        {
            // numpy: the float factor and the float 0.1 widened to double.
            string[] expected = PythonOracle.Run("import numpy as np\n" +
                "for b, f in [(1000, 1.5), (1, 1499.95), (1, 1499.85), (2**40, 1.5)]:\n" +
                "    print(int(np.trunc(np.float64(b) * np.float64(np.float32(f)) + np.float64(np.float32(0.1)))))",
                new byte[0]).Split('\n');
            Assert.AreEqual(new[] { "1500", "1500", "1499", "1649267441664" }, expected);
            Assert.AreEqual(1500L, ServerConnectionManager.StartBonus(1000, 1.5f));
            Assert.AreEqual(1500L, ServerConnectionManager.StartBonus(1, 1499.95f));
            Assert.AreEqual(1499L, ServerConnectionManager.StartBonus(1, 1499.85f));
            Assert.AreEqual(long.Parse(expected[3]), ServerConnectionManager.StartBonus(1L << 40, 1.5f));
        }
    }
}
