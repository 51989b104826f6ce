using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The score sheet against a scorer written from the ten-pin rules in Python (score_oracle.py
    // beside this file, found through KORVA_BOWLING_ORACLE): after every roll of the listed games
    // and of 10,000 seeded random games, the frame in play, whether it is complete, the total, the
    // streak, the roll's kind and every frame's score and final flag. Then rewinding, the end of a
    // game, and the rolls a sheet refuses.
    [TestFixture]
    public class ScoreSheetTests
    {
        readonly List<string> m_Log = new List<string>();

        [SetUp]
        public void StartLog()
        {
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(type + " " + text));
        }

        [TearDown]
        public void StopLog()
        {
            Application.RegisterLogCallback(null);
        }

        static string[] Oracle(string arguments, string input)
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_BOWLING_ORACLE");
            if (string.IsNullOrEmpty(folder))
                throw new InvalidOperationException("KORVA_BOWLING_ORACLE names no folder");
            byte[] bytes = input == null ? null : Encoding.UTF8.GetBytes(input);
            return PythonOracle.RunFile(Path.Combine(folder, "score_oracle.py"), arguments, bytes).Split('\n');
        }

        // A game in the oracle's form: "F P1,...,PF rolls", frames split by '/', rolls by ','.
        class Game
        {
            public int FrameCount;
            public int[] PinCounts;
            public int[][] Rolls;
            public readonly List<string> Expected = new List<string>();
            public string Text;
        }

        static int[] Numbers(string csv)
        {
            string[] parts = csv.Split(',');
            var numbers = new int[parts.Length];
            for (int i = 0; i < parts.Length; ++i)
                numbers[i] = int.Parse(parts[i], CultureInfo.InvariantCulture);
            return numbers;
        }

        static List<Game> ReadGames(string[] lines)
        {
            var games = new List<Game>();
            foreach (string line in lines)
            {
                string[] parts = line.Split(' ');
                if (parts[0] == "g")
                {
                    var game = new Game();
                    game.Text = line;
                    game.FrameCount = int.Parse(parts[1], CultureInfo.InvariantCulture);
                    game.PinCounts = Numbers(parts[2]);
                    string[] frames = parts.Length > 3 ? parts[3].Split('/') : new string[0];
                    game.Rolls = new int[frames.Length][];
                    for (int f = 0; f < frames.Length; ++f)
                        game.Rolls[f] = Numbers(frames[f]);
                    games.Add(game);
                }
                else if (parts[0] == "e")
                {
                    games[games.Count - 1].Expected.Add(line);
                }
            }
            return games;
        }

        // The sheet after a roll, in the oracle's "e" form.
        static string State(ScoreSheet sheet)
        {
            FrameRecord current = sheet.CurrentFrame();
            RollRecord roll = current.GetLastRoll();
            var scores = new StringBuilder();
            var finals = new StringBuilder();
            foreach (FrameRecord frame in sheet.GetFrames())
            {
                if (scores.Length > 0)
                    scores.Append(',');
                scores.Append(frame.Score.ToString(CultureInfo.InvariantCulture));
                finals.Append(frame.IsScoreFinal ? '1' : '0');
            }
            return string.Format(CultureInfo.InvariantCulture, "e {0} {1} {2} {3} {4} {5} {6}", sheet.FrameNumber,
                sheet.IsCurrentFrameComplete() ? 1 : 0, sheet.Total, sheet.StrikeStreak,
                roll.IsStrike ? "X" : roll.IsSpare ? "/" : "-", scores, finals);
        }

        // Plays the game frame by frame, comparing after each roll; returns the sheet.
        static ScoreSheet Play(Game game)
        {
            var sheet = new ScoreSheet();
            sheet.Init(game.FrameCount);
            int rollIndex = 0;
            for (int f = 0; f < game.Rolls.Length; ++f)
            {
                Assert.IsTrue(f == 0 || sheet.IsCurrentFrameComplete(), game.Text + ": frame " + f + " not complete");
                sheet.StartFrame(game.PinCounts[f]);
                foreach (int pins in game.Rolls[f])
                {
                    Assert.IsTrue(sheet.AddRoll(pins, pins == 0, false), game.Text + ": roll " + rollIndex + " refused");
                    Assert.AreEqual(game.Expected[rollIndex], State(sheet), game.Text + ": after roll " + rollIndex);
                    ++rollIndex;
                }
            }
            Assert.AreEqual(game.Expected.Count, rollIndex, game.Text);
            return sheet;
        }

        static string Tens(int count)
        {
            var pins = new string[count];
            for (int i = 0; i < count; ++i)
                pins[i] = "10";
            return string.Join(",", pins);
        }

        static string Repeat(string frame, int count)
        {
            var frames = new string[count];
            for (int i = 0; i < count; ++i)
                frames[i] = frame;
            return string.Join("/", frames);
        }

        struct Listed
        {
            public string Name;
            public string Game;
            public int Total;
            public int Streak;
            public bool Perfect;
            public int LastFrameRolls;

            public Listed(string name, string game, int total, int streak, bool perfect, int lastFrameRolls)
            {
                Name = name;
                Game = game;
                Total = total;
                Streak = streak;
                Perfect = perfect;
                LastFrameRolls = lastFrameRolls;
            }
        }

        static readonly Listed[] s_Listed =
        {
            new Listed("twelve strikes", "10 " + Tens(10) + " " + Repeat("10", 9) + "/10,10,10", 300, 12, true, 3),
            new Listed("all 5/5 and a 5", "10 " + Tens(10) + " " + Repeat("5,5", 9) + "/5,5,5", 150, 0, false, 3),
            new Listed("9 and a miss", "10 " + Tens(10) + " " + Repeat("9,0", 10), 90, 0, false, 2),
            new Listed("X 7/ 72 9/ X X X 23 6/ 7/3", "10 " + Tens(10) + " 10/7,3/7,2/9,1/10/10/10/2,3/6,4/7,3,3", 168, 0, false, 3),
            new Listed("0/10 and a 0", "10 " + Tens(10) + " " + Repeat("0,10", 9) + "/0,10,0", 100, 0, false, 3),
            new Listed("last frame 7,3,10", "10 " + Tens(10) + " " + Repeat("1,1", 9) + "/7,3,10", 38, 1, false, 3),
            new Listed("a strike before 7,3,10", "10 " + Tens(10) + " " + Repeat("1,1", 8) + "/10/7,3,10", 56, 1, false, 3),
            new Listed("last frame 10,7,3", "10 " + Tens(10) + " " + Repeat("1,1", 9) + "/10,7,3", 38, 0, false, 3),
            new Listed("last frame 3,4", "10 " + Tens(10) + " " + Repeat("1,1", 9) + "/3,4", 25, 0, false, 2),
            new Listed("seven strikes in five frames", "5 " + Tens(5) + " " + Repeat("10", 4) + "/10,10,10", 150, 7, true, 3),
            new Listed("six pins", "3 6,6,6 6/4,2/6,4,2", 36, 0, false, 3),
            new Listed("0 then all is a spare", "2 10,10 0,10/3,4", 20, 0, false, 2),
        };

        [Test]
        public void TheListedGamesScoreAsTheRulesSay()
        {
            var input = new StringBuilder();
            foreach (Listed listed in s_Listed)
                input.Append(listed.Game).Append('\n');
            List<Game> games = ReadGames(Oracle("score", input.ToString()));
            Assert.AreEqual(s_Listed.Length, games.Count);
            for (int i = 0; i < s_Listed.Length; ++i)
            {
                ScoreSheet sheet = Play(games[i]);
                Listed listed = s_Listed[i];
                Assert.AreEqual(listed.Total, sheet.Total, listed.Name);
                Assert.AreEqual(listed.Streak, sheet.StrikeStreak, listed.Name);
                Assert.AreEqual(listed.Perfect, sheet.IsPerfectGame(), listed.Name);
                Assert.IsTrue(sheet.IsLastFrameStarted() && sheet.IsCurrentFrameComplete(), listed.Name);
                Assert.AreEqual(listed.LastFrameRolls, sheet.GetCurrentRollCount(), listed.Name);
                Assert.IsTrue(sheet.CurrentFrame().IsScoreFinal, listed.Name);
            }
            Assert.IsEmpty(m_Log, string.Join("\n", m_Log.ToArray()));
        }

        [Test]
        public void TenThousandSeededRandomGamesScoreAsTheRulesSay()
        {
            List<Game> games = ReadGames(Oracle("random 20261219 10000", null));
            Assert.AreEqual(10000, games.Count);
            foreach (Game game in games)
                Play(game);
        }

        [Test]
        public void TwoStrikesThenSevenLeaveTheSecondWaitingForOneMoreRoll()
        {
            var sheet = new ScoreSheet();
            sheet.Init(10);
            Assert.IsNull(sheet.CurrentFrame());
            Assert.AreEqual(0, sheet.GetCurrentRollCount());
            sheet.StartFrame(10);
            Assert.IsNull(sheet.PreviousFrame());
            sheet.AddRoll(10, false, false);
            sheet.StartFrame(10);
            sheet.AddRoll(10, false, false);
            sheet.StartFrame(10);
            sheet.AddRoll(7, false, true);
            FrameRecord[] frames = sheet.GetFrames();
            Assert.AreEqual(new[] { 27, 17, 7 }, new[] { frames[0].Score, frames[1].Score, frames[2].Score });
            Assert.AreEqual(new[] { true, false, false }, new[] { frames[0].IsScoreFinal, frames[1].IsScoreFinal, frames[2].IsScoreFinal });
            Assert.AreEqual(1, frames[1].BonusRollsLeft);
            Assert.AreSame(frames[1], sheet.PreviousFrame());
            Assert.IsTrue(frames[2].LastRollFlagged && frames[2].Rolls[0].IsFlagged);
            // A frame without bonus rolls left takes none.
            frames[0].AddBonus(5);
            Assert.AreEqual(27, frames[0].Score);
            Assert.AreEqual("total 51 streak 0 frames 10:27:F 10:17:- 7:7:-", sheet.Describe());
        }

        [Test]
        public void RewindingRebuildsTheFramesBeforeAndDropsTheirBonusesFromLaterRolls()
        {
            var sheet = new ScoreSheet();
            sheet.Init(10);
            int[][] rolls = { new[] { 10 }, new[] { 10 }, new[] { 3, 4 }, new[] { 9, 1 } };
            foreach (int[] frame in rolls)
            {
                sheet.StartFrame(10);
                foreach (int pins in frame)
                    sheet.AddRoll(pins, pins == 0, pins == 3);
            }
            string before = sheet.Describe();
            sheet.RewindTo(4);
            sheet.RewindTo(5);
            Assert.AreEqual(before, sheet.Describe(), "no more than frameNumber frames: nothing changes");
            sheet.RewindTo(3);
            // Frame 2's strike lost the 3 and 4 of frame 3, frame 1 keeps its 10 from frame 2.
            Assert.AreEqual(2, sheet.FrameNumber);
            Assert.AreEqual("total 30 streak 2 frames 10:20:- 10:10:-", sheet.Describe());
            sheet.StartFrame(10);
            Assert.AreEqual(3, sheet.FrameNumber);
            sheet.AddRoll(5, false, false);
            Assert.AreEqual("total 45 streak 0 frames 10:25:F 10:15:- 5:5:-", sheet.Describe());
            sheet.RewindTo(1);
            Assert.AreEqual(0, sheet.FrameNumber);
            Assert.AreEqual("total 0 streak 0 frames", sheet.Describe());
        }

        [Test]
        public void RewindingKeepsTheStoredRollFlags()
        {
            var sheet = new ScoreSheet();
            sheet.Init(3);
            sheet.StartFrame(6);
            sheet.AddRoll(0, true, true);
            sheet.AddRoll(6, false, false);
            sheet.StartFrame(10);
            sheet.AddRoll(1, false, false);
            sheet.AddRoll(1, false, false);
            sheet.StartFrame(10);
            sheet.RewindTo(2);
            FrameRecord first = sheet.GetFrames()[0];
            Assert.AreEqual(1, sheet.GetFrames().Length);
            Assert.AreEqual(6, first.PinCount);
            Assert.IsTrue(first.Rolls[0].IsGutter && first.Rolls[0].IsFlagged);
            Assert.IsTrue(first.Rolls[1].IsSpare && !first.Rolls[1].IsGutter && !first.Rolls[1].IsFlagged);
            Assert.AreEqual(6, first.Score);
            Assert.IsFalse(first.IsScoreFinal);
        }

        [Test]
        public void TheEndOfAGameMakesEveryScoreFinal()
        {
            var sheet = new ScoreSheet();
            sheet.Init(10);
            sheet.StartFrame(10);
            sheet.AddRoll(10, false, false);
            sheet.StartFrame(10);
            sheet.AddRoll(6, false, false);
            sheet.AddRoll(4, false, false);
            sheet.FinalizeAll();
            Assert.AreEqual("total 30 streak 0 frames 10:20:F 6,4:10:F", sheet.Describe());
        }

        struct Refused
        {
            public string Name;
            public int FrameCount;
            public int[] PinCounts;
            public int[][] Rolls;
            public int Pins;

            public Refused(string name, int frameCount, int[] pinCounts, int[][] rolls, int pins)
            {
                Name = name;
                FrameCount = frameCount;
                PinCounts = pinCounts;
                Rolls = rolls;
                Pins = pins;
            }
        }

        static readonly Refused[] s_Refused =
        {
            new Refused("before the first frame", 10, new int[0], new int[0][], 3),
            new Refused("after a strike", 10, new[] { 10 }, new[] { new[] { 10 } }, 0),
            new Refused("after two rolls", 10, new[] { 10 }, new[] { new[] { 3, 4 } }, 2),
            new Refused("after the last frame's two", 1, new[] { 10 }, new[] { new[] { 3, 4 } }, 1),
            new Refused("after the last frame's three", 1, new[] { 10 }, new[] { new[] { 10, 10, 10 } }, 0),
            new Refused("more than stand", 10, new[] { 10 }, new[] { new[] { 7 } }, 4),
            new Refused("more than a six-pin rack", 10, new[] { 6 }, new int[][] { new int[0] }, 7),
            new Refused("more than stand after the last frame's strike", 1, new[] { 10 }, new[] { new[] { 10, 8 } }, 3),
            new Refused("fewer than none", 10, new[] { 10 }, new int[][] { new int[0] }, -1),
        };

        [Test]
        public void ARollIntoACompleteFrameOrOfMorePinsThanStandIsRefusedAndReported()
        {
            foreach (Refused refused in s_Refused)
            {
                var sheet = new ScoreSheet();
                sheet.Init(refused.FrameCount);
                for (int f = 0; f < refused.Rolls.Length; ++f)
                {
                    sheet.StartFrame(refused.PinCounts[f]);
                    foreach (int pins in refused.Rolls[f])
                        Assert.IsTrue(sheet.AddRoll(pins, false, false), refused.Name);
                }
                string before = sheet.Describe();
                int rolls = sheet.GetCurrentRollCount();
                m_Log.Clear();
                Assert.IsFalse(sheet.AddRoll(refused.Pins, false, true), refused.Name);
                Assert.AreEqual(before, sheet.Describe(), refused.Name);
                Assert.AreEqual(rolls, sheet.GetCurrentRollCount(), refused.Name);
                Assert.AreEqual(1, m_Log.Count, refused.Name + ": " + string.Join("\n", m_Log.ToArray()));
                StringAssert.StartsWith("Error ", m_Log[0], refused.Name);
                StringAssert.Contains("refused", m_Log[0], refused.Name);
            }
        }

        [Test]
        public void ARefusedRollLeavesTheLaterScoresRight()
        {
            // A late repeat of frame 1's strike arrives after frame 2 began.
            var sheet = new ScoreSheet();
            sheet.Init(10);
            sheet.StartFrame(10);
            sheet.AddRoll(10, false, false);
            sheet.StartFrame(10);
            sheet.AddRoll(3, false, false);
            Assert.IsFalse(sheet.AddRoll(10, false, false));
            sheet.AddRoll(4, false, false);
            Assert.AreEqual("total 24 streak 0 frames 10:17:F 3,4:7:F", sheet.Describe());
        }
    }
}
