using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The analytics tracker against a recording endpoint (tools/DownloadServer's request log):
    // the visit bookkeeping over launches, the hits' parameters, their order and the tracker's
    // silence when it is not configured. Escaping is checked against Python's urllib.
    [TestFixture]
    public class WebAnalyticsTests : HttpFixture
    {
        string m_Preferences;

        [TestFixtureSetUp]
        public void UsePreferencesOfOurOwn()
        {
            m_Preferences = Path.Combine(Path.GetTempPath(), "korva-analytics-" + Guid.NewGuid().ToString("N") + ".txt");
        }

        [TestFixtureTearDown]
        public void RestorePreferences()
        {
            PreferencesStore.UseFile("");
            File.Delete(m_Preferences);
        }

        WebAnalytics Launch(bool configured)
        {
            var tracker = Make("analytics").AddComponent<WebAnalytics>();
            Assert.AreSame(tracker, WebAnalytics.instance);
            if (configured)
            {
                tracker.trackingUrl = server.Url("/hit.gif?");
                tracker.trackingAccount = "KV-1234-5";
                tracker.domain = "example.com";
            }
            RunFrame();
            return tracker;
        }

        // The hits the endpoint saw, each as its parameters.
        List<Dictionary<string, string>> Hits()
        {
            var hits = new List<Dictionary<string, string>>();
            foreach (string line in Requests())
            {
                StringAssert.StartsWith("GET /hit.gif?", line);
                var hit = new Dictionary<string, string>();
                foreach (string pair in line.Substring("GET /hit.gif?".Length).Split('&'))
                {
                    int equals = pair.IndexOf('=');
                    hit[pair.Substring(0, equals)] = pair.Substring(equals + 1);
                }
                hits.Add(hit);
            }
            return hits;
        }

        // "__utma=domain.visitor.first.previous.current.count;+__utmz=..." split at its fields.
        static string[] VisitorCookie(Dictionary<string, string> hit)
        {
            string cookies = Uri.UnescapeDataString(hit["utmcc"]);
            StringAssert.StartsWith("__utma=", cookies);
            return cookies.Substring(7, cookies.IndexOf(';') - 7).Split('.');
        }

        static void WaitForTheNextSecond()
        {
            long now = WebAnalytics.GetTimestamp();
            while (WebAnalytics.GetTimestamp() == now)
                Thread.Sleep(20);
        }

        [Test]
        public void VisitsAreCountedOverLaunches()
        {
            File.Delete(m_Preferences);
            PreferencesStore.UseFile(m_Preferences);
            var launches = new List<string[]>();
            for (int launch = 0; launch < 3; ++launch)
            {
                if (launch > 0)
                    WaitForTheNextSecond();
                WebAnalytics tracker = Launch(true);
                tracker.TrackPage(new WALevel("Lobby"));
                tracker.Send();
                RunFramesUntil(() => Requests().Count == launch + 1, "the hit of launch " + launch);
                launches.Add(VisitorCookie(Hits()[launch]));
                KorvaEngine.Object.DestroyImmediate(tracker.gameObject);
                PreferencesStore.UseFile(m_Preferences);
            }
            for (int launch = 0; launch < 3; ++launch)
            {
                string[] cookie = launches[launch];
                Assert.AreEqual("60493049", cookie[0], "the hash of example.com");
                Assert.AreEqual(launches[0][1], cookie[1], "one visitor");
                Assert.AreEqual(launches[0][2], cookie[2], "the first visit stays");
                Assert.AreEqual(launch == 0 ? cookie[2] : launches[launch - 1][4], cookie[3], "the previous visit");
                Assert.AreEqual((launch + 1).ToString(), cookie[5], "the visit count");
            }
            Assert.Less(long.Parse(launches[1][4]), long.Parse(launches[2][4]));
        }

        [Test]
        public void HitsGoOneAfterAnotherInQueueingOrder()
        {
            WebAnalytics tracker = Launch(true);
            tracker.TrackPage(new WALevel("Shop Ä"));
            var played = new WAEvent(new WALevel("Lane"), "play", "throw", "strike", 0);
            played.SetNonInteraction(true);
            tracker.TrackEvent(played);
            tracker.TrackItem(new WAItem("ball.red", "Red ball", "heavy", 1.99m, 2));
            tracker.TrackEvent(new WAEvent("play", null));
            var timing = new WAUserTiming("match", "length");
            tracker.TrackTiming(timing);
            Assert.AreEqual(3, tracker.GetPendingCount(), "the event without an action and the unstarted timing are refused");
            tracker.Send();
            tracker.Send();
            RunFramesUntil(() => Requests().Count == 3 && !tracker.IsSending(), "three hits");
            RunFramesFor(0.2);
            List<Dictionary<string, string>> hits = Hits();
            Assert.AreEqual(3, hits.Count);
            Assert.AreEqual("Shop%20%C3%84", hits[0]["utmp"]);
            Assert.IsFalse(hits[0].ContainsKey("utmt"));
            Assert.AreEqual("event", hits[1]["utmt"]);
            Assert.AreEqual("5(play*throw*strike)(0)", hits[1]["utme"]);
            Assert.AreEqual("1", hits[1]["utmni"]);
            Assert.AreEqual("Lane", hits[1]["utmp"]);
            Assert.AreEqual("item", hits[2]["utmt"]);
            Assert.AreEqual("ball.red", hits[2]["utmipc"]);
            Assert.AreEqual("Red%20ball", hits[2]["utmipn"]);
            Assert.AreEqual("heavy", hits[2]["utmiva"]);
            Assert.AreEqual("1.99", hits[2]["utmipr"]);
            Assert.AreEqual("2", hits[2]["utmiqt"]);
            foreach (Dictionary<string, string> hit in hits)
            {
                Assert.AreEqual("KV-1234-5", hit["utmac"]);
                Assert.AreEqual(Screen.width + "x" + Screen.height, hit["utmsr"]);
                long random = long.Parse(hit["utmn"]);
                Assert.That(random >= 1000000000 && random < 2000000000, hit["utmn"]);
            }
        }

        [Test]
        public void AnUnconfiguredTrackerSendsNothing()
        {
            WebAnalytics tracker = Launch(false);
            tracker.TrackPage(new WALevel("Lobby"));
            tracker.TrackEvent(new WAEvent("a", "b"));
            tracker.Send();
            RunFramesFor(0.3);
            Assert.AreEqual(0, tracker.GetPendingCount());
            CollectionAssert.IsEmpty(Requests());
        }

        [Test]
        public void EventAndTimingTexts()
        {
            string[,] events =
            {
                { "5(c*a)", null, "-1" }, { "5(c*a*l)", "l", "-1" }, { "5(c*a*l)(0)", "l", "0" }, { "5(c*a)(-7)", null, "-7" },
            };
            for (int i = 0; i < events.GetLength(0); ++i)
                Assert.AreEqual(events[i, 0], new WAEvent("c", "a", events[i, 1], int.Parse(events[i, 2])).GetEventString());
            Assert.AreEqual("5(a%20b*%C3%A9*x%2By)", new WAEvent("a b", "é", "x+y").GetEventString());
            Assert.Throws<InvalidOperationException>(() => new WAEvent(null, "a").GetEventString());
            var timing = new WAUserTiming("cat", "var", "lab");
            Assert.Throws<InvalidOperationException>(() => timing.GetDurationMs());
            timing.Start();
            timing.Stop();
            if (timing.GetDurationMs() == 0)
                Assert.AreEqual("14(90!var*cat*0*lab)(90!0)", timing.GetTimingString());
            else
                Assert.AreEqual(1000, timing.GetDurationMs(), "stopped in the next second");
        }

        [Test]
        public void HashesAndTimestamps()
        {
            Assert.AreEqual(60493049L, WebAnalytics.Hash("example.com"));
            var shortHashes = new HashSet<long>();
            for (int i = 0; i < 4; ++i)
            {
                long hash = WebAnalytics.Hash("ab");
                Assert.That(hash >= 10000000 && hash < 99999999, hash.ToString());
                shortHashes.Add(hash);
            }
            Assert.Greater(shortHashes.Count, 1, "random, not fixed");
            // Python: (datetime(2040,1,2,3,4,5) - datetime(1970,1,1)).total_seconds()
            Assert.AreEqual(2209086245L, WebAnalytics.TimestampAt(new DateTime(2040, 1, 2, 3, 4, 5)));
        }

        [Test]
        public void EscapingIsUrllibQuote()
        {
            string[] texts = { "plain", "", "a b+c/d?e=f&g", "é한\U0001F333", "-_.!~*'()", "%\t\n\"<>#" };
            var hex = new StringBuilder("quote");
            foreach (string text in texts)
                hex.Append(' ').Append(text == "" ? "-" : BitConverter.ToString(Encoding.UTF8.GetBytes(text)).Replace("-", ""));
            string[] expected = HttpOracle(hex.ToString()).Split('\n');
            Assert.AreEqual(texts.Length, expected.Length);
            for (int i = 0; i < texts.Length; ++i)
                Assert.AreEqual(expected[i], UriText.EscapeData(texts[i]), texts[i]);
        }
    }
}
