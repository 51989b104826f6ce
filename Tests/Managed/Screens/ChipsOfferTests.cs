using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The popups that sell chips over shop tables written by Python: the chips-needed popup's
    // choice of one or two packages for a shortfall and its closing once a purchase reaches the
    // grade, the fixed cash package (closing when missing), the match offer and the hot deal's
    // timer. Purchases end through the shop manager's own store answer.
    [TestFixture]
    public class ChipsOfferTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();
        bool storeExisted;
        bool httpExisted;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            // Taken before the web-API client is made: it hands the purchase manager its addresses,
            // making one, which the tear-down then takes for another fixture's and leaves.
            storeExisted = PurchaseManager.Instance != null;
            httpExisted = KorvaEngine.Object.FindObjectOfType(typeof(WWWManager)) != null;
            SetupFile.Use(SetupFile.Standard() + VMApiTests.Vocabulary);
            VMApi.Discard();
            VMApi.GetInstance();
            ShopManager.Discard();
            PlayerData.Discard();
            // Chip products (type 1) giving 500, 100 and 1000 chips out of table order, one chip
            // product without package items, and a gem product (type 0) of 50.
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<id>1</id><storeId>chips.500</storeId><type>1</type><enable>1</enable><package>10</package><price>299</price><repeatable>1</repeatable>",
                "<id>2</id><storeId>chips.100</storeId><type>1</type><enable>1</enable><package>20</package><price>99</price><repeatable>1</repeatable>",
                "<id>3</id><storeId>chips.1000</storeId><type>1</type><enable>1</enable><package>30</package><price>499</price><number>10</number><repeatable>1</repeatable>",
                "<id>4</id><storeId>chips.empty</storeId><type>1</type><enable>1</enable><package>40</package>",
                "<id>5</id><storeId>gems.50</storeId><type>0</type><enable>1</enable><package>50</package><text1>Gems</text1><text2>Fifty gems</text2><saleKind>1</saleKind><reference>450</reference><price>199</price>"));
            tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows(
                "<package>10</package><itemType>1</itemType><amount>500</amount>",
                "<package>20</package><itemType>1</itemType><amount>100</amount>",
                "<package>30</package><itemType>1</itemType><amount>1000</amount>",
                "<package>50</package><itemType>0</itemType><amount>50</amount>"));
            tables.Write(ShopInfoManager.BallOfferTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.PinOfferTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.ItemValueTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.RefillTableFile, TableFiles.Rows());
            ShopInfoManager.GetInstance().LoadTables();
            // Grade 2 needs 1000 chips.
            AccountInfoManager.GetInstance().AddGrade(new AccountInfoManager.GradeInfo(2, "Silver", 2, 1000, 4999, 2));
        }

        [TearDown]
        public void AClearShop()
        {
            tables.Remove();
            ShopInfoManager.GetInstance().LoadTables();
            // The grade rows as the cached tables give them.
            AccountInfoManager.GetInstance().LoadTables();
            ShopManager.Discard();
            VMApi.Discard();
            PlayerData.Discard();
            if (!storeExisted && PurchaseManager.Instance != null)
                KorvaEngine.Object.DestroyImmediate(PurchaseManager.Instance.gameObject);
            // The store's posts made the HTTP queue; the next fixtures make their own.
            var http = (WWWManager)KorvaEngine.Object.FindObjectOfType(typeof(WWWManager));
            if (!httpExisted && http != null)
                KorvaEngine.Object.DestroyImmediate(http.gameObject);
            CleanPopups();
        }

        CashShopSlot Slot(GameObject parent, string name)
        {
            GameObject root = Child(parent, name);
            CashShopSlot slot = root.AddComponent<CashShopSlot>();
            slot.amountLabel = Label(root, "Amount");
            slot.bonusBadge = Child(root, "Bonus");
            slot.buyButton = Button(root, "Buy");
            return slot;
        }

        PanelPopupChipsNeeded ChipsNeeded()
        {
            PanelPopupChipsNeeded popup = PanelOf<PanelPopupChipsNeeded>("chips needed");
            popup.PackageSlotFirst = Slot(popup.gameObject, "First");
            popup.PackageSlotSecond = Slot(popup.gameObject, "Second");
            popup.PackageSlotSingle = Slot(popup.gameObject, "Single");
            popup.ShortfallLabel = Label(popup.gameObject, "Shortfall");
            popup.RewardBlock = Child(popup.gameObject, "Hint");
            popup.TargetGrade = 2;
            return popup;
        }

        static string Shown(PanelPopupChipsNeeded popup)
        {
            var shown = new List<string>();
            foreach (CashShopSlot slot in new[] { popup.PackageSlotFirst, popup.PackageSlotSecond, popup.PackageSlotSingle })
            {
                if (slot.gameObject.activeSelf)
                    shown.Add(slot.name + " " + (slot.Product != null ? slot.Product.storeProductId : "none"));
            }
            return string.Join(", ", shown.ToArray());
        }

        [TestCase(600L, "First chips.500, Second chips.1000")]    // short by 400
        [TestCase(1000L, "First chips.100, Second chips.500")]    // short by none
        [TestCase(5000L, "First chips.100, Second chips.500")]    // more than needed: still none
        [TestCase(0L, "Single chips.1000")]                       // short by 1000: the last, alone
        [TestCase(-200L, "Single chips.1000")]                    // short by 1200: the largest
        [TestCase(900L, "First chips.100, Second chips.500")]     // short by exactly the smallest
        public void TheShortfallChoosesTheCoveringPackageAndTheNextOrTheLargestAlone(long chips, string expected)
        {
            PlayerData.GetInstance().money = chips;
            PanelPopupChipsNeeded popup = ChipsNeeded();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual(expected, Shown(popup));
            long shortfall = Math.Max(0, 1000 - chips);
            Assert.AreEqual(Localization.instance.Format(LabelHelper.CountFormatKey, shortfall), popup.ShortfallLabel.text);
            Assert.IsFalse(popup.RewardBlock.activeSelf, "no milestone: no hint");
        }

        [Test]
        public void TheChipProductsWithAPackageItemSortByTheirChips()
        {
            var order = new List<string>();
            foreach (PanelPopupChipsNeeded.CashShopPackageInfo package in PanelPopupChipsNeeded.BuildPackageList())
                order.Add(package.Product.storeProductId + " " + package.FirstItem.amount);
            CollectionAssert.AreEqual(new[] { "chips.100 100", "chips.500 500", "chips.1000 1000" }, order,
                                      "the product without items and the gems stay out");
        }

        // Without a chip product holding a package item the choice has nothing to index: no slot shows.
        [Test]
        public void WithoutAChipPackageNoSlotShows()
        {
            tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows("<package>50</package><itemType>0</itemType><amount>50</amount>"));
            ShopInfoManager.GetInstance().LoadTables();
            PanelPopupChipsNeeded popup = ChipsNeeded();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual("", Shown(popup));
            Assert.IsTrue(popup.gameObject.activeSelf, "the popup still opens with its shortfall");
        }

        // The store's answers, as the purchase manager hands them to the shop manager: the start
        // goes to an address nobody answers, the answer comes from the test.
        static void Purchase(int productId, bool success)
        {
            PurchaseManager.GetInstance().SetAddresses("http://127.0.0.1:9/start", "http://127.0.0.1:9/grant");
            ShopManager shop = ShopManager.GetInstance();
            shop.Buy(productId);
            Assert.IsTrue(shop.IsPurchasing(), "the purchase of " + productId + " waits for the store");
            shop.OnPurchaseResult(success);
        }

        [Test]
        public void APurchaseLeavingItShortKeepsItOpenOneReachingTheNeedClosesIt()
        {
            PlayerData.GetInstance().money = 300;
            PanelPopupChipsNeeded popup = ChipsNeeded();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual("Single chips.1000", Shown(popup), "short by 700");
            Purchase(2, false);
            RunPastClips();
            Assert.IsTrue(popup.gameObject.activeSelf, "a failed purchase leaves it open");
            Purchase(2, true);
            RunPastClips();
            Assert.AreEqual(400, PlayerData.GetInstance().money, "100 chips credited once");
            Assert.IsTrue(popup.gameObject.activeSelf, "400 of 1000: still open");
            Purchase(1, true);
            RunPastClips();
            Assert.AreEqual(900, PlayerData.GetInstance().money);
            Assert.IsTrue(popup.gameObject.activeSelf, "900 of 1000: still open");
            Purchase(2, true);
            RunPastClips();
            Assert.AreEqual(1000, PlayerData.GetInstance().money);
            Assert.IsFalse(popup.gameObject.activeSelf, "the need is reached: closed");
            Purchase(2, true);
            Assert.AreEqual(1100, PlayerData.GetInstance().money, "the closed popup no longer listens");
        }

        [Test]
        public void TheHintNamesTheNextMilestoneWhileRewardsAreOn()
        {
            bool rewardSwitch = GameConfig.GetInstance().rewardSwitch;
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            try
            {
                rewards.rewards[CommonDefine.RewardType.Invited5] = new AccountRewardInfo(5, 1, 0, 250, 1);
                PlayerData.GetInstance().invitesCounted = 3;
                PanelPopupChipsNeeded popup = ChipsNeeded();
                popup.RewardTextLabel = Label(popup.gameObject, "RewardText");
                popup.RewardAmountLabel = Label(popup.gameObject, "RewardAmount");
                popup.positionWithHint = new Vector3(0f, 40f, 0f);
                popup.frameScaleWithHint = new Vector3(1f, 1.5f, 1f);
                popup.FrameTransform = Child(popup.gameObject, "Frame").transform;
                foreach (bool on in new[] { false, true })
                {
                    GameConfig.GetInstance().rewardSwitch = on;
                    PanelManager.ShowPanel(popup);
                    RunFrames(2);
                    Assert.AreEqual(on, popup.RewardBlock.activeSelf);
                    Assert.AreEqual(on ? 1.5f : 1f, popup.FrameTransform.localScale.y);
                    Assert.AreEqual(on ? 40f : 0f, popup.transform.localPosition.y);
                    popup.CloseImmediately();
                    RunFrames(1);
                }
                Assert.AreEqual(Localization.instance.Format(PanelPopupChipsNeeded.MilestoneFormatKey, 5), popup.RewardTextLabel.text);
                Assert.AreEqual(Localization.instance.Format(LabelHelper.CountFormatKey, 250), popup.RewardAmountLabel.text);
            }
            finally
            {
                rewards.rewards.Remove(CommonDefine.RewardType.Invited5);
                GameConfig.GetInstance().rewardSwitch = rewardSwitch;
            }
        }

        [Test]
        public void TheCashPackageClosesWithoutItsProductAndOnAnyGoodPurchase()
        {
            PanelPopupCashPackage package = PanelOf<PanelPopupCashPackage>("cash package");
            package.AmountLabel = Label(package.gameObject, "Amount");
            package.PriceLabel = Label(package.gameObject, "Price");
            package.BuyButton = Button(package.gameObject, "Buy");
            package.AmountLabel.text = "before";
            package.storeProductId = "missing";
            PanelManager.ShowPanel(package);
            RunPastClips();
            Assert.IsFalse(package.gameObject.activeSelf, "no product: closed on opening");
            Assert.AreEqual("before", package.AmountLabel.text, "its labels stay as they were");

            package.storeProductId = "chips.500";
            PanelManager.ShowPanel(package);
            RunPastClips();
            Assert.IsTrue(package.gameObject.activeSelf);
            Assert.AreEqual(Localization.instance.Format(PanelPopupCashPackage.AmountFormatKey, 500L), package.AmountLabel.text);
            Purchase(1, false);
            RunPastClips();
            Assert.IsTrue(package.gameObject.activeSelf, "a failure leaves it open");
            Purchase(3, true);
            RunPastClips();
            Assert.IsFalse(package.gameObject.activeSelf, "another product's purchase closes it too");
        }

        [Test]
        public void TheMatchOfferClosesOnAGoodPurchaseOnly()
        {
            PanelMatchOfferPopup offer = PanelOf<PanelMatchOfferPopup>("match offer");
            offer.buyButton = Button(offer.gameObject, "Buy");
            offer.firstValueLabel = Label(offer.gameObject, "First");
            PanelManager.ShowPanel(offer);
            RunPastClips();
            offer.SetProduct(ShopInfoManager.GetInstance().FindCashShopInfoById(5));
            Assert.AreEqual(Localization.instance.Format(PanelMatchOfferPopup.ValueFormatKey, "4.5"), offer.firstValueLabel.text);
            Purchase(5, false);
            RunPastClips();
            Assert.IsTrue(offer.gameObject.activeSelf);
            Purchase(1, true);
            RunPastClips();
            Assert.IsFalse(offer.gameObject.activeSelf);
        }

        // Days, hours, minutes and seconds of the time left as .NET's TimeSpan gives them.
        [TestCase(86400L, "HotDealDays 1 0 0 0")]
        [TestCase(86399L, "HotDealHours 0 23 59 59")]
        [TestCase(3599L, "HotDealMinutes 0 0 59 59")]
        [TestCase(59L, "HotDealSeconds 0 0 0 59")]
        [TestCase(2L * 86400 + 3 * 3600 + 4 * 60 + 5, "HotDealDays 2 3 4 5")]
        public void TheHotDealsTimeFormatFollowsTheSizeOfTheTimeLeft(long seconds, string expected)
        {
            string[] parts = expected.Split(' ');
            Assert.AreEqual(Localization.instance.Format(parts[0], int.Parse(parts[1]), int.Parse(parts[2]), int.Parse(parts[3]), int.Parse(parts[4])),
                            PanelHotDealPopup.FormatRemaining(TimeSpan.FromSeconds(seconds)));
        }

        [Test]
        public void AHotDealShowsItsTimeAndClosesAtExpiryOrOnAGoodPurchase()
        {
            PanelHotDealPopup deal = PanelOf<PanelHotDealPopup>("hot deal");
            deal.nameLabel = Label(deal.gameObject, "Name");
            deal.timerLabel = Label(deal.gameObject, "Timer");
            deal.limitedBadge = Child(deal.gameObject, "Limited");
            deal.buyButton = Button(deal.gameObject, "Buy");
            ShopInfoManager.GetInstance().SetProductEndTime(5, 1.5);
            PanelManager.ShowPanel(deal);
            deal.SetProduct(5);
            Assert.AreEqual("Gems", deal.nameLabel.text);
            Assert.IsTrue(deal.limitedBadge.activeSelf, "a sale kind other than 0 is limited");
            StringAssert.StartsWith(Localization.instance.Get(PanelHotDealPopup.SecondsFormatKey).Split('{')[0], deal.timerLabel.text,
                                    "under a minute left");
            // Real time passes until the sale's end.
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (deal.gameObject.activeSelf && clock.Elapsed.TotalSeconds < 20)
            {
                System.Threading.Thread.Sleep(20);
                RunFrame(FrameSeconds);
            }
            Assert.IsFalse(deal.gameObject.activeSelf, "closed at expiry");
            Assert.AreEqual(Localization.instance.Get(PanelHotDealPopup.ExpiredKey), deal.timerLabel.text);

            ShopInfoManager.GetInstance().SetProductEndTime(5, 3600);
            PanelManager.ShowPanel(deal);
            deal.SetProduct(5);
            RunPastClips();
            Purchase(2, false);
            RunPastClips();
            Assert.IsTrue(deal.gameObject.activeSelf, "a failed purchase leaves it open");
            Click(deal.buyButton);
            ShopManager.GetInstance().OnPurchaseResult(true);
            RunPastClips();
            Assert.IsFalse(deal.gameObject.activeSelf, "its own product bought: closed");
            Assert.AreEqual(50, PlayerData.GetInstance().currency0, "the gems credited once");
        }
    }
}
