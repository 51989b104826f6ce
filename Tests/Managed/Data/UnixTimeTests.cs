using System;
using System.Globalization;
using System.Linq;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Unix time, the local day number and the language codes; the time zones are set through TZ,
    // as the process would start under them, and checked against Python's zoneinfo.
    [TestFixture]
    public class UnixTimeTests
    {
        static readonly string[] sZones = { "UTC", "Asia/Kolkata", "America/St_Johns" };
        static readonly DateTime Epoch = new DateTime(1970, 1, 1);
        string m_Zone;

        [SetUp]
        public void KeepZone()
        {
            m_Zone = Environment.GetEnvironmentVariable("TZ");
        }

        [TearDown]
        public void RestoreZone()
        {
            Environment.SetEnvironmentVariable("TZ", m_Zone);
            TimeZoneInfo.ClearCachedData();
        }

        static void UseZone(string zone)
        {
            Environment.SetEnvironmentVariable("TZ", zone);
            TimeZoneInfo.ClearCachedData();
        }

        static long[] Oracle(string zone, string body)
        {
            string text = PythonOracle.Run(
                "from datetime import datetime, date, timedelta, timezone\n" +
                "from zoneinfo import ZoneInfo\n" +
                "z = ZoneInfo('" + zone + "')\n" + body, new byte[0]);
            return text.Split(' ').Select(v => long.Parse(v, CultureInfo.InvariantCulture)).ToArray();
        }

        [Test]
        public void UnixSecondsOfADateWithoutZoneAreTakenAsLocal()
        {
            foreach (string zone in sZones)
            {
                UseZone(zone);
                long[] expected = Oracle(zone,
                    "print(int(datetime(1970, 1, 12, 13, 46, 40, tzinfo=z).timestamp()), " +
                    "int(datetime(2026, 7, 1, 12, 0, 0, tzinfo=z).timestamp()))");
                Assert.AreEqual(expected[0], GameUtil.ToUnixSeconds(GameUtil.FromUnixSeconds(1000000)), zone);
                Assert.AreEqual(expected[0], GameUtil.ToUnixSeconds(GameUtil.FromUnixSecondsInt64(1000000)), zone);
                DateTime july = new DateTime(2026, 7, 1, 12, 0, 0);
                Assert.AreEqual(expected[1], GameUtil.ToUnixSeconds(july), zone + " in summer");
                // A date that says it is universal is taken as it is.
                Assert.AreEqual(1000000, GameUtil.ToUnixSeconds(DateTime.SpecifyKind(GameUtil.FromUnixSeconds(1000000), DateTimeKind.Utc)));
                long before = (long)(DateTime.UtcNow - Epoch).TotalSeconds;
                int now = GameUtil.GetUnixNow();
                long after = (long)(DateTime.UtcNow - Epoch).TotalSeconds;
                Assert.That(now >= before && now <= after, zone + ": now is " + now);
            }
        }

        [Test]
        public void TheDayNumberChangesAtLocalMidnight()
        {
            foreach (string zone in sZones)
            {
                UseZone(zone);
                // Local midnights of 2026-12-19 and 2027-03-29, as Unix seconds, with each side's day numbers.
                long[] expected = Oracle(zone,
                    "out = []\n" +
                    "for d in (date(2026, 12, 19), date(2027, 3, 29)):\n" +
                    "  m = int(datetime(d.year, d.month, d.day, tzinfo=z).timestamp())\n" +
                    "  day = lambda s: (datetime.fromtimestamp(s, z).date() - date(1970, 1, 1)).days\n" +
                    "  out += [m, day(m - 1), day(m)]\n" +
                    "print(' '.join(str(v) for v in out))");
                for (int i = 0; i < expected.Length; i += 3)
                {
                    DateTime before = DateTime.SpecifyKind(Epoch.AddSeconds(expected[i] - 1), DateTimeKind.Utc).ToLocalTime();
                    DateTime at = DateTime.SpecifyKind(Epoch.AddSeconds(expected[i]), DateTimeKind.Utc).ToLocalTime();
                    Assert.AreEqual(expected[i + 1], GameUtil.GetDayNumber(before), zone + " before midnight");
                    Assert.AreEqual(expected[i + 2], GameUtil.GetDayNumber(at), zone + " at midnight");
                    Assert.AreEqual(expected[i + 1] + 1, expected[i + 2]);
                }
                long[] today = Oracle(zone, "import time\nt = time.time()\nprint((datetime.fromtimestamp(t, z).date() - date(1970, 1, 1)).days)");
                int day = GameUtil.GetDayNumber();
                Assert.That(day == today[0] || day == today[0] + 1, zone + ": today is " + day);
            }
        }

        [Test]
        public void DatesOfUnixSeconds()
        {
            Assert.AreEqual(new DateTime(1970, 1, 1, 0, 0, 0), DateUtil.FromUnixSeconds(0));
            Assert.AreEqual(new DateTime(1970, 1, 2, 0, 0, 0), DateUtil.FromUnixSecondsInt64(86400));
            Assert.AreEqual(DateTimeKind.Unspecified, DateUtil.FromUnixSeconds(5).Kind);
            // The addition of seconds rounds to whole milliseconds.
            Assert.AreEqual(1000 * TimeSpan.TicksPerMillisecond, (DateUtil.FromUnixSeconds(1.0004) - Epoch).Ticks);
            Assert.AreEqual(1001 * TimeSpan.TicksPerMillisecond, (DateUtil.FromUnixSeconds(1.0006) - Epoch).Ticks);
            Assert.AreEqual(GameUtil.FromUnixSeconds(1234567.891), DateUtil.FromUnixSeconds(1234567.891));
        }

        [Test]
        public void LanguageCodes()
        {
            string fallback = global::LanguageCodes.FromSystemLanguage(10);
            foreach (int value in new[] { 10, 27, 28, 32, 33, 40, -1, 1000, int.MinValue })
                Assert.AreEqual(fallback, global::LanguageCodes.FromSystemLanguage(value), "value " + value);
            var own = Enumerable.Range(0, 40).Where(v => Array.IndexOf(new[] { 10, 27, 28, 32, 33 }, v) < 0)
                          .Select(v => global::LanguageCodes.FromSystemLanguage(v)).ToList();
            Assert.AreEqual(35, own.Count);
            Assert.AreEqual(35, own.Distinct().Count(), "each its own code");
            CollectionAssert.DoesNotContain(own, fallback);
            Assert.IsTrue(own.All(code => code.Length == 2 && code.All(char.IsLower)));
            Assert.AreEqual("ko", global::LanguageCodes.FromSystemLanguage(23));
            Assert.AreEqual("ja", global::LanguageCodes.FromSystemLanguage((int)KorvaEngine.SystemLanguage.Japanese));
        }
    }
}
