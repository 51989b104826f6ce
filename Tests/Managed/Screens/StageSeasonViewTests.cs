using System;
using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The stage entry popup's season view on a Python-written reward table: the time left by its
    // hours or minutes, the places risen (shown at once up to 9, counted up over a real second
    // from 10), the unranked placeholder, and the bracket a rank earns.
    [TestFixture]
    public class StageSeasonViewTests : GameFixture
    {
        readonly TableFiles tables = new TableFiles();
        StageSeasonView view;

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            // Brackets of ranks 1-3 (kind currency1), 4-10 (currency3) and 11-50 (pinset, kind 5)
            // after the grade's base row; without a season the rows after the first are the band.
            tables.Write(RankManager.RewardTableType0, TableFiles.Rows(
                "<grade>1</grade><rankFrom>0</rankFrom><rankTo>0</rankTo><rewardKind>currency1</rewardKind><rewardAmount>1</rewardAmount>",
                "<grade>1</grade><rankFrom>1</rankFrom><rankTo>3</rankTo><rewardKind>currency1</rewardKind><rewardAmount>900</rewardAmount>",
                "<grade>1</grade><rankFrom>4</rankFrom><rankTo>10</rankTo><rewardKind>currency3</rewardKind><rewardAmount>300</rewardAmount>",
                "<grade>1</grade><rankFrom>11</rankFrom><rankTo>50</rankTo><rewardKind>pinset</rewardKind><rewardAmount>1</rewardAmount>"));
            RankManager.Discard();
            RankManager.GetInstance().LoadTables();
            GameObject root = Make("season view");
            view = root.AddComponent<StageSeasonView>();
            view.riseObject = Make("rise");
            view.rewardKinds = new[] { Make("kind1"), Make("kind3"), Make("kind2"), Make("kind5") };
        }

        [TearDown]
        public void AForgetRanks()
        {
            tables.Remove();
            RankManager.Discard();
            DestroyMade();
        }

        static void Rank(int previous, int current)
        {
            foreach (int rank in new[] { previous, current })
            {
                var state = new CRankingInfo();
                state.rankingType = (RankingType)0;
                state.rank = (byte)rank;
                RankManager.GetInstance().SetRankingState(state);
            }
        }

        [TestCase(27 * 60, 3, "hours")]
        [TestCase(60, 1, "hours")]
        [TestCase(59, 59, "minutes")]
        [TestCase(45, 45, "minutes")]
        public void TheTimeLeftShowsItsHoursFromAnHourOnElseItsMinutes(int minutes, int shown, string unit)
        {
            view.SetRemaining(TimeSpan.FromMinutes(minutes));
            Assert.AreEqual(shown, view.GetShownTimeValue(), "1 day 3 h left shows the hours component, 3");
        }

        [Test]
        public void ARiseOfNineShowsAtOnceAndOfTenCountsUpOverARealSecond()
        {
            Rank(20, 11);
            view.ShowRankChange();
            Assert.IsTrue(view.riseObject.activeSelf);
            Assert.AreEqual(9, view.GetShownRise(), "9 places at once");
            RunFrames(3);
            Assert.AreEqual(9, view.GetShownRise());

            Rank(20, 10);
            float start = GameBehaviour.GetRealtime();
            view.ShowRankChange();
            var seen = new List<int> { view.GetShownRise() };
            System.Diagnostics.Stopwatch clock = System.Diagnostics.Stopwatch.StartNew();
            while (view.GetShownRise() != 10)
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "the count-up's end");
                System.Threading.Thread.Sleep(20);
                RunFrame(FrameSeconds);
                seen.Add(view.GetShownRise());
            }
            Assert.GreaterOrEqual(GameBehaviour.GetRealtime() - start, StageSeasonView.CountUpSeconds, "not before a real second");
            Assert.AreEqual(0, seen[0], "from 0");
            Assert.IsTrue(seen.Exists(n => n > 0 && n < 10), "through the values between: " + string.Join(",", seen.ConvertAll(n => n.ToString()).ToArray()));
            for (int i = 1; i < seen.Count; ++i)
                Assert.GreaterOrEqual(seen[i], seen[i - 1], "counting up");
        }

        [Test]
        public void AnUnrankedPlayerSeesThePlaceholderAndNoReward()
        {
            Rank(5, 0);
            view.Refresh();
            Assert.IsFalse(view.riseObject.activeSelf, "rank 0 is no rise");
            Assert.IsNull(view.GetBracket());
            foreach (GameObject kind in view.rewardKinds)
                Assert.IsFalse(kind.activeSelf);
        }

        // A rank's bracket is the one whose upper bound it reaches, walking from the last.
        [TestCase(2, 900L, 0)]
        [TestCase(3, 900L, 0)]
        [TestCase(4, 300L, 1)]
        [TestCase(10, 300L, 1)]
        [TestCase(50, 1L, 3)]
        [TestCase(51, -1L, -1)]
        public void ARankEarnsTheBracketItFallsIn(int rank, long amount, int kindMark)
        {
            Rank(rank, rank);
            view.ShowRewardBracket();
            RankingRewardInfo bracket = view.GetBracket();
            Assert.AreEqual(amount, bracket != null ? bracket.rewardAmount : -1L);
            for (int i = 0; i < view.rewardKinds.Length; ++i)
                Assert.AreEqual(i == kindMark, view.rewardKinds[i].activeSelf, "kind mark " + i);
        }
    }
}
