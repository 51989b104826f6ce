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
    // The share helper's once-a-day check and its handling of the micro-blogging service's
    // replies, which arrive through the plugin stand-in. Preferences are the test's own.
    [TestFixture]
    public class ShareHelperTests : GameFixture
    {
        string m_Folder;

        [SetUp]
        public void BeginShareScene()
        {
            StartHost();
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-share-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            PreferencesStore.UseFile(Path.Combine(m_Folder, "PlayerPrefs.txt"));
        }

        [TearDown]
        public void CloseShareScene()
        {
            GameObject left = GameObject.Find(ShareHelper.ObjectName);
            if (left != null)
                KorvaEngine.Object.DestroyImmediate(left);
            DestroyMade();
            ShareHelper.lastPostedText = null;
            ServiceHost.Configure("");
            PreferencesStore.UseFile("");
            Directory.Delete(m_Folder, true);
        }

        static ShareHelper Helper()
        {
            GameObject owner = GameObject.Find(ShareHelper.ObjectName);
            return owner != null ? owner.GetComponent<ShareHelper>() : null;
        }

        // The stand-in answers the next login check with the reply, delivered in the next frames.
        static string Reply(string method, string payload)
        {
            ServiceHost.Configure("murmurPlugin = answer _murmurIsLoggedIn 0 " + method + " " + payload + "\n");
            using (var console = new ConsoleCapture())
            {
                MurmurBinding.IsLoggedIn();
                StandInFrames.Run(2);
                return console.Text;
            }
        }

        static string Json(string text)
        {
            return text.Replace("\\", "\\\\").Replace("\"", "\\\"").Replace("\n", "\\n");
        }

        static readonly DateTime Now = new DateTime(2026, 12, 19, 16, 0, 0, DateTimeKind.Local);

        [TestCase("", true)]
        [TestCase("not a time", true)]
        [TestCase("19.12.2026 15:00:00", true)]
        [TestCase("12/19/2026 3:00:00 PM", true)]
        public void AnEmptyOrUnreadableLastShareCountsAsNeverShared(string saved, bool allowed)
        {
            Assert.AreEqual(allowed, ShareHelper.IsShareAllowed(saved, Now));
        }

        [TestCase(-1.0, false)]
        [TestCase(0.0, false)]
        [TestCase(23.99, false)]
        [TestCase(24.0, true)]
        [TestCase(100.0, true)]
        public void ASharePassesAWholeDayAfterTheLast(double hoursAgo, bool allowed)
        {
            string saved = ShareHelper.FormatShareTime(Now.AddHours(-hoursAgo));
            Assert.AreEqual(allowed, ShareHelper.IsShareAllowed(saved, Now));
        }

        // Written under one culture, read under another: Python reads the text as the same instant.
        [Test]
        public void TheShareTimeReadsBackUnderAnyCulture()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                var moment = new DateTime(2026, 3, 4, 5, 6, 7, 890, DateTimeKind.Utc);
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                string text = ShareHelper.FormatShareTime(moment);
                Thread.CurrentThread.CurrentCulture = new CultureInfo("tr-TR");
                Assert.IsFalse(ShareHelper.IsShareAllowed(text, moment.AddHours(23)));
                Assert.IsTrue(ShareHelper.IsShareAllowed(text, moment.AddHours(24)));
                string read = PythonOracle.Run(
                    "import sys, datetime\n" +
                    "t = datetime.datetime.fromisoformat(sys.stdin.read().strip().replace('Z', '+00:00'))\n" +
                    "print(t.astimezone(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M:%S.%f'))\n",
                    Encoding.ASCII.GetBytes(text)).Trim();
                Assert.AreEqual("2026-03-04 05:06:07.890000", read);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        [Test]
        public void ASecondShareWithinADayCapturesNothing()
        {
            PlayerPrefs.SetString(ShareHelper.LastShareKey, ShareHelper.FormatShareTime(DateTime.Now.AddHours(-2)));
            ShareHelper.Share(true);
            Assert.IsNull(Helper(), "the helper finished at once");
            RunFrames(3);
            Assert.IsNull(Helper());
        }

        // While the helper has not posted, no reply is its own, not even one that begins as its
        // post will (the stage entry's "I bowled {0} today!"); once it posted, a dictionary whose
        // text holds the start of ours finishes the share and stores its time.
        [Test]
        public void OnlyADictionaryReplyWithOurTextAfterOurPostStoresTheShareTime()
        {
            ShareHelper.Share(false);
            ShareHelper helper = Helper();
            Assert.IsNotNull(helper);
            Assert.IsTrue(helper.postAllowed);
            Assert.IsTrue(helper.capturing);

            string ours = "{\"id\": 5, \"text\": \"RT " + Json(ShareHelper.expectedTextStart) + " and more\"}";
            Reply("requestSucceeded", ours);
            Assert.IsNotNull(Helper(), "a reply before the helper's post is not its own");
            Assert.AreEqual("", PlayerPrefs.GetString(ShareHelper.LastShareKey));

            // The host draws no screenshot: the capture is taken as done, and a login to the
            // service then posts as the helper's own login handler does.
            helper.screenshotReady = true;
            Reply("loginSucceeded", "bowler");
            Assert.IsNotNull(ShareHelper.lastPostedText, "posted at the login");
            Reply("requestSucceeded", "[\"text\", 1]");
            Assert.IsNotNull(Helper(), "a list is ignored");
            Reply("requestSucceeded", "{\"text\": 12}");
            Assert.IsNotNull(Helper(), "a text that is no string is ignored");
            Reply("requestSucceeded", "{\"text\": \"another client's post\"}");
            Assert.IsNotNull(Helper(), "another post is ignored");
            Assert.AreEqual("", PlayerPrefs.GetString(ShareHelper.LastShareKey));

            DateTime before = DateTime.Now.AddSeconds(-1);
            Reply("requestSucceeded", ours);
            Assert.IsNull(Helper(), "our post finishes the share");
            string saved = PlayerPrefs.GetString(ShareHelper.LastShareKey);
            DateTime stored = DateTime.ParseExact(saved, "o", CultureInfo.InvariantCulture, DateTimeStyles.RoundtripKind);
            Assert.That(stored, Is.GreaterThanOrEqualTo(before).And.LessThanOrEqualTo(DateTime.Now.AddSeconds(1)));
            Assert.IsFalse(ShareHelper.IsShareAllowed(saved, DateTime.Now));
        }

        [Test]
        public void AFailedPostFinishesWithoutStoringTheTime()
        {
            ShareHelper.Share(false);
            Assert.IsNotNull(Helper());
            Reply("requestFailed", "rate limited");
            Assert.IsNull(Helper());
            Assert.AreEqual("", PlayerPrefs.GetString(ShareHelper.LastShareKey));
            ShareHelper.Share(false);
            Assert.IsNotNull(Helper(), "the next share is allowed at once");
        }

        // Seeded random share times and replies: nothing throws, an unreadable time is never shared.
        [Test]
        public void RandomShareTimesAndRepliesThrowNothing()
        {
            var random = new System.Random(87);
            string[] cultures = { "de-DE", "tr-TR", "ja-JP", "ar-SA", "fr-FR", "" };
            const string alphabet = "0123456789-:.TZ+ /\u00e9\u0130abc";
            for (int i = 0; i < 400; ++i)
            {
                string saved;
                bool readable = false;
                switch (random.Next(3))
                {
                    case 0:
                        var chars = new StringBuilder();
                        int length = random.Next(40);
                        for (int c = 0; c < length; ++c)
                            chars.Append(alphabet[random.Next(alphabet.Length)]);
                        saved = chars.ToString();
                        break;
                    case 1:
                        var culture = new CultureInfo(cultures[random.Next(cultures.Length)]);
                        saved = new DateTime(random.Next(1901, 2077), random.Next(1, 13), random.Next(1, 29)).ToString(culture);
                        break;
                    default:
                        saved = ShareHelper.FormatShareTime(new DateTime((long)(random.NextDouble() * DateTime.MaxValue.Ticks), DateTimeKind.Utc));
                        readable = true;
                        break;
                }
                bool allowed = false;
                Assert.DoesNotThrow(() => allowed = ShareHelper.IsShareAllowed(saved, DateTime.Now), saved);
                DateTime parsed;
                if (!readable && !DateTime.TryParseExact(saved, "o", CultureInfo.InvariantCulture, DateTimeStyles.RoundtripKind, out parsed))
                    Assert.IsTrue(allowed, "unreadable " + saved);
            }

            ShareHelper.Share(false);
            string[] members = { "\"text\"", "\"txt\"", "\"\"", "\"text\\u0000\"" };
            string[] values = { "null", "1e999", "-0", "true", "[]", "{}", "\"x\"", "\"" + new string('a', 3000) + "\"", "{\"text\": \"y\"}" };
            for (int i = 0; i < 60; ++i)
            {
                string payload;
                switch (random.Next(4))
                {
                    case 0: payload = values[random.Next(values.Length)]; break;
                    case 1: payload = "{" + members[random.Next(members.Length)] + ": " + values[random.Next(values.Length)] + "}"; break;
                    case 2: payload = "[{" + members[0] + ": " + values[random.Next(values.Length)] + "}]"; break;
                    default: payload = "{\"text\": " + values[random.Next(values.Length)].Substring(0, 1); break;
                }
                string log = Reply("requestSucceeded", payload);
                StringAssert.DoesNotContain("Exception:", log, payload);
                Assert.IsNotNull(Helper(), "a reply without our text keeps the helper: " + payload);
            }
        }
    }
}
