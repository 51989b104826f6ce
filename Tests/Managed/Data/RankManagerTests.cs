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
    // The ranking store: its tables (Python-written), the grade bar against the Part's arithmetic,
    // and its traffic with tools/GameServer in game mode on the host's clock (the peer's calls log).
    [TestFixture]
    public class RankManagerTests : GameFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        readonly List<string> m_Log = new List<string>();
        LocalPeer m_Peer;
        GameObject m_Holder;

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseRankings()
        {
            Application.RegisterLogCallback(null);
            m_Tables.Remove();
            if (m_Holder != null)
                KorvaEngine.Object.DestroyImmediate(m_Holder);
            if (m_Peer != null)
                m_Peer.Dispose();
            m_Peer = null;
            PlayerData.Discard();
            DestroyMade();
        }

        static RankManager Fresh()
        {
            return (RankManager)Activator.CreateInstance(typeof(RankManager), true);
        }

        // Twenty grades: grade g spans points [100 (20 - g), 100 (21 - g)); grade 5 has equal bounds.
        void WriteGrades()
        {
            var rows = new List<string>();
            for (int g = 1; g <= 20; ++g)
            {
                long low = 100 * (20 - g), high = g == 5 ? low : 100 * (21 - g);
                rows.Add("<grade>" + g + "</grade><icon>g" + g + "</icon><low>" + low + "</low><high>" + high + "</high>");
            }
            rows.Add("<grade>3</grade><icon>again</icon>");
            m_Tables.Write(RankManager.GradeTable, TableFiles.Rows(rows.ToArray()));
        }

        // (N - grade) / (N - 1) + fraction / (N - 1), capped at 1, in Python's double arithmetic.
        static float Expected(int n, int grade, double fraction)
        {
            return (float)Math.Min(1.0, (n - grade) / (double)(n - 1) + fraction / (n - 1));
        }

        [Test]
        public void TheGradeBarFollowsTheLadderAndLookupsPastItGiveTheNoGradeEntry()
        {
            WriteGrades();
            m_Tables.Write(RankManager.RewardTableType0, TableFiles.Rows());
            m_Tables.Write(RankManager.RewardTableType1, TableFiles.Rows());
            RankManager ranks = Fresh();
            ranks.LoadTables();
            Assert.AreEqual(20, ranks.GetGradeCount(), "the repeated row is left out");
            Assert.AreEqual("g3", ranks.GetGrade(3).icon, "the first of a repeated grade stays");
            Assert.AreEqual(0, ranks.GetGrade(0).grade);
            Assert.AreSame(ranks.GetGrade(0), ranks.GetGrade(21), "past the ladder");
            Assert.AreSame(ranks.GetGrade(0), ranks.GetGrade(-3));
            Assert.AreEqual("", ranks.GetRankName(0));
            Assert.AreEqual("", ranks.GetRankName(21));
            Assert.AreNotEqual("", ranks.GetRankName(20));
            Assert.AreEqual(0f, ranks.GetGradeProgress(ranks.GetGrade(20), 0), "the bottom grade at its low bound");
            Assert.AreEqual(1f, ranks.GetGradeProgress(ranks.GetGrade(1), 0));
            Assert.AreEqual(0f, ranks.GetGradeProgress(ranks.GetGrade(0), 500), "no grade");
            Assert.AreEqual(Expected(20, 11, 0.5), ranks.GetGradeProgress(ranks.GetGrade(11), 950), 1e-6f, "halfway through grade 11");
            Assert.AreEqual(9.5f / 19f, ranks.GetGradeProgress(ranks.GetGrade(11), 950), 1e-6f);
            Assert.AreEqual(Expected(20, 5, 1.0), ranks.GetGradeProgress(ranks.GetGrade(5), 1500), 1e-6f, "equal bounds: passed through");
            Assert.AreEqual(Expected(20, 2, 3.0), ranks.GetGradeProgress(ranks.GetGrade(2), 2100), 1e-6f, "capped at 1");
        }

        [Test]
        public void RewardRowsAreSortedAndTheWindowTakesOnlyRowsThatExist()
        {
            m_Tables.Write(RankManager.RewardTableType1, TableFiles.Rows(
                "<rankFrom>11</rankFrom><rankTo>50</rankTo><rewardKind>currency2</rewardKind><rewardAmount>5</rewardAmount>",
                "<rankFrom>1</rankFrom><rankTo>10</rankTo><rewardKind>ball</rewardKind><rewardId>9</rewardId>"));
            m_Tables.Write(RankManager.RewardTableType0, TableFiles.Rows(
                "<grade>2</grade><rankFrom>4</rankFrom><rankTo>10</rankTo><rewardKind>currency1</rewardKind>",
                "<grade>2</grade><rankFrom>1</rankFrom><rankTo>3</rankTo><rewardKind>pinset</rewardKind>",
                "<grade>1</grade><rankFrom>1</rankFrom><rankTo>3</rankTo><rewardKind>nothing</rewardKind>",
                "<grade>2</grade><rankFrom>0</rankFrom><rankTo>0</rankTo><rewardKind>currency3</rewardKind><rewardAmount>77</rewardAmount>",
                "<grade>3</grade><rankFrom>1</rankFrom><rankTo>99</rankTo>"));
            WriteGrades();
            RankManager ranks = Fresh();
            ranks.LoadTables();
            RankingRewardInfo[] type1 = ranks.GetGradeRewardRows((RankingType)1);
            Assert.AreEqual(2, type1.Length, "three asked for, two there");
            Assert.AreEqual(1L, type1[0].rankFrom);
            Assert.AreEqual(4, type1[0].rewardKind);
            Assert.AreEqual(1, type1[0].grade);
            Assert.IsNull(ranks.GetGradeBaseReward(), "no season yet");
            RankingRewardInfo[] noSeason = ranks.GetGradeRewardRows((RankingType)0);
            CollectionAssert.AreEqual(new long[] { 0, 1, 4 }, noSeason.Select(row => row.rankFrom).ToArray(), "rows 1 to 3 of grade-sorted rows");
            var season = new RankingSeasonInfo { rankingType = (RankingType)0, seasonNumber = 4, remaining = TimeSpan.FromHours(3), grade = 2 };
            DateTime before = DateTime.Now;
            ranks.OnSeasonInfo(season);
            Assert.AreEqual(2, ranks.GetCurrentGrade());
            TimeSpan left = ranks.GetSeasonTime((RankingType)0) - before;
            Assert.IsTrue(left >= TimeSpan.FromHours(3) && left < TimeSpan.FromHours(3) + TimeSpan.FromMinutes(1), left.ToString());
            RankingRewardInfo[] band = ranks.GetGradeRewardRows((RankingType)0);
            CollectionAssert.AreEqual(new long[] { 1, 4 }, band.Select(row => row.rankFrom).ToArray(), "grade 2 from its rank-1 row");
            Assert.AreEqual(5, band[0].rewardKind);
            Assert.AreEqual(77L, ranks.GetGradeBaseReward().rewardAmount);
            ranks.OnSeasonInfo(new RankingSeasonInfo { rankingType = (RankingType)0, seasonNumber = 4, grade = 7 });
            CollectionAssert.IsEmpty(ranks.GetGradeRewardRows((RankingType)0), "a grade without rows");
            ranks.OnSeasonInfo(new RankingSeasonInfo { rankingType = (RankingType)0, seasonNumber = 4, remaining = TimeSpan.MaxValue });
            Assert.AreEqual(DateTime.MaxValue, ranks.GetSeasonTime((RankingType)0), "a span past the calendar");
        }

        [Test]
        public void StatesAndTheirGrades()
        {
            WriteGrades();
            RankManager ranks = Fresh();
            ranks.LoadTables();
            Assert.IsTrue(ranks.IsStateInactive((RankingType)0));
            Assert.AreSame(ranks.GetGrade(0), ranks.GetNextGrade((RankingType)0));
            ranks.SetRankingState(new CRankingInfo { rankingType = (RankingType)0, state = RankingState.Active, rank = 4, score = 11, score2 = 22 });
            Assert.IsFalse(ranks.IsStateInactive((RankingType)0));
            Assert.AreEqual(4, ranks.GetStateGrade((RankingType)0).grade);
            Assert.AreEqual(3, ranks.GetNextGrade((RankingType)0).grade, "the next better grade");
            Assert.AreEqual(11L, RankManager.SelectScore(ranks.GetRankingState((RankingType)0), 1));
            Assert.AreEqual(22L, RankManager.SelectScore(ranks.GetRankingState((RankingType)0), 2));
            Assert.AreEqual(0L, RankManager.SelectScore(ranks.GetRankingState((RankingType)0), 3));
            Assert.AreEqual(0L, RankManager.SelectScore(null, 1));
            ranks.SetRankingState(new CRankingInfo { rankingType = (RankingType)0, state = RankingState.Active, rank = 1 });
            Assert.IsTrue(ranks.IsAtTopGrade((RankingType)0));
            Assert.AreEqual(20, ranks.GetNextGrade((RankingType)0).grade, "at the top, the ladder's last entry");
            Assert.AreEqual(4, ranks.GetPreviousRankingState((RankingType)0).rank);
            ranks.SetRankingState(new CRankingInfo { rankingType = (RankingType)0, state = RankingState.Active, rank = 200 });
            Assert.AreSame(ranks.GetGrade(0), ranks.GetStateGrade((RankingType)0), "a grade past the ladder");
            ranks.SetRankingState(new CRankingInfo { rankingType = RankingType.None, rank = 3 });
            Assert.AreEqual(200, ranks.GetRankingState((RankingType)0).rank, "a state of no type is ignored");
            ranks.SetRankingState(new CRankingInfo { rankingType = (RankingType)9, rank = 3 });
            Assert.IsNull(ranks.GetRankingState((RankingType)9));
        }

        static string Entry(int score)
        {
            return "[" + score + ", \"\", \"\", \"player" + score + "\", 0, 0, " + score + ", 0, 0, \"\", 0, 0, 0, 0, 0]";
        }

        List<int> CallsOf(int number)
        {
            return m_Peer.Lines("calls.log").Where(line => line.Contains("\"rmi\": " + number)).Select(line => number).ToList();
        }

        void RenderFramesUntil(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                Thread.Sleep(2);
                GraphicsHost.RenderFrame(1f / 60f);
            }
        }

        // Page 3 comes back as scores 10, 30, 20 (result 1, which keeps the refresh's time); the
        // host's clock moves 30 s, then 31 s more; a request the peer answers with season 8 after
        // season 7 starts a new season.
        [Test]
        public void RefreshesGoOutOnceAMinuteAndANewSeasonClearsThePages()
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-rank-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string scenario = Path.Combine(folder, "scenario.json");
            File.WriteAllText(scenario, "{\"accounts\": {\"alice\": {\"userId\": 11}}," +
                " \"pushes\": [{\"message\": 4049, \"args\": [[0, 7, 0, 0, 108000000000, 3]]}]," +
                " \"replies\": {\"3040\": [[4051, [0, 1, 3, [" + Entry(10) + ", " + Entry(30) + ", " + Entry(20) + "]]]]," +
                "               \"3039\": [[4049, [[0, 8, 0, 0, 36000000000, 3]]]]}}");
            m_Peer = new LocalPeer("GameServer/game_server.py", "--game \"" + scenario + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.Discard();
            PlayerData.GetInstance().loginId = "alice";
            m_Holder = new GameObject("server connection");
            var connection = m_Holder.AddComponent<ServerConnectionManager>();
            // A season another test left behind would make season 7 a new one.
            RankManager.Discard();
            connection.Connect("127.0.0.1", (ushort)m_Peer.Port);
            RankManager ranks = RankManager.GetInstance();
            RenderFramesUntil(() => connection.IsLoggedIn() && ranks.GetSeasonInfo((RankingType)0) != null &&
                                 ranks.GetSeasonInfo((RankingType)0).seasonNumber == 7, "the login and season 7");
            var page3 = (RankingListType)3;
            ranks.ClearPages((RankingType)0);
            ranks.RequestPage((RankingType)0, page3, 1, 0);
            Assert.IsFalse(ranks.IsPageReceived((RankingType)0, page3));
            Assert.IsNull(ranks.GetPage((RankingType)0, page3));
            RenderFramesUntil(() => ranks.IsPageReceived((RankingType)0, page3), "page 3");
            List<CRankingUserData> entries = ranks.GetPage((RankingType)0, page3);
            CollectionAssert.AreEqual(new long[] { 30, 20, 10 }, entries.Select(e => e.score).ToArray());
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, entries.Select(e => e.position).ToArray());

            GraphicsHost.RunFrame(30f);
            ranks.RequestPage((RankingType)0, page3, 1, 0);
            Assert.IsTrue(ranks.IsPageReceived((RankingType)0, page3), "30 s later nothing goes out");
            GraphicsHost.RunFrame(31f);
            ranks.RequestPage((RankingType)0, page3, 1, 0);
            Assert.IsFalse(ranks.IsPageReceived((RankingType)0, page3));
            RenderFramesUntil(() => ranks.IsPageReceived((RankingType)0, page3), "the second page 3");
            Assert.AreEqual(2, CallsOf(3040).Count, "one request in the first minute, another 61 s after it");
            ranks.RequestPage((RankingType)0, page3, 3, 0);
            ranks.RequestPage((RankingType)0, page3, 4, 0);
            RenderFramesUntil(() => ranks.IsPageReceived((RankingType)0, page3), "more entries");
            Assert.AreEqual(3, CallsOf(3040).Count, "three held, three asked for: nothing; four: one");
            Assert.AreEqual(6, ranks.GetPage((RankingType)0, page3).Count, "more entries are added");

            ranks.SetRankingState(new CRankingInfo { rankingType = (RankingType)0, state = RankingState.Active, rank = 3 });
            connection.Request3039();
            RenderFramesUntil(() => ranks.GetSeasonInfo((RankingType)0).seasonNumber == 8, "season 8");
            Assert.AreEqual(RankingState.NewSeason, ranks.GetRankingState((RankingType)0).state);
            Assert.IsNull(ranks.GetPreviousRankingState((RankingType)0));
            Assert.IsTrue(ranks.IsPageReceived((RankingType)0, (RankingListType)1), "cleared pages count as received");
            CollectionAssert.IsEmpty(ranks.GetPage((RankingType)0, page3), "the last season's entries go");
            RenderFramesUntil(() => CallsOf(3042).Count == 1, "the request for the new state");
            ranks.RequestPage((RankingType)0, page3, 1, 0);
            RenderFramesUntil(() => CallsOf(3040).Count == 4, "a refresh at once after the clearing");
        }
    }
}
