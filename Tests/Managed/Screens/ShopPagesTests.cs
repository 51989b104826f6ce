using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The shop's currency and package pages, its header and its tab bar, over shop tables written
    // as the table files are: which products a page lists, what a slot shows (layout by amount
    // text, price from the store or the fallback, sale countdown formats, sold out), the header's
    // count-up of currency 1 and the tabs' badges and states.
    [TestFixture]
    public class ShopPagesTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();

        // Products: type 0: 1 (visible, 500 gold, package 1), 2 (hidden); type 1: 3 (discount 20,
        // 123,456,789 chips against 1,000, package 2); type 4: 4 (always on sale), 5 (a timed sale,
        // package 3), 6 (not repeatable).
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            SetupFile.Use(SetupFile.Standard());
            UseEnglishTexts();
            ShopManager.Discard();
            GameUtil.SetClockOffset(TimeSpan.Zero);
            PlayerData.GetInstance().currency0 = 0;
            PlayerData.GetInstance().money = 100;
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<text1>Gold pile</text1><storeId>gold.1</storeId><id>1</id><type>0</type><package>1</package><repeatable>1</repeatable>" +
                "<price>499</price><flag1>1</flag1><order>2</order><onSale>1</onSale><enable>1</enable>",
                "<text1>Hidden</text1><storeId>gold.2</storeId><id>2</id><type>0</type><package>1</package><order>1</order><onSale>0</onSale><enable>1</enable>",
                "<text1>Chip tower</text1><storeId>chips.1</storeId><id>3</id><type>1</type><package>2</package><price>999</price>" +
                "<order>1</order><onSale>1</onSale><new>20</new><enable>1</enable>",
                "<text1>Starter</text1><text2>For a start</text2><storeId>pack.1</storeId><id>4</id><type>4</type><package>1</package>" +
                "<repeatable>1</repeatable><reference>1999</reference><price>999</price><order>1</order><onSale>1</onSale><enable>1</enable>",
                "<text1>Weekend</text1><storeId>pack.2</storeId><id>5</id><type>4</type><package>3</package><repeatable>1</repeatable>" +
                "<saleKind>1</saleKind><order>2</order><onSale>1</onSale><new>30</new><enable>1</enable>",
                "<text1>Once</text1><storeId>pack.3</storeId><id>6</id><type>4</type><package>1</package><repeatable>0</repeatable>" +
                "<order>3</order><onSale>1</onSale><enable>1</enable>"));
            tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows(
                "<package>1</package><itemType>0</itemType><value>0</value><amount>500</amount><last>9</last>",
                "<package>2</package><itemType>1</itemType><value>1000</value><amount>123456789</amount><last>1</last>",
                "<package>3</package><itemType>1</itemType><value>0</value><amount>10</amount><last>0</last>"));
            tables.Write(ShopInfoManager.BallOfferTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.PinOfferTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.ItemValueTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.RefillTableFile, TableFiles.Rows());
            ShopInfoManager.GetInstance().LoadTables();
        }

        [TearDown]
        public void AStopPages()
        {
            tables.Remove();
            ShopManager.Discard();
            GameUtil.SetClockOffset(TimeSpan.Zero);
            CleanPopups();
        }

        ShopAmountLayout Layout(GameObject parent, string name, int key)
        {
            GameObject root = Child(parent, name);
            var layout = new ShopAmountLayout { key = key };
            layout.firstObject = Child(root, "First");
            layout.secondObject = Child(root, "Second");
            layout.amountLabel = Label(layout.secondObject, "Amount");
            layout.secondAmountLabel = Label(layout.secondObject, "Normal");
            layout.stretchTransform = Child(layout.secondObject, "Strike").transform;
            layout.amountLabelCopy = Label(layout.firstObject, "Amount");
            return layout;
        }

        ShopProductSlot ProductSlot(GameObject parent)
        {
            GameObject slotObject = Child(parent, "template");
            ShopProductSlot slot = slotObject.AddComponent<ShopProductSlot>();
            slot.priceLabel = Label(slotObject, "Price");
            slot.iconSprite = Child(slotObject, "Icon").AddComponent<UISprite>();
            slot.amountLayouts = new List<ShopAmountLayout> { Layout(slotObject, "Short", 4), Layout(slotObject, "Long", 7) };
            slot.bestMark = Child(slotObject, "Best");
            slot.buyButton = Button(slotObject, "Buy");
            slot.discountBadge = Child(slotObject, "Discount");
            slot.discountLabel = Label(slot.discountBadge, "DiscountLabel");
            return slot;
        }

        PanelShopProductList ProductPage(int type)
        {
            PanelShopProductList page = PanelOf<PanelShopProductList>("products " + type);
            page.productType = type;
            page.table = Child(page.gameObject, "Table").AddComponent<UITable>();
            page.table.columns = 1;
            page.slotTemplate = ProductSlot(page.gameObject).gameObject;
            return page;
        }

        ShopPackageSlot PackageSlot(GameObject parent)
        {
            GameObject slotObject = Child(parent, "template");
            ShopPackageSlot slot = slotObject.AddComponent<ShopPackageSlot>();
            slot.discountedNameLabel = Label(slotObject, "DiscountedName");
            slot.nameLabel = Label(slotObject, "Name");
            slot.limitedBadge = Child(slotObject, "Limited");
            slot.countdownLabel = Label(slot.limitedBadge, "Countdown");
            slot.descriptionLabel = Label(slotObject, "Description");
            slot.discountBadge = Child(slotObject, "Discount");
            slot.discountLabel = Label(slot.discountBadge, "DiscountLabel");
            slot.firstPriceLabel = Label(slotObject, "FirstPrice");
            slot.secondPriceLabel = Label(slotObject, "SecondPrice");
            slot.buyButton = Button(slotObject, "Buy");
            slot.soldOutMark = Child(slotObject, "SoldOut");
            return slot;
        }

        PanelShopPackageList PackagePage()
        {
            PanelShopPackageList page = PanelOf<PanelShopPackageList>("packages");
            page.grid = Child(page.gameObject, "Grid").AddComponent<UIGrid>();
            page.slotTemplate = PackageSlot(page.gameObject).gameObject;
            return page;
        }

        static T SlotOf<T>(List<GameObject> slots, int productId) where T : Component
        {
            foreach (GameObject slot in slots)
            {
                var product = slot.GetComponent<ShopProductSlot>();
                var package = slot.GetComponent<ShopPackageSlot>();
                if ((product != null && product.Product.id == productId) || (package != null && package.Product.id == productId))
                    return slot.GetComponent<T>();
            }
            return null;
        }

        [Test]
        public void AProductPageListsTheVisibleProductsOfItsTypeWithTheirAmountsAndPrices()
        {
            PanelShopProductList gold = ProductPage(0);
            PanelManager.ShowPanel(gold);
            RunPastClips();
            Assert.AreEqual(1, gold.Slots.Count, "the hidden product is not listed");
            Assert.AreEqual("product-000002", gold.Slots[0].name);
            Assert.IsFalse(gold.slotTemplate.activeSelf, "the template stays hidden");
            ShopProductSlot pile = gold.Slots[0].GetComponent<ShopProductSlot>();
            Assert.AreEqual("$4.99", pile.priceLabel.text, "no store text: the fallback format of the table's price");
            Assert.AreEqual(0, pile.GetShownLayout(), "\"500\" fits the 4-character layout");
            Assert.IsTrue(pile.amountLayouts[0].firstObject.activeSelf, "no normal amount: the plain layout");
            Assert.AreEqual("500", pile.amountLayouts[0].amountLabelCopy.text);
            Assert.IsTrue(pile.bestMark.activeSelf && !pile.discountBadge.activeSelf, "the best mark without a discount");
            Assert.AreEqual(ShopProductSlot.IconNames[0][ShopProductSlot.IconNames[0].Length - 1], pile.iconSprite.spriteName,
                "icon index 9 beyond the list: its last icon");

            // The store's own price text wins; a reopening rebuilds the list from new slots.
            PurchaseManager.GetInstance().SetProductInfo("chips.1", "9,99 €", "", "", "", "");
            PanelShopProductList chips = ProductPage(1);
            PanelManager.ShowPanel(chips);
            RunPastClips();
            ShopProductSlot tower = chips.Slots[0].GetComponent<ShopProductSlot>();
            Assert.AreEqual("9,99 €", tower.priceLabel.text);
            Assert.AreEqual(1, tower.GetShownLayout(), "\"123.46M\" is longer than the last key (7): the last layout");
            ShopAmountLayout shown = tower.amountLayouts[1];
            Assert.IsTrue(shown.secondObject.activeSelf && !shown.firstObject.activeSelf, "more than the normal 1,000: both amounts");
            Assert.AreEqual("123.46M", shown.amountLabel.text);
            Assert.AreEqual("1000", shown.secondAmountLabel.text);
            Assert.AreEqual(LabelHelper.MeasureText(shown.secondAmountLabel, "1000").x + 8f, shown.stretchTransform.localScale.x, 1e-4,
                "the strike line spans the normal amount's print and 8 more");
            Assert.IsTrue(tower.discountBadge.activeSelf && !tower.bestMark.activeSelf);
            Assert.AreEqual("-20%", tower.discountLabel.text);
            GameObject first = chips.Slots[0];
            chips.Close();
            RunPastClips();
            PanelManager.ShowPanel(chips);
            RunPastClips();
            Assert.IsTrue(first == null, "the old slot is destroyed, not reused");
            Assert.AreEqual(1, chips.Slots.Count);
        }

        // The video offer's amount is the account reward of type 11 (the free-chips screen's video
        // reward), in the small label below 10,000 and the large one from there; a periodic entry of
        // type 11 alone, or a reward of another kind, shows no amount.
        // (account row's kind and amount or -1 for none, periodic entry: small text, large text)
        [TestCase(1, 500, false, "500", null)]
        [TestCase(1, 9999, true, "9999", null)]
        [TestCase(1, 10000, false, null, "10000")]
        [TestCase(2, 500, false, null, null)]
        [TestCase(-1, 0, true, null, null)]
        public void TheVideoOfferShowsTheAccountRewardOfTypeEleven(int kind, int amount, bool periodic, string small, string large)
        {
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            var video = (CommonDefine.RewardType)11;
            if (kind >= 0)
                rewards.rewards[video] = new AccountRewardInfo(11, kind, 0, amount, 0);
            if (periodic)
            {
                rewards.periodicRows[92] = new AccountPeriodicRewardInfo((int)CommonDefine.PeriodicRewardType.VideoOffer, 0, 1, 1, 0, 777);
                rewards.SetState(CommonDefine.PeriodicRewardType.VideoOffer, 1, 0);
            }
            try
            {
                GameObject root = Make("VideoOffer");
                ShopVideoOfferSlot slot = root.AddComponent<ShopVideoOfferSlot>();
                slot.smallAmountLabel = Label(root, "Small");
                slot.largeAmountLabel = Label(root, "Large");
                slot.smallAmountLabel.gameObject.SetActive(false);
                slot.largeAmountLabel.gameObject.SetActive(false);
                root.SetActive(false);
                slot.Show();
                Assert.IsTrue(root.activeSelf, "the slot shows");
                Assert.AreEqual(small != null, slot.smallAmountLabel.gameObject.activeSelf, "the small label");
                Assert.AreEqual(large != null, slot.largeAmountLabel.gameObject.activeSelf, "the large label");
                if (small != null)
                    Assert.AreEqual(small, slot.smallAmountLabel.text);
                if (large != null)
                    Assert.AreEqual(large, slot.largeAmountLabel.text);
            }
            finally
            {
                rewards.rewards.Remove(video);
                rewards.periodicRows.Remove(92);
                rewards.currentStep.Remove(CommonDefine.PeriodicRewardType.VideoOffer);
                rewards.timer.Remove(CommonDefine.PeriodicRewardType.VideoOffer);
            }
        }

        [Test]
        public void ACountdownTakesTheFormatOfItsLargestUnit()
        {
            // Expected texts from the language file's formats (days, hours, minutes, seconds).
            var cases = new[]
            {
                new { left = TimeSpan.FromDays(1), text = "1d 0h left" },
                new { left = new TimeSpan(1, 3, 4, 5), text = "1d 3h left" },
                new { left = TimeSpan.FromHours(1), text = "1h 0m left" },
                new { left = TimeSpan.FromSeconds(3599), text = "59m 59s left" },
                new { left = TimeSpan.FromSeconds(60), text = "1m 0s left" },
                new { left = TimeSpan.FromSeconds(59), text = "59s left" },
                new { left = TimeSpan.Zero, text = "Sale ended" },
                new { left = TimeSpan.FromSeconds(-5), text = "Sale ended" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.text, ShopPackageSlot.CountdownText(c.left), c.left.ToString());
        }

        [Test]
        public void PackagesShowTheirSaleAndTurnSoldOutWhenItEnds()
        {
            ShopInfoManager.GetInstance().SetProductEndTime(5, 59.5);
            PanelShopPackageList page = PackagePage();
            PanelManager.ShowPanel(page);
            RunPastClips();
            CollectionAssert.AreEqual(new[] { "package-000001", "package-000002", "package-000003" }, page.Slots.ConvertAll(s => s.name));
            ShopPackageSlot starter = SlotOf<ShopPackageSlot>(page.Slots, 4);
            ShopPackageSlot weekend = SlotOf<ShopPackageSlot>(page.Slots, 5);
            Assert.AreEqual("Starter", starter.nameLabel.text);
            Assert.AreEqual("", starter.discountedNameLabel.text);
            Assert.AreEqual("For a start", starter.descriptionLabel.text);
            Assert.AreEqual("$19.99", starter.firstPriceLabel.text);
            Assert.AreEqual("$9.99", starter.secondPriceLabel.text);
            Assert.IsFalse(starter.limitedBadge.activeSelf, "sale kind 0 is not limited");
            Assert.AreEqual("Weekend", weekend.discountedNameLabel.text, "a discount moves the name");
            Assert.AreEqual("", weekend.nameLabel.text);
            Assert.IsTrue(weekend.discountBadge.activeSelf);
            Assert.IsTrue(weekend.limitedBadge.activeSelf);
            Assert.AreEqual("59s left", weekend.countdownLabel.text, "59 seconds: the second format");

            // Within one second the label is not written again.
            weekend.countdownLabel.text = "kept";
            RunFrames(1);
            Assert.AreEqual("kept", weekend.countdownLabel.text);

            // Once the sale has ended the slot shows its sold-out mark; a rebuild drops it.
            Assert.IsTrue(weekend.buyButton.activeSelf && !weekend.soldOutMark.activeSelf);
            GameUtil.SetClockOffset(TimeSpan.FromSeconds(61));
            RunFrames(1);
            Assert.AreEqual("Sale ended", weekend.countdownLabel.text);
            Assert.IsTrue(!weekend.buyButton.activeSelf && weekend.soldOutMark.activeSelf, "ended: sold out");
            // A bought product that is bought once turns sold out too.
            ShopPackageSlot once = SlotOf<ShopPackageSlot>(page.Slots, 6);
            ShopManager.GetInstance().RecordBoughtOnce(6);
            RunFrames(1);
            Assert.IsTrue(once.soldOutMark.activeSelf && !once.buyButton.activeSelf);
            page.Rebuild();
            CollectionAssert.AreEqual(new[] { "package-000001", "package-000003" }, page.Slots.ConvertAll(s => s.name),
                "the ended sale is gone after a rebuild");
        }

        PanelShopResult Header()
        {
            PanelShopResult header = PanelOf<PanelShopResult>("header");
            header.titleLabel = Label(header.gameObject, "title");
            header.currency0Label = Label(header.gameObject, "currency0");
            header.currency1Label = Label(header.gameObject, "currency1");
            header.currency0Button = Button(header.gameObject, "currency0 button");
            header.currency1Button = Button(header.gameObject, "currency1 button");
            header.balanceAnimation = Child(header.gameObject, "balance").AddComponent<Animation>();
            foreach (string clip in new[] { "gain", "loss", "idle" })
                header.balanceAnimation.AddClip(Clip(1f, 1.2f), clip);
            header.gainClip = "gain";
            header.lossClip = "loss";
            header.idleClip = "idle";
            return header;
        }

        // Currency 1's label at the end of each 0.1 s frame while it counts from 100 to 250 over
        // 1.616 s, as Tests/Managed/Screens/count_up_oracle.py computes the count-up (single
        // precision, the shown value cut toward zero).
        static readonly string[] CountUpFrames =
        {
            "109", "118", "127", "137", "146", "155", "164", "174", "183", "192", "202", "211", "220", "229", "239", "248", "250",
        };

        [Test]
        public void TheHeaderCountsCurrencyOneWithTheGainOrLossClip()
        {
            PanelShopResult header = Header();
            PanelManager.ShowPanel(header);
            RunFrames(2);
            Assert.AreEqual("100", header.currency1Label.text);
            Assert.IsTrue(header.balanceAnimation.IsPlaying("idle"));
            PlayerData.GetInstance().currency0 = 42;
            RunFrame(0.1f);
            Assert.AreEqual("42", header.currency0Label.text, "currency 0 is shown at once");

            PlayerData.GetInstance().money = 250;
            RunFrame(0.1f);
            Assert.IsTrue(header.balanceAnimation.IsPlaying("gain"), "a rise plays the gain clip");
            var seen = new List<string>();
            for (int i = 0; i < CountUpFrames.Length; ++i)
            {
                RunFrame(0.1f);
                seen.Add(header.currency1Label.text);
            }
            CollectionAssert.AreEqual(CountUpFrames, seen);

            PlayerData.GetInstance().money = 90;
            RunFrame(0.1f);
            Assert.IsTrue(header.balanceAnimation.IsPlaying("loss"), "a fall plays the loss clip");
            RunFrames(120);
            Assert.AreEqual("90", header.currency1Label.text);
        }

        [Test]
        public void TheTabsOpenTheirStatesAndShowBadges()
        {
            Shop();
            PanelShopTabs tabs = PanelOf<PanelShopTabs>("tabs");
            for (int k = 0; k < tabs.tabButtons.Length; ++k)
                tabs.tabButtons[k] = Button(tabs.gameObject, "tab " + (k + 1));
            for (int k = 0; k < tabs.productBadges.Length; ++k)
                tabs.productBadges[k] = Child(tabs.gameObject, "badge " + k);
            tabs.ballOffersNewBadge = Child(tabs.gameObject, "ball badge");
            tabs.pinOffersNewBadge = Child(tabs.gameObject, "pin badge");
            shop.fixedPanel = tabs;
            ShopUI.OpenState3();
            RunPastClips();
            // Type 1 has the discounted product: the second product badge (types 0, 1, 3, 2).
            CollectionAssert.AreEqual(new[] { false, true, false, false }, Array.ConvertAll(tabs.productBadges, b => b.activeSelf));
            Assert.IsFalse(tabs.ballOffersNewBadge.activeSelf || tabs.pinOffersNewBadge.activeSelf);
            Click(tabs.tabButtons[6]);
            RunPastClips();
            Click(tabs.tabButtons[0]);
            RunPastClips();
            CollectionAssert.AreEqual(new[] { 3, 7, 1 }, shop.GetHistory(), "tab k opens state k");
        }
    }
}
