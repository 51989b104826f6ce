using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The HTTP request queue and its two stores against tools/DownloadServer: the order requests
    // reach the server (its request log), the frames their completions arrive in, cancelling, and
    // what the stores keep (the file store's files read back with sha256sum).
    [TestFixture]
    public class WWWManagerTests : HttpFixture
    {

        static string Sha256(string path)
        {
            var start = new System.Diagnostics.ProcessStartInfo("/usr/bin/sha256sum", "\"" + path + "\"");
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            using (var process = System.Diagnostics.Process.Start(start))
            {
                string output = process.StandardOutput.ReadToEnd();
                process.WaitForExit();
                return output.Split(' ')[0];
            }
        }

        [Test]
        public void RequestsRunOneAtATimeByPriority()
        {
            Serve("first.bin", Bytes(100, 1));
            foreach (string name in new[] { "p0", "p5a", "p5b", "p1" })
                Serve(name, Bytes(10, 2));
            manager.Request(server.Url("/first.bin"), Record);
            RunFramesUntil(() => manager.IsBusy(), "the first request to run");
            manager.Request(server.Url("/p0"), 0, Record);
            manager.Request(server.Url("/p5a"), 5, Record);
            manager.Request(server.Url("/p5b"), 5, Record);
            manager.Request(server.Url("/p1"), 1, Record);
            RunFramesUntil(() => m_Delivered.Count == 5, "five completions");
            CollectionAssert.AreEqual(new[] { "GET /first.bin", "GET /p5a", "GET /p5b", "GET /p1", "GET /p0" }, Requests());
            CollectionAssert.AreEqual(new[] { "first.bin", "p5a", "p5b", "p1", "p0" }, m_Delivered);
            Assert.IsFalse(manager.IsBusy());
        }

        // Three running at once, each held by the server until the test lets it go: the two let
        // go first are delivered first although the third started before them, each completion
        // in a frame of its own. The two let go together may finish in either order.
        [Test]
        public void OneCompletionAFrameInFinishOrder()
        {
            Serve("slow.bin", Bytes(2048, 3));
            Serve("quick1", Bytes(10, 4));
            Serve("quick2", Bytes(10, 5));
            manager.GetSlots().SetMaxRunning(3);
            manager.Request(server.Url("/hold/slow.bin?until=slow.go"), "slow", Record);
            manager.Request(server.Url("/hold/quick1?until=quick.go"), "quick1", Record);
            manager.Request(server.Url("/hold/quick2?until=quick.go"), "quick2", Record);
            RunFramesUntil(() => Requests().Count == 3, "three requests at the server");
            File.WriteAllText(server.PathOf("quick.go"), "");
            RunFramesUntil(() => m_Delivered.Count == 2, "two completions");
            CollectionAssert.AreEquivalent(new[] { "quick1", "quick2" }, m_Delivered);
            Assert.Greater(m_Frames[1], m_Frames[0]);
            Assert.IsTrue(manager.IsBusy(), "the slow one still runs");
            File.WriteAllText(server.PathOf("slow.go"), "");
            RunFramesUntil(() => m_Delivered.Count == 3, "the slow completion");
            Assert.AreEqual("slow", m_Delivered[2]);
            Assert.Greater(m_Frames[2], m_Frames[1]);
        }

        // The slow download sends its three pieces 0.2 s apart: a freed slot would let the next
        // request reach the server at once, a held one only after the last piece.
        [Test]
        public void ACancelledRunningRequestHoldsItsSlotAndIsNeverDelivered()
        {
            Serve("slow.bin", Bytes(3072, 6));
            Serve("next", Bytes(10, 7));
            manager.Request(server.Url("/slow/slow.bin?delay=0.2&chunk=1024"), "slow", Record);
            RunFramesUntil(() => manager.IsBusy(), "the slow request to run");
            manager.CancelRequest("slow");
            var clock = System.Diagnostics.Stopwatch.StartNew();
            manager.Request(server.Url("/next"), Record);
            RunFramesUntil(() => Requests().Contains("GET /next"), "the next request");
            Assert.GreaterOrEqual(clock.Elapsed.TotalSeconds, 0.35);
            RunFramesUntil(() => m_Delivered.Count == 1, "the next completion");
            RunFramesFor(0.2);
            CollectionAssert.AreEqual(new[] { "next" }, m_Delivered);
        }

        // One byte every 0.2 s keeps the engine's silence check content for ever: the queue's
        // 10 s time-out fails the request through the normal delivery, never before, and the
        // request queued behind it runs and is delivered.
        [Test]
        public void ATricklingReplyTimesOutAndTheRequestBehindItIsDelivered()
        {
            Serve("next", Bytes(10, 21));
            WWWManager.WWWObject trickled = null;
            float failedAt = 0f;
            manager.Request(server.Url("/trickle?gap=0.2"), "trickle", request =>
            {
                trickled = request;
                failedAt = Time.realtimeSinceStartup;
                Record(request);
            });
            manager.Request(server.Url("/next"), Record);
            // The queue's clock is the engine's real time, which the host steps by its frames.
            float queuedAt = Time.realtimeSinceStartup;
            RunFramesUntil(() => m_Delivered.Count == 2, "both completions");
            CollectionAssert.AreEqual(new[] { "trickle failed", "next" }, m_Delivered);
            Assert.GreaterOrEqual(failedAt - queuedAt, 10f);
            Assert.AreEqual("the request timed out after 10 s", trickled.GetError());
            CollectionAssert.AreEqual(new[] { "GET /trickle?gap=0.2", "GET /next" }, Requests());
            Assert.IsFalse(manager.IsBusy());
        }

        [Test]
        public void NoCallbackAfterCancelAll()
        {
            Serve("a", Bytes(10, 8));
            Serve("slow.bin", Bytes(2048, 9));
            int cancelled = 0;
            Action counted = () => ++cancelled;
            WWWManager.onCancelAll += counted;
            try
            {
                manager.GetSlots().SetMaxRunning(2);
                manager.Request(server.Url("/a"), Record);
                manager.Request(server.Url("/slow/slow.bin?delay=0.3&chunk=1024"), "slow", Record);
                manager.Request(server.Url("/a"), "waiting", Record);
                manager.Request(server.Url("/a"), "last", Record);
                RunFramesUntil(() => m_Delivered.Count == 1, "the quick one");
                manager.CancelAll();
                Assert.AreEqual(1, cancelled);
                Assert.IsFalse(manager.IsBusy());
                Assert.AreEqual(0, manager.GetSlots().GetWaitingCount());
                RunFramesFor(0.8);
                CollectionAssert.AreEqual(new[] { "a" }, m_Delivered);
                manager.Request(server.Url("/a"), "after", Record);
                RunFramesUntil(() => m_Delivered.Count == 2, "a request after cancelling");
            }
            finally
            {
                WWWManager.onCancelAll -= counted;
            }
        }

        // The key of .../Icon.PNG names the file icon.png in any culture (Turkish lower-cases I
        // to a dotless i); a repeat is answered from the file without reaching the server.
        [TestCase("en-US")]
        [TestCase("tr-TR")]
        public void DownloadsAreStoredUnderTheLowerCasedKey(string culture)
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
            try
            {
                byte[] picture = Bytes(5000, 10);
                string url = Serve("Icon.PNG", picture);
                manager.RequestTexture(url, Record);
                RunFramesUntil(() => m_Delivered.Count == 1, "the download");
                CollectionAssert.AreEqual(new[] { "Icon.PNG" }, m_Delivered);
                string folder = manager.GetFileCache().GetCacheDir();
                CollectionAssert.AreEqual(new[] { "icon.png" }, Array.ConvertAll(Directory.GetFiles(folder), Path.GetFileName));
                Assert.AreEqual(Sha256(server.PathOf("Icon.PNG")), Sha256(Path.Combine(folder, "icon.png")));
                Assert.IsTrue(manager.IsInFileCache("ICON.png"));
                byte[] again = null;
                manager.RequestTexture(url, request => again = request.GetWWW().bytes);
                RunFramesUntil(() => again != null, "the repeat");
                CollectionAssert.AreEqual(picture, again);
                CollectionAssert.AreEqual(new[] { "GET /Icon.PNG" }, Requests());
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        // A file that cannot be written (a folder stands at its path) is reported; the request is
        // still delivered and the queue goes on. A key that is no plain file name is never stored.
        [Test]
        public void AFailingSaveStillDeliversAndFreesTheSlot()
        {
            Serve("blocked.bin", Bytes(10, 11));
            Serve("next.bin", Bytes(10, 12));
            Directory.CreateDirectory(Path.Combine(manager.GetFileCache().GetCacheDir(), "blocked.bin"));
            manager.Request(server.Url("/blocked.bin"), true, false, Record);
            manager.Request(server.Url("/next.bin"), "..", true, false, Record);
            manager.Request(server.Url("/next.bin"), "a/b", true, false, Record);
            RunFramesUntil(() => m_Delivered.Count == 3, "three completions");
            CollectionAssert.AreEqual(new[] { "blocked.bin", "..", "a/b" }, m_Delivered);
            CollectionAssert.IsEmpty(Directory.GetFiles(manager.GetFileCache().GetCacheDir()));
            Assert.IsFalse(manager.IsInFileCache(".."));
            Assert.Throws<ArgumentException>(() => manager.GetFileCache().Save("../escape", new byte[1], true));
            Directory.Delete(Path.Combine(manager.GetFileCache().GetCacheDir(), "blocked.bin"));
        }

        // A callback that throws is reported, its engine request is released, and the next
        // completion still arrives.
        [Test]
        public void AThrowingCallbackStillReleasesItsRequest()
        {
            Serve("a", Bytes(10, 13));
            WWWManager.WWWObject thrower = null;
            manager.Request(server.Url("/a"), request =>
            {
                thrower = request;
                throw new InvalidOperationException("a failing callback");
            });
            manager.Request(server.Url("/a"), "second", Record);
            RunFramesUntil(() => m_Delivered.Count == 1, "the second completion");
            Assert.IsNotNull(thrower);
            Assert.IsNull(thrower.GetWWW(), "disposed and cleared");
        }

        // A form post takes what was added to the pending request and reaches the server even
        // when the file store holds its key.
        [Test]
        public void FormPostsTakeThePendingRequestAndBypassTheFileStore()
        {
            manager.GetFileCache().Save("echo", Encoding.UTF8.GetBytes("stale"), false);
            WWWRequest pending = manager.GetPendingRequest();
            pending.SetHeader("Content-Type", "application/x-www-form-urlencoded");
            pending.AddField("a", "x%2By");
            pending.AddField("n", 7);
            string reply = null;
            manager.Request(server.Url("/echo"), true, request => reply = request.GetWWW().text);
            Assert.AreEqual("", pending.GetBody());
            Assert.AreEqual(0, pending.GetHeaderCount());
            RunFramesUntil(() => reply != null, "the post");
            Assert.AreEqual("a=x%2By&n=7", reply);
            Assert.AreEqual("stale", File.ReadAllText(manager.GetFileCache().GetPath("echo")));
            StringAssert.Contains("\"content_type\": \"application/x-www-form-urlencoded\"", server.Lines("posts.log")[0]);
        }

        // A request kept in memory answers the next one of its key without the network; the
        // borrower does not dispose of it, and clearing the store does.
        [Test]
        public void TheMemoryStoreLendsItsRequests()
        {
            byte[] data = Bytes(300, 14);
            string url = Serve("Kept.bin", data);
            manager.Request(url, false, true, Record);
            RunFramesUntil(() => m_Delivered.Count == 1, "the first download");
            WWW kept = manager.GetMemoryRequest("kept.bin");
            Assert.IsNotNull(kept);
            manager.Request(url, false, false, Record);
            manager.Request(url, false, true, Record);
            RunFramesUntil(() => m_Delivered.Count == 3, "two answers from memory");
            CollectionAssert.AreEqual(new[] { "GET /Kept.bin" }, Requests());
            CollectionAssert.AreEqual(data, manager.GetMemoryRequest("KEPT.BIN").bytes);
            manager.ClearMemory();
            Assert.IsNull(manager.GetMemoryRequest("kept.bin"));
            Assert.IsFalse(manager.ReleaseMemoryRequest("kept.bin"));
        }

        [Test]
        public void KeysAndAddresses()
        {
            string[,] keys = { { "http://h/a/b.png", "b.png" }, { "http://h/a/", "" }, { "plain", "plain" }, { "", "" } };
            for (int i = 0; i < keys.GetLength(0); ++i)
                Assert.AreEqual(keys[i, 1], WWWManager.MakeRequestKey(keys[i, 0]), keys[i, 0]);
            Assert.IsNull(WWWManager.MakeRequestKey(null));
            Assert.IsTrue(WWWManager.IsFullUrl("https://h/x"));
            Assert.IsTrue(WWWManager.IsFullUrl("file:///x"));
            Assert.IsFalse(WWWManager.IsFullUrl("h/x"));
            manager.SetBaseUrl("http://base/");
            Assert.AreEqual("http://base/x", manager.MakeFullUrl("x"));
            Assert.AreEqual("http://o/y", manager.MakeFullUrl("http://o/y"));
            Assert.IsFalse(manager.IsTimedOut());
        }
    }
}
