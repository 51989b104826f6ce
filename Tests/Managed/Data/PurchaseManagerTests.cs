using System;
using System.Collections.Generic;
using System.IO;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Purchases against tools/WebApiServer, whose ledger (one line per credit) is the oracle, and
    // the store plugin's stand-in, which answers a purchase as the settings script it and logs
    // every call (the finishing of a transaction among them).
    [TestFixture]
    public class PurchaseManagerTests : HttpFixture
    {
        const string Transaction = "{\"productIdentifier\":\"gem10\",\"transactionIdentifier\":\"T-1\",\"base64EncodedReceipt\":\"UkVDRUlQVC0x\"}";

        LocalPeer m_Api;
        string m_Folder;
        PurchaseManager m_Manager;
        readonly List<string> m_Finished = new List<string>();

        void Record(bool success, int code, string text)
        {
            m_Finished.Add(success + " " + code + " " + (text == null ? "null" : "text"));
        }

        // A web-API server with the scenario (or none), the store answering a purchase with the
        // message (or nothing), and the purchase manager at the server's purchase addresses.
        void Start(string scenario, string storeAnswer)
        {
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-purchase-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            File.WriteAllText(Path.Combine(m_Folder, "setup.txt"), SetupFile.Standard() + VMApiTests.Vocabulary);
            string arguments = "--setup \"" + Path.Combine(m_Folder, "setup.txt") + "\" --ledger {folder}/ledger.log --log {folder}/posts.log";
            if (scenario != null)
            {
                File.WriteAllText(Path.Combine(m_Folder, "scenario.json"), scenario);
                arguments += " --scenario \"" + Path.Combine(m_Folder, "scenario.json") + "\"";
            }
            m_Api = new LocalPeer("WebApiServer/web_api_server.py", arguments);
            SetupFile.Use(SetupFile.Standard().Replace("webApiAddress = http://127.0.0.1:9/api\n", "") + VMApiTests.Vocabulary +
                          "webApiAddress = " + m_Api.Url("/") + "\n");
            ServiceHost.Configure("pluginCallLog = " + Path.Combine(m_Folder, "calls.log") + "\n" +
                                  (storeAnswer != null ? "storeKitPlugin = answer _storeKitPurchaseProduct 2 " + storeAnswer + "\n" : ""));
            File.Delete(PurchaseManager.PendingPath());
            // A manager of its own: one another fixture left keeps what its store saw (a transaction
            // with no purchase is pending).
            foreach (KorvaEngine.Object left in KorvaEngine.Object.FindObjectsOfType(typeof(PurchaseManager)))
                KorvaEngine.Object.DestroyImmediate(((Component)left).gameObject);
            m_Manager = PurchaseManager.GetInstance();
            // The web-API client over this setup hands the manager its two addresses.
            new VMApi(GameSetup.Current);
            StringAssert.StartsWith(m_Api.Url("/"), m_Manager.grantAddress);
            m_Finished.Clear();
            PurchaseManager.AddPurchaseFinishedListener(Record);
        }

        protected override void StopOwnPeers()
        {
            PurchaseManager.RemovePurchaseFinishedListener(Record);
            if (m_Manager != null)
                KorvaEngine.Object.DestroyImmediate(m_Manager.gameObject);
            m_Manager = null;
            ServiceHost.Configure("");
            if (m_Api != null)
                m_Api.Dispose();
            m_Api = null;
            File.Delete(PurchaseManager.PendingPath());
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
            if (m_Folder != null)
                Directory.Delete(m_Folder, true);
        }

        static void Frame()
        {
            Thread.Sleep(2);
            ServiceHost.Step();
            RunFrame();
        }

        void Until(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                Frame();
            }
        }

        List<string> Ledger()
        {
            return m_Api.Lines("ledger.log");
        }

        List<string> Calls(string entryPoint)
        {
            string path = Path.Combine(m_Folder, "calls.log");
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

        void Buy()
        {
            m_Manager.StartPurchase("K000001", 1200L, "gem10");
            Assert.IsTrue(m_Manager.IsPurchasing());
            Until(() => m_Finished.Count == 1, "the purchase's end");
            Assert.IsFalse(m_Manager.IsPurchasing());
        }

        [Test]
        public void AGrantedPurchaseIsCreditedOnceAndThenFinished()
        {
            Start(null, "productPurchaseAwaitingConfirmation " + Transaction);
            Buy();
            CollectionAssert.AreEqual(new[] { "True 0 text" }, m_Finished);
            List<string> ledger = Ledger();
            Assert.AreEqual(1, ledger.Count);
            var credit = (Dictionary<string, object>)JsonCodec.Parse(ledger[0]);
            Assert.AreEqual("K000001", credit["login"]);
            Assert.AreEqual("gem10", credit["product"]);
            Assert.AreEqual(1200, credit["value"]);
            Assert.AreEqual(m_Manager.GetOrderId(), credit["order"]);
            Assert.AreEqual(1, Calls("_storeKitFinishPendingTransaction(").Count, "finished after the credit");
            StringAssert.Contains("T-1", Calls("_storeKitFinishPendingTransaction(")[0]);
            Assert.IsFalse(m_Manager.HasPendingPurchase());
        }

        // The grant does not arrive: the transaction stays open and the purchase pending with its
        // receipt; the next run's preparation and resend credit it once; a resend that fails too
        // keeps it for the run after, and the title's loop ends.
        [Test]
        public void AGrantThatDoesNotArriveIsResentByTheNextRunUntilCredited()
        {
            Start("{\"101\": [{\"fail\": \"html500\"}, {\"fail\": \"html500\"}, {}]}", "productPurchaseAwaitingConfirmation " + Transaction);
            Buy();
            CollectionAssert.AreEqual(new[] { "False 0 null" }, m_Finished);
            Assert.AreEqual(0, Ledger().Count);
            Assert.AreEqual(0, Calls("_storeKitFinishPendingTransaction(").Count);
            Assert.IsTrue(m_Manager.HasPendingPurchase());
            StringAssert.Contains("UkVDRUlQVC0x", File.ReadAllText(PurchaseManager.PendingPath()));

            // The next run: a manager of its own reads the pending file.
            string order = m_Manager.GetOrderId();
            for (int run = 0; run < 2; ++run)
            {
                KorvaEngine.Object.DestroyImmediate(m_Manager.gameObject);
                m_Manager = PurchaseManager.GetInstance();
                new VMApi(GameSetup.Current);
                m_Manager.PrepareProducts("fixed", new[] { "gem10" });
                Assert.IsTrue(m_Manager.HasPendingPurchase(), "run " + run);
                Assert.AreEqual("gem10", m_Manager.GetPendingProductId());
                m_Finished.Clear();
                m_Manager.ResendPendingPurchase("K000001");
                Until(() => m_Finished.Count == 1, "the resend's end");
                if (run == 0)
                {
                    CollectionAssert.AreEqual(new[] { "False 0 null" }, m_Finished);
                    Assert.AreEqual(0, Ledger().Count);
                    Assert.IsFalse(m_Manager.HasPendingPurchase(), "not resent again in this run");
                    StringAssert.Contains(order, File.ReadAllText(PurchaseManager.PendingPath()), "kept for the next run");
                }
            }
            CollectionAssert.AreEqual(new[] { "True 0 text" }, m_Finished);
            Assert.AreEqual(1, Ledger().Count);
            StringAssert.Contains(order, Ledger()[0]);
            Assert.AreEqual(1, Calls("_storeKitFinishPendingTransaction(").Count);
            Assert.IsFalse(m_Manager.HasPendingPurchase());
            Assert.IsFalse(File.Exists(PurchaseManager.PendingPath()));
        }

        // The entry is on disk while the grant is on its way, which is what a killed run leaves;
        // the server credits, the reply is lost with the run. The next run's store announces the
        // open transaction again: its kept entry is resent, the server answers "already credited",
        // the transaction is finished and nothing is credited twice.
        [Test]
        public void AKeptGrantWhoseReplyWasLostEndsOnTheResendsAlreadyCredited()
        {
            Start("{\"101\": [{\"fail\": \"slow\", \"seconds\": 1}, {}]}", "productPurchaseAwaitingConfirmation " + Transaction);
            m_Manager.StartPurchase("K000001", 1200L, "gem10");
            Until(() => File.Exists(PurchaseManager.PendingPath()) && File.ReadAllText(PurchaseManager.PendingPath()).Contains("UkVDRUlQVC0x"),
                  "the entry kept before the grant's reply");
            Assert.AreEqual(0, m_Finished.Count, "the grant is still on its way");
            string leftByAKill = File.ReadAllText(PurchaseManager.PendingPath());
            Until(() => m_Finished.Count == 1, "the purchase's end");
            Assert.AreEqual(1, Ledger().Count);
            Assert.AreEqual(1, Calls("_storeKitFinishPendingTransaction(").Count);

            KorvaEngine.Object.DestroyImmediate(m_Manager.gameObject);
            File.WriteAllText(PurchaseManager.PendingPath(), leftByAKill);
            m_Manager = PurchaseManager.GetInstance();
            new VMApi(GameSetup.Current);
            m_Finished.Clear();
            var receiver = (StoreKitManager)KorvaEngine.Object.FindObjectOfType(typeof(StoreKitManager));
            receiver.productPurchaseAwaitingConfirmation(Transaction);
            Until(() => m_Finished.Count == 1, "the resend's end");
            StringAssert.StartsWith("False 2", m_Finished[0]);
            Assert.AreEqual(1, Ledger().Count, "credited once");
            Assert.AreEqual(2, Calls("_storeKitFinishPendingTransaction(").Count, "finished on the resend's answer");
            Assert.IsFalse(m_Manager.HasPendingPurchase());
        }

        [Test]
        public void ACancelledOrRefusedPurchaseEndsWithNothing()
        {
            Start("{\"100\": [{}, {\"reply\": {\"result\": false}}]}", "productPurchaseCancelled user");
            Buy();
            CollectionAssert.AreEqual(new[] { "False 0 null" }, m_Finished);
            m_Finished.Clear();
            Buy();
            CollectionAssert.AreEqual(new[] { "False 0 null" }, m_Finished, "the server refused the order");
            Assert.AreEqual(1, Calls("_storeKitPurchaseProduct(").Count, "the refused order reached no store");
            Assert.AreEqual(0, Ledger().Count);
            Assert.IsFalse(m_Manager.HasPendingPurchase());
        }

        // An empty 200 reply is no answer: to the order no store purchase starts; to the grant the
        // transaction stays open with its entry kept for a resend.
        [Test]
        public void AnEmptyReplyIsAnError()
        {
            Start("{\"100\": [{\"fail\": \"empty\"}, {}], \"101\": [{\"fail\": \"empty\"}]}", "productPurchaseAwaitingConfirmation " + Transaction);
            Buy();
            CollectionAssert.AreEqual(new[] { "False 0 null" }, m_Finished);
            Assert.AreEqual(0, Calls("_storeKitPurchaseProduct(").Count, "no order, no store purchase");
            m_Finished.Clear();
            Buy();
            CollectionAssert.AreEqual(new[] { "False 0 null" }, m_Finished);
            Assert.AreEqual(1, Calls("_storeKitPurchaseProduct(").Count);
            Assert.AreEqual(0, Calls("_storeKitFinishPendingTransaction(").Count, "not finished");
            Assert.AreEqual(0, Ledger().Count);
            Assert.IsTrue(m_Manager.HasPendingPurchase());
            StringAssert.Contains("UkVDRUlQVC0x", File.ReadAllText(PurchaseManager.PendingPath()));
        }

        [Test]
        public void ProductsReceivedTwiceKeepTheNewerTexts()
        {
            Start(null, null);
            StoreKitManager receiver = (StoreKitManager)KorvaEngine.Object.FindObjectOfType(typeof(StoreKitManager));
            Assert.IsNotNull(receiver);
            receiver.productsReceived("[{\"productIdentifier\":\"gem10\",\"formattedPrice\":\"$0.99\"}]");
            receiver.productsReceived("[{\"productIdentifier\":\"gem10\",\"formattedPrice\":\"$1.99\"}]");
            Assert.AreEqual("$1.99", m_Manager.GetProductText("gem10"));
            Assert.AreEqual(1, m_Manager.products.Count);
            Assert.AreEqual("", m_Manager.GetProductText("gem50"));
            // An entry without an id is left out; the products after it are still kept.
            receiver.productsReceived("[{\"formattedPrice\":\"$9.99\"},{\"productIdentifier\":\"gem50\",\"formattedPrice\":\"$4.99\"}]");
            Assert.AreEqual("$4.99", m_Manager.GetProductText("gem50"));
            Assert.AreEqual(2, m_Manager.products.Count);
        }
    }
}
