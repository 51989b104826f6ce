using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The purchase flow over shop tables written by Python: what a package grants, the notices it
    // leaves, and the store's answers that must not grant.
    [TestFixture]
    public class ShopManagerTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();
        readonly List<string> answers = new List<string>();
        bool storeExisted;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            // The store's start names its fields through the web API's vocabulary: a client of
            // this setup, not one another fixture left behind. Made now, since making it gives the
            // store its addresses, which a test may then change.
            SetupFile.Use(SetupFile.Standard() + VMApiTests.Vocabulary);
            VMApi.Discard();
            VMApi.GetInstance();
            ShopManager.Discard();
            answers.Clear();
            storeExisted = PurchaseManager.Instance != null;
            // Products: 1 a ball then chips, 2 an item of type 5 with no amount of its own,
            // 3 one without package items, 4 a repeatable pack of gems.
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<id>1</id><storeId>ball.pack</storeId><type>3</type><enable>1</enable><package>10</package><price>4.99</price>",
                "<id>2</id><storeId>exp.pack</storeId><type>1</type><enable>1</enable><package>20</package><price>0.99</price>",
                "<id>3</id><storeId>empty.pack</storeId><type>1</type><enable>1</enable><package>30</package>",
                "<id>4</id><storeId>gems</storeId><type>0</type><enable>1</enable><package>40</package><repeatable>1</repeatable>"));
            tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows(
                "<package>10</package><itemType>4</itemType><itemId>12</itemId><amount>1</amount>",
                "<package>10</package><itemType>0</itemType><itemId>0</itemId><amount>500</amount>",
                "<package>20</package><itemType>5</itemType><itemId>0</itemId><amount>0</amount>",
                "<package>40</package><itemType>2</itemType><itemId>0</itemId><amount>30</amount>",
                "<package>40</package><itemType>3</itemType><itemId>100</itemId><amount>2</amount>"));
            tables.Write(ShopInfoManager.BallOfferTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.PinOfferTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.ItemValueTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.RefillTableFile, TableFiles.Rows());
            ShopInfoManager.GetInstance().LoadTables();
            ShopManager.GetInstance().AttachPurchaseListener((ok, product) => answers.Add(ok + " " + product.id));
        }

        [TearDown]
        public void AClearShop()
        {
            tables.Remove();
            ShopManager.Discard();
            VMApi.Discard();
            PlayerEquipment.GetInstance().Reset();
            if (!storeExisted && PurchaseManager.Instance != null)
                KorvaEngine.Object.DestroyImmediate(PurchaseManager.Instance.gameObject);
            CleanPopups();
        }

        static CashShopInfo Product(int id)
        {
            return ShopInfoManager.GetInstance().FindCashShopInfoById(id);
        }

        [Test]
        public void ABallThenChipsPackageLeavesNoticesOneThenZeroOnce()
        {
            ShopManager shop = ShopManager.GetInstance();
            PlayerData player = PlayerData.GetInstance();
            player.currency0 = 1000;
            shop.Grant(Product(1), 0, true);
            CollectionAssert.AreEqual(new byte[] { 1, 0 }, shop.GetNotices());
            Assert.IsTrue(PlayerEquipment.GetInstance().HasBall(12));
            Assert.AreEqual(1500, player.currency0);
            shop.Grant(Product(1), 0, true);
            CollectionAssert.AreEqual(new byte[] { 1, 0 }, shop.GetNotices(), "nothing new the second time");
            Assert.AreEqual(2000, player.currency0);
            Assert.AreEqual(2, shop.GetPurchaseCount(1));
            Assert.IsTrue(shop.WasBoughtOnce(1), "not repeatable");

            shop.ClearNotices();
            shop.Grant(Product(4), 0, false);
            Assert.AreEqual(0, shop.GetNotices().Length, "notices off");
            Assert.IsFalse(shop.WasBoughtOnce(4), "repeatable");
        }

        [Test]
        public void TypeFiveAddsThePurchasesExtraAmount()
        {
            ShopManager shop = ShopManager.GetInstance();
            PlayerData player = PlayerData.GetInstance();
            player.money = 100;
            shop.Grant(Product(2), 5000000000L, true);
            Assert.AreEqual(5000000100L, player.money, "the extra amount, not the item's 0");
            shop.Grant(Product(2), 0, true);
            Assert.AreEqual(5000000100L, player.money, "no extra amount adds 0");
        }

        [Test]
        public void KeyedCountersAndTheThirdBalanceAddUp()
        {
            PlayerData player = PlayerData.GetInstance();
            player.currency2 = 5;
            player.SetIntValue((CommonDefine.InGameItem)100, 40);
            ShopManager.GetInstance().Grant(Product(4), 0, true);
            Assert.AreEqual(35, player.currency2);
            Assert.AreEqual(2, player.itemCounts[(CommonDefine.InGameItem)100], "key 100's current value reads 0: 0 + 2, not 40 + 2");
            CollectionAssert.AreEqual(new byte[] { 0, 2 }, ShopManager.GetInstance().GetNotices());
        }

        [Test]
        public void AProductWithoutItemsGrantsNothingAndIsNotCounted()
        {
            ShopManager shop = ShopManager.GetInstance();
            shop.Grant(Product(3), 0, true);
            Assert.AreEqual(0, shop.GetPurchaseCount(3));
            Assert.IsFalse(shop.WasBoughtOnce(3));
            Assert.AreEqual(0, shop.GetNotices().Length);
        }

        // The lobby's badges over offers written by Python: what is payable now (the price below
        // the level threshold under it), owned or off sale not counted; new markers; the soonest
        // running sale of the type-4 products.
        [Test]
        public void TheBadgesCountPayableOffersNewMarkersAndTheNextSaleEnd()
        {
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<id>1</id><storeId>a</storeId><type>4</type><enable>1</enable><package>10</package><saleKind>1</saleKind>",
                "<id>2</id><storeId>b</storeId><type>4</type><enable>1</enable><package>10</package><saleKind>1</saleKind>",
                "<id>3</id><storeId>c</storeId><type>4</type><enable>1</enable><package>10</package><saleKind>1</saleKind>",
                "<id>5</id><storeId>d</storeId><type>5</type><enable>1</enable><package>10</package><new>1</new>"));
            tables.Write(ShopInfoManager.BallOfferTableFile, TableFiles.Rows(
                "<id>1</id><ballId>11</ballId><level>5</level><currencyBelow>0</currencyBelow><priceBelow>100</priceBelow>" +
                "<currencyFrom>1</currencyFrom><priceFrom>5000</priceFrom><onSale>1</onSale>",
                "<id>2</id><ballId>12</ballId><currencyFrom>1</currencyFrom><priceFrom>2000</priceFrom><onSale>1</onSale>",
                "<id>3</id><ballId>13</ballId><currencyFrom>1</currencyFrom><priceFrom>1</priceFrom><onSale>2</onSale>",
                "<id>4</id><ballId>14</ballId><currencyFrom>1</currencyFrom><priceFrom>1</priceFrom><onSale>1</onSale>"));
            tables.Write(ShopInfoManager.PinOfferTableFile, TableFiles.Rows(
                "<id>1</id><pinSetId>21</pinSetId><currency>0</currency><price>100</price><onSale>1</onSale>",
                "<id>2</id><pinSetId>22</pinSetId><currency>1</currency><price>1</price><onSale>0</onSale><new>3</new>"));
            ShopInfoManager.GetInstance().LoadTables();
            ShopManager shop = ShopManager.GetInstance();
            PlayerData player = PlayerData.GetInstance();
            PlayerEquipment.GetInstance().AddBall(14);
            player.currency0 = 100;
            player.money = 2000;
            var cases = new[]
            {
                new { level = 4, expected = 3, why = "ball 1 at its 100 below level 5, ball 2 at 2000, pin set 1" },
                new { level = 5, expected = 2, why = "from level 5 ball 1 costs 5000 of the total" },
            };
            foreach (var c in cases)
            {
                player.level = c.level;
                Assert.AreEqual(c.expected, shop.CountAffordableOffers(), c.why);
            }
            player.money = 1999;
            Assert.AreEqual(1, shop.CountAffordableOffers(), "one short of ball 2: only the pin set");

            Assert.IsFalse(shop.HasNewProducts(), "a new marker of type 5 does not count");
            Assert.IsTrue(shop.HasNewPinOffers(), "pin set 2, though off sale");

            System.TimeSpan next;
            Assert.IsFalse(shop.GetNextSaleEnd(out next), "no sale end recorded yet");
            ShopInfoManager.GetInstance().SetProductEndTime(1, 3600.0);
            ShopInfoManager.GetInstance().SetProductEndTime(2, 600.0);
            ShopInfoManager.GetInstance().SetProductEndTime(3, -5.0);
            Assert.IsTrue(shop.GetNextSaleEnd(out next));
            Assert.That(next.TotalSeconds > 590 && next.TotalSeconds <= 600, "the soonest running sale: " + next);

            shop.SetPurchaseCount(1, 2);
            shop.SetPurchaseCount(3, 4);
            shop.SetPurchaseCount(5, 7);
            Assert.AreEqual(6, shop.GetTypePurchaseCount((CommonDefine.ProductType)4));
        }

        [Test]
        public void AnAnswerWithNothingPendingIsIgnoredAndAFailureGrantsNothing()
        {
            ShopManager shop = ShopManager.GetInstance();
            shop.OnPurchaseResult(true);
            shop.OnPurchaseResult(false);
            Assert.AreEqual(0, answers.Count, "no listener call without a purchase");
            Assert.AreEqual(0, shop.GetPurchaseCount(1));

            // No purchase server is set: the store's start fails at once.
            PurchaseManager.GetInstance().SetAddresses("", "");
            PlayerData.GetInstance().currency0 = 0;
            shop.Buy(1);
            Assert.IsFalse(shop.IsPurchasing(), "the failure clears the pending product");
            CollectionAssert.AreEqual(new[] { "False 1" }, answers);
            Assert.AreEqual(0, PlayerData.GetInstance().currency0);
            Assert.AreEqual(0, shop.GetPurchaseCount(1));
            shop.Buy(99);
            Assert.IsFalse(shop.IsPurchasing(), "an unknown product is ignored");
        }
    }
}
