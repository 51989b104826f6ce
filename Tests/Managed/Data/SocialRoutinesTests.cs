using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The social page's routines against tools/DownloadServer: the canvas size it answers (and
    // random replies grown from Tests/Fuzz/corpus/canvas), and a page script run only when its
    // SHA-256, computed by Python's hashlib, is the configured one.
    [TestFixture]
    public class SocialRoutinesTests : HttpFixture
    {
        SocialManager m_Social;
        object m_SavedTexts;

        static FieldInfo Texts()
        {
            return typeof(Localization).GetField("mDictionary", BindingFlags.NonPublic | BindingFlags.Instance);
        }

        SocialManager Social()
        {
            if (m_Social == null)
                m_Social = Make("social").AddComponent<SocialManager>();
            return m_Social;
        }

        protected override void StopOwnPeers()
        {
            if (m_SavedTexts != null)
                Texts().SetValue(Localization.instance, m_SavedTexts);
            m_SavedTexts = null;
            m_Social = null;
            HostScreen.FixedWidth = 0;
            HostScreen.FixedHeight = 0;
            HostScreen.CenterHorizontal = false;
        }

        [Test]
        public void TheCanvasSizeIsTwoPositiveNumbersOrTheDefault()
        {
            var cases = new[]
            {
                new { reply = "640|480", width = 640, height = 480 }, new { reply = " 320 | 200 \n", width = 320, height = 200 },
                new { reply = "555", width = 555, height = 740 }, new { reply = "1|2|3", width = 555, height = 740 },
                new { reply = "x|y", width = 555, height = 740 }, new { reply = "0|0", width = 555, height = 740 },
                new { reply = "-5|10", width = 555, height = 740 }, new { reply = "99999999999|1", width = 555, height = 740 },
                new { reply = "", width = 555, height = 740 },
            };
            foreach (var c in cases)
            {
                int width, height;
                SocialManager.ReadCanvasSize(c.reply, out width, out height);
                Assert.AreEqual(c.width + " x " + c.height, width + " x " + height, c.reply);
            }
        }

        // Every seed, and replies grown from it by seeded byte changes, give a positive size.
        [Test]
        public void RandomCanvasRepliesGiveASizeAndNeverThrow()
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_CANVAS_CORPUS");
            Assert.IsNotNull(folder, "KORVA_CANVAS_CORPUS names the corpus");
            string[] seeds = Directory.GetFiles(folder);
            Assert.GreaterOrEqual(seeds.Length, 5);
            var random = new System.Random(83);
            const string alphabet = "0123456789|x -+.\n";
            foreach (string seed in seeds)
            {
                string text = File.ReadAllText(seed);
                for (int round = 0; round < 200; ++round)
                {
                    var grown = new StringBuilder(text);
                    int changes = 1 + random.Next(4);
                    for (int i = 0; i < changes; ++i)
                    {
                        int at = grown.Length == 0 ? 0 : random.Next(grown.Length);
                        char c = alphabet[random.Next(alphabet.Length)];
                        switch (random.Next(3))
                        {
                            case 0: grown.Insert(at, c); break;
                            case 1: if (grown.Length > 0) grown.Remove(at, 1); break;
                            default: if (grown.Length > 0) grown[at] = c; break;
                        }
                    }
                    int width, height;
                    SocialManager.ReadCanvasSize(grown.ToString(), out width, out height);
                    Assert.Greater(width, 0, grown.ToString());
                    Assert.Greater(height, 0, grown.ToString());
                }
            }
        }

        [Test]
        public void TheFetchedCanvasSizeIsLaidOutCentred()
        {
            var cases = new[] { new { body = "640|480", width = 640 }, new { body = "1|2|3", width = 555 }, new { body = (string)null, width = 555 } };
            foreach (var c in cases)
            {
                if (c.body != null)
                    Serve("canvas.txt", Encoding.UTF8.GetBytes(c.body));
                else
                    File.Delete(server.PathOf("canvas.txt"));
                HostScreen.FixedWidth = 0;
                Social().canvasSizeAddress = server.Url("/canvas.txt");
                bool done = false;
                Social().StartCoroutine(Drive(Social().FetchCanvasSize(), () => done = true));
                RunFramesUntil(() => done, "the canvas size");
                Assert.AreEqual((float)c.width, HostScreen.FixedWidth, c.body ?? "not found");
                Assert.AreEqual(c.width == 640 ? 480f : 740f, HostScreen.FixedHeight);
                Assert.IsTrue(HostScreen.CenterHorizontal);
            }
        }

        [TestCase(true)]
        [TestCase(false)]
        public void APageScriptRunsOnlyWithItsDigest(bool matching)
        {
            const string script = "window.korvaLayout({width: 555, height: 740})";
            Serve("page.js", Encoding.UTF8.GetBytes(script));
            string digest = PythonOracle.Run("import hashlib, sys\nprint(hashlib.sha256(sys.stdin.buffer.read()).hexdigest())",
                                             Encoding.UTF8.GetBytes(matching ? script : script + " "));
            m_SavedTexts = Texts().GetValue(Localization.instance);
            Texts().SetValue(Localization.instance, new Dictionary<string, string>
            {
                { SocialManager.PageScriptAddressKey, server.Url("/page.js") },
                { SocialManager.PageScriptDigestKey, digest.Trim().ToUpperInvariant() },
            });
            string log;
            using (var capture = new ConsoleCapture())
            {
                bool done = false;
                System.Collections.IEnumerator routine = Social().RunPageScript();
                Social().StartCoroutine(Drive(routine, () => done = true));
                RunFramesUntil(() => done, "the page script");
                log = capture.Text;
            }
            Assert.AreEqual(1, Requests().Count);
            if (matching)
                StringAssert.Contains("External Call: " + script + ";", log);
            else
            {
                StringAssert.DoesNotContain("External Call", log);
                StringAssert.Contains("does not match its digest", log);
            }
        }

        // Steps the routine, yielding what it yields, then reports its end.
        static System.Collections.IEnumerator Drive(System.Collections.IEnumerator routine, Action done)
        {
            while (routine.MoveNext())
                yield return routine.Current;
            done();
        }
    }
}
