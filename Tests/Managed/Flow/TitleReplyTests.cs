using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The title's readers of the login reply and of the notice list: every value to its place, a
    // reply or list that is not what it should be refused with a FieldException naming the member,
    // and random replies and lists made from valid ones read or refused, never thrown out otherwise.
    [TestFixture]
    public class TitleReplyTests
    {
        // Each member a value of its own, so that a value read into the wrong place shows.
        const string ValidLogin = "{\"sessioncode\":501,\"userid\":502,\"level\":503,\"levelexp\":504," +
            "\"currency0\":5000000000,\"money\":506,\"currency2\":507,\"aux\":508,\"socialuid\":\"fb-9\"," +
            "\"freeslot\":true,\"strikes\":511,\"spares\":512,\"beststrikes\":513,\"playminutes\":514," +
            "\"average0\":15.5,\"average1\":16,\"average2\":17.25,\"wins0\":518,\"wins1\":519,\"wins2\":520," +
            "\"games0\":521,\"games1\":522,\"games2\":523,\"best0\":524,\"best1\":525,\"best2\":526," +
            "\"countb\":527,\"beststreak\":528,\"countc\":529,\"invites\":530,\"timerms\":1500,\"noads\":false," +
            "\"totalwon\":9000000000,\"accountsecs\":86400," +
            "\"balls\":[{\"id\":3,\"equipped\":false},{\"id\":4,\"equipped\":true},{\"id\":5,\"equipped\":true}]," +
            "\"pins\":[{\"id\":7,\"equipped\":true}],\"items\":[{\"item\":0,\"count\":9},{\"item\":4,\"count\":0}]," +
            "\"rewardcounts\":[{\"type\":4,\"count\":2}],\"periodic\":[{\"type\":0,\"step\":3,\"timer\":60}]," +
            "\"achievements\":[{\"id\":21},{\"id\":22}],\"invited\":[{\"socialuid\":\"fb-1\"}]," +
            "\"bought\":[{\"productid\":31}],\"timed\":[{\"productid\":32,\"seconds\":7200}]," +
            "\"serverhost\":\"127.0.0.1\",\"serverport\":4100,\"bonus\":45," +
            "\"productcounts\":[{\"productid\":33,\"count\":2}]," +
            "\"rewardnotices\":[{\"a\":1,\"b\":2,\"c\":3,\"text\":\"welcome\"},{}]," +
            "\"missionstep\":2,\"missionsecs\":600,\"settings\":[{\"type\":0,\"value\":\"true\"}]}";

        static Dictionary<string, object> Parsed(string json)
        {
            return (Dictionary<string, object>)JsonCodec.Parse(json);
        }

        [Test]
        public void EveryValueOfTheLoginReplyGoesToItsPlace()
        {
            global::TitlePhase.LoginReply r = global::TitlePhase.LoginReply.Parse(ValidLogin);
            Assert.AreEqual(new[] { 501, 502, 503, 504 }, new[] { r.sessionCode, r.userId, r.level, r.levelExp });
            Assert.AreEqual(5000000000L, r.currency0);
            Assert.AreEqual(506L, r.money);
            Assert.AreEqual(new[] { 507, 508 }, new[] { r.currency2, r.auxValue });
            Assert.IsTrue(r.socialLinked);
            Assert.IsTrue(r.freeSlotSpin);
            Assert.AreEqual(new[] { 511, 512, 513, 514 }, new[] { r.strikeTotal, r.spareTotal, r.bestStrikeStreak, r.playMinutes });
            Assert.AreEqual(new[] { 15.5f, 16f, 17.25f }, r.average);
            Assert.AreEqual(new[] { 518, 519, 520 }, r.wins);
            Assert.AreEqual(new[] { 521, 522, 523 }, r.games);
            Assert.AreEqual(new[] { 524, 525, 526 }, r.best);
            Assert.AreEqual(new[] { 527, 528, 529, 530, 1500 }, new[] { r.countB, r.bestStreak, r.countC, r.invitesCounted, r.timerMilliseconds });
            Assert.IsFalse(r.adsRemoved);
            Assert.AreEqual(9000000000L, r.totalWon);
            Assert.AreEqual(86400L, r.accountSeconds);
            Assert.AreEqual(3, r.balls.Count);
            Assert.AreEqual(4, r.balls[1].Key);
            Assert.IsTrue(r.balls[2].Value);
            Assert.AreEqual(2, r.items.Count, "item 0 is read; the title skips it when it applies the counts");
            Assert.AreEqual(new[] { 0, 3, 60 }, r.periodic[0]);
            Assert.AreEqual(new[] { 21, 22 }, r.achievements.ToArray());
            Assert.AreEqual("fb-1", r.invited[0]);
            Assert.AreEqual(7200L, r.timed[0].Value);
            Assert.AreEqual("127.0.0.1", r.serverHost);
            Assert.AreEqual(4100, r.serverPort);
            Assert.IsTrue(r.hasBonus);
            Assert.AreEqual(45, r.bonus);
            Assert.AreEqual(2, r.productCounts[0].Value);
            Assert.AreEqual(2, r.rewardNotes.Count);
            Assert.AreEqual("welcome", r.rewardNotes[0].text);
            // An entry with no members is still a notice, of the defaults.
            Assert.AreEqual(-1, r.rewardNotes[1].a);
            Assert.AreEqual(0, r.rewardNotes[1].b);
            Assert.AreEqual(0L, r.rewardNotes[1].c);
            Assert.AreEqual("", r.rewardNotes[1].text);
            Assert.AreEqual(new[] { 2, 600 }, new[] { r.missionStep, r.missionSeconds });
            Assert.AreEqual("true", r.settings[0].Value);
        }

        [Test]
        public void OptionalMembersMayBeMissingAndANullSocialIdIsNotLinked()
        {
            Dictionary<string, object> reply = Parsed(ValidLogin);
            reply.Remove("bonus");
            reply.Remove("rewardnotices");
            reply.Remove("settings");
            reply["socialuid"] = null;
            reply["level"] = null;
            global::TitlePhase.LoginReply r = global::TitlePhase.LoginReply.Read(reply);
            Assert.IsFalse(r.hasBonus);
            Assert.IsNull(r.rewardNotes);
            Assert.IsNull(r.settings);
            Assert.IsFalse(r.socialLinked);
            Assert.AreEqual(0, r.level, "an integer read as null is 0");
        }

        struct Fault { public string member; public object value; public string named; }

        [Test]
        public void ARequiredMemberMissingOrOfAnotherKindIsRefusedByName()
        {
            object remove = new object();
            Fault[] faults =
            {
                new Fault { member = "userid", value = remove, named = "userid" },
                new Fault { member = "level", value = "3", named = "level" },
                new Fault { member = "money", value = 1.5f, named = "money" },
                new Fault { member = "freeslot", value = 1, named = "freeslot" },
                new Fault { member = "userid", value = 5000000000L, named = "userid" },
                new Fault { member = "balls", value = new Dictionary<string, object>(), named = "balls" },
                new Fault { member = "pins", value = new List<object> { 7 }, named = "pins" },
                new Fault { member = "serverhost", value = null, named = "serverhost" },
                new Fault { member = "serverport", value = 70000, named = "serverport" },
                new Fault { member = "money", value = -5L, named = "money\" is out of range: -5" },
                new Fault { member = "strikes", value = 1e30, named = "strikes\" is out of range: 1E+30" },
                new Fault { member = "currency0", value = JsonCodec.Parse("1000000000000000000000000000000"), named = "currency0\" is out of range" },
                new Fault { member = "missionsecs", value = remove, named = "missionsecs" },
                new Fault { member = "average1", value = "x", named = "average1" },
                new Fault { member = "rewardnotices", value = new List<object> { "a" }, named = "rewardnotices" },
            };
            foreach (Fault fault in faults)
            {
                Dictionary<string, object> reply = Parsed(ValidLogin);
                if (fault.value == remove)
                    reply.Remove(fault.member);
                else
                    reply[fault.member] = fault.value;
                var error = Assert.Throws<ReplyReader.FieldException>(() => global::TitlePhase.LoginReply.Read(reply), fault.member);
                StringAssert.Contains(fault.named, error.Message, fault.member);
            }
            var entry = Parsed(ValidLogin);
            ((Dictionary<string, object>)((List<object>)entry["balls"])[0]).Remove("equipped");
            Assert.Throws<ReplyReader.FieldException>(() => global::TitlePhase.LoginReply.Read(entry));
            foreach (string text in new[] { null, "", "[1,2]", "\"text\"", "{\"sessioncode\":" })
                Assert.Throws<ReplyReader.FieldException>(() => global::TitlePhase.LoginReply.Parse(text), text ?? "null");
        }

        // An equipment purchase's reply carries the new balances: one below zero or past 64 bits is
        // logged and not taken, the other is.
        [Test]
        public void AnEquipmentReplysBalanceOutOfRangeIsNotTaken()
        {
            PlayerData player = PlayerData.GetInstance();
            try
            {
                player.currency0 = 700;
                player.SetMoney(900);
                Assert.IsTrue(ShopManager.TakeEquipmentReply(true, 0, "{\"currency0\":-5,\"money\":1000000000000000000000000000000}", 0, "ball"));
                Assert.AreEqual(700L, player.currency0);
                Assert.AreEqual(900L, player.money);
                Assert.IsTrue(ShopManager.TakeEquipmentReply(true, 0, "{\"currency0\":650,\"money\":-1}", 0, "ball"));
                Assert.AreEqual(650L, player.currency0);
                Assert.AreEqual(900L, player.money);
            }
            finally
            {
                PlayerData.Discard();
            }
        }

        static readonly object[] sKinds = { null, true, 0, -1, 5000000000L, 2.5f, "", "text", new List<object>(), new Dictionary<string, object>() };

        // A valid tree with one value somewhere replaced by a value of a random kind, or one member removed.
        static string Mutated(string valid, Random random)
        {
            var root = (Dictionary<string, object>)JsonCodec.Parse(valid);
            object node = root;
            for (int depth = 0; depth < 4; ++depth)
            {
                var map = node as Dictionary<string, object>;
                var list = node as List<object>;
                if (map != null && map.Count > 0)
                {
                    var keys = new List<string>(map.Keys);
                    string key = keys[random.Next(keys.Count)];
                    if (random.Next(3) == 0 || !(map[key] is Dictionary<string, object> || map[key] is List<object>))
                    {
                        if (random.Next(4) == 0)
                            map.Remove(key);
                        else
                            map[key] = sKinds[random.Next(sKinds.Length)];
                        break;
                    }
                    node = map[key];
                }
                else if (list != null && list.Count > 0)
                {
                    int index = random.Next(list.Count);
                    if (random.Next(3) == 0 || !(list[index] is Dictionary<string, object>))
                    {
                        list[index] = sKinds[random.Next(sKinds.Length)];
                        break;
                    }
                    node = list[index];
                }
                else
                {
                    break;
                }
            }
            string text = JsonCodec.Serialize(root);
            if (random.Next(10) == 0)
                text = text.Substring(0, random.Next(text.Length));
            return text;
        }

        [Test]
        public void RandomLoginRepliesAreReadOrRefusedNeverThrownOtherwise()
        {
            var random = new Random(7601);
            int read = 0, refused = 0;
            for (int i = 0; i < 600; ++i)
            {
                string text = Mutated(ValidLogin, random);
                try
                {
                    global::TitlePhase.LoginReply.Parse(text);
                    ++read;
                }
                catch (ReplyReader.FieldException)
                {
                    ++refused;
                }
                catch (Exception error)
                {
                    Assert.Fail("reply " + text + " threw " + error);
                }
            }
            Assert.Greater(read, 0);
            Assert.Greater(refused, 0);
        }

        const string ValidNotices = "{\"version\":4,\"notices\":[{\"image\":\"http://h/a.png\",\"destination\":3}," +
            "{\"image\":\"http://h/b.png\",\"force\":true},{\"image\":\"\"},{\"force\":true},{\"image\":\"http://h/a.png\"}]}";

        struct NoticeCase
        {
            public string list;
            public int lastDay, lastVersion, today, versionBefore;
            public string[] shown;
            public int versionAfter;
        }

        [Test]
        public void NoticesShowOnceADayPerListVersionUnlessForced()
        {
            NoticeCase[] cases =
            {
                // Shown today for this version: only the forced one.
                new NoticeCase { list = ValidNotices, lastDay = 100, lastVersion = 4, today = 100, shown = new[] { "http://h/b.png" }, versionAfter = 4 },
                // A new list version the same day: every notice with an image again.
                new NoticeCase { list = ValidNotices, lastDay = 100, lastVersion = 3, today = 100,
                                 shown = new[] { "http://h/a.png", "http://h/b.png", "http://h/a.png" }, versionAfter = 4 },
                // The next day.
                new NoticeCase { list = ValidNotices, lastDay = 100, lastVersion = 4, today = 101,
                                 shown = new[] { "http://h/a.png", "http://h/b.png", "http://h/a.png" }, versionAfter = 4 },
                // A list without a version keeps the one before.
                new NoticeCase { list = "{\"notices\":[{\"image\":\"x\"}]}", lastDay = 5, lastVersion = 9, today = 5, versionBefore = 9,
                                 shown = new string[0], versionAfter = 9 },
                new NoticeCase { list = "{\"version\":2}", lastDay = 0, lastVersion = 0, today = 5, shown = new string[0], versionAfter = 2 },
            };
            foreach (NoticeCase c in cases)
            {
                int version = c.versionBefore;
                List<global::TitlePhase.NoticeEntry> shown = global::TitlePhase.SelectNotices(c.list, c.lastDay, c.lastVersion, c.today, ref version);
                var urls = shown.ConvertAll(n => n.Url);
                Assert.AreEqual(c.shown, urls.ToArray(), c.list + " day " + c.today);
                Assert.AreEqual(c.versionAfter, version);
            }
            int v = 0;
            List<global::TitlePhase.NoticeEntry> all = global::TitlePhase.SelectNotices(ValidNotices, 0, 0, 1, ref v);
            Assert.AreEqual(3, all[0].Destination);
            Assert.AreEqual(-1, all[1].Destination, "no destination: -1");
            Assert.IsTrue(all[1].Force);
            Assert.AreEqual("", all[0].Link, "no link: a notice, not a web banner");
            List<global::TitlePhase.NoticeEntry> linked = global::TitlePhase.SelectNotices(
                "{\"notices\":[{\"image\":\"http://h/a.png\",\"link\":\"http://h/page\"}]}", 0, 0, 1, ref v);
            Assert.AreEqual("http://h/page", linked[0].Link);
            foreach (string bad in new[] { "{\"notices\":{}}", "{\"version\":\"4\"}", "{\"notices\":[3]}", "{\"notices\":[{\"force\":1}]}", "[]",
                                           "{\"notices\":[{\"image\":\"http://h/a.png\",\"link\":5}]}" })
                Assert.Throws<ReplyReader.FieldException>(() => global::TitlePhase.SelectNotices(bad, 0, 0, 1, ref v), bad);
        }

        [Test]
        public void RandomNoticeListsAreReadOrRefusedNeverThrownOtherwise()
        {
            var random = new Random(7602);
            for (int i = 0; i < 400; ++i)
            {
                string text = Mutated(ValidNotices, random);
                int version = 0;
                try
                {
                    foreach (global::TitlePhase.NoticeEntry notice in global::TitlePhase.SelectNotices(text, 1, 0, 1, ref version))
                        Assert.IsFalse(string.IsNullOrEmpty(notice.Url), text);
                }
                catch (ReplyReader.FieldException)
                {
                }
                catch (Exception error)
                {
                    Assert.Fail("list " + text + " threw " + error);
                }
            }
        }
    }
}
