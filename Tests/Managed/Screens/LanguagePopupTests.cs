using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The language popup's confirm over tables written by Python into the cache and a phase
    // manager over the logging test phases: the five tables that hold language texts are read
    // again and the lobby is entered.
    [TestFixture]
    public class LanguagePopupTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            SetupFile.Use(SetupFile.Standard());
        }

        [TearDown]
        public void AForgetLanguage()
        {
            tables.Remove();
            GameSetup.Load(System.IO.Path.Combine(Application.dataPath, GameSetup.FileName));
            // The shared managers keep no rows of this test's.
            AccountInfoManager.GetInstance().levels.Clear();
            AchievementInfoManager.GetInstance().rows.Clear();
            BallInfoManager.GetInstance().GetBalls().Clear();
            RankManager.GetInstance().LoadTables();
            StageInfoManager.GetInstance().LoadTables();
            CleanPopups();
        }

        // One table of each manager, as the download of the new language would leave it.
        void WriteTables(string suffix, int value)
        {
            tables.Write(AccountInfoManager.LevelTableFile, TableFiles.Rows("<id>1</id><level>1</level><exp>" + value + "</exp>"));
            tables.Write(AchievementInfoManager.KindTableFile, TableFiles.Rows("<id>strike</id><kind>3</kind>"));
            tables.Write(AchievementInfoManager.AchievementTableFile,
                         TableFiles.Rows("<id>a" + suffix + "</id><kind>strike</kind><goal>3</goal>"));
            tables.Write(BallInfoManager.BallTableFile, TableFiles.Rows("<id>" + value + "</id><model>m" + suffix + "</model>"));
            tables.Write(RankManager.GradeTable, TableFiles.Rows("<grade>1</grade><low>0</low><high>9</high>",
                                                                 "<grade>2</grade><low>10</low><high>" + value + "</high>"));
            tables.Write(StageInfoManager.StageTableFile, TableFiles.Rows(
                "<id>" + value + "</id><kind>1</kind><value3>1</value3><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>"));
        }

        [Test]
        public void ConfirmingReloadsTheFiveTablesAndEntersTheLobby()
        {
            Make("sound").AddComponent<SoundManager>();
            Make("boot").AddComponent<BootPhase>();
            LobbyPhase lobby = Make("lobby").AddComponent<LobbyPhase>();
            GameObject phasesObject = Make("phases");
            phasesObject.SetActive(false);
            phasesObject.AddComponent<PhaseManager>().inGameRoot = Make("lane");
            phasesObject.SetActive(true);
            GameObject languageObject = Make("language");
            languageObject.SetActive(false);
            languageObject.AddComponent<LanguageManager>();
            languageObject.SetActive(true);
            RunFrames(2);

            WriteTables("old", 100);
            foreach (System.Action load in new System.Action[] {
                AccountInfoManager.GetInstance().LoadTables, AchievementInfoManager.GetInstance().LoadTables,
                BallInfoManager.GetInstance().LoadTables, RankManager.GetInstance().LoadTables, StageInfoManager.GetInstance().LoadTables })
                load();
            Assert.AreEqual(100, AccountInfoManager.GetInstance().GetLevelValue(1), "the first language's tables");

            GameObject root = Make("PanelPopupLanguage");
            root.transform.parent = uiCamera.transform;
            PanelPopupLanguage popup = root.AddComponent<PanelPopupLanguage>();
            popup.confirmButton = Button(root, "Confirm");
            popup.closeButton = Button(root, "Close");
            root.SetActive(false);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            var slotObject = Child(root, "French");
            PanelPopupLanguageSlot slot = slotObject.AddComponent<PanelPopupLanguageSlot>();
            slot.appliedMark = Child(slotObject, "Applied");
            slot.SetData("French", popup);
            popup.Select(slot);

            // The new language's tables arrive; only a reload shows them.
            WriteTables("new", 200);
            LoggingPhase.log.Clear();
            UIEventListener.Get(popup.confirmButton).onClick(popup.confirmButton);
            Assert.AreEqual(200, AccountInfoManager.GetInstance().GetLevelValue(1), "the level table read again");
            Assert.IsNotNull(AchievementInfoManager.GetInstance().Get("anew"), "the item table read again");
            Assert.IsNull(AchievementInfoManager.GetInstance().Get("aold"));
            Assert.IsNotNull(BallInfoManager.GetInstance().GetBallInfo(200), "the ball table read again");
            Assert.IsNull(BallInfoManager.GetInstance().GetBallInfo(100));
            Assert.AreEqual(2, RankManager.GetInstance().GetGradeCount(), "the rank table read again");
            StageInfo[] stages = StageInfoManager.GetInstance().GetStages();
            Assert.AreEqual(1, stages.Length);
            Assert.AreEqual(200, stages[0].id, "the stage table read again");
            // The host has no language files: the kit reports none, the choice is saved as given.
            Assert.AreEqual(Localization.instance.currentLanguage ?? "French", PlayerPrefs.GetString(LanguageManager.LanguageKey, "-"),
                            "the chosen language switched to and saved");
            Assert.IsTrue(slot.IsApplied() && slot.appliedMark.activeSelf, "the chosen slot marked applied");
            Assert.AreEqual(0, GameModeState.GetInstance().mode);
            CollectionAssert.Contains(LoggingPhase.log, "LobbyPhase enter 1", string.Join("; ", LoggingPhase.log.ToArray()));
            Assert.AreEqual((int)CommonDefine.Phase.Lobby, PhaseManager.GetInstance().GetCurrentPhase());
            Assert.IsTrue(lobby.gameObject.activeSelf);
        }
    }
}
