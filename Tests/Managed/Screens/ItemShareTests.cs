using System;
using System.Collections.Generic;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The item share popup on the achievement notifier's current reward: its name and reward
    // blocks, and on closing the item handed back and its picture's request cancelled; the item
    // notice that announces each completed item before.
    [TestFixture]
    public class ItemShareTests : PopupFixture
    {
        WWWManager requests;
        AchievementNotifier notifier;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            requests = new GameObject("requests").AddComponent<WWWManager>();
            requests.GetFileCache().ClearAll();
            notifier = new GameObject("notifier").AddComponent<AchievementNotifier>();
            // Nothing listens on the discard port: the picture never arrives.
            SetTexts(new Dictionary<string, string>
            {
                { "AchievementText", "http://127.0.0.1:9/{0}.png" }, { ItemCollectionSlot.RewardFormatKey, "+{0}" },
                { LabelHelper.CountFormatKey, "{0}" },
            });
        }

        [TearDown]
        public void AStopRequests()
        {
            requests.CancelAll();
            KorvaEngine.Object.DestroyImmediate(requests.gameObject);
            KorvaEngine.Object.DestroyImmediate(notifier.gameObject);
        }

        PanelItemSharePopup Popup()
        {
            PanelItemSharePopup popup = PanelOf<PanelItemSharePopup>("item share");
            GameObject root = popup.gameObject;
            popup.itemPicture = Child(root, "Picture").AddComponent<UITexture>();
            popup.nameLabel = Label(root, "Name");
            popup.currencyBlock = Child(root, "Currency");
            popup.kind0Icon = Child(popup.currencyBlock, "Kind0");
            popup.kind2Icon = Child(popup.currencyBlock, "Kind2");
            popup.currencyAmountLabel = Label(popup.currencyBlock, "Amount");
            popup.kind1Block = Child(root, "Kind1");
            popup.kind1AmountLabel = Label(popup.kind1Block, "Amount");
            popup.ballBlock = Child(root, "Ball");
            return popup;
        }

        void Hold(int rewardKind, int rewardExtra)
        {
            notifier.currentReward = new AchievementInfo("7", (CommonDefine.AchievementType)1, "item7", 5, rewardKind, 0, rewardExtra,
                                                         "Golden Pin", "", 1, false, false, true);
            notifier.rewardShowing = true;
        }

        [TestCase(0, "Currency", "Kind0")]
        [TestCase(2, "Currency", "Kind2")]
        [TestCase(1, "Kind1", null)]
        public void TheCurrentItemShowsItsNameAndItsRewardsBlock(int kind, string block, string icon)
        {
            Hold(kind, 300);
            PanelItemSharePopup popup = Popup();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual("Golden Pin", popup.nameLabel.text);
            foreach (GameObject shown in new[] { popup.currencyBlock, popup.kind1Block, popup.ballBlock })
                Assert.AreEqual(shown.name == block, shown.activeSelf, shown.name);
            if (icon != null)
            {
                Assert.IsTrue(popup.currencyBlock.transform.Find(icon).gameObject.activeSelf, icon);
                Assert.AreEqual(1, new[] { popup.kind0Icon, popup.kind2Icon }.Count(i => i.activeSelf), "one icon");
            }
            UILabel amount = kind == 1 ? popup.kind1AmountLabel : popup.currencyAmountLabel;
            Assert.AreEqual("+300", amount.text);
            Assert.IsFalse(popup.itemPicture.gameObject.activeSelf, "hidden until a picture arrives");
        }

        [Test]
        public void ClosingHandsTheItemBackAndCancelsThePicture()
        {
            Hold(0, 40);
            PanelItemSharePopup popup = Popup();
            PanelManager.ShowPanel(popup);
            Assert.AreEqual("item7.png", popup.PictureKey, "the picture asked for under its address's key");
            popup.CloseImmediately();
            Assert.IsNull(popup.PictureKey, "its request cancelled");
            Assert.IsNull(notifier.GetCurrentReward(), "the notifier may show its next item");
            Assert.IsFalse(notifier.rewardShowing);
            RunFrames(30);
            Assert.IsFalse(popup.itemPicture.gameObject.activeSelf, "nothing shown after closing");
        }

        // Before their rewards, the notifier announces the completed items in the item notice, one
        // after another, each with its text, the picture only once one has downloaded.
        [Test]
        public void EachCompletedItemIsAnnouncedWithItsTextAndNoPictureWhenItsDownloadFails()
        {
            PanelItemNotice notice = PanelOf<PanelItemNotice>("item notice");
            notice.textLabel = Label(notice.gameObject, "Text");
            notice.pictureWidget = Child(notice.gameObject, "Picture").AddComponent<UITexture>();
            notifier.popupPanel = notice;
            notifier.announceEnabled = true;
            foreach (string[] item in new[] { new[] { "7", "Golden Pin" }, new[] { "8", "Silver Pin" } })
                notifier.Enqueue(new AchievementInfo(item[0], (CommonDefine.AchievementType)1, "item" + item[0], 5, 0, 100, 0, item[1], "",
                                                     1, false, false, true));
            RunFrames(2);
            Assert.IsTrue(notice.IsShown());
            Assert.AreEqual("Golden Pin", notice.textLabel.text);
            Assert.IsFalse(notice.pictureWidget.gameObject.activeSelf, "no picture before it downloads");

            // The request to the closed port fails: the notice stays with its text only.
            for (int i = 0; i < 600 && requests.IsBusy(); ++i)
                RunFrame(FrameSeconds);
            Assert.IsFalse(requests.IsBusy(), "the picture request ended");
            RunFrames(2);
            Assert.IsTrue(notice.IsShown());
            Assert.AreEqual("Golden Pin", notice.textLabel.text);
            Assert.IsFalse(notice.pictureWidget.gameObject.activeSelf);

            notice.Close();
            RunFrames(3);
            Assert.IsTrue(notice.IsShown(), "the next item follows");
            Assert.AreEqual("Silver Pin", notice.textLabel.text);
        }
    }
}
