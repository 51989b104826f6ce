using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Missions over tables written by Python into the temporary cache: the server's progress
    // reports, the step count with its rewards and the day-long period.
    [TestFixture]
    public class MissionManagerTests : TableFixture
    {
        MissionManager m_Missions;
        int m_Callbacks;
        int m_StepAtCallback;

        void StartMissions()
        {
            WriteTable(MissionManager.MissionTableFile, Rows(
                "<id>1</id><param>9</param><target>5</target><marked>1</marked><text>m1</text><showProgress>1</showProgress>",
                "<id>2</id><target>x</target><text>m2</text>"));
            WriteTable(MissionManager.RewardTableFile, Rows(
                "<id>1</id><goodsKind>1</goodsKind><amount>5000000000</amount>", "<id>2</id><goodsKind>0</goodsKind><amount>3</amount>"));
            m_Missions = Make("missions").AddComponent<MissionManager>();
            m_Missions.LoadTables();
            m_Callbacks = 0;
            m_Missions.SetProgressCallback(() => { ++m_Callbacks; m_StepAtCallback = m_Missions.GetStep(); });
        }

        [Test]
        public void ProgressReportsAndTheStepCount()
        {
            StartMissions();
            Assert.AreEqual(2, m_Missions.missions.Count);
            Assert.IsTrue(m_Missions.missions[1].Marked);
            Assert.AreEqual(5000000000L, m_Missions.rewards[1].Amount);
            m_Missions.SetCurrentMission(1);
            m_Missions.OnProgress(4, false);
            Assert.IsFalse(m_Missions.GetCurrentMission().Completed);
            Assert.AreEqual(1, m_Callbacks);
            Assert.AreEqual(0, m_Missions.GetStep());
            Assert.IsFalse(m_Missions.IsJustCompleted());
            m_Missions.OnProgress(5, true);
            Assert.IsTrue(m_Missions.GetCurrentMission().Completed);
            Assert.AreEqual(0, m_StepAtCallback, "the callback runs before the step rises");
            Assert.AreEqual(1, m_Missions.GetStep());
            Assert.IsTrue(m_Missions.IsJustCompleted());
            Assert.AreEqual(1, m_Missions.GetCurrentReward().Id);
            Assert.AreEqual(2, m_Missions.GetNextReward().Id);

            m_Missions.SetCurrentMission(2);
            m_Missions.OnProgress(0, false);
            Assert.IsTrue(m_Missions.GetCurrentMission().Completed, "no progress shown: any report completes it");
            m_Missions.SetCurrentMission(77);
            Assert.IsNull(m_Missions.GetCurrentMission());
            m_Missions.OnProgress(1, true);
            Assert.AreEqual(1, m_Missions.GetStep(), "no current mission: ignored");
            m_Missions.SetStep(0);
            Assert.IsNull(m_Missions.GetCurrentReward());
            Assert.AreEqual(1, m_Missions.GetNextReward().Id);
        }

        [Test]
        public void ThePeriodEndsAfterADay()
        {
            StartMissions();
            RunFrames(1);
            m_Missions.SetStep(3);
            m_Missions.SetTimer(0.05f);
            RunFrames(1);
            Assert.AreEqual(3, m_Missions.GetStep());
            System.Threading.Thread.Sleep(80);
            RunFrames(5);
            Assert.AreEqual(0, m_Missions.GetStep());
            Assert.Greater(m_Missions.periodEnd, GameBehaviour.GetRealtime() + 86000f);
        }

        // The text table has no texts here, so each text id stands for its own text. A downloaded
        // text whose placeholders do not fit the target is shown as it stands, not thrown into the
        // mission board.
        [TestCase("Bowl {0} strikes", "Bowl 5 strikes")]
        [TestCase("Bowl {1} strikes", "Bowl {1} strikes")]
        [TestCase("Bowl {0} strikes {", "Bowl {0} strikes {")]
        public void TheDescriptionIsTheTextWithItsTarget(string text, string expected)
        {
            var mission = new MissionInfo(3, 0, "5", false, text, false);
            Assert.AreEqual(expected, mission.GetDescription());
        }
    }
}
