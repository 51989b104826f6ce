using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class ShopUITests : PopupFixture
    {
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            ShopManager.Discard();
        }

        string History()
        {
            return string.Join(" ", System.Array.ConvertAll(shop.GetHistory(), s => s.ToString()));
        }

        [Test]
        public void StateTwoOverStateOneReopensTheSharedPageOnItsSecondTab()
        {
            Shop();
            shop.Open(1);
            RunFrames(2);
            Assert.IsTrue(equipment.gameObject.activeSelf);
            Assert.IsTrue(equipment.ballList.activeSelf && !equipment.pinList.activeSelf, "state 1: the ball tab");
            Assert.IsTrue(equipment.ballTab.isChecked && !equipment.pinTab.isChecked);
            Assert.IsTrue(shop.noticePopup.gameObject.activeSelf && shop.resultPanel.gameObject.activeSelf &&
                          shop.fixedPanel.gameObject.activeSelf, "the frame and its companions open with the shop");

            shop.Open(2);
            RunFrames(3);
            Assert.IsTrue(equipment.gameObject.activeSelf, "the shared page is open again");
            Assert.IsTrue(!equipment.ballList.activeSelf && equipment.pinList.activeSelf, "state 2: the pin-set tab");
            Assert.IsTrue(!equipment.ballTab.isChecked && equipment.pinTab.isChecked);
            Assert.AreEqual("1 2", History());

            shop.Back();
            RunFrames(3);
            Assert.IsTrue(equipment.gameObject.activeSelf && equipment.ballList.activeSelf, "back on the ball tab");
            Assert.AreEqual("1", History());
        }

        [Test]
        public void EachShownStateMarksTheShopOpeningWhileItsItemIsPending()
        {
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            table.rows.Clear();
            table.Add(new AchievementInfo("290", CommonDefine.AchievementType.ShopOpened, "k", 2, -1, 0, 0, "n", "d", 1, false, false, false));
            AchievementProgress items = AchievementProgress.GetInstance();
            items.Reset();
            items.SetInProgress(new[] { 290 }, new[] { 0 });
            var log = new System.Collections.Generic.List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                Shop();
                shop.Open(0);
                shop.Open(0);
                shop.Open(3);
                RunFrames(2);
                Assert.AreEqual(2, log.FindAll(line => line.StartsWith("Game-server request 3024 (29)")).Count, "the newest state again marks nothing");
                Assert.AreEqual(2, items.GetProgress("290"));
                items.Reset();
                shop.Open(4);
                Assert.AreEqual(2, log.FindAll(line => line.StartsWith("Game-server request 3024 (29)")).Count, "nothing pending: no request");
            }
            finally
            {
                Application.RegisterLogCallback(null);
                table.rows.Clear();
                items.Reset();
            }
        }

        [Test]
        public void OpeningTheNewestStateDoesNothing()
        {
            Shop();
            shop.Open(3);
            RunFrames(2);
            shop.resultPanel.titleLabel.text = "kept";
            shop.Open(3);
            RunFrames(2);
            Assert.AreEqual("OnOpen True", pages[2].Joined(), "state 3's page opened once");
            Assert.AreEqual("kept", shop.resultPanel.titleLabel.text, "no title change");
            Assert.AreEqual("3", History());
        }

        [Test]
        public void BackReturnsToThePreviousStateAndAStateOpenedAgainLeavesItsOlderPlace()
        {
            Shop();
            shop.Open(3);
            shop.Open(4);
            shop.Open(3);
            RunFrames(3);
            Assert.AreEqual("4 3", History());
            Assert.IsTrue(pages[2].gameObject.activeSelf);
            Assert.IsFalse(pages[3].gameObject.activeSelf);
            shop.Back();
            RunFrames(3);
            Assert.AreEqual("4", History());
            Assert.IsTrue(pages[3].gameObject.activeSelf, "state 4's page again");
            Assert.IsFalse(pages[2].gameObject.activeSelf);
        }

        [Test]
        public void BackFromTheOnlyStateClosesTheShopAndReportsTheNotices()
        {
            Shop();
            ShopManager.GetInstance().AddNotice(3);
            shop.Open(0);
            Assert.AreEqual(0, ShopManager.GetInstance().GetNotices().Length, "opening the shop empties the notices");
            RunFrames(2);
            ShopManager.GetInstance().OnBallBought();
            ShopManager.GetInstance().OnBallEquipped();
            CollectionAssert.AreEqual(new byte[] { 1, 0 }, ShopManager.GetInstance().GetNotices());
            string log;
            using (var capture = new ConsoleCapture())
            {
                // The frame's close button is the shop's back action.
                Click(shop.noticePopup.closeButton);
                RunFrames(3);
                log = capture.Text;
            }
            Assert.IsFalse(shop.IsOpen());
            Assert.IsFalse(pages[0].gameObject.activeSelf);
            Assert.IsFalse(shop.noticePopup.gameObject.activeSelf || shop.resultPanel.gameObject.activeSelf ||
                           shop.fixedPanel.gameObject.activeSelf, "the frame and its companions close");
            StringAssert.Contains("Game-server request 3016 (1,0)", log);
            Assert.AreEqual(0, ShopManager.GetInstance().GetNotices().Length);

            using (var capture = new ConsoleCapture())
            {
                shop.Back();
                shop.Open(5);
                shop.Back();
                RunFrames(3);
                StringAssert.DoesNotContain("3016", capture.Text, "nothing collected, nothing sent");
            }
        }

        [Test]
        public void APhaseChangeClosesTheShopAndTheInvitationPanelsReportingTheNotices()
        {
            Shop();
            InvitePopup invites = Make("InvitePopup").AddComponent<InvitePopup>();
            invites.waitingScreen = PlainPopup("waiting");
            PhaseManager phases = Make("phases").AddComponent<PhaseManager>();
            RunFrames(1);
            invites.Show();
            shop.Open(3);
            RunFrames(2);
            ShopManager.GetInstance().AddNotice(4);
            string log;
            using (var capture = new ConsoleCapture())
            {
                phases.ChangePhase((int)CommonDefine.Phase.Lobby);
                RunFrames(3);
                log = capture.Text;
            }
            Assert.IsFalse(shop.IsOpen(), "no shop state outlives the change");
            Assert.IsFalse(pages[2].gameObject.activeSelf || shop.noticePopup.gameObject.activeSelf);
            Assert.IsFalse(invites.IsShown());
            StringAssert.Contains("Game-server request 3016 (4)", log);

            // Opened again, the shop is a new shop: its frame opens with the page.
            shop.Open(3);
            RunFrames(2);
            Assert.IsTrue(shop.noticePopup.gameObject.activeSelf && pages[2].gameObject.activeSelf);
            Assert.AreEqual("3", History());
        }

        [Test]
        public void TheFramesBackKeyActsOnlyWhileItIsShownAndInputIsFree()
        {
            Shop();
            shop.Open(6);
            RunFrames(2);
            LoggingPanel above = PlainPopup("above");
            PanelManager.ShowPanel(above);
            RunFrames(2);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
            RunFrame(FrameSeconds);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
            RunFrames(2);
            Assert.IsTrue(shop.IsOpen(), "hidden under another level");
            above.Close();
            RunFrames(3);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
            RunFrame(FrameSeconds);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
            RunFrames(3);
            Assert.IsFalse(shop.IsOpen());
        }
    }
}
