using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The game's table set as tools/TableBuilder makes it from Content/Game/Tables: a table the
    // builder wrote reads as the same rows written by a Python script of the test's own; the whole
    // set loads in the title's order without a report; mutated sets load or report, never throw.
    [TestFixture]
    public class TableSetTests : GameFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        readonly List<string> m_Log = new List<string>();
        readonly List<string> m_Cached = new List<string>();
        string m_Folder;

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-tables-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => { if (type == LogType.Error || type == LogType.Exception) m_Log.Add(text); });
        }

        [TearDown]
        public void CloseTableSet()
        {
            Application.RegisterLogCallback(null);
            m_Tables.Remove();
            foreach (string path in m_Cached)
                File.Delete(path);
            m_Cached.Clear();
            Directory.Delete(m_Folder, true);
            DestroyMade();
        }

        static string Tools()
        {
            string tools = Environment.GetEnvironmentVariable("KORVA_TOOLS");
            Assert.IsNotNull(tools, "KORVA_TOOLS names the tools folder");
            return tools;
        }

        // The builder run on a source with the test setup's table key; the folder of its set.
        string Build(string sourcePath, string version)
        {
            string setup = Path.Combine(m_Folder, "setup.txt");
            File.WriteAllText(setup, "tableKey = " + SetupFile.TableKey + "\n");
            string output = PythonOracle.RunFile(Path.Combine(Tools(), "TableBuilder", "table_builder.py"),
                "--source \"" + sourcePath + "\" --setup \"" + setup + "\" --out \"" + Path.Combine(m_Folder, "out") + "\" --version " + version);
            string folder = output.Trim();
            Assert.IsTrue(File.Exists(Path.Combine(folder, "index.txt")), "the builder wrote " + folder + ": " + output);
            return folder;
        }

        void Cache(string name, byte[] bytes)
        {
            string path = Path.Combine(Application.temporaryCachePath, name);
            File.WriteAllBytes(path, bytes);
            m_Cached.Add(path);
        }

        static string Stages(StageInfo[] stages)
        {
            var text = new StringBuilder();
            foreach (StageInfo s in stages)
                text.AppendFormat(System.Globalization.CultureInfo.InvariantCulture, "{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7};",
                                  s.id, s.kind, s.sceneryName, s.requiredBalance, s.factor, s.lowestLevel, s.highestLevel, s.flag1);
            return text.ToString();
        }

        [Test]
        public void ABuiltTableReadsAsTheSameRowsWrittenByPython()
        {
            m_Tables.Write(StageInfoManager.StageTableFile,
                "<Table>\n" +
                "<Row><id>1</id><kind>2</kind><scenery>lane_wood</scenery><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel></Row>\n" +
                "<Row><id>2</id><kind>0</kind><scenery>lane wood 2</scenery><requiredBalance>4000000</requiredBalance><flag1>1</flag1></Row>\n" +
                "<Row><id>3</id><kind>0</kind><scenery>ночь</scenery><factor>20</factor></Row>\n" +
                "</Table>\n");
            var stages = (StageInfoManager)Activator.CreateInstance(typeof(StageInfoManager), true);
            stages.LoadTables();
            string fromPython = Stages(stages.GetStages());
            Assert.AreEqual(3, stages.GetStages().Length);

            string source = Path.Combine(m_Folder, "source.json");
            File.WriteAllText(source,
                "{\"version\": 3, \"tables\": {\"" + StageInfoManager.StageTableFile + "\": [" +
                "{\"id\": 1, \"kind\": 2, \"scenery\": \"lane_wood\", \"lowestLevel\": 1, \"highestLevel\": 99}," +
                "{\"id\": 2, \"kind\": 0, \"scenery\": \"lane wood 2\", \"requiredBalance\": 4000000, \"flag1\": true}," +
                "{\"id\": 3, \"kind\": 0, \"scenery\": \"\\u043d\\u043e\\u0447\\u044c\", \"factor\": 20}]}}", new UTF8Encoding(false));
            string folder = Build(source, "3");
            Cache(StageInfoManager.StageTableFile, File.ReadAllBytes(Path.Combine(folder, StageInfoManager.StageTableFile)));
            stages.LoadTables();
            Assert.AreEqual(fromPython, Stages(stages.GetStages()));
            CollectionAssert.AreEqual(new[] { StageInfoManager.StageTableFile }, File.ReadAllLines(Path.Combine(folder, "index.txt")));
            CollectionAssert.IsEmpty(m_Log.FindAll(line => line.Contains(StageInfoManager.StageTableFile)));
        }

        [Test]
        public void TheBuilderRefusesWhatTheReaderCouldNotReadBack()
        {
            foreach (string rows in new[] { "[{\"id\": \"a<b\"}]", "[{\"bad name\": 1}]", "[{\"id\": [1]}]", "{}" })
            {
                string source = Path.Combine(m_Folder, "bad.json");
                File.WriteAllText(source, "{\"version\": 1, \"tables\": {\"t.txt\": " + rows + "}}");
                string script = "import subprocess, sys\n" +
                                "r = subprocess.run([sys.executable, sys.argv[1], '--source', sys.argv[2], '--setup', sys.argv[3], '--out', sys.argv[4]], capture_output=True, text=True)\n" +
                                "print(r.returncode, r.stderr.strip())\n";
                string setup = Path.Combine(m_Folder, "setup.txt");
                File.WriteAllText(setup, "tableKey = k\n");
                string result = PythonOracle.RunWithArguments(script, "\"" + Path.Combine(Tools(), "TableBuilder", "table_builder.py") + "\" \"" +
                                                                      source + "\" \"" + setup + "\" \"" + Path.Combine(m_Folder, "bad") + "\"");
                StringAssert.StartsWith("1 table_builder:", result, rows);
            }
        }

        static string GameSource()
        {
            return Path.Combine(Path.Combine(Tools(), ".."), Path.Combine("Content", Path.Combine("Game", Path.Combine("Tables", "tables.json"))));
        }

        List<KeyValuePair<string, byte[]>> BuildGameSet()
        {
            string folder = Build(GameSource(), "7");
            var files = new List<KeyValuePair<string, byte[]>>();
            foreach (string name in File.ReadAllLines(Path.Combine(folder, "index.txt")))
                files.Add(new KeyValuePair<string, byte[]>(name, File.ReadAllBytes(Path.Combine(folder, name))));
            return files;
        }

        [Test]
        public void TheGamesSetLoadsWithoutAReport()
        {
            List<KeyValuePair<string, byte[]>> files = BuildGameSet();
            foreach (KeyValuePair<string, byte[]> file in files)
                Cache(file.Key, file.Value);
            bool rewards = GameConfig.GetInstance().rewardSwitch;
            // The localization is made on first use, reporting the language prefab the host lacks.
            Assert.IsNotNull(Localization.instance);
            m_Log.Clear();
            try
            {
                GameTables.LoadAll();
                CollectionAssert.IsEmpty(m_Log, "every table of the set reads");
                Assert.AreEqual(3, StageInfoManager.GetInstance().GetStages().Length);
                Assert.AreEqual("Ten Frames", StageInfoManager.GetInstance().FindStage(3).name);
                Assert.AreEqual(0.8f, StageInfoManager.GetInstance().FindStage(3).factor, 1e-6f);
                Assert.AreEqual(2.5f, GameConfig.GetInstance().MatchCountdownSeconds);
                Assert.IsTrue(GameConfig.GetInstance().RewardsEnabled);
                foreach (int type in new[] { 0, 1, 2, 3, 4, 5, 99 })
                    Assert.AreEqual(1, ShopInfoManager.GetInstance().GetProducts((CommonDefine.ProductType)type).Length, "a product of type " + type);
                Assert.AreEqual("Gold", RankManager.GetInstance().GetGrade(1).name);
                Assert.IsNotNull(QuestionBoxTable.GetInstance().Find(2));
            }
            finally
            {
                GameConfig.GetInstance().rewardSwitch = rewards;
            }
        }

        // The records the screens read, field by field in their declared order, as a Python reading of
        // the set's source gives them: a column read under another tag than the table's keeps its
        // start value without a report, which only a comparison of the values shows.
        const string ExpectedRecordsScript =
            "import json, sys\n" +
            "t = json.load(open(sys.argv[1], encoding='utf-8'))['tables']\n" +
            "texts = {r['id']: r.get(sys.argv[2], '') for r in t['text_table.txt']}\n" +
            "f = lambda v: '%.4f' % v\n" +
            "out = []\n" +
            "for r in t['ball_table.txt']:\n" +
            "    out.append('ball %d|%s|%s|%s|%d|%d|%s|%s|%s|%s|%s|%s' % (r['id'], r.get('image', ''), texts.get(r['name'], r['name']),\n" +
            "        r.get('model', ''), r.get('substituteKind', 0), r.get('substituteAmount', 0), f(r.get('minPower', 800)),\n" +
            "        f(r.get('maxPower', 900)), f(r.get('leftGain', 100) / 100), f(r.get('rightGain', 100) / 100),\n" +
            "        f(r.get('mass', 100) / 100), f(r.get('loft', 10) / 100)))\n" +
            "for r in t['pin_table.txt']:\n" +
            "    out.append('pins %d|%s|%s|%s' % (r['id'], r.get('image', ''), texts.get(r['name'], r['name']), r.get('model', '')))\n" +
            "for r in t['shop_ball_table.txt']:\n" +
            "    out.append('ballOffer %s|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d' % (r.get('name', ''), r['id'], r['ballId'], r.get('level', 0),\n" +
            "        r.get('currencyBelow', 0), r.get('priceBelow', 0), r.get('currencyFrom', 0), r.get('priceFrom', 0),\n" +
            "        r.get('order', 0), r.get('onSale', 0), r.get('new', 0)))\n" +
            "for r in t['shop_pin_table.txt']:\n" +
            "    out.append('pinOffer %s|%d|%d|%d|%d|%s|%d|%d' % (r.get('name', ''), r['id'], r['pinSetId'], r.get('currency', 0),\n" +
            "        r.get('price', 0), r.get('onSale', 0) == 1, r.get('order', 0), r.get('new', 0)))\n" +
            "for p in sorted(set(r['package'] for r in t['shop_package_table.txt'])):\n" +
            "    for r in [r for r in t['shop_package_table.txt'] if r['package'] == p]:\n" +
            "        out.append('package %d|%d|%d|%d|%d|%d' % (p, r.get('itemType', 0), r.get('itemId', 0), r.get('value', 0),\n" +
            "            r.get('amount', 0), r.get('last', 0)))\n" +
            "kinds = {'currency1': 1, 'currency2': 2, 'item': 5, 'ball': 4}\n" +
            "for r in t['lottery_table.txt']:\n" +
            "    out.append('lottery %d|%d|%d' % (kinds.get(r['kind'], 0), r.get('value1', 0), r.get('value2', 0)))\n" +
            "print('\\n'.join(out))\n";

        static string Number(float value)
        {
            return value.ToString("F4", System.Globalization.CultureInfo.InvariantCulture);
        }

        static string LoadedRecords()
        {
            var lines = new List<string>();
            foreach (BallInfo b in BallInfoManager.GetInstance().GetBalls())
            {
                BallSubstituteInfo sub = BallInfoManager.GetInstance().GetSubstitute(b.id);
                lines.Add(string.Join("|", new[] { "ball " + b.id, b.imageName, b.name, b.modelName, sub.goodsKind.ToString(),
                    sub.amount.ToString(), Number(b.minPower), Number(b.maxPower), Number(b.leftSteerGain),
                    Number(b.rightSteerGain), Number(b.mass), Number(b.loft) }));
            }
            foreach (PinInfo p in BallInfoManager.GetInstance().GetPinSets())
                lines.Add(string.Join("|", new[] { "pins " + p.id, p.imageName, p.name, p.modelName }));
            ShopInfoManager shop = ShopInfoManager.GetInstance();
            foreach (BallOfferInfo o in shop.GetBallOffers())
                lines.Add(string.Join("|", new object[] { "ballOffer " + o.name, o.id, o.ballId, o.levelThreshold, o.currencyBelow,
                    o.priceBelow, o.currencyFrom, o.priceFrom, o.order, o.onSale, o.newMarker }.Select(v => v.ToString()).ToArray()));
            foreach (PinOfferInfo o in shop.GetPinOffers())
                lines.Add(string.Join("|", new object[] { "pinOffer " + o.name, o.id, o.pinSetId, o.currency, o.price,
                    o.onSale, o.order, o.newMarker }.Select(v => v.ToString()).ToArray()));
            for (int package = 0; package < 100; ++package)
            {
                PackageItemInfo[] items = shop.GetPackageItems(package);
                if (items == null)
                    continue;
                foreach (PackageItemInfo i in items)
                    lines.Add(string.Join("|", new object[] { "package " + i.packageId, i.itemType, i.itemId, i.value, i.amount,
                        i.lastValue }.Select(v => v.ToString()).ToArray()));
            }
            foreach (VMNetworkFrameworkCS.CReward r in RandomTable.GetInstance().GetAll())
                lines.Add("lottery " + (int)r.rewardType + "|" + r.itemId + "|" + r.amount);
            return string.Join("\n", lines.ToArray());
        }

        [Test]
        public void TheGamesSetFillsTheRecordsFieldByField()
        {
            foreach (KeyValuePair<string, byte[]> file in BuildGameSet())
                Cache(file.Key, file.Value);
            Assert.IsNotNull(Localization.instance);
            // The text table answers in the kit's language, the first one while it has none.
            string language = Localization.instance.currentLanguage;
            if (string.IsNullOrEmpty(language))
                language = TextTable.LanguageNames[0];
            bool rewards = GameConfig.GetInstance().rewardSwitch;
            try
            {
                GameTables.LoadAll();
                string expected = PythonOracle.RunWithArguments(ExpectedRecordsScript, "\"" + GameSource() + "\" " + language).Trim();
                StringAssert.Contains("lottery ", expected, "the oracle read the set");
                Assert.AreEqual(expected, LoadedRecords());
            }
            finally
            {
                GameConfig.GetInstance().rewardSwitch = rewards;
            }
        }

        // Flipped bytes, cut files and damaged tags in the plain text of every table of the set.
        [Test]
        public void MutatedSetsLoadOrReportAndNeverThrow()
        {
            List<KeyValuePair<string, byte[]>> files = BuildGameSet();
            byte[] key = Encoding.UTF8.GetBytes(SetupFile.TableKey);
            var random = new System.Random(69);
            string[] damage = { "<", ">", "</Row>", "<Row>", "</", "<id>", "99999999999999999999", "-", "\u00e9", "\0" };
            bool rewards = GameConfig.GetInstance().rewardSwitch;
            try
            {
                for (int round = 0; round < 40; ++round)
                {
                    foreach (KeyValuePair<string, byte[]> file in files)
                    {
                        byte[] plain = (byte[])file.Value.Clone();
                        for (int i = 0; i < plain.Length; ++i)
                            plain[i] ^= key[i % key.Length];
                        var text = new List<byte>(plain);
                        int changes = random.Next(1, 4);
                        for (int c = 0; c < changes && text.Count > 0; ++c)
                        {
                            int at = random.Next(text.Count);
                            switch (random.Next(4))
                            {
                                case 0: text[at] ^= (byte)(1 << random.Next(8)); break;
                                case 1: text.RemoveRange(at, text.Count - at); break;
                                case 2: text.InsertRange(at, Encoding.UTF8.GetBytes(damage[random.Next(damage.Length)])); break;
                                default: text.RemoveRange(at, Math.Min(text.Count - at, random.Next(1, 12))); break;
                            }
                        }
                        byte[] scrambled = text.ToArray();
                        for (int i = 0; i < scrambled.Length; ++i)
                            scrambled[i] ^= key[i % key.Length];
                        Cache(file.Key, scrambled);
                    }
                    GameTables.LoadAll();
                }
            }
            finally
            {
                // The managers are left with the whole set, not with a damaged one.
                foreach (KeyValuePair<string, byte[]> file in files)
                    Cache(file.Key, file.Value);
                GameTables.LoadAll();
                GameConfig.GetInstance().rewardSwitch = rewards;
            }
        }
    }
}
