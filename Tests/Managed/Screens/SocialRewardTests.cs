using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The social-network reward's box and display over a periodic reward table of type 2 written
    // as the table file is, and the user profile popup.
    [TestFixture]
    public class SocialRewardTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();
        bool rewardSwitch;

        // Type 2: step 1 gives 3 of kind 2, step 2 5 of kind 1, step 3 a ball (kind 4, ball 11).
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            SetupFile.Use(SetupFile.Standard());
            UseEnglishTexts();
            rewardSwitch = GameConfig.GetInstance().rewardSwitch;
            tables.Write(AccountRewardManager.RewardTableFile, TableFiles.Rows());
            tables.Write(AccountRewardManager.PeriodicTableFile, TableFiles.Rows(
                "<id>1</id><type>2</type><step>1</step><goodsKind>2</goodsKind><amount>3</amount>",
                "<id>2</id><type>2</type><step>2</step><goodsKind>1</goodsKind><amount>5</amount>",
                "<id>3</id><type>2</type><step>3</step><goodsKind>4</goodsKind><goodsId>11</goodsId><amount>1</amount>"));
            AccountRewardManager.GetInstance().LoadTables();
        }

        [TearDown]
        public void ARestore()
        {
            GameConfig.GetInstance().rewardSwitch = rewardSwitch;
            tables.Remove();
            AccountRewardManager.GetInstance().LoadTables();
            CleanPopups();
        }

        SocialRewardBox Box()
        {
            GameObject root = Child(uiCamera.gameObject, "box");
            root.SetActive(false);
            SocialRewardBox box = root.AddComponent<SocialRewardBox>();
            box.postButton = Button(root, "Post");
            box.pageButton = Button(root, "Page");
            box.waitingWithFlag = Child(root, "WaitingWithFlag");
            box.waitingWithoutFlag = Child(root, "WaitingWithoutFlag");
            box.readyWithFlag = Child(root, "ReadyWithFlag");
            box.readyWithoutFlag = Child(root, "ReadyWithoutFlag");
            box.countLabel = Label(root, "Count");
            box.nextStepLabel = Label(root, "NextStep");
            return box;
        }

        static string Shown(SocialRewardBox box)
        {
            var names = new List<string>();
            foreach (GameObject part in new[] { box.postButton, box.pageButton, box.waitingWithFlag, box.waitingWithoutFlag,
                                                box.readyWithFlag, box.readyWithoutFlag })
            {
                if (part.activeSelf)
                    names.Add(part.name);
            }
            return string.Join(" ", names.ToArray());
        }

        // (step, ready, reward switch) -> what shows: the count is the next step's amount, the
        // last step has none (and its row's kind is not 2): no count.
        [TestCase(1, false, true, "5", "Post WaitingWithFlag")]
        [TestCase(1, false, false, "5", "Post WaitingWithoutFlag")]
        [TestCase(1, true, true, "5", "Page ReadyWithFlag")]
        [TestCase(1, true, false, "5", "Page ReadyWithoutFlag")]
        [TestCase(3, false, true, "0", "")]
        [TestCase(3, true, true, "0", "Page ReadyWithFlag")]
        public void TheBoxShowsTheMarkOfItsState(int step, bool ready, bool flag, string count, string shown)
        {
            GameConfig.GetInstance().rewardSwitch = flag;
            // A timer due in the past is ready; one a long real time ahead is not.
            AccountRewardManager.GetInstance().SetState(CommonDefine.PeriodicRewardType.SocialNetwork, step, ready ? -1 : int.MaxValue);
            SocialRewardBox box = Box();
            box.gameObject.SetActive(true);
            Assert.AreEqual(count, box.countLabel.text);
            Assert.AreEqual(shown, Shown(box));
            if (step == 1)
                Assert.AreEqual("Step 2", box.nextStepLabel.text);
        }

        [TestCase(1, "Kind2 NotKind1", "3")]
        [TestCase(2, "Kind1", "5")]
        [TestCase(3, "NotKind1 Ball", "1")]
        public void TheDisplayShowsTheKindAndAmountOfTheCurrentStep(int step, string shown, string amount)
        {
            AccountRewardManager.GetInstance().SetState(CommonDefine.PeriodicRewardType.SocialNetwork, step, 0);
            GameObject root = Child(uiCamera.gameObject, "display");
            SocialRewardDisplay display = root.AddComponent<SocialRewardDisplay>();
            display.notKind1Object = Child(root, "NotKind1");
            display.kind1Object = Child(root, "Kind1");
            display.kind0Object = Child(root, "Kind0");
            display.kind2Object = Child(root, "Kind2");
            display.picture = Child(root, "Ball").AddComponent<UITexture>();
            display.amountLabel = Label(display.notKind1Object, "Amount");
            display.kind1AmountLabel = Label(display.kind1Object, "Amount");
            display.kindNameLabel = Label(root, "KindName");
            display.Refresh();
            var names = new List<string>();
            foreach (GameObject part in new[] { display.kind2Object, display.kind1Object, display.kind0Object, display.notKind1Object,
                                                display.picture.gameObject })
            {
                if (part.activeSelf)
                    names.Add(part.name);
            }
            Assert.AreEqual(shown, string.Join(" ", names.ToArray()));
            Assert.AreEqual(amount, (step == 2 ? display.kind1AmountLabel : display.amountLabel).text);
            Assert.AreEqual(new[] { "Tickets", "Chips", "Ball" }[step - 1], display.kindNameLabel.text);
        }

        [TestCase(0, -1, "Rank 0")]
        // Places 1 to 3 take the rank texts of their own.
        [TestCase(2, 1, null)]
        [TestCase(4, -1, "Rank 4")]
        public void TheUserProfileShowsAMedalForTheFirstThreePlaces(int rank, int medal, string text)
        {
            PanelUserProfile profile = PanelOf<PanelUserProfile>("profile");
            GameObject root = profile.gameObject;
            // No picture widget: the host draws no textures (the player run shows the default picture).
            profile.levelLabel = Label(root, "Level");
            profile.nameLabel = Label(root, "Name");
            profile.recordLabel = Label(root, "Record");
            profile.medalRankLabel = Label(root, "MedalRank");
            profile.rankLabel = Label(root, "Rank");
            for (int k = 0; k < 3; ++k)
                profile.medals[k] = Child(root, "Medal" + (k + 1));
            profile.SetUser(new PanelUserProfile.UserRecord { name = "Ana", rank = rank, level = 7, recordValue = 1234567890123L, recordCount = 42 });
            PanelManager.ShowPanel(profile);
            RunPastClips();
            for (int k = 0; k < 3; ++k)
                Assert.AreEqual(k == medal, profile.medals[k].activeSelf, "medal " + (k + 1));
            UILabel shown = medal >= 0 ? profile.medalRankLabel : profile.rankLabel;
            Assert.IsTrue(shown.gameObject.activeSelf);
            Assert.AreEqual(text ?? WebRequestHelper.GetTypeText(rank), shown.text);
            Assert.AreEqual("7", profile.levelLabel.text);
            Assert.AreEqual("1234567890123 points in 42 games", profile.recordLabel.text);
        }
    }
}
