using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The item inventory, stage value, equipment and notice bodies against tools/GameServer, whose
    // own encoder (Python struct) writes every message: the login's items in progress, a completed
    // item, per-stage values, ball and pin-set changes and purchases, and the two notices shown by
    // the popup controller's message popups.
    [TestFixture]
    public class GameServerItemBodiesTests : PopupFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        LocalPeer m_Peer;
        ServerConnectionManager m_Manager;

        // A panel manager or popup controller another fixture left behind holds levels under a camera
        // that is gone: the popups here open on this fixture's own.
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            var manager = (PanelManager)KorvaEngine.Object.FindObjectOfType(typeof(PanelManager));
            if (manager != null)
                KorvaEngine.Object.DestroyImmediate(manager.gameObject);
            var controller = (PopupController)KorvaEngine.Object.FindObjectOfType(typeof(PopupController));
            if (controller != null)
                KorvaEngine.Object.DestroyImmediate(controller.gameObject);
        }

        [TearDown]
        public void StopPeer()
        {
            if (m_Manager != null)
                KorvaEngine.Object.DestroyImmediate(m_Manager.gameObject);
            m_Manager = null;
            if (m_Peer != null)
                m_Peer.Dispose();
            m_Peer = null;
            m_Tables.Remove();
            PlayerData.Discard();
            PlayerEquipment.GetInstance().Reset();
            AchievementInfoManager.GetInstance().rows.Clear();
            AchievementProgress.GetInstance().Reset();
            BallInfoManager.GetInstance().LoadTables();
            StageInfoManager.GetInstance().LoadTables();
        }

        void Start(string scenario)
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-items-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "scenario.json");
            File.WriteAllText(path, "{" + scenario + "}");
            m_Peer = new LocalPeer("GameServer/game_server.py", "--game \"" + path + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.Discard();
            PlayerData player = PlayerData.GetInstance();
            player.loginId = "alice";
            player.sessionCode = 7;
            // The web login's user id, which the game server's equipment messages name.
            player.userId = 11;
            m_Manager = Make("server connection").AddComponent<ServerConnectionManager>();
            m_Manager.Connect("127.0.0.1", (ushort)m_Peer.Port);
        }

        static string Push(int afterMs, int message, string args)
        {
            return "{\"afterMs\": " + afterMs + ", \"message\": " + message + ", \"args\": " + args + "}";
        }

        // A friend notice for a player whose name cannot be printed names the player by its whole
        // user id, which may not fit a byte.
        [Test]
        public void AFriendNoticeWithoutANameNamesThePlayersWholeId()
        {
            SetupFile.Use(SetupFile.Standard());
            SetTexts(new Dictionary<string, string> { { PanelPopupMessage.ServerNoticeKey, "{0} is asked" } });
            Controller();
            PopupController popups = PopupController.GetInstance();
            popups.serverNoticePopup = MessagePopup("server notice");
            popups.noticeName = "";
            Start("\"accounts\": {\"alice\": {\"userId\": 11}}, \"pushes\": [" + Push(600, 4036, "[70001, false, 0]") + "]");
            RunFramesUntil(() => popups.serverNoticePopup.gameObject.activeSelf, "the server notice");
            Assert.AreEqual(WebRequestHelper.DefaultNamePrefix + "70001 is asked", popups.serverNoticePopup.ServerNoticeLabel.text);
        }

        [Test]
        public void ItemStageAndEquipmentBodiesApplyWhatTheServerSends()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Tables.Write(BallInfoManager.BallTableFile, TableFiles.Rows(
                "<id>5</id><model>m</model>", "<id>6</id><model>m</model>", "<id>55</id><model>m</model>"));
            m_Tables.Write(BallInfoManager.PinTableFile, TableFiles.Rows("<id>3</id>", "<id>4</id>"));
            m_Tables.Write(StageInfoManager.StageTableFile, TableFiles.Rows("<id>10</id><kind>0</kind>", "<id>11</id><kind>0</kind>"));
            BallInfoManager.GetInstance().LoadTables();
            StageInfoManager.GetInstance().LoadTables();
            Assert.IsNotNull(BallInfoManager.GetInstance().GetPinInfo(3), "the pin table was read");
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            table.rows.Clear();
            table.Add(new AchievementInfo("201", CommonDefine.AchievementType.StrikeTotal, "k", 9, (int)CommonDefine.GoodsKind.Ball, 55, 0, "n", "d", 1, false, false, false));
            table.Add(new AchievementInfo("202", CommonDefine.AchievementType.StrikeTotal, "k", 9, -1, 0, 0, "n", "d", 2, false, false, false));
            table.Add(new AchievementInfo("203", CommonDefine.AchievementType.MarkedPopupASeen, "k", 1, -1, 0, 0, "n", "d", 3, false, false, false));
            AchievementProgress items = AchievementProgress.GetInstance();
            items.Reset();
            items.SetCompleted(new int[0]);

            Controller();
            PopupController popups = PopupController.GetInstance();
            popups.messagePopup = MessagePopup("message");
            popups.serverNoticePopup = MessagePopup("server notice");
            popups.noticeName = "carol";
            int befriended = 0;
            popups.SetPendingHandler(() => befriended++);

            string[] pushes =
            {
                Push(600, 4025, "[[[10, 77], [999, 5], [11, -3]]]"),
                Push(620, 4032, "[201]"),
                Push(640, 4048, "[11, true, 0, [5, 0, 0, 0]]"),
                Push(660, 4048, "[12, true, 0, [6, 0, 0, 0]]"),
                Push(680, 4048, "[11, false, 0, [6, 0, 0, 0]]"),
                Push(700, 4066, "[11, true, 0, 3]"),
                Push(720, 4066, "[11, false, 0, 4]"),
                Push(740, 4060, "[true, 0, 8]"),
                Push(760, 4060, "[false, 0, 9]"),
                Push(780, 4067, "[true, 0, 4]"),
                Push(800, 4067, "[false, 0, 7]"),
                Push(820, 4062, "[\"Maintenance\", \"Back at six\"]"),
                Push(840, 4036, "[33, false, 0]"),
            };
            Start("\"accounts\": {\"alice\": {\"userId\": 11, \"items\": [[201, 2], [202, 4], [203, 0], [999, 1]]}}, \"pushes\": [" +
                  string.Join(", ", pushes) + "]");
            RunFramesUntil(() => popups.serverNoticePopup.gameObject.activeSelf, "the server notice");

            Assert.AreEqual(2, items.inProgress.Count, "the login kept the three known items, the completed one left");
            Assert.AreEqual(4, items.GetProgress("202"));
            Assert.IsTrue(items.IsCompleted("201"));
            Assert.AreEqual(9, items.GetProgress("201"), "a completed item counts its goal");
            PlayerEquipment equipment = PlayerEquipment.GetInstance();
            CollectionAssert.AreEquivalent(new[] { 55, 8 }, equipment.GetOwnedBalls(), "the completed item's ball and the bought one");
            CollectionAssert.AreEqual(new[] { 4 }, equipment.GetOwnedPins());
            Assert.AreEqual(5, equipment.GetEquippedBallId(), "the other player's and the refused change leave the local ball");
            Assert.AreEqual(3, equipment.GetEquippedPinId());
            StageInfoManager stages = StageInfoManager.GetInstance();
            Assert.AreEqual(77, stages.FindStage(10).serverValue);
            Assert.AreEqual(-3, stages.FindStage(11).serverValue);
            Assert.IsNull(stages.FindStage(999), "a stage the table lacks is skipped");

            Assert.IsTrue(popups.messagePopup.gameObject.activeSelf);
            Assert.AreEqual("Maintenance", popups.messagePopup.FirstTextLabel.text);
            Assert.AreEqual("Back at six", popups.messagePopup.SecondTextLabel.text);
            Assert.IsTrue(popups.messagePopup.MessageLayout8.activeSelf, "the two-text layout");
            Assert.IsTrue(popups.serverNoticePopup.MessageLayout4.activeSelf, "the server-notice layout");
            Click(popups.serverNoticePopup.MessageButton0);
            Assert.AreEqual(1, befriended, "the request's handler runs on confirm");
            Assert.IsFalse(m_Peer.Lines("calls.log").Any(line => line.Contains("\"error\"")), "every push was encoded");

            // The marked popups tell the server of their first showing while the marker item is pending.
            popups.markedPopupA = PlainPopup("marked A");
            popups.markedPopupB = PlainPopup("marked B");
            popups.markedPopupC = PlainPopup("marked C");
            popups.ShowMarkedPopupA();
            var record = new object();
            popups.ShowMarkedPopupB(record);
            popups.ShowMarkedPopupC();
            RunFramesUntil(() => m_Peer.Lines("calls.log").Any(line => line.Contains("\"rmi\": 3024")), "the marker request");
            RunFrames(30);
            List<string> markers = m_Peer.Lines("calls.log").Where(line => line.Contains("\"rmi\": 3024")).ToList();
            Assert.AreEqual(1, markers.Count, string.Join("\n", markers));
            StringAssert.Contains("\"args\": [27]", markers[0], "only A's marker is pending");
            Assert.AreSame(record, popups.MarkedRecord);
            Assert.IsTrue(popups.markedPopupA.gameObject.activeSelf && popups.markedPopupB.gameObject.activeSelf && popups.markedPopupC.gameObject.activeSelf);
            popups.CloseMarkedPopups();
            RunFrames(30);
            Assert.IsFalse(popups.markedPopupA.gameObject.activeSelf, "closed with its animation");
            Assert.IsFalse(popups.markedPopupB.gameObject.activeSelf);
            Assert.IsTrue(popups.markedPopupC.gameObject.activeSelf, "C stays");
        }
    }
}
