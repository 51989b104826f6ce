using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using KorvaEngine.Tests;
using NUnit.Framework;
using Promoboard;

namespace KorvaGame.Tests
{
    // Random inputs for the store's and the interstitial's readers, mutated from the store corpus
    // (Tests/Fuzz/corpus/store: the store client's lists, its files, the advertising client's
    // texts) by a seeded generator: each gives records or a logged failure, never an exception.
    [TestFixture]
    public class StoreRandomInputTests
    {
        const int TextCases = 3000;
        const int ArchiveCases = 200;
        const string FileHeader = "korva-storekit 1";

        [Test]
        public void MutatedListsAndAdvertisingTextsReadWithoutAnException()
        {
            var texts = new List<string>();
            foreach (KeyValuePair<string, string> file in PluginOracle.Corpus("KORVA_STORE_CORPUS"))
            {
                if (!file.Key.EndsWith(".archive", StringComparison.Ordinal))
                    texts.Add(file.Value);
            }
            var random = new System.Random(7201);
            for (int i = 0; i < TextCases; i++)
            {
                string input = PluginJsonRandomInputTests.Mutate(random, texts[random.Next(texts.Count)], texts);
                try
                {
                    StoreKitProduct.ProductsFromJson(input);
                    StoreKitTransaction.TransactionsFromJson(input);
                    StoreKitTransaction.TransactionFromJson(input);
                    foreach (StoreKitDownload download in StoreKitDownload.DownloadsFromJson(input))
                        Assert.IsNotNull(download.ToString());
                    object value = PBJson.Deserialize(input);
                    Assert.IsNotNull(PBJson.Serialize(value));
                }
                catch (Exception e)
                {
                    Assert.Fail("case " + i + " threw " + e + " for " + input);
                }
            }
        }

        [Test]
        public void MutatedFilesGiveTheirGoodTransactionsAndLogTheRest()
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-store-fuzz-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            try
            {
                var archives = new List<string>();
                foreach (KeyValuePair<string, string> file in PluginOracle.Corpus("KORVA_STORE_CORPUS"))
                {
                    if (file.Key.EndsWith(".archive", StringComparison.Ordinal))
                        archives.Add(file.Value);
                }
                var random = new System.Random(7202);
                for (int i = 0; i < ArchiveCases; i++)
                {
                    string input = PluginJsonRandomInputTests.Mutate(random, archives[random.Next(archives.Count)], archives);
                    File.WriteAllText(Path.Combine(folder, "storeKitReceipts.archive"), input, new UTF8Encoding(false));
                    string log;
                    int records;
                    using (var console = new ConsoleCapture())
                    {
                        ServiceHost.Configure("pluginCallLog = /dev/null\nstoreKitPlugin = folder " + folder + "\n");
                        records = StoreKitBinding.GetAllSavedTransactions().Count;
                        log = console.Text;
                    }
                    string[] lines = input.Split('\n');
                    if (lines[0] != FileHeader)
                    {
                        Assert.AreEqual(0, records, input);
                        Assert.IsTrue(log.Contains("is not in the store's format") || log.Contains("cannot be read"), "case " + i + ": " + log);
                        continue;
                    }
                    int filled = 0;
                    for (int l = 1; l < lines.Length; l++)
                        filled += lines[l].Length > 0 ? 1 : 0;
                    int skipped = (log.Length - log.Replace("is no transaction", "").Length) / "is no transaction".Length;
                    Assert.AreEqual(filled, records + skipped, "case " + i + ": " + input + "\n" + log);
                }
            }
            finally
            {
                ServiceHost.Configure("");
                Directory.Delete(folder, true);
            }
        }
    }
}
