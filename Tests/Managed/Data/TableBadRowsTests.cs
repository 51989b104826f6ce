using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Every table reader meets the same Python-written rows: a good row 1, a row 2 whose number
    // does not convert, row 1 again, and a good row 3. With the bad row the table is damaged: it is
    // reported with file, record and field, none of it is used and the downloader hears of it.
    // Without it the repeat alone is left out and reported; the first row 1 stays and row 3 is read.
    [TestFixture]
    public class TableBadRowsTests : GameFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Log.Clear();
            TableDownloader.GetInstance().TakeDamaged();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseTables()
        {
            Application.RegisterLogCallback(null);
            m_Tables.Remove();
            DestroyMade();
        }

        // A reader under test: its file, its four rows' ids and format (of id and value) and the
        // bad row's field.
        public sealed class Reader
        {
            public string Name, File, Format, BadField;
            public string[] Ids = { "1", "2", "1", "3" };
            public override string ToString() { return Name; }
        }

        static readonly string[] Values = { "11", "1x", "99", "33" };

        static IEnumerable Readers()
        {
            yield return new TestCaseData(new Reader
            {
                Name = "balls", File = BallInfoManager.BallTableFile, BadField = "substituteAmount",
                Format = "<id>{0}</id><substituteAmount>{1}</substituteAmount>",
            }).SetName("Balls");
            yield return new TestCaseData(new Reader
            {
                Name = "pins", File = BallInfoManager.PinTableFile, BadField = "id",
                Ids = new[] { "1", "2x", "1", "3" }, Format = "<id>{0}</id><image>{1}</image>",
            }).SetName("Pins");
            yield return new TestCaseData(new Reader
            {
                Name = "hurdles", File = HurdleInfoManager.TableFile, BadField = "pins",
                Format = "<id>{0}</id><pins>{1}</pins>",
            }).SetName("Hurdles");
            yield return new TestCaseData(new Reader
            {
                Name = "bundles", File = BundleDownloader.TableFile, BadField = "version",
                Format = "<name>b{0}</name><enabled>1</enabled><location>http://127.0.0.1:9/b{0}</location><version>{1}</version>",
            }).SetName("Bundles");
            yield return new TestCaseData(new Reader
            {
                Name = "levels", File = AccountInfoManager.LevelTableFile, BadField = "exp",
                Format = "<level>{0}</level><exp>{1}</exp>",
            }).SetName("AccountLevels");
            yield return new TestCaseData(new Reader
            {
                Name = "grades", File = AccountInfoManager.GradeTableFile, BadField = "min",
                Format = "<grade>{0}</grade><min>{1}</min><max>1000</max>",
            }).SetName("AccountGrades");
            yield return new TestCaseData(new Reader
            {
                Name = "rewards", File = AccountRewardManager.RewardTableFile, BadField = "amount",
                Format = "<type>{0}</type><amount>{1}</amount>",
            }).SetName("AccountRewards");
            yield return new TestCaseData(new Reader
            {
                Name = "periodic", File = AccountRewardManager.PeriodicTableFile, BadField = "amount",
                Format = "<id>{0}</id><type>0</type><step>{0}</step><amount>{1}</amount>",
            }).SetName("PeriodicRewards");
            yield return new TestCaseData(new Reader
            {
                Name = "achievements", File = AchievementInfoManager.AchievementTableFile, BadField = "goal",
                Format = "<id>{0}</id><kind>strike</kind><goal>{1}</goal>",
            }).SetName("Achievements");
            yield return new TestCaseData(new Reader
            {
                Name = "achievement kinds", File = AchievementInfoManager.KindTableFile, BadField = "kind",
                Ids = new[] { "strike", "spare", "strike", "stage8" }, Format = "<id>{0}</id><kind>{1}</kind>",
            }).SetName("AchievementKinds");
            yield return new TestCaseData(new Reader
            {
                Name = "missions", File = MissionManager.MissionTableFile, BadField = "param",
                Format = "<id>{0}</id><param>{1}</param>",
            }).SetName("Missions");
            yield return new TestCaseData(new Reader
            {
                Name = "mission rewards", File = MissionManager.RewardTableFile, BadField = "amount",
                Format = "<id>{0}</id><goodsKind>1</goodsKind><amount>{1}</amount>",
            }).SetName("MissionRewards");
        }

        static T Fresh<T>()
        {
            return (T)Activator.CreateInstance(typeof(T), true);
        }

        // Loads the reader's table (and what it needs) and answers (has id, row 1's value).
        // rows: how many rows the reader keeps (0 for a damaged table).
        void LoadAndRead(Reader reader, int rows, out Func<string, bool> has, out Func<long> first)
        {
            switch (reader.Name)
            {
                case "balls":
                {
                    var balls = Fresh<BallInfoManager>();
                    m_Tables.Write(BallInfoManager.PinTableFile, TableFiles.Rows());
                    balls.LoadTables();
                    has = id => balls.GetBallInfo(int.Parse(id)) != null;
                    first = () => balls.GetSubstitute(1).amount;
                    Assert.AreEqual(rows, balls.GetBalls().Count);
                    return;
                }
                case "pins":
                {
                    var balls = Fresh<BallInfoManager>();
                    m_Tables.Write(BallInfoManager.BallTableFile, TableFiles.Rows());
                    balls.LoadTables();
                    int number;
                    has = id => int.TryParse(id, out number) && balls.GetPinInfo(number) != null;
                    first = () => long.Parse(balls.GetPinInfo(1).imageName);
                    Assert.AreEqual(rows, balls.GetPinSets().Count);
                    return;
                }
                case "hurdles":
                {
                    var hurdles = Fresh<HurdleInfoManager>();
                    hurdles.LoadTables();
                    has = id => hurdles.Get(int.Parse(id)) != null;
                    first = () => hurdles.Get(1).PinCount;
                    return;
                }
                case "bundles":
                {
                    GameObject holder = Make("bundles");
                    holder.SetActive(false);
                    BundleDownloader bundles = holder.AddComponent<BundleDownloader>();
                    bundles.Prepare();
                    var entries = (Dictionary<string, BundleEntry>)typeof(BundleDownloader)
                        .GetField("entries", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(bundles);
                    has = id => entries.ContainsKey("b" + id);
                    first = () => entries["b1"].version;
                    if (rows > 0)
                        Assert.AreEqual(0f, bundles.GetProgress(), "two bundles to fetch");
                    return;
                }
                case "levels":
                case "grades":
                {
                    var account = Fresh<AccountInfoManager>();
                    m_Tables.Write(reader.Name == "levels" ? AccountInfoManager.GradeTableFile : AccountInfoManager.LevelTableFile, TableFiles.Rows());
                    account.LoadTables();
                    if (reader.Name == "levels")
                    {
                        has = id => account.levels.ContainsKey(int.Parse(id));
                        first = () => account.levels[1].expNeeded;
                    }
                    else
                    {
                        has = id => account.grades.ContainsKey((CommonDefine.UserGrade)int.Parse(id));
                        first = () => account.GetGradeMin((CommonDefine.UserGrade)1);
                    }
                    return;
                }
                case "rewards":
                case "periodic":
                {
                    var rewards = Fresh<AccountRewardManager>();
                    m_Tables.Write(reader.Name == "rewards" ? AccountRewardManager.PeriodicTableFile : AccountRewardManager.RewardTableFile, TableFiles.Rows());
                    rewards.LoadTables();
                    if (reader.Name == "rewards")
                    {
                        has = id => rewards.rewards.ContainsKey((CommonDefine.RewardType)int.Parse(id));
                        first = () => rewards.rewards[(CommonDefine.RewardType)1].amount;
                    }
                    else
                    {
                        has = id => rewards.periodicRows.ContainsKey(int.Parse(id));
                        first = () => rewards.periodicRows[1].amount;
                    }
                    return;
                }
                case "achievements":
                case "achievement kinds":
                {
                    AchievementInfoManager achievements = AchievementInfoManager.GetInstance();
                    if (reader.Name == "achievements")
                    {
                        m_Tables.Write(AchievementInfoManager.KindTableFile, TableFiles.Rows("<id>strike</id><kind>0</kind>"));
                        achievements.LoadTables();
                        first = () => achievements.Get("1").goal;
                    }
                    else
                    {
                        // The kinds are seen through achievements of each kind key.
                        m_Tables.Write(AchievementInfoManager.AchievementTableFile, TableFiles.Rows(
                            "<id>1</id><kind>strike</kind>", "<id>2</id><kind>spare</kind>", "<id>3</id><kind>stage8</kind>"));
                        achievements.LoadTables();
                        first = () => (long)achievements.Get("1").kind;
                    }
                    int count = achievements.Count();
                    var kept = new Dictionary<string, bool>();
                    foreach (string id in new[] { "1", "2", "3" })
                        kept[id] = achievements.Get(id) != null;
                    long firstValue = rows > 0 ? first() : 0;
                    achievements.rows.Clear();
                    AchievementProgress.GetInstance().Reset();
                    Assert.AreEqual(rows, count);
                    bool kinds = reader.Name != "achievements";
                    has = id => kept[!kinds ? id : id == "strike" ? "1" : id == "spare" ? "2" : "3"];
                    first = () => firstValue;
                    return;
                }
                case "missions":
                case "mission rewards":
                {
                    GameObject holder = Make("missions");
                    holder.SetActive(false);
                    MissionManager missions = holder.AddComponent<MissionManager>();
                    m_Tables.Write(reader.Name == "missions" ? MissionManager.RewardTableFile : MissionManager.MissionTableFile, TableFiles.Rows());
                    missions.LoadTables();
                    if (reader.Name == "missions")
                    {
                        has = id => missions.missions.ContainsKey(int.Parse(id));
                        first = () => missions.missions[1].Param;
                    }
                    else
                    {
                        has = id => missions.rewards.ContainsKey(int.Parse(id));
                        first = () => missions.rewards[1].Amount;
                    }
                    return;
                }
            }
            throw new ArgumentException("no reader " + reader.Name);
        }

        [TestCaseSource("Readers")]
        public void ARepeatedIdIsLeftOutAndTheRestIsRead(Reader reader)
        {
            var rows = new List<string>();
            foreach (int i in new[] { 0, 2, 3 })
                rows.Add(string.Format(reader.Format, reader.Ids[i], Values[i]));
            m_Tables.Write(reader.File, TableFiles.Rows(rows.ToArray()));
            Func<string, bool> has;
            Func<long> first;
            LoadAndRead(reader, 2, out has, out first);
            string log = string.Join("\n", m_Log.ToArray());
            Assert.IsTrue(has(reader.Ids[0]) && has(reader.Ids[3]), "rows 1 and 3 are read\n" + log);
            Assert.AreEqual(11L, first(), "the first of the repeated ids stays");
            Assert.IsTrue(m_Log.Exists(line => line.StartsWith("Table " + reader.File + ", record 2:") && line.Contains("listed twice")), log);
            Assert.AreEqual(1, m_Log.FindAll(line => line.StartsWith("Table " + reader.File)).Count, log);
            Assert.AreEqual(0, TableDownloader.GetInstance().TakeDamaged().Length, "a repeat is no damage");
        }

        [TestCaseSource("Readers")]
        public void ABadNumberMakesTheTableDamagedAndNoneOfItIsUsed(Reader reader)
        {
            var rows = new string[4];
            for (int i = 0; i < rows.Length; ++i)
                rows[i] = string.Format(reader.Format, reader.Ids[i], Values[i]);
            m_Tables.Write(reader.File, TableFiles.Rows(rows));
            TableDownloader.GetInstance().TakeDamaged();
            Func<string, bool> has;
            Func<long> first;
            LoadAndRead(reader, 0, out has, out first);
            string log = string.Join("\n", m_Log.ToArray());
            Assert.IsFalse(has(reader.Ids[0]) || has(reader.Ids[3]), "nothing of a damaged table is used\n" + log);
            string badValue = reader.BadField == "id" ? reader.Ids[1] : Values[1];
            Assert.IsTrue(m_Log.Exists(line => line.StartsWith("Table " + reader.File + " is damaged (record 2: field " + reader.BadField + " \"" + badValue + "\" is not ") &&
                                               line.EndsWith("); none of it is used")), log);
            CollectionAssert.Contains(TableDownloader.GetInstance().TakeDamaged(), reader.File);
        }
    }
}
