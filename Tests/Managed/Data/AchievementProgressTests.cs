using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The player's achievement progress over a small table: counts stop at the goal, completion
    // waits for both server lists, the stage events' kinds, the server report of a tracked kind.
    [TestFixture]
    public class AchievementProgressTests : GameFixture
    {
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            table.rows.Clear();
            foreach (var row in new[]
            {
                new { id = "101", kind = CommonDefine.AchievementType.StrikeTotal, goal = 10, order = 3 },
                new { id = "102", kind = CommonDefine.AchievementType.StrikeTotal, goal = 50, order = 1 },
                new { id = "103", kind = CommonDefine.AchievementType.StageEvent8, goal = 2, order = 2 },
                new { id = "104", kind = CommonDefine.AchievementType.StageEvent1, goal = 2, order = 4 },
                new { id = "105", kind = CommonDefine.AchievementType.AchievementListOpened, goal = 1, order = 5 },
            })
                table.Add(new AchievementInfo(row.id, row.kind, "k" + row.id, row.goal, -1, 0, 0, "n", "d", row.order, false, true, true));
            AchievementProgress.GetInstance().Reset();
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseAchievements()
        {
            Application.RegisterLogCallback(null);
            AchievementInfoManager.GetInstance().rows.Clear();
            AchievementProgress.GetInstance().Reset();
            DestroyMade();
        }

        [Test]
        public void ProgressStopsAtTheGoal()
        {
            AchievementProgress progress = AchievementProgress.GetInstance();
            progress.SetInProgress(new[] { 101, 102, 999 }, new[] { 8, 8, 1 });
            Assert.AreEqual(2, progress.inProgress.Count, "an id the table lacks is left out");
            progress.AddProgress(CommonDefine.AchievementType.StrikeTotal, 5);
            Assert.AreEqual(10, progress.GetProgress("101"));
            Assert.AreEqual(13, progress.GetProgress("102"));
            progress.ReportRollStat0(70);
            Assert.AreEqual(10, progress.GetProgress("101"));
            Assert.AreEqual(50, progress.GetProgress("102"));
            progress.SetInProgress(new[] { 101 }, new[] { 1, 2 });
            Assert.AreEqual(0, progress.inProgress.Count, "unequal lists");
            Assert.IsTrue(progress.progressLoaded);
        }

        [Test]
        public void CompleteWaitsForBothListsAndHappensOnce()
        {
            AchievementProgress progress = AchievementProgress.GetInstance();
            progress.SetInProgress(new[] { 101, 102 }, new[] { 3, 4 });
            progress.Complete(101);
            Assert.IsFalse(progress.IsCompleted("101"), "the completed list has not come");
            progress.SetCompleted(new[] { 7 });
            progress.Complete(101);
            progress.Complete(101);
            CollectionAssert.AreEqual(new[] { "101", "7" }, progress.completedIds);
            Assert.AreEqual(10, progress.GetProgress("101"), "a completed one reads its goal");
            Assert.IsFalse(progress.inProgress.ContainsKey("101"));
            progress.Complete(103);
            Assert.AreEqual(2, progress.GetCompletedCount(), "not in progress");
        }

        [Test]
        public void StageEventsCountForTheirKinds()
        {
            AchievementProgress progress = AchievementProgress.GetInstance();
            progress.SetInProgress(new[] { 103, 104 }, new[] { 0, 0 });
            progress.ReportStage(8);
            Assert.AreEqual(1, progress.GetProgress("103"), "stage 8: kind 38");
            Assert.AreEqual(0, progress.GetProgress("104"));
            progress.ReportStage(11);
            progress.ReportStage(1);
            Assert.AreEqual(2, progress.GetProgress("104"), "stage 11 counts as stage 1");
        }

        // A completed row is announced when it asks for a notice of its own, or while the
        // configuration table's account-reward switch is on.
        [Test]
        public void ACompletedRowIsAnnouncedByItsOwnNoticeOrTheAccountRewardSwitch()
        {
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            table.Add(new AchievementInfo("106", CommonDefine.AchievementType.Wins, "k106", 1, -1, 0, 0, "quiet", "d", 6, false, true, false));
            table.Add(new AchievementInfo("107", CommonDefine.AchievementType.Wins, "k107", 1, -1, 0, 0, "loud", "d", 7, false, true, true));
            AchievementNotifier notifier = Make("notifier").AddComponent<AchievementNotifier>();
            GameConfig config = GameConfig.GetInstance();
            // switch text, the names announced
            object[][] cases = { new object[] { "0", new[] { "loud" } }, new object[] { "", new[] { "loud" } },
                                 new object[] { "0,1", new[] { "quiet", "loud" } } };
            try
            {
                foreach (object[] c in cases)
                {
                    AchievementProgress progress = AchievementProgress.GetInstance();
                    progress.Reset();
                    notifier.toAnnounce.Clear();
                    config.Set("RewardsEnabled", (string)c[0]);
                    progress.SetCompleted(new int[0]);
                    progress.SetInProgress(new[] { 106, 107 }, new[] { 0, 0 });
                    progress.Complete(106);
                    progress.Complete(107);
                    CollectionAssert.AreEqual((string[])c[1], System.Array.ConvertAll(notifier.toAnnounce.ToArray(), row => row.name),
                                              "switch \"" + c[0] + "\"");
                }
            }
            finally
            {
                config.rewardSwitch = false;
            }
        }

        [Test]
        public void ATrackedKindIsReportedToTheServer()
        {
            AchievementProgress progress = AchievementProgress.GetInstance();
            progress.SetInProgress(new[] { 105 }, new[] { 0 });
            progress.ReportIfTracked(CommonDefine.AchievementType.Wins);
            progress.ReportIfTracked(CommonDefine.AchievementType.AchievementListOpened);
            Assert.AreEqual(1, m_Log.FindAll(line => line.StartsWith("Game-server request 3024 (30)")).Count);
            Assert.AreEqual(0, m_Log.FindAll(line => line.StartsWith("Game-server request 3024 (4)")).Count);
            Assert.AreEqual(1, progress.GetProgress("105"));
            progress.SetFeatured(40, new List<int> { 105, 101, 102, 103, 104, 9, 8 });
            Assert.AreEqual(5, progress.featuredIds.Count);
            Assert.AreEqual(5, progress.GetFeatured().Length);
            string[] order = System.Array.ConvertAll(AchievementInfoManager.GetInstance().GetAllSorted(), row => row.id);
            CollectionAssert.AreEqual(new[] { "102", "103", "101", "104", "105" }, order);
        }
    }
}
