using System;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Random texts grown from valid saved files (the pending purchases, the recent and pending
    // games, the social caches) load or are dropped with a report, and never throw.
    [TestFixture]
    public class RecordsRandomInputTests : GameFixture
    {
        string m_Folder;

        protected override void BeforeEachTest()
        {
            m_Folder = TestPreferences.Use("korva-random-");
        }

        [TearDown]
        public void CloseRandomInputs()
        {
            DestroyMade();
            File.Delete(PurchaseManager.PendingPath());
            File.Delete(Path.Combine(Application.temporaryCachePath, SocialManager.InviteLogFile));
            TestPreferences.Release(m_Folder);
            VMApi.Discard();
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
        }

        static string Mutate(System.Random random, string valid)
        {
            var text = new StringBuilder(valid);
            for (int edits = random.Next(1, 6); edits > 0 && text.Length > 0; --edits)
            {
                int at = random.Next(text.Length);
                switch (random.Next(3))
                {
                    case 0: text.Remove(at, 1); break;
                    case 1: text.Insert(at, "{}[]\",:0-9a\\"[random.Next(12)]); break;
                    default: text.Insert(at, text.ToString(at, Math.Min(8, text.Length - at))); break;
                }
            }
            return text.ToString();
        }

        [Test]
        public void SavedRecordsLoadOrAreDroppedAndNeverThrow()
        {
            const string recent = "[{\"flag\":true,\"a\":\"g1\",\"b\":\"x\",\"result\":1},{\"flag\":false,\"a\":\"g2\",\"b\":\"y\",\"result\":-1}]";
            const string pending = "{\"flag\":true,\"a\":\"g3\",\"b\":\"z\"}";
            const string purchases = "{\"list\":[{\"receipt\":\"UkVD\",\"extra\":\"\",\"order\":\"O1\",\"productid\":\"gem10\",\"extraA\":\"\",\"extraB\":\"\",\"uid\":\"K1\",\"transaction\":\"T1\"}]}";
            const string invites = "{\"20000\":3,\"20001\":1}";
            var random = new System.Random(6701);
            // The purchase manager asks the web-API client for its addresses: a client of this
            // test's own, not whichever an earlier fixture left.
            SetupFile.Use(SetupFile.Standard() + VMApiTests.Vocabulary);
            VMApi.Discard();
            PurchaseManager manager = PurchaseManager.GetInstance();
            Keep(manager.gameObject);
            SocialManager social = SocialManager.GetInstance();
            Keep(social.gameObject);
            for (int round = 0; round < 60; ++round)
            {
                PlayerPrefs.SetString(PlayRecord.RecentPreference, Mutate(random, recent));
                PlayerPrefs.SetString(PlayRecord.PendingPreference, Mutate(random, pending));
                Assert.DoesNotThrow(() => PlayRecord.GetInstance().SetFromLogin(0f, 0, 0, 0, null, null, null, null, 0, 0, 0, 0L), "record round " + round);
                Assert.LessOrEqual(PlayRecord.GetInstance().GetRecentGames().Count, PlayRecord.RecentCount);

                File.WriteAllText(PurchaseManager.PendingPath(), Mutate(random, purchases));
                manager.pendingPurchases.Clear();
                Assert.DoesNotThrow(() => manager.PrepareProducts("fixed", new[] { "gem10" }), "purchase round " + round);
                Assert.DoesNotThrow(() => manager.HasPendingPurchase());

                File.WriteAllText(Path.Combine(Application.temporaryCachePath, SocialManager.InviteLogFile), Mutate(random, invites));
                Assert.DoesNotThrow(() => { social.LoadCacheFiles(); social.CanInviteToday(); }, "invitation log round " + round);
            }
        }

        // The social user file is named by the network's user id, which may hold anything.
        [Test]
        public void TheUserFileNameStaysInTheCacheFolder()
        {
            foreach (string id in new[] { "../../etc/passwd", "a/b", "..", "\u00e9\u4e2d", "" })
            {
                string name = SocialManager.UserFileName(id);
                Assert.AreEqual(name, Path.GetFileName(name), id);
                Assert.IsFalse(name.Contains("..") || name.Contains("/"), name);
            }
            Assert.AreNotEqual(SocialManager.UserFileName("a/b"), SocialManager.UserFileName("a_b"));
        }
    }
}
