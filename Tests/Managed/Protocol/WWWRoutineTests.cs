using System;
using System.Collections;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The HTTP queue's two routines: a request answered from memory, from the file store or not at
    // all (the server's request log and the file store's folder read back), and a cached image
    // read in steps (a PNG Pillow wrote, padded to its size with a chunk decoders skip).
    [TestFixture]
    public class WWWRoutineTests : HttpFixture
    {
        // 16 x 8 RGBA noise from seed 7, padded with a private ancillary chunk to the byte count;
        // the first pixel is printed after the file.
        static byte[] PillowPng(int size, out Color32 firstPixel)
        {
            string printed = PythonOracle.Run(
                "import io, random, struct, zlib\nfrom PIL import Image\n" +
                "random.seed(7)\nimage = Image.new('RGBA', (16, 8))\n" +
                "image.putdata([tuple(random.randrange(256) for _ in range(4)) for _ in range(128)])\n" +
                "out = io.BytesIO()\nimage.save(out, 'PNG')\npng = out.getvalue()\n" +
                "pad = " + size + " - len(png) - 12\n" +
                "data = b'p' * pad\n" +
                "chunk = struct.pack('>I', pad) + b'paDd' + data + struct.pack('>I', zlib.crc32(b'paDd' + data))\n" +
                "png = png[:-12] + chunk + png[-12:]\nassert len(png) == " + size + "\n" +
                "print(png.hex())\nprint(' '.join(map(str, image.getpixel((0, 0)))))", null);
            string[] lines = printed.Trim().Split('\n');
            var bytes = new byte[lines[0].Length / 2];
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = Convert.ToByte(lines[0].Substring(2 * i, 2), 16);
            string[] rgba = lines[1].Trim().Split(' ');
            firstPixel = new Color32(byte.Parse(rgba[0]), byte.Parse(rgba[1]), byte.Parse(rgba[2]), byte.Parse(rgba[3]));
            return bytes;
        }

        WWWManager.WWWObject CachedRequest(string key, bool keepInMemory)
        {
            var request = new WWWManager.WWWObject();
            request.SetKey(key);
            request.SetKeepInMemory(keepInMemory);
            request.SetCallback(Record);
            return request;
        }

        [Test]
        public void TheStepSizeFollowsTheFileLength()
        {
            long[,] cases = { { 0, 4096 }, { 74999, 4096 }, { 75000, 8192 }, { 127999, 8192 }, { 128000, 16384 }, { 5000000, 16384 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 1], WWWManager.CachedImageChunkSize(cases[i, 0]), cases[i, 0].ToString());
        }

        // 100000 bytes: 13 steps of 8192 (the last 1696), one a frame, then the decode, then the
        // delivery through the finished queue; the file is closed before the decode.
        [Test]
        public void ACachedImageIsReadInStepsDecodedAndDelivered()
        {
            Color32 first;
            manager.GetFileCache().Save("big.png", PillowPng(100000, out first), false);
            WWWManager.WWWObject request = CachedRequest("big.png", false);
            IEnumerator routine = manager.LoadCachedImage(request);
            int steps = 0;
            object decoded = null;
            while (routine.MoveNext())
            {
                if (routine.Current is bool)
                {
                    decoded = routine.Current;
                    break;
                }
                Assert.IsNotNull(request.GetReadStream(), "open while reading, step " + steps);
                Assert.AreEqual(8192, request.GetChunkBuffer().Length);
                ++steps;
            }
            Assert.AreEqual(13, steps);
            Assert.AreEqual(true, decoded);
            Assert.IsNull(request.GetReadStream(), "closed before the decode");
            Texture2D texture = request.GetTexture();
            Assert.AreEqual(16, texture.width);
            Assert.AreEqual(8, texture.height);
            // Rows are stored bottom up: Pillow's top-left pixel is the first of the last row.
            Assert.AreEqual(first, texture.GetPixels32()[16 * 7]);
            Assert.IsTrue(routine.MoveNext());
            Assert.IsNull(request.GetFileBuffer());
            Assert.IsNull(request.GetChunkBuffer());
            Assert.IsFalse(routine.MoveNext());
            RunFramesUntil(() => m_Delivered.Count == 1, "the delivery");
            CollectionAssert.AreEqual(new[] { "big.png failed" }, m_Delivered, "no engine request: read by its texture");
            CollectionAssert.IsEmpty(Requests());
        }

        // Run on the manager, one step a frame; a request kept in memory is never delivered, and a
        // file that is no image is delivered all the same.
        [Test]
        public void AKeptOrUndecodableReadNeverReachesItsCallbackWrongly()
        {
            Color32 first;
            manager.GetFileCache().Save("kept.png", PillowPng(20000, out first), false);
            manager.GetFileCache().Save("junk.png", Bytes(9000, 3), false);
            WWWManager.WWWObject kept = CachedRequest("kept.png", true);
            WWWManager.WWWObject junk = CachedRequest("junk.png", false);
            int started = Time.frameCount;
            manager.StartCoroutine(manager.LoadCachedImage(kept));
            manager.StartCoroutine(manager.LoadCachedImage(junk));
            RunFramesUntil(() => m_Delivered.Count == 1, "the junk's delivery");
            Assert.GreaterOrEqual(Time.frameCount - started, 3, "9000 bytes in 3 steps of 4096, a frame each");
            RunFramesFor(0.2);
            CollectionAssert.AreEqual(new[] { "junk.png failed" }, m_Delivered, "the kept request is not delivered");
            Assert.AreEqual(16, kept.GetTexture().width);
            Assert.IsNull(kept.GetReadStream());
            Assert.IsNull(junk.GetReadStream());

            // The decode's outcome is what the routine yields after the last step.
            IEnumerator again = manager.LoadCachedImage(CachedRequest("junk.png", false));
            object decoded = null;
            while (again.MoveNext() && !(again.Current is bool))
            {
            }
            decoded = again.Current;
            Assert.AreEqual(false, decoded, "random bytes do not decode");
        }

        // Stopped part way (everything cancelled), the read leaves no open file behind.
        [Test]
        public void AStoppedReadClosesItsFile()
        {
            manager.GetFileCache().Save("stopped.png", Bytes(100000, 4), false);
            WWWManager.WWWObject request = CachedRequest("stopped.png", false);
            manager.StartCoroutine(manager.LoadCachedImage(request));
            RunFrame();
            RunFrame();
            FileStream stream = request.GetReadStream();
            Assert.IsNotNull(stream, "reading");
            manager.CancelAll();
            Assert.IsNull(request.GetReadStream());
            Assert.IsFalse(stream.CanRead, "the file is closed");
            RunFramesFor(0.2);
            CollectionAssert.IsEmpty(m_Delivered);
        }

        // A missing file is reported and delivered at once, as a failed download would be.
        [Test]
        public void AMissingCachedImageIsDeliveredAsAFailure()
        {
            WWWManager.WWWObject request = CachedRequest("absent.png", false);
            manager.StartCoroutine(manager.LoadCachedImage(request));
            RunFramesUntil(() => m_Delivered.Count == 1, "the delivery");
            Assert.IsNull(request.GetTexture());
        }

        // The routine behind every queued request: memory, file store, failure, unsafe keys.
        [Test]
        public void RequestsAreAnsweredFromTheStoresOrNotStored()
        {
            // A key the memory store holds: no server hit, delivered within the next two frames.
            string url = Serve("mem.bin", Bytes(50, 5));
            manager.Request(url, false, true, Record);
            RunFramesUntil(() => m_Delivered.Count == 1, "the first download");
            int queued = Time.frameCount;
            manager.Request(url, false, true, Record);
            RunFramesUntil(() => m_Delivered.Count == 2, "the answer from memory");
            Assert.LessOrEqual(m_Frames[1] - queued, 2);
            Assert.AreEqual(1, Requests().Count, "memory answers without the server");

            // A key in the file store: its file:// address is loaded, and the file is not rewritten.
            Serve("disk.bin", Encoding.UTF8.GetBytes("server"));
            manager.GetFileCache().Save("disk.bin", Encoding.UTF8.GetBytes("cached"), false);
            string path = manager.GetFileCache().GetPath("disk.bin");
            DateTime written = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc);
            File.SetLastWriteTimeUtc(path, written);
            string address = null, text = null;
            manager.Request(server.Url("/disk.bin"), true, false, request =>
            {
                address = request.GetWWW().url;
                text = request.GetWWW().text;
            });
            RunFramesUntil(() => text != null, "the answer from the file store");
            StringAssert.StartsWith("file://", address);
            Assert.AreEqual("cached", text);
            Assert.AreEqual(written, File.GetLastWriteTimeUtc(path), "not written again");

            // A failed download and a key leading out of the folder write nothing.
            Serve("x", Bytes(20, 6));
            manager.Request(server.Url("/missing.bin"), true, false, Record);
            manager.Request(server.Url("/x"), "../x", true, false, Record);
            RunFramesUntil(() => m_Delivered.Count == 4, "two more completions");
            CollectionAssert.AreEqual(new[] { "missing.bin failed", "../x" }, new[] { m_Delivered[2], m_Delivered[3] });
            CollectionAssert.AreEquivalent(new[] { "disk.bin" }, Array.ConvertAll(Directory.GetFiles(manager.GetFileCache().GetCacheDir()), Path.GetFileName));
            Assert.IsFalse(File.Exists(Path.Combine(Path.GetDirectoryName(manager.GetFileCache().GetCacheDir()), "x")));
            Assert.AreEqual(3, Requests().Count, "mem.bin, missing.bin and x reached the server");
        }
    }
}
