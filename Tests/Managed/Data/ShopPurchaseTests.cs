using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The cash shop's purchase through the real purchase path: tools/WebApiServer as the purchase
    // server (its ledger credits each order once) and the store and attribution stand-ins, whose
    // call log shows what reached them. A second Buy while the store has not answered must not
    // swap the product granted, and the revenue is reported once per purchase.
    [TestFixture]
    public class ShopPurchaseTests : HttpFixture
    {
        const string Transaction = "{\"productIdentifier\":\"ball.pack\",\"transactionIdentifier\":\"T-9\",\"base64EncodedReceipt\":\"UkVDRUlQVC05\"}";

        readonly TableFiles tables = new TableFiles();
        readonly List<string> answers = new List<string>();
        LocalPeer api;
        string folder;
        // The attribution client's run-wide "initialised" flag, put back after each test: a fixture
        // that checks nothing reaches it before its component woke would see this one's otherwise.
        static readonly FieldInfo TrackletInitialized = typeof(Tracklet).GetField("sInitialized", BindingFlags.NonPublic | BindingFlags.Static);
        bool trackletWasInitialized;

        [SetUp]
        public void StartShop()
        {
            folder = Path.Combine(Path.GetTempPath(), "korva-shop-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            File.WriteAllText(Path.Combine(folder, "setup.txt"), SetupFile.Standard() + VMApiTests.Vocabulary);
            api = new LocalPeer("WebApiServer/web_api_server.py",
                "--setup \"" + Path.Combine(folder, "setup.txt") + "\" --ledger {folder}/ledger.log --log {folder}/posts.log");
            SetupFile.Use(SetupFile.Standard().Replace("webApiAddress = http://127.0.0.1:9/api\n", "") + VMApiTests.Vocabulary +
                          "webApiAddress = " + api.Url("/") + "\n");
            ServiceHost.Configure("pluginCallLog = " + Path.Combine(folder, "calls.log") + "\n" +
                                  "storeKitPlugin = answer _storeKitPurchaseProduct 2 productPurchaseAwaitingConfirmation " + Transaction + "\n");
            File.Delete(PurchaseManager.PendingPath());
            ShopManager.Discard();
            PurchaseManager.GetInstance();
            new VMApi(GameSetup.Current);
            trackletWasInitialized = (bool)TrackletInitialized.GetValue(null);
            Tracklet.Initialize();
            PlayerEquipment.GetInstance().Reset();
            PlayerData player = PlayerData.GetInstance();
            player.loginId = "K000001";
            player.currency0 = 1000;
            player.currency2 = 0;
            // Product 1: a ball then 500 of the first balance; product 4: 30 of the third.
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<id>1</id><storeId>ball.pack</storeId><type>3</type><enable>1</enable><package>10</package><price>499</price>",
                "<id>4</id><storeId>gems</storeId><type>0</type><enable>1</enable><package>40</package><repeatable>1</repeatable>"));
            tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows(
                "<package>10</package><itemType>4</itemType><itemId>12</itemId><amount>1</amount>",
                "<package>10</package><itemType>0</itemType><itemId>0</itemId><amount>500</amount>",
                "<package>40</package><itemType>2</itemType><itemId>0</itemId><amount>30</amount>"));
            foreach (string table in new[] { ShopInfoManager.BallOfferTableFile, ShopInfoManager.PinOfferTableFile,
                                             ShopInfoManager.ItemValueTableFile, ShopInfoManager.RefillTableFile })
                tables.Write(table, TableFiles.Rows());
            ShopInfoManager.GetInstance().LoadTables();
            answers.Clear();
            ShopManager.GetInstance().AttachPurchaseListener((ok, product) => answers.Add(ok + " " + product.id));
        }

        protected override void StopOwnPeers()
        {
            tables.Remove();
            ShopManager.Discard();
            PlayerEquipment.GetInstance().Reset();
            if (PurchaseManager.Instance != null)
                KorvaEngine.Object.DestroyImmediate(PurchaseManager.Instance.gameObject);
            ServiceHost.Configure("");
            TrackletInitialized.SetValue(null, trackletWasInitialized);
            if (api != null)
                api.Dispose();
            api = null;
            File.Delete(PurchaseManager.PendingPath());
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
            if (folder != null)
                Directory.Delete(folder, true);
            folder = null;
        }

        List<string> Calls(string entryPoint)
        {
            string path = Path.Combine(folder, "calls.log");
            var found = new List<string>();
            if (File.Exists(path))
            {
                foreach (string line in File.ReadAllLines(path))
                {
                    if (line.Contains(entryPoint))
                        found.Add(line);
                }
            }
            return found;
        }

        void Until(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                Thread.Sleep(2);
                ServiceHost.Step();
                RunFrame();
            }
        }

        [Test]
        public void ASecondBuyWhileOneIsPendingIsRefusedAndTheFirstProductIsGranted()
        {
            ShopManager shop = ShopManager.GetInstance();
            shop.Buy(1);
            Assert.IsTrue(shop.IsPurchasing(), "the store has not answered yet");
            shop.Buy(4);
            Until(() => answers.Count == 1, "the store's answer");
            CollectionAssert.AreEqual(new[] { "True 1" }, answers);
            Assert.IsTrue(PlayerEquipment.GetInstance().HasBall(12), "product 1's ball");
            Assert.AreEqual(1500, PlayerData.GetInstance().currency0, "and its 500, once");
            Assert.AreEqual(0, PlayerData.GetInstance().currency2, "nothing of the refused product 4");
            Assert.AreEqual(0, shop.GetPurchaseCount(4));
            Assert.AreEqual(1, Calls("_storeKitPurchaseProduct(").Count, "one order reached the store");
            Assert.AreEqual(1, api.Lines("ledger.log").Count, "one credit");
        }

        [Test]
        public void TheRevenueIsReportedOncePerPurchaseWhateverThePackageHolds()
        {
            ShopManager shop = ShopManager.GetInstance();
            shop.Buy(1);
            Until(() => answers.Count == 1, "the store's answer");
            for (int i = 0; i < 3; ++i)
                RunFrame();
            List<string> reports = Calls("UploadPurchaseEvent");
            Assert.AreEqual(1, reports.Count, "a package of two items, one report: " + string.Join(" | ", reports.ToArray()));
            StringAssert.Contains("4.99", reports[0], "the product's price");
            StringAssert.DoesNotContain("4.989", reports[0], "not its single-precision widening");
            StringAssert.Contains("K000001", reports[0]);
        }
    }
}
