using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KorvaEngine;
using NUnit.Framework;
using QVXNetKit;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // The other store's item and receipt records built from decoded JSON arrays written by hand,
    // the typed-list copy, and the store event logger's lines for answers of the store plugin.
    [TestFixture]
    public class StoreRecordsTests
    {
        const string Items = "[{\"productId\":\"chips.small\",\"type\":\"inapp\",\"price\":\"0.99\",\"title\":\"Small chips\"," +
                             "\"description\":\"A handful of chips\",\"price_currency_code\":\"USD\"}," +
                             "{\"productId\":\"gold.big\",\"type\":\"subs\",\"price\":4.5,\"title\":\"Gold\"," +
                             "\"description\":\"\",\"price_currency_code\":\"EUR\"}]";

        [Test]
        public void ItemsAreBuiltInOrderAndDescribedOnOneLine()
        {
            List<StoreItemRecord> items = StoreItemRecord.FromJsonArray(Items.ListFromJson());
            Assert.AreEqual(2, items.Count);
            StoreItemRecord first = items[0];
            CollectionAssert.AreEqual(new[] { "chips.small", "inapp", "0.99", "Small chips", "A handful of chips", "USD" },
                                      new[] { first.productId, first.type, first.price, first.title, first.description, first.priceCurrencyCode });
            Assert.AreEqual("4.5", items[1].price, "a number keeps its invariant text");
            Assert.AreEqual("<StoreItemRecord> id: gold.big, type: subs, price: 4.5 EUR, title: Gold", items[1].ToString());
        }

        [Test]
        public void AMissingRequiredKeyRaisesTheMissingKeyError()
        {
            string[] incomplete =
            {
                "[{\"type\":\"inapp\",\"price\":\"1\",\"title\":\"t\",\"description\":\"d\",\"price_currency_code\":\"USD\"}]",
                "[{\"productId\":\"p\",\"type\":\"inapp\",\"price\":\"1\",\"title\":\"t\",\"description\":\"d\"}]",
            };
            foreach (string json in incomplete)
                Assert.Throws<KeyNotFoundException>(() => StoreItemRecord.FromJsonArray(json.ListFromJson()), json);
            Assert.Throws<KeyNotFoundException>(() => StoreReceiptRecord.FromJsonArray(
                "[{\"orderId\":\"o\",\"productId\":\"p\",\"signature\":\"s\"}]".ListFromJson()), "a receipt without its token");
            Assert.Throws<InvalidCastException>(() => StoreItemRecord.FromJsonArray("[\"chips.small\"]".ListFromJson()),
                                                "an element that is no object");
        }

        [Test]
        public void AReceiptReadsItsTwoOptionalKeysOnlyWhenPresent()
        {
            List<StoreReceiptRecord> receipts = StoreReceiptRecord.FromJsonArray((
                "[{\"orderId\":\"GPA.1\",\"productId\":\"chips.small\",\"purchaseToken\":\"tok\",\"signature\":\"c2ln\",\"developerPayload\":\"p7\"}," +
                "{\"orderId\":\"GPA.2\",\"productId\":\"gold.big\",\"purchaseToken\":\"tok2\"}]").ListFromJson());
            Assert.AreEqual(2, receipts.Count);
            Assert.AreEqual("c2ln", receipts[0].signature);
            Assert.AreEqual("p7", receipts[0].developerPayload);
            Assert.IsNull(receipts[1].signature);
            Assert.IsNull(receipts[1].developerPayload);
            Assert.AreEqual("<StoreReceiptRecord> order: GPA.2, product: gold.big, token: tok2", receipts[1].ToString());
        }

        [Test]
        public void TheTypedListCastsEveryElementOrRaisesTheInvalidCastError()
        {
            var untyped = new ArrayList { "a", null, "c" };
            List<string> typed = ListConversion.ToTypedList<string>(untyped);
            CollectionAssert.AreEqual(new[] { "a", null, "c" }, typed);
            untyped[0] = "changed";
            Assert.AreEqual("a", typed[0], "a new list, not a view of the source");
            Assert.Throws<InvalidCastException>(() => ListConversion.ToTypedList<string>(new ArrayList { "a", 7 }));
            Assert.Throws<InvalidCastException>(() => ListConversion.ToTypedList<int>(new ArrayList { 1, 2L }));
        }

        [Test]
        public void TheEventLoggerWritesTheStoresAnswersWhileEnabledOnly()
        {
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            // The shared receiver first: a class constructor that this add ran first would find the
            // test's object, make none, and the fixtures after it would find no receiver at all.
            RuntimeHelpers.RunClassConstructor(typeof(StoreKitManager).TypeHandle);
            PluginManagerBase.CreateManagerObject(typeof(StoreKitManager));
            var host = new GameObject("StoreLogger");
            var manager = new GameObject("StoreAnswers").AddComponent<StoreKitManager>();
            try
            {
                host.AddComponent<StoreKitEventLogger>();
                manager.productPurchaseFailed("cannot find product");
                manager.productsReceived("[{\"productIdentifier\":\"chips.small\",\"localizedTitle\":\"Small\",\"localizedDescription\":\"EMPTY\"," +
                                         "\"price\":0.99,\"currencySymbol\":\"$\",\"currencyCode\":\"USD\",\"formattedPrice\":\"$0.99\"}]");
                manager.restoreCompletedTransactionsFinished("");
                manager.productPurchased("{\"productIdentifier\":\"chips.small\",\"transactionIdentifier\":\"t1\",\"base64EncodedReceipt\":\"\",\"quantity\":1}");
                CollectionAssert.AreEqual(new[]
                {
                    "store: purchase failed: cannot find product",
                    "store: 1 products received",
                    "<StoreKitProduct> id: chips.small, title: Small, description: EMPTY, price: 0.99, symbol: $, code: USD, formatted: $0.99",
                    "store: restore finished",
                    "store: purchased: <StoreKitTransaction> id: chips.small, quantity: 1, transaction id: t1",
                }, log.FindAll(line => line.StartsWith("store:") || line.StartsWith("<StoreKit")));
                log.Clear();
                host.SetActive(false);
                manager.productPurchaseCancelled("cancelled");
                manager.restoreCompletedTransactionsFailed("offline");
                CollectionAssert.IsEmpty(log.FindAll(line => line.StartsWith("store:")), "a disabled logger writes nothing");
            }
            finally
            {
                Application.RegisterLogCallback(null);
                Object.DestroyImmediate(host);
                Object.DestroyImmediate(manager.gameObject);
            }
        }
    }
}
