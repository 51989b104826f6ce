using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Text.RegularExpressions;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The table cache against tools/DownloadServer: the files a set stores, the version file's
    // bytes, progress, a flaky file asked again after growing delays, and sets refused whole.
    [TestFixture]
    public class TableDownloaderTests : HttpFixture
    {
        readonly List<string> m_Log = new List<string>();
        readonly List<string> m_Cached = new List<string>();

        TableDownloader Downloader()
        {
            TableDownloader downloader = TableDownloader.GetInstance();
            Assert.IsFalse(downloader.IsDownloading(), "no download left from another test");
            return downloader;
        }

        void StartLog()
        {
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        protected override void StopOwnPeers()
        {
            Application.RegisterLogCallback(null);
            foreach (string name in m_Cached)
                File.Delete(Path.Combine(Application.temporaryCachePath, name));
            m_Cached.Clear();
            File.Delete(TableDownloader.GetInstance().GetVersionFilePath());
        }

        // A file of the set under a folder of its own on the server; its cached copy goes after the test.
        string ServeTable(string folder, string name, byte[] bytes)
        {
            Directory.CreateDirectory(server.PathOf(folder));
            File.WriteAllBytes(Path.Combine(server.PathOf(folder), name), bytes);
            m_Cached.Add(name);
            return server.Url("/" + folder + "/" + name);
        }

        static byte[] CachedBytes(string name)
        {
            return File.ReadAllBytes(Path.Combine(Application.temporaryCachePath, name));
        }

        [Test]
        public void AFirstStartFetchesTheSetAndRecordsItsVersionLast()
        {
            File.Delete(TableDownloader.GetInstance().GetVersionFilePath());
            TableDownloader downloader = Downloader();
            downloader.LoadVersion();
            Assert.AreEqual(0, downloader.GetVersion(), "no version file is version 0");
            var urls = new List<string>();
            var served = new List<byte[]>();
            for (int i = 0; i < 4; ++i)
            {
                served.Add(Bytes(100 + i, 20 + i));
                urls.Add(ServeTable("sets/7/part" + i, "table_" + i + ".txt", served[i]));
            }
            Assert.IsTrue(downloader.StartDownload(7, urls));
            Assert.IsTrue(downloader.IsDownloading());
            Assert.AreEqual(0f, downloader.GetProgress());
            RunFramesUntil(() => downloader.GetProgress() > 0f, "the first file");
            Assert.AreEqual(0.25f, downloader.GetProgress(), "one of four saved");
            Assert.IsFalse(File.Exists(downloader.GetVersionFilePath()), "no version before the last file");
            RunFramesUntil(() => !downloader.IsDownloading(), "the set");
            Assert.AreEqual(1f, downloader.GetProgress());
            for (int i = 0; i < 4; ++i)
                CollectionAssert.AreEqual(served[i], CachedBytes("table_" + i + ".txt"), "stored by the URL's last component");
            CollectionAssert.AreEqual(Encoding.ASCII.GetBytes("7"), File.ReadAllBytes(downloader.GetVersionFilePath()));
            Assert.AreEqual(7, downloader.GetVersion());
            // Each folder's digest listing first (none is served: an older set, read unchecked).
            CollectionAssert.AreEqual(new[] { "GET /sets/7/part0/digests.txt", "GET /sets/7/part1/digests.txt",
                                              "GET /sets/7/part2/digests.txt", "GET /sets/7/part3/digests.txt",
                                              "GET /sets/7/part0/table_0.txt", "GET /sets/7/part1/table_1.txt",
                                              "GET /sets/7/part2/table_2.txt", "GET /sets/7/part3/table_3.txt" }, Requests());
            CollectionAssert.AreEqual(served[2], downloader.ReadTableBytes("table_2.txt"));

            downloader.ResetVersion();
            Assert.AreEqual(0, downloader.GetVersion(), "reset in memory");
            downloader.LoadVersion();
            Assert.AreEqual(7, downloader.GetVersion(), "the file was not rewritten");

            Assert.IsTrue(downloader.StartDownload(9, new string[0]));
            Assert.IsFalse(downloader.IsDownloading(), "an empty list starts nothing");
            Assert.AreEqual(1f, downloader.GetProgress());
            Assert.AreEqual(7, downloader.GetVersion(), "an empty list keeps the version");
            CollectionAssert.AreEqual(Encoding.ASCII.GetBytes("7"), File.ReadAllBytes(downloader.GetVersionFilePath()));
        }

        // The second of three answers 500 twice: asked three times in all, after 1 s and then 2 s,
        // each failure logged; then the third file, then the version.
        [Test]
        public void AFailingFileIsAskedAgainAfterGrowingDelays()
        {
            TableDownloader downloader = Downloader();
            StartLog();
            string first = ServeTable("a", "first.txt", Bytes(10, 1));
            File.WriteAllBytes(server.PathOf("second.txt"), Bytes(10, 2));
            m_Cached.Add("second.txt");
            string third = ServeTable("c", "third.txt", Bytes(10, 3));
            float started = GameBehaviour.GetRealtime();
            Assert.IsTrue(downloader.StartDownload(3, new[] { first, server.Url("/flaky/2/second.txt"), third }));
            RunFramesUntil(() => !downloader.IsDownloading(), "the set");
            Assert.GreaterOrEqual(GameBehaviour.GetRealtime() - started, 6f, "waited 1 s and 2 s of the player's real time, twice");
            // The flaky folder fails its digest listing twice too before it answers 404.
            CollectionAssert.AreEqual(new[] { "GET /a/digests.txt", "GET /flaky/2/digests.txt", "GET /flaky/2/digests.txt",
                                              "GET /flaky/2/digests.txt", "GET /c/digests.txt",
                                              "GET /a/first.txt", "GET /flaky/2/second.txt", "GET /flaky/2/second.txt",
                                              "GET /flaky/2/second.txt", "GET /c/third.txt" }, Requests());
            var delays = new List<string>();
            foreach (string line in m_Log)
            {
                Match match = Regex.Match(line, @"table \S+/second\.txt failed: .*; attempt (\d), trying again in (\S+) s");
                if (match.Success)
                    delays.Add(match.Groups[1].Value + ":" + match.Groups[2].Value);
            }
            CollectionAssert.AreEqual(new[] { "1:1", "2:2" }, delays, string.Join("\n", m_Log.ToArray()));
            CollectionAssert.AreEqual(Bytes(10, 2), CachedBytes("second.txt"));
            Assert.AreEqual(3, downloader.GetVersion());
        }

        // A set published with its digests (sha256sum's form): a table that matches is read; one
        // whose digit changed on its way (500 read as 400) is damaged and never handed out, and
        // the title is told. Digests of "abc" and of the tables are FIPS 180-2's vector and sha256sum's.
        [Test]
        public void ATableThatDoesNotMatchItsDigestIsNeverUsed()
        {
            TableDownloader downloader = Downloader();
            StartLog();
            downloader.TakeDamaged();
            byte[] fee = Encoding.ASCII.GetBytes("<Row><fee>500</fee></Row>\n");
            byte[] flipped = Encoding.ASCII.GetBytes("<Row><fee>400</fee></Row>\n");
            string good = ServeTable("signed/3", "abc.txt", Encoding.ASCII.GetBytes("abc"));
            string bad = ServeTable("signed/3", "fee.txt", flipped);
            string unlisted = ServeTable("signed/3", "free.txt", Bytes(10, 7));
            File.WriteAllText(Path.Combine(server.PathOf("signed/3"), "digests.txt"),
                              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  abc.txt\n" +
                              "not a digest  free.txt\n" +
                              "15C68A9226E6A5A1A6BFFC99E63BC3EF20B360064D2A4AFFF6634EF31671B495  fee.txt\n");
            m_Cached.Add("table_digests");
            Assert.IsTrue(downloader.StartDownload(21, new[] { good, bad, unlisted }));
            RunFramesUntil(() => !downloader.IsDownloading(), "the set");
            Assert.AreEqual("GET /signed/3/digests.txt", Requests()[0]);
            CollectionAssert.AreEqual(Encoding.ASCII.GetBytes("abc"), downloader.ReadTableBytes("abc.txt"));
            CollectionAssert.AreEqual(Bytes(10, 7), downloader.ReadTableBytes("free.txt"), "a table the listing leaves out is read");
            Assert.IsNull(downloader.ReadTableBytes("fee.txt"));
            CollectionAssert.AreEqual(new[] { "fee.txt" }, downloader.TakeDamaged());
            Assert.IsTrue(m_Log.Exists(line => line == "Table fee.txt is damaged (its bytes do not match the set's digest); none of it is used"),
                          string.Join("\n", m_Log.ToArray()));
            Assert.IsTrue(m_Log.Exists(line => line.Contains("line 2 of") && line.Contains("is no digest")), string.Join("\n", m_Log.ToArray()));
            // The digests are kept with the cached set: a later run checks it as well.
            downloader.LoadVersion();
            Assert.IsNull(downloader.ReadTableBytes("fee.txt"), "checked from the cached digests");
            File.WriteAllBytes(Path.Combine(Application.temporaryCachePath, "fee.txt"), fee);
            CollectionAssert.AreEqual(fee, downloader.ReadTableBytes("fee.txt"), "the text the digest is of");
            downloader.TakeDamaged();
            // The set is forgotten with its digests: a set published without them is read unchecked.
            downloader.ForgetSet(new[] { "fee.txt" });
            Assert.IsFalse(File.Exists(Path.Combine(Application.temporaryCachePath, "table_digests")));
            string older = ServeTable("older/2", "fee.txt", flipped);
            Assert.IsTrue(downloader.StartDownload(22, new[] { older }));
            RunFramesUntil(() => !downloader.IsDownloading(), "the older set");
            CollectionAssert.AreEqual(flipped, downloader.ReadTableBytes("fee.txt"));
        }

        [TestCase("/dir/")]
        [TestCase("/dir/.")]
        [TestCase("/dir/..")]
        [TestCase("/table_version")]
        public void ASetWithAnUnsafeFileNameIsRefusedWhole(string path)
        {
            TableDownloader downloader = Downloader();
            int version = downloader.GetVersion();
            StartLog();
            string good = ServeTable("ok", "good.txt", Bytes(10, 4));
            Assert.IsFalse(downloader.StartDownload(11, new[] { good, server.Url(path) }));
            Assert.IsFalse(downloader.IsDownloading());
            RunFramesFor(0.2);
            CollectionAssert.IsEmpty(Requests(), "nothing of the set is fetched");
            Assert.AreEqual(version, downloader.GetVersion());
            Assert.IsTrue(m_Log.Exists(line => line.Contains("names no file") && line.Contains(path)), string.Join("\n", m_Log.ToArray()));
            Assert.IsNull(downloader.ReadTableBytes(".."), "a read is no way out of the cache either");
        }

        // A cancelled queue drops the request in flight without a callback: the set is abandoned
        // and the next one can start.
        [Test]
        public void CancellingTheQueueAbandonsTheSet()
        {
            TableDownloader downloader = Downloader();
            int version = downloader.GetVersion();
            Directory.CreateDirectory(server.PathOf("slow"));
            ServeTable("slow", "big.txt", Bytes(4096, 5));
            Assert.IsTrue(downloader.StartDownload(12, new[] { server.Url("/slow/slow/big.txt?delay=0.3&chunk=1024") }));
            RunFramesUntil(() => manager.IsBusy(), "the download");
            manager.CancelAll();
            Assert.IsFalse(downloader.IsDownloading());
            Assert.AreEqual(version, downloader.GetVersion());
            string next = ServeTable("n", "next.txt", Bytes(10, 6));
            Assert.IsTrue(downloader.StartDownload(13, new[] { next }));
            RunFramesUntil(() => !downloader.IsDownloading(), "the next set");
            Assert.AreEqual(13, downloader.GetVersion());
        }
    }
}
