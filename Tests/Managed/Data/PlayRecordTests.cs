using System;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The play record over preferences of the test's own and the game's clock moved by days.
    [TestFixture]
    public class PlayRecordTests : GameFixture
    {
        string m_Folder;

        protected override void BeforeEachTest()
        {
            m_Folder = TestPreferences.Use("korva-playrecord-");
            StageSelection.GetInstance().frameCount = 10;
        }

        [TearDown]
        public void CloseRecord()
        {
            DestroyMade();
            GameUtil.SetClockOffset(TimeSpan.Zero);
            StageSelection.GetInstance().frameCount = 10;
            TestPreferences.Release(m_Folder);
        }

        static void Login(PlayRecord record)
        {
            record.SetFromLogin(60f, 0, 0, 0, new float[3], new int[3], new int[3], new int[3], 0, 0, 0, 0L);
        }

        // The saved recent games read by Python's json: the opponents' texts and results, oldest first.
        static string SavedByPython()
        {
            return PythonOracle.Run(
                "import json, sys\n" +
                "games = json.loads(sys.stdin.read())\n" +
                "print(' '.join('%s:%d' % ([v for k, v in g.items() if isinstance(v, str) and v.startswith('g')][0], " +
                "[v for v in g.values() if type(v) is int][0]) for g in games))",
                Encoding.UTF8.GetBytes(PlayerPrefs.GetString(PlayRecord.RecentPreference, ""))).Trim();
        }

        [Test]
        public void SixGamesKeepTheLastFiveNewestFirst()
        {
            PlayRecord record = PlayRecord.GetInstance();
            Login(record);
            for (int i = 1; i <= 6; ++i)
                record.RecordMatch(true, false, 100 + i, i % 2 == 0, i == 3, false, 10L, true, "g" + i, "x");
            Assert.AreEqual("g2:1 g3:0 g4:1 g5:-1 g6:1", SavedByPython());
            var newest = record.GetRecentGames();
            Assert.AreEqual(5, newest.Count);
            Assert.AreEqual("g6", newest[0].opponentTextA);
            Assert.AreEqual("g2", newest[4].opponentTextA);
            Assert.AreEqual(3, record.GetWinTotal());
            Assert.AreEqual(50, record.GetWinRate());
            Assert.AreEqual(1, record.bestStreak, "wins never follow each other");
            Assert.AreEqual(30L, record.totalWon);
        }

        // Entering a game saves it; a run that ends before it is recorded counts it as a loss at
        // the next login, and the next run sees it among the recent games.
        [Test]
        public void APendingGameIsALossAtTheNextLogin()
        {
            PlayRecord record = PlayRecord.GetInstance();
            Login(record);
            record.RecordMatch(false, false, 150, true, false, false, 5L, false, "g1", "y");
            record.SetPending(true, "g2", "z");
            Assert.AreNotEqual("", PlayerPrefs.GetString(PlayRecord.PendingPreference, ""));

            PlayRecord.Discard();
            PlayRecord next = PlayRecord.GetInstance();
            Login(next);
            var games = next.GetRecentGames();
            Assert.AreEqual(2, games.Count);
            Assert.AreEqual("g2", games[0].opponentTextA);
            Assert.AreEqual(-1, games[0].result);
            Assert.IsTrue(games[0].opponentFlag);
            Assert.AreEqual("", PlayerPrefs.GetString(PlayRecord.PendingPreference, "x"), "the pending game is taken once");
            Assert.AreEqual("g1:1 g2:-1", SavedByPython());
        }

        // A crash of the player keeps only what is on disk: the game in progress and each recorded
        // game reach the preferences file when they are set, with no save or quit after them.
        [Test]
        public void TheGameInProgressAndARecordedGameAreOnDiskAtOnce()
        {
            string file = Path.Combine(m_Folder, "PlayerPrefs.txt");
            PlayRecord record = PlayRecord.GetInstance();
            Login(record);
            record.SetPending(false, "g7", "z");
            string pending = Array.Find(File.ReadAllLines(file), l => l.StartsWith("s " + PlayRecord.PendingPreference + " "));
            Assert.IsNotNull(pending, "no game in progress in the file");
            StringAssert.Contains("g7", pending);

            record.RecordMatch(true, false, 120, true, false, false, 10L, false, "g7", "z");
            string[] lines = File.ReadAllLines(file);
            string recent = Array.Find(lines, l => l.StartsWith("s " + PlayRecord.RecentPreference + " "));
            Assert.IsNotNull(recent, "no recent games in the file");
            StringAssert.Contains("g7", recent);
            // The file's form of an empty text is \e.
            Assert.AreEqual("s " + PlayRecord.PendingPreference + " \\e",
                            Array.Find(lines, l => l.StartsWith("s " + PlayRecord.PendingPreference + " ")),
                            "the recorded game is no longer in progress");
        }

        [Test]
        public void TheDailyChangeRestartsEachDay()
        {
            PlayerData player = PlayerData.GetInstance();
            PlayRecord record = PlayRecord.GetInstance();
            Login(record);
            player.money = 100;
            player.SetMoney(150);
            player.SetMoney(0);
            Assert.AreEqual(-100L, record.dailyChange);
            Assert.AreEqual(1, record.dailyZeroCount, "the change that left no money");
            // The next run the same day goes on from the saved values.
            PlayRecord.Discard();
            Login(PlayRecord.GetInstance());
            Assert.AreEqual(-100L, PlayRecord.GetInstance().dailyChange);
            Assert.AreEqual(1, PlayRecord.GetInstance().dailyZeroCount);

            GameUtil.SetClockOffset(TimeSpan.FromDays(1));
            player.SetMoney(40);
            Assert.AreEqual(40L, PlayRecord.GetInstance().dailyChange);
            Assert.AreEqual(0, PlayRecord.GetInstance().dailyZeroCount);
            Assert.AreEqual(GameUtil.GetDayNumber(DateTime.Now) + 1, PlayerPrefs.GetInt(PlayRecord.DayPreference, 0));
            // A later run of an earlier day starts it from nothing.
            GameUtil.SetClockOffset(TimeSpan.FromDays(2));
            PlayRecord.Discard();
            Login(PlayRecord.GetInstance());
            Assert.AreEqual(0L, PlayRecord.GetInstance().dailyChange);
        }

        // The profile's win rate over the three groups: a whole percent, truncated. 29 and 57 of 100
        // are where a double-precision quotient times 100 falls short, 53 and 59 a single one.
        [Test]
        public void TheWinRateIsAWholePercentOfAllThreeGroups()
        {
            PlayRecord record = PlayRecord.GetInstance();
            int[,] cases = { { 0, 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 3, 0, 0, 33 }, { 20, 20, 13, 30, 30, 40, 53 },
                             { 59, 0, 0, 100, 0, 0, 59 }, { 10, 10, 9, 30, 30, 40, 29 },
                             { 0, 0, 57, 0, 0, 100, 57 }, { 2, 2, 1, 2, 2, 1, 100 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                record.SetFromLogin(0f, 0, 0, 0, new float[3], new[] { cases[i, 0], cases[i, 1], cases[i, 2] },
                                    new[] { cases[i, 3], cases[i, 4], cases[i, 5] }, new int[3], 0, 0, 0, 0L);
                Assert.AreEqual(cases[i, 6], record.GetWinRate(), "case " + i);
            }
        }

        [Test]
        public void GamesAreGroupedByTheStagesFrameCount()
        {
            PlayRecord record = PlayRecord.GetInstance();
            Login(record);
            var cases = new[]
            {
                new { frames = 5, games = new[] { 1, 0, 0 } },
                new { frames = 7, games = new[] { 1, 1, 0 } },
                new { frames = 10, games = new[] { 1, 1, 1 } },
                new { frames = 6, games = new[] { 1, 1, 1 } },
            };
            foreach (var c in cases)
            {
                StageSelection.GetInstance().frameCount = c.frames;
                record.RecordMatch(true, true, 120, true, false, true, 1L, false, "g", "h");
                CollectionAssert.AreEqual(c.games, record.games, c.frames + " frames");
                CollectionAssert.AreEqual(c.games, record.wins, c.frames + " frames");
            }
            CollectionAssert.AreEqual(new[] { 120f, 120f, 120f }, record.averageScore);
            Assert.AreEqual(4, record.countB);
            Assert.AreEqual(4, record.countC);
            Assert.AreEqual(4, record.currentStreak, "a game of no group still counts for the streak");
            Assert.AreEqual(4, record.GetRecentGames().Count);
        }

        [Test]
        public void TheAverageRunsOverTheConfiguredWindow()
        {
            PlayRecord record = PlayRecord.GetInstance();
            Login(record);
            int window = GameConfig.GetInstance().averageWindow;
            GameConfig.GetInstance().averageWindow = 2;
            try
            {
                foreach (int score in new[] { 100, 200, 50 })
                    record.RecordMatch(true, false, score, false, false, false, 0L, false, "g", "h");
                // n = 1: 100; n = 2: (100 + 200) / 2 = 150; n = 2: (150 + 50) / 2 = 100.
                Assert.AreEqual(100f, record.averageScore[2]);
                Assert.AreEqual(200, record.bestScore[2]);
            }
            finally
            {
                GameConfig.GetInstance().averageWindow = window;
            }
        }
    }
}
