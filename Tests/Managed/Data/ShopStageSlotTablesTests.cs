using System;
using System.Collections.Generic;
using System.Linq;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The shop, slot-machine and stage tables from Python-written files: what a row becomes, the
    // rows dropped by rule, the rows left out for a repeated id, and the lookups.
    [TestFixture]
    public class ShopStageSlotTablesTests : GameFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseTables()
        {
            Application.RegisterLogCallback(null);
            m_Tables.Remove();
            DestroyMade();
        }

        static T Fresh<T>()
        {
            return (T)Activator.CreateInstance(typeof(T), true);
        }

        bool Reported(string file, int record, string what)
        {
            return m_Log.Exists(line => line.Contains("Table " + file + ", record " + record + ":") && line.Contains(what));
        }

        string Log() { return string.Join("\n", m_Log.ToArray()); }

        [Test]
        public void ShopRowsByTheirEnableListsAndTypes()
        {
            m_Tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<id>1</id><storeId>gems.small</storeId><type>1</type><enable>0,1</enable><saleKind>2</saleKind><saleHours>2</saleHours>" +
                "<price>499</price><reference>1250</reference><text2>one\\ntwo</text2><repeatable>1</repeatable>",
                "<id>2</id><storeId>gems.off</storeId><type>1</type><enable>0</enable>",
                "<id>3</id><storeId>gems.none</storeId><type>1</type>",
                "<id>4</id><storeId>odd.type</storeId><type>7</type><enable>1</enable>",
                "<id>1</id><storeId>gems.again</storeId><type>3</type><enable>1</enable>",
                "<id>6</id><storeId>pack</storeId><type>99</type><enable>1</enable><package>40</package><saleKind>5</saleKind>"));
            m_Tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows(
                "<package>40</package><itemType>1</itemType><itemId>7</itemId><amount>3000000000</amount>",
                "<package>40</package><itemType>4</itemType><itemId>12</itemId><amount>1</amount>"));
            m_Tables.Write(ShopInfoManager.BallOfferTableFile, TableFiles.Rows("<id>1</id><ballId>9</ballId><name>Red</name>"));
            m_Tables.Write(ShopInfoManager.PinOfferTableFile, TableFiles.Rows("<id>1</id><pinSetId>3</pinSetId><onSale>1</onSale>"));
            m_Tables.Write(ShopInfoManager.ItemValueTableFile, TableFiles.Rows(
                "<id>1</id><itemKey>100</itemKey><value2>44</value2>", "<id>2</id><itemKey>7</itemKey><value2>3</value2>"));
            m_Tables.Write(ShopInfoManager.RefillTableFile, TableFiles.Rows(
                "<id>1</id><lower>0</lower><upper>100</upper><offer>11</offer>",
                "<id>2</id><lower>101</lower><upper>5000000000</upper><offer>12</offer>",
                "<id>2</id><lower>0</lower><upper>9</upper><offer>13</offer>"));
            var shop = Fresh<ShopInfoManager>();
            shop.LoadTables();
            CollectionAssert.AreEqual(new[] { "gems.small", "pack" }, shop.GetStoreProductIds());
            CashShopInfo small = shop.FindCashShopInfo("gems.small");
            Assert.AreEqual(7200f, small.saleSeconds, "2 hours");
            Assert.AreEqual(4.99f, small.price, 1e-6f);
            Assert.AreEqual(12.5f, small.referenceAmount, 1e-5f);
            Assert.AreEqual("one\ntwo", small.text2);
            Assert.IsTrue(small.repeatable);
            Assert.AreSame(small, shop.FindCashShopInfoById(1), "the first of a repeated id stays");
            Assert.AreEqual(1, shop.GetProducts((CommonDefine.ProductType)1).Length);
            Assert.AreEqual(0, shop.GetProducts((CommonDefine.ProductType)3).Length);
            Assert.AreEqual(0, shop.GetProducts((CommonDefine.ProductType)7).Length, "type 7 is no shop type");
            Assert.IsNull(shop.FindCashShopInfoById(4));
            Assert.IsTrue(Reported(ShopInfoManager.ProductTableFile, 5, "listed twice"), Log());
            Assert.AreEqual(3000000000L, shop.GetPackageItems(40)[0].amount);
            Assert.AreEqual(12, shop.GetPackageItems(40)[1].itemId);
            Assert.IsNull(shop.GetPackageItems(41));
            Assert.IsNull(shop.GetFirstPackageItem(41));
            Assert.AreEqual(GameConfig.GetInstance().Item100Value, shop.GetItemValue(100), "the configuration's, not the table's 44");
            Assert.AreEqual(3, shop.GetItemValue(7));
            Assert.AreEqual(0, shop.GetItemValue(8));
            Assert.AreEqual(11, shop.FindRefill(100).offer, "the upper bound is inside");
            Assert.AreEqual(12, shop.FindRefill(101).offer);
            Assert.AreEqual(12, shop.FindRefill(5000000000L).offer);
            Assert.IsNull(shop.FindRefill(5000000001L));
            Assert.IsNull(shop.FindRefill(-1));
            Assert.AreEqual(11, shop.GetRefill(1).offer);
            Assert.AreEqual(12, shop.GetRefill(2).offer, "the first of a repeated refill stays");

            Assert.IsTrue(shop.IsTimedProduct(6));
            Assert.IsTrue(shop.IsOnSale(6), "no end time yet");
            TimeSpan left;
            Assert.IsFalse(shop.GetSaleRemaining(shop.FindCashShopInfoById(6), out left));
            shop.SetProductEndTime(6, 3600);
            Assert.IsTrue(shop.IsOnSale(6));
            Assert.IsTrue(shop.GetSaleRemaining(shop.FindCashShopInfoById(6), out left));
            Assert.IsTrue(left > TimeSpan.FromMinutes(59) && left <= TimeSpan.FromHours(1), left.ToString());
            shop.SetProductEndTime(6, -1);
            Assert.IsFalse(shop.IsOnSale(6), "the end has passed");
            shop.SetProductEndTime(6, double.MaxValue);
            Assert.IsTrue(shop.IsOnSale(6), "a far end is held to the calendar");
        }

        [Test]
        public void ASlotPayoutGradesByItsPlaceInTheList()
        {
            m_Tables.Write(SlotMachineInfoManager.IconTableFile, TableFiles.Rows(
                "<id>1</id><ticket>0</ticket><payout>5</payout><value1>1</value1><value2>2</value2><value3>3</value3>",
                "<id>2</id><ticket>0</ticket><payout>9</payout>",
                "<id>3</id><ticket>1</ticket><payout>4</payout>",
                "<id>2</id><ticket>1</ticket><payout>99</payout>"));
            m_Tables.Write(SlotMachineInfoManager.PayoutTableFile, TableFiles.Rows(
                "<ticket>0</ticket><key>20</key><pay1>1</pay1><weight1>5</weight1><pay2>2</pay2><weight2>0</weight2>" +
                "<pay3>3</pay3><weight3>1</weight3><pay4>4</pay4><weight4>1</weight4><pay5>3</pay5><weight5>1</weight5>" +
                "<pay6>8</pay6><weight6>1</weight6><pay7>10</pay7><weight7>2</weight7>",
                "<ticket>1</ticket><key>10</key><pay1>50</pay1><weight1>0</weight1>"));
            var slot = Fresh<SlotMachineInfoManager>();
            slot.LoadTables();
            CollectionAssert.AreEqual(new[] { 1, 3, 4, 3, 8, 10 }, slot.GetPayoutValues(20), "positions with a weight");
            CollectionAssert.IsEmpty(slot.GetPayoutValues(10), "every weight 0");
            CollectionAssert.AreEqual(new[] { 1 }, slot.GetPayoutValues(30), "no row");
            Assert.AreEqual(20, slot.GetTicketValue((CommonDefine.SlotMachineTicketType)0));
            Assert.AreEqual(0, slot.GetTicketValue((CommonDefine.SlotMachineTicketType)2), "no row");
            Assert.IsTrue(Reported(SlotMachineInfoManager.IconTableFile, 4, "listed twice"), Log());
            Assert.AreEqual(10, slot.GetSmallestKeyValue());
            Assert.AreEqual(10, slot.GetLargestPayoutValue());
            Assert.AreEqual(9, slot.GetLargestIconPayout());
            Assert.AreEqual(90, slot.GetMaxWin((CommonDefine.SlotMachineTicketType)0));
            Assert.AreEqual(40, slot.GetMaxWin((CommonDefine.SlotMachineTicketType)1), "the running largest payout");
            Assert.AreEqual(0, slot.GetMaxWin((CommonDefine.SlotMachineTicketType)5));
            Assert.AreEqual(-1, slot.GetIconTicketType(7));
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, slot.GetIconValues(1));
            CollectionAssert.AreEqual(new[] { 0, 0, 0 }, slot.GetIconValues(7));

            GameConfig config = GameConfig.GetInstance();
            config.Set("SlotGradeLow", "3");
            config.Set("SlotGradeHigh", "5");
            try
            {
                Assert.AreEqual(0, slot.Evaluate(20, 1), "position 0");
                Assert.AreEqual(0, slot.Evaluate(20, 3), "3 first stands at position 1");
                Assert.AreEqual(1, slot.Evaluate(20, 8), "position 4");
                Assert.AreEqual(2, slot.Evaluate(20, 10), "position 5");
                Assert.AreEqual(0, slot.Evaluate(20, 77), "not in the list");
                Assert.AreEqual(0, slot.Evaluate(10, 50), "an empty list");
                Assert.AreEqual(0, slot.Evaluate(99, 10), "no row");
            }
            finally
            {
                config.Set("SlotGradeLow", "0");
                config.Set("SlotGradeHigh", "0");
            }
        }

        [Test]
        public void StagesFeesAndModes()
        {
            m_Tables.Write(StageInfoManager.StageTableFile, TableFiles.Rows(
                "<id>1</id><kind>0</kind><scenery>lane_wood</scenery><factor>20</factor><requiredBalance>500</requiredBalance>" +
                "<lowestLevel>3</lowestLevel><highestLevel>9</highestLevel><duration>4</duration>",
                "<id>2</id><kind>1</kind><duration>10</duration>",
                "<id>1</id><kind>1</kind><scenery>again</scenery>",
                "<id>4</id><kind>0</kind><requiredBalance>200</requiredBalance><flag2>3</flag2>"));
            m_Tables.Write(StageInfoManager.EntryFeeTableFile, TableFiles.Rows(
                "<stage>1</stage><playCount>1</playCount><count>1</count><amount>100</amount>",
                "<stage>1</stage><playCount>2</playCount><count>2</count><amount>150</amount>",
                "<stage>1</stage><playCount>3</playCount><count>3</count><amount>5000000000</amount>"));
            m_Tables.Write(StageInfoManager.ModeTableFile, TableFiles.Rows(
                "<stage>1</stage><mode1>1</mode1><mode2>1</mode2><mode3>1</mode3><mode4>1</mode4><mode5>1</mode5><mode6>1</mode6><mode7>1</mode7>",
                "<stage>2</stage><mode2>1</mode2><mode7>2</mode7>"));
            var stages = Fresh<StageInfoManager>();
            stages.LoadTables();
            CollectionAssert.AreEqual(new[] { 1, 2, 4 }, stages.GetStages().Select(s => s.id).ToArray());
            StageInfo first = stages.FindStage(1);
            Assert.AreEqual("lane_wood", first.sceneryName, "the first of a repeated id stays");
            Assert.AreEqual(0.8f, first.factor, 1e-6f);
            Assert.AreEqual(1f, stages.FindStage(2).factor);
            Assert.IsTrue(first.IsLevelInRange(3) && first.IsLevelInRange(9) && !first.IsLevelInRange(10));
            Assert.IsTrue(stages.FindStage(2).IsLevelInRange(-1) && !stages.FindStage(2).IsLevelInRange(0), "no level fields: -1 to -1");
            Assert.IsTrue(first.HasRequiredBalance(500) && !first.HasRequiredBalance(499));
            Assert.IsTrue(stages.FindStage(4).flag2 && !stages.FindStage(4).flag1);
            Assert.AreEqual(200L, stages.GetLowestRequiredBalance());
            Assert.AreEqual(300L, stages.GetTotalKind1Duration());
            Assert.AreEqual(1, stages.GetEntryFee(1, 0).count, "count 0 takes the row of 1");
            Assert.AreEqual(3, stages.GetEntryFee(1, 7).count, "count 7 the row of 3");
            Assert.AreEqual(150L, stages.GetEntryFee(1, 2).amount);
            Assert.AreEqual(5000000000L, stages.GetEntryFee(1, 3).amount);
            Assert.IsNull(stages.GetEntryFee(2, 1));
            m_Tables.Write(StageInfoManager.EntryFeeTableFile, TableFiles.Rows(
                "<stage>5</stage><playCount>1</playCount><count>1</count><amount>10</amount>",
                "<stage>5</stage><playCount>2</playCount><count>1</count><amount>20</amount>",
                "<stage>5</stage><playCount>5</playCount><count>0</count><amount>50</amount>"));
            var gapped = Fresh<StageInfoManager>();
            gapped.LoadTables();
            long[] gapFees = { 10, 10, 20, 20, 20, 50, 50 };
            for (int playCount = 0; playCount < gapFees.Length; ++playCount)
                Assert.AreEqual(gapFees[playCount], gapped.GetEntryFee(5, playCount).amount, "a play count the table skips takes the row below it: " + playCount);
            CollectionAssert.AreEqual(new[] { 1, 2, 3, 4, 5, 6, 0 }, stages.GetModes(1));
            CollectionAssert.AreEqual(new[] { 2 }, stages.GetModes(2), "a flag counts when it is 1");
            Assert.IsTrue(stages.IsModeAllowed(1, 0) && !stages.IsModeAllowed(2, 0) && !stages.IsModeAllowed(4, 1));
            stages.SetStageServerValue(2, 17);
            stages.SetStageServerValue(9, 17);
            Assert.AreEqual(17, stages.FindStage(2).serverValue);
        }
    }
}
