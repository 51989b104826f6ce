using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The store bridge on its stand-in store: what the entry points get, the events each answer
    // raises, the pending and saved transactions across restarts, and the records' decoding.
    [TestFixture]
    public class StoreBridgeTests
    {
        const string Products = "storeKitPlugin = product coins.small 0.99 USD $ Small Coins\n" +
                                "storeKitPlugin = product coins.large 4.99 USD $\n" +
                                "storeKitPlugin = outcome coins.large cancelled\n";

        string m_Folder;
        readonly List<string> m_Events = new List<string>();
        readonly List<StoreKitTransaction> m_Awaiting = new List<StoreKitTransaction>();
        readonly List<StoreKitTransaction> m_Purchased = new List<StoreKitTransaction>();
        List<StoreKitProduct> m_Products;

        void OnProducts(List<StoreKitProduct> products) { m_Products = products; m_Events.Add("products " + products.Count); }
        void OnAwaiting(StoreKitTransaction t) { m_Awaiting.Add(t); m_Events.Add("awaiting " + t.productIdentifier); }
        void OnPurchased(StoreKitTransaction t) { m_Purchased.Add(t); m_Events.Add("purchased " + t.productIdentifier); }
        void OnFailed(string text) { m_Events.Add("failed " + text); }
        void OnCancelled(string text) { m_Events.Add("cancelled " + text); }
        void OnProductsFailed(string text) { m_Events.Add("products failed " + text); }

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-store-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            m_Events.Clear();
            m_Awaiting.Clear();
            m_Purchased.Clear();
            StoreKitManager.productsReceivedEvent += OnProducts;
            StoreKitManager.productPurchaseAwaitingConfirmationEvent += OnAwaiting;
            StoreKitManager.productPurchasedEvent += OnPurchased;
            StoreKitManager.productPurchaseFailedEvent += OnFailed;
            StoreKitManager.productPurchaseCancelledEvent += OnCancelled;
            StoreKitManager.productsRequestDidFailEvent += OnProductsFailed;
        }

        [TearDown]
        public void Stop()
        {
            StoreKitManager.productsReceivedEvent -= OnProducts;
            StoreKitManager.productPurchaseAwaitingConfirmationEvent -= OnAwaiting;
            StoreKitManager.productPurchasedEvent -= OnPurchased;
            StoreKitManager.productPurchaseFailedEvent -= OnFailed;
            StoreKitManager.productPurchaseCancelledEvent -= OnCancelled;
            StoreKitManager.productsRequestDidFailEvent -= OnProductsFailed;
            StoreKitManager.autoFinishTransactions = true;
            ServiceHost.Configure("");
            if (Directory.Exists(m_Folder))
                Directory.Delete(m_Folder, true);
        }

        // A run of the store: the folder's files survive from one to the next.
        void Launch(string settings)
        {
            ServiceHost.Configure("pluginCallLog = " + CallLog + "\nstoreKitPlugin = folder " + m_Folder + "\n" + settings);
        }

        string CallLog
        {
            get { return Path.Combine(m_Folder, "calls.log"); }
        }

        string[] TakeEvents()
        {
            string[] events = m_Events.ToArray();
            m_Events.Clear();
            return events;
        }

        [Test]
        public void ProductIdentifiersTravelJoinedByOneComma()
        {
            using (var console = new ConsoleCapture())
            {
                StoreKitBinding.RequestProductData(new[] { "a", "b" });
                StoreKitBinding.RequestProductData(new string[0]);
                Assert.AreEqual("Plugin call: _storeKitRequestProductData(\"a,b\")\nPlugin call: _storeKitRequestProductData(\"\")\n", console.Text);
            }
        }

        // The client splits at "," and trims: an identifier holding a comma would reach the store
        // as two wrong ones, so it is left out with a warning and the others still travel.
        [TestCase(new[] { "gems.small", "gems.a,gems.b", "gems.large" }, "gems.small,gems.large")]
        [TestCase(new[] { "," }, "")]
        [TestCase(new[] { "gems.small", " gems.large " }, "gems.small, gems.large ")]
        public void AnIdentifierHoldingACommaIsLeftOutWithAWarning(string[] identifiers, string sent)
        {
            using (var console = new ConsoleCapture())
            {
                StoreKitBinding.RequestProductData(identifiers);
                string[] lines = console.Text.Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries);
                CollectionAssert.Contains(lines, "Plugin call: _storeKitRequestProductData(\"" + sent + "\")");
                foreach (string identifier in identifiers)
                {
                    bool warned = Array.Exists(lines, line => line.Contains("\"" + identifier + "\" holds a comma"));
                    Assert.AreEqual(identifier.Contains(","), warned, identifier);
                }
            }
        }

        [Test]
        public void APurchaseIsAwaitedThenPurchasedAndSavedAcrossARestart()
        {
            Launch(Products);
            Assert.IsTrue(StoreKitBinding.CanMakePayments());
            Assert.AreEqual(0, StoreKitBinding.GetAllSavedTransactions().Count);
            Assert.AreEqual("[]", StoreKitBinding._storeKitGetAllSavedTransactions());

            StoreKitBinding.PurchaseProduct("coins.small", 1);
            StandInFrames.Run(2);
            StoreKitBinding.RequestProductData(new[] { "coins.small", " coins.large", "coins.unknown" });
            StandInFrames.Run(2);
            CollectionAssert.AreEqual(new[] { "failed products have not yet been received. Did you call requestProductData and wait for a return event?",
                                              "products 2" }, TakeEvents());
            Assert.AreEqual("coins.small", m_Products[0].productIdentifier);
            Assert.AreEqual("Small Coins", m_Products[0].title);
            Assert.AreEqual("0.99", m_Products[0].price);
            Assert.AreEqual("$0.99", m_Products[0].formattedPrice);
            Assert.AreEqual("USD", m_Products[0].currencyCode);
            Assert.AreEqual("EMPTY", m_Products[1].title, "a product without a title");

            StoreKitBinding.PurchaseProduct("coins.small", 1);
            StoreKitBinding.PurchaseProduct("coins.unknown", 1);
            StoreKitBinding.PurchaseProduct("coins.large", 1);
            StandInFrames.Run(3);
            CollectionAssert.AreEqual(new[] { "awaiting coins.small", "failed cannot find product", "cancelled The user cancelled the payment.",
                                              "purchased coins.small" }, TakeEvents());
            Assert.AreEqual(m_Awaiting[0].transactionIdentifier, m_Purchased[0].transactionIdentifier);
            Assert.AreEqual(1, m_Purchased[0].quantity);
            string receipt = System.Text.Encoding.UTF8.GetString(Convert.FromBase64String(m_Purchased[0].base64EncodedReceipt));
            StringAssert.Contains(m_Purchased[0].transactionIdentifier, receipt);

            List<StoreKitTransaction> saved = StoreKitBinding.GetAllSavedTransactions();
            Assert.AreEqual(1, saved.Count);
            Assert.AreEqual(m_Purchased[0].transactionIdentifier, saved[0].transactionIdentifier);

            Launch(Products);
            StandInFrames.Run(3);
            CollectionAssert.IsEmpty(TakeEvents(), "nothing was left pending");
            saved = StoreKitBinding.GetAllSavedTransactions();
            Assert.AreEqual(1, saved.Count, "the saved list outlives the run");
            Assert.AreEqual("coins.small", saved[0].productIdentifier);
        }

        [Test]
        public void TwoAwaitingInOneUpdateAreBothFinishedByTheFirst()
        {
            Launch(Products.Replace("outcome coins.large cancelled", "outcome coins.large purchased"));
            StoreKitBinding.RequestProductData(new[] { "coins.small", "coins.large" });
            StandInFrames.Run(2);
            TakeEvents();
            File.WriteAllText(CallLog, "");
            StoreKitBinding.PurchaseProduct("coins.small", 1);
            StoreKitBinding.PurchaseProduct("coins.large", 1);
            StandInFrames.Run(4);
            string calls = File.ReadAllText(CallLog);
            Assert.AreEqual(2, Occurrences(calls, "_storeKitFinishPendingTransactions()"), calls);
            CollectionAssert.AreEqual(new[] { "awaiting coins.small", "awaiting coins.large", "purchased coins.small", "purchased coins.large" }, TakeEvents());
            Assert.AreEqual(2, StoreKitBinding.GetAllSavedTransactions().Count);
        }

        static int Occurrences(string text, string part)
        {
            int count = 0;
            for (int at = text.IndexOf(part, StringComparison.Ordinal); at >= 0; at = text.IndexOf(part, at + part.Length, StringComparison.Ordinal))
                count++;
            return count;
        }

        [Test]
        public void UnfinishedAndHeldPaymentsAreAnnouncedAgainNextRun()
        {
            string settings = Products + "storeKitPlugin = product coins.held 1.99 EUR \u20ac\nstoreKitPlugin = outcome coins.held held\n";
            Launch(settings);
            StoreKitManager.autoFinishTransactions = false;
            StoreKitBinding.RequestProductData(new[] { "coins.small", "coins.held" });
            StandInFrames.Run(2);
            StoreKitBinding.PurchaseProduct("coins.small", 1);
            StoreKitBinding.PurchaseProduct("coins.held", 1);
            StandInFrames.Run(4);
            CollectionAssert.AreEqual(new[] { "products 2", "awaiting coins.small" }, TakeEvents(), "not finished, nothing purchased; the held one waits");
            string first = m_Awaiting[0].transactionIdentifier;
            // Kept on disk before it was announced: a crash now loses nothing.
            StringAssert.Contains(first, File.ReadAllText(Path.Combine(m_Folder, "storeKitPending.archive")));

            Launch(settings);
            StandInFrames.Run(2);
            CollectionAssert.AreEquivalent(new[] { "awaiting coins.small", "awaiting coins.held" }, TakeEvents());
            Assert.AreEqual(first, m_Awaiting[1].transactionIdentifier == first ? m_Awaiting[1].transactionIdentifier : m_Awaiting[2].transactionIdentifier);

            StoreKitBinding.FinishPendingTransaction(first);
            StoreKitBinding.FinishPendingTransaction("no-such-transaction");
            StandInFrames.Run(2);
            CollectionAssert.AreEqual(new[] { "purchased coins.small" }, TakeEvents());
            Assert.AreEqual(first, m_Purchased[0].transactionIdentifier);

            Launch(settings);
            StandInFrames.Run(2);
            CollectionAssert.AreEqual(new[] { "awaiting coins.held" }, TakeEvents(), "the finished one is not announced again");
            Assert.AreEqual(1, StoreKitBinding.GetAllSavedTransactions().Count);
        }

        [Test]
        public void AnUnreadableSavedListIsNeverWrittenOver()
        {
            string saved = Path.Combine(m_Folder, "storeKitReceipts.archive");
            File.WriteAllText(saved, "receipts of another program\n");
            using (var console = new ConsoleCapture())
            {
                Launch(Products);
                StringAssert.Contains("is not in the store's format", console.Text);
            }
            StoreKitBinding.RequestProductData(new[] { "coins.small" });
            StandInFrames.Run(2);
            StoreKitBinding.PurchaseProduct("coins.small", 1);
            StandInFrames.Run(4);
            CollectionAssert.AreEqual(new[] { "products 1", "awaiting coins.small" }, TakeEvents(), "not finished, so not lost");
            Assert.AreEqual("receipts of another program\n", File.ReadAllText(saved));
            StringAssert.Contains(m_Awaiting[0].transactionIdentifier, File.ReadAllText(Path.Combine(m_Folder, "storeKitPending.archive")));
        }

        [Test]
        public void AFailingProductsRequestAndRefusedLinesAreReported()
        {
            using (var console = new ConsoleCapture())
            {
                Launch("storeKitPlugin = productsFail No network\nstoreKitPlugin = product x one USD $\nstoreKitPlugin = outcome x maybe\n");
                StringAssert.Contains("the price \"one\" is no decimal number", console.Text);
                StringAssert.Contains("\"maybe\" is no outcome", console.Text);
            }
            StoreKitBinding.RequestProductData(new[] { "x" });
            StandInFrames.Run(2);
            CollectionAssert.AreEqual(new[] { "products failed No network" }, TakeEvents());
            Launch("storeKitPlugin = noPayments\n");
            Assert.IsFalse(StoreKitBinding.CanMakePayments());
        }

        [Test]
        public void RecordsReadNumbersInvariantlyAndKeepDefaultsOfUnreadableOnes()
        {
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                List<StoreKitDownload> downloads = StoreKitDownload.DownloadsFromJson(
                    "[{\"contentIdentifier\":\"pins\",\"progress\":0.25,\"contentLength\":1048576.5,\"timeRemaining\":\"2.5\",\"downloadState\":3," +
                    "\"transaction\":{\"productIdentifier\":\"p\",\"quantity\":2}}," +
                    "{\"contentIdentifier\":\"balls\",\"transaction\":\"t\",\"downloadState\":\"x\",\"timeRemaining\":\"soon\"}]");
                Assert.AreEqual(2, downloads.Count);
                Assert.AreEqual(0.25f, downloads[0].progress);
                Assert.AreEqual(1048576.5, downloads[0].contentLength);
                Assert.AreEqual(2.5, downloads[0].timeRemaining);
                Assert.AreEqual(StoreKitDownloadState.Finished, downloads[0].downloadState);
                Assert.AreEqual(2, downloads[0].transaction.quantity);
                Assert.IsNull(downloads[1].transaction, "a transaction that is no object");
                Assert.AreEqual(0f, downloads[1].progress, "no progress");
                Assert.AreEqual(0.0, downloads[1].timeRemaining, "an unreadable number keeps its default");
                Assert.AreEqual("balls", downloads[1].contentIdentifier, "the rest is read");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
            foreach (string text in new[] { "null", "", "[1]", "\"t\"", "{" })
            {
                StoreKitTransaction empty = StoreKitTransaction.TransactionFromJson(text);
                Assert.IsNull(empty.productIdentifier, text);
                Assert.IsNull(empty.transactionIdentifier, text);
                Assert.AreEqual(0, empty.quantity, text);
            }
            Assert.AreEqual(0, StoreKitProduct.ProductsFromJson("{\"a\":1}").Count, "no array: an empty list");
            // An element that is no object is dropped; the others (perhaps paid for) still arrive.
            List<StoreKitTransaction> transactions = StoreKitTransaction.TransactionsFromJson("[1,{\"transactionIdentifier\":\"T1\",\"quantity\":\"1.0\"}]");
            Assert.AreEqual(1, transactions.Count);
            Assert.AreEqual("T1", transactions[0].transactionIdentifier);
            Assert.AreEqual(1, transactions[0].quantity);
        }

        [Test]
        public void AnAwaitedPurchaseWithAnUnreadableQuantityStillArrives()
        {
            StoreKitManager manager = RegisteredManager();
            using (var console = new ConsoleCapture())
            {
                StoreKitManager.autoFinishTransactions = false;
                manager.productPurchaseAwaitingConfirmation("{\"productIdentifier\":\"coins\",\"transactionIdentifier\":\"T9\",\"quantity\":\"many\"}");
                StringAssert.Contains("\"quantity\" is no number", console.Text);
            }
            Assert.AreEqual(1, m_Awaiting.Count);
            Assert.AreEqual("T9", m_Awaiting[0].transactionIdentifier);
            Assert.AreEqual(0, m_Awaiting[0].quantity);
        }

        static StoreKitManager RegisteredManager()
        {
            // The set-up's subscriptions registered it.
            return (StoreKitManager)KorvaEngine.Object.FindObjectOfType(typeof(StoreKitManager));
        }
    }
}
