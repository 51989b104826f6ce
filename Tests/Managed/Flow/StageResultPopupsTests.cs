using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The stage result's post-game popups after a level-up: the level-up popup, and the bonus-level
    // popup only when a bonus level (a multiplier of 2) lies at most two levels above. The level
    // table is written scrambled by Python.
    [TestFixture]
    public class StageResultPopupsTests : PanelFixture
    {
        readonly List<string> m_Written = new List<string>();

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
        }

        [TearDown]
        public void ClearTables()
        {
            foreach (string path in m_Written)
                File.Delete(path);
            m_Written.Clear();
            AccountInfoManager.GetInstance().LoadTables();
            PlayerData.Discard();
            CloseUiScene();
            // The runner calls one tear-down, the first by name: the base's goes here.
            DestroyMade();
        }

        static string Levels(int last, int bonusLevel)
        {
            var rows = new System.Text.StringBuilder("<Table>\n");
            for (int level = 1; level <= last; ++level)
                rows.Append("<Row><id>").Append(level).Append("</id><level>").Append(level).Append("</level><exp>100</exp><bonus>")
                    .Append(level == bonusLevel ? 2 : 1).Append("</bonus></Row>\n");
            return rows.Append("</Table>\n").ToString();
        }

        public static readonly object[] Cases =
        {
            // Levels 1 to 8: the bonus level, the new level, whether the bonus-level popup opens.
            new object[] { 7, 6, true },
            new object[] { 8, 6, true },
            new object[] { 8, 5, false },
            new object[] { 6, 6, false },
            // No bonus level above the new one: nothing to announce.
            new object[] { 0, 6, false },
            new object[] { 3, 6, false },
        };

        [TestCaseSource("Cases")]
        public void TheBonusLevelPopupOpensOnlyForABonusLevelCloseAbove(int bonusLevel, int newLevel, bool opens)
        {
            string path = SetupFile.WriteTable(AccountInfoManager.LevelTableFile, Levels(8, bonusLevel));
            m_Written.Add(path);
            AccountInfoManager.GetInstance().LoadTables();
            PlayerData.Discard();
            PlayerData player = PlayerData.GetInstance();
            player.level = newLevel - 1;
            PlayerSnapshot.GetInstance().Capture();
            player.level = newLevel;
            PlayerSnapshot.GetInstance().Capture();

            Make("record").AddComponent<InGameItemController>();
            var phase = Make("stage result").AddComponent<global::StageResultPhase>();
            phase.menuPanel = Panel("menu", null, false);
            phase.levelUpPanel = Panel("level up", null, false);
            phase.bonusLevelPanel = Panel("bonus level", null, false);
            phase.OnPhaseEnter();
            RunFrames(3);
            Assert.IsTrue(phase.levelUpPanel.IsActiveSelf(), "the level-up popup");
            // The bonus-level popup, when asked for, waits for the level-up popup to close.
            phase.levelUpPanel.Close();
            RunFrames(3);
            Assert.AreEqual(opens, phase.bonusLevelPanel.IsActiveSelf(), "the bonus-level popup, bonus level " + bonusLevel +
                            ", new level " + newLevel);
        }

        // A scene without the lane has no item controller: the result still opens, and says it has no total.
        [Test]
        public void WithoutAGameRecordTheResultOpensAndWarns()
        {
            PlayerData.Discard();
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(type + " " + text));
            try
            {
                var phase = Make("stage result").AddComponent<global::StageResultPhase>();
                phase.menuPanel = Panel("menu", null, false);
                phase.OnPhaseEnter();
                RunFrames(3);
                Assert.IsTrue(phase.menuPanel.IsActiveSelf(), "the result menu");
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            CollectionAssert.Contains(log, "Warning stage result: no game record in the scene, no total to show");
            Assert.IsFalse(log.Exists(line => line.StartsWith("Error") || line.StartsWith("Exception")), string.Join("\n", log.ToArray()));
        }
    }
}
