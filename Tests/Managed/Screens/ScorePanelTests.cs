using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The full score panel's rows: a cell per frame with the last one of its own kind, the grid
    // at the place for 5 frames, 7 frames or any other count, and every roll drawn as its kind.
    [TestFixture]
    public class ScorePanelTests : PopupFixture
    {
        const int LocalId = 21;
        static readonly Vector3[] Places = { new Vector3(-10f, 0f, 0f), new Vector3(-20f, 0f, 0f), new Vector3(-30f, 0f, 0f) };
        int savedUserId;
        int savedFrames;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            savedUserId = PlayerData.GetInstance().userId;
            savedFrames = StageSelection.GetInstance().frameCount;
            PlayerData.GetInstance().userId = LocalId;
        }

        [TearDown]
        public void ARestore()
        {
            PlayerData.GetInstance().userId = savedUserId;
            StageSelection.GetInstance().frameCount = savedFrames;
            CleanPopups();
        }

        GameObject CellPrefab(GameObject parent, string name, int rolls)
        {
            GameObject cellObject = Child(parent, name);
            PanelScoreFrame cell = cellObject.AddComponent<PanelScoreFrame>();
            cell.frameNumberLabel = Label(cellObject, "Number");
            cell.totalLabel = Label(cellObject, "Total");
            cell.rollLabels = Enumerable.Range(0, rolls).Select(i => Label(cellObject, "Roll" + i)).ToArray();
            cell.strikeMarks = Enumerable.Range(0, rolls).Select(i => Child(cellObject, "Strike" + i)).ToArray();
            cell.spareMarks = Enumerable.Range(0, rolls).Select(i => Child(cellObject, "Spare" + i)).ToArray();
            return cellObject;
        }

        PanelScorePlayer Row()
        {
            GameObject root = Make("row");
            PanelScorePlayer row = root.AddComponent<PanelScorePlayer>();
            row.nameLabel = Label(root, "Name");
            row.grid = Child(root, "Grid").AddComponent<UIGrid>();
            row.normalCellPrefab = CellPrefab(root, "Normal", 2);
            row.lastCellPrefab = CellPrefab(root, "Last", 3);
            row.gridPositions = Places;
            return row;
        }

        static string Text(PanelScoreFrame cell)
        {
            string rolls = string.Join(",", cell.rollLabels.Select((l, i) =>
                cell.strikeMarks[i].activeSelf ? "X" : cell.spareMarks[i].activeSelf ? "/" : l.text).ToArray());
            return cell.frameNumberLabel.text + ":" + rolls + ":" + cell.totalLabel.text;
        }

        [TestCase(5, 0)]
        [TestCase(7, 1)]
        [TestCase(6, 2)]
        [TestCase(10, 2)]
        public void TheRowHasACellPerFrameTheLastOfItsOwnKindAndTheGridAtItsPlace(int frames, int place)
        {
            StageSelection.GetInstance().frameCount = frames;
            TurnController turns = Make("turns").AddComponent<TurnController>();
            GameSession player = turns.AddOrUpdatePlayer(false, "p", LocalId, 1, 0, "Player", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            turns.StartGame(true, 0);
            PanelScorePlayer row = Row();
            row.Fill(player);
            Assert.AreEqual(frames, row.GetCells().Count);
            Assert.AreEqual(2, row.GetCells()[0].rollLabels.Length);
            Assert.AreEqual(3, row.GetCells()[frames - 1].rollLabels.Length, "the last frame's cell");
            Assert.AreEqual(Places[place], row.grid.transform.localPosition);
            Assert.AreEqual(Enumerable.Range(1, frames).Select(n => n.ToString("000")).ToArray(),
                            row.GetCells().Select(c => c.name).ToArray(), "named in frame order for the grid");
        }

        [Test]
        public void AStrikeShowsItsMarkASpareItsMarkAnOpenRollItsPinsWithTheRunningTotals()
        {
            StageSelection.GetInstance().frameCount = 5;
            TurnController turns = Make("turns").AddComponent<TurnController>();
            GameSession player = turns.AddOrUpdatePlayer(false, "p", LocalId, 1, 0, "Player", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            turns.StartGame(true, 0);
            // Frames: X | 7 / | 4 3 | 0 (in play); totals 20, 34, 41 by hand.
            int[][] rolls = { new[] { 10 }, new[] { 7, 3 }, new[] { 4, 3 }, new[] { 0 } };
            foreach (int[] frame in rolls)
            {
                player.StartFrame(10);
                foreach (int pins in frame)
                    Assert.IsTrue(player.AddRoll(pins, false));
            }
            PanelScorePlayer row = Row();
            row.Fill(player);
            Assert.AreEqual(new[] { "1:X,:20", "2:7,/:34", "3:4,3:41", "4:0,:", "5:,,:" }, row.GetCells().Select(Text).ToArray());
            Assert.AreEqual("Player", row.nameLabel.text);
        }
    
        // Opened by the panel manager: the local player's row and the opponent's, each filled from
        // its own sheet, and the ad banner shown until the panel's object goes inactive.
        [Test]
        public void ThePanelFillsBothRowsAndShowsTheBannerWhileItsObjectIsActive()
        {
            StageSelection.GetInstance().frameCount = 5;
            var boot = new GameObject("boot");
            Adlet adlet = boot.AddComponent<PluginManager>().GetAdlet();
            adlet.CreateBanner(BannerSize.Banner, false, 1, 1);
            PluginManager.SetAdsEnabled(true);
            try
            {
                TurnController turns = Make("turns").AddComponent<TurnController>();
                GameSession remote = turns.AddOrUpdatePlayer(true, "r", LocalId + 1, 1, 0, "Rival", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
                GameSession local = turns.AddOrUpdatePlayer(false, "p", LocalId, 1, 0, "Player", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
                turns.StartGame(true, 0);
                local.StartFrame(10);
                Assert.IsTrue(local.AddRoll(5, false));
                Assert.IsTrue(local.AddRoll(4, false));
                remote.StartFrame(10);
                Assert.IsTrue(remote.AddRoll(3, false));
                Assert.IsTrue(remote.AddRoll(4, false));
                GameObject root = Make("PanelScore");
                root.transform.parent = uiCamera.transform;
                PanelScore panel = root.AddComponent<PanelScore>();
                panel.localRow = Row();
                panel.opponentRow = Row();
                root.SetActive(false);
                Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState());
                PanelManager.ShowPanel(panel);
                RunFrames(2);
                Assert.AreEqual(ServiceHost.Banner.Shown, ServiceHost.BannerState(), "shown while the panel is open");
                Assert.AreEqual("Player", panel.localRow.nameLabel.text);
                Assert.AreEqual("1:5,4:9", Text(panel.localRow.GetCells()[0]));
                Assert.AreEqual("Rival", panel.opponentRow.nameLabel.text);
                Assert.AreEqual("1:3,4:7", Text(panel.opponentRow.GetCells()[0]));
                root.SetActive(false);
                Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "hidden with the panel's object");
            }
            finally
            {
                PluginManager.SetAdsEnabled(false);
                KorvaEngine.Object.DestroyImmediate(boot);
            }
        }
    }
}
