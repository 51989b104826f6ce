using System;
using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The configuration constants, notice addresses, lottery list and random texts, from tables
    // Python wrote into the cache; rows that do not convert are left out and reported.
    [TestFixture]
    public class GameConfigTablesTests : GameFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseConfigTables()
        {
            Application.RegisterLogCallback(null);
            m_Tables.Remove();
            DestroyMade();
        }

        // A configuration of its own, as the first GetInstance makes it.
        static GameConfig FreshConfig()
        {
            return (GameConfig)Activator.CreateInstance(typeof(GameConfig), true);
        }

        static string Constant(string key, string value)
        {
            return "<key>" + key + "</key><value>" + value + "</value>";
        }

        [Test]
        public void AFreshConfigurationHasItsDefaults()
        {
            GameConfig config = FreshConfig();
            Assert.AreEqual(1, config.FirstStageId);
            Assert.AreEqual(5, config.Item100Value);
            Assert.AreEqual(2, config.PlayerThresholdB);
            Assert.AreEqual(1, config.PlayerThresholdA);
            Assert.AreEqual(5, config.LotteryDrawCost);
            Assert.AreEqual(5, RandomTable.GetDrawCost());
            Assert.AreEqual(15, config.IdleFriendDays);
            Assert.AreEqual(30, config.FriendGiftCooldownDays);
            Assert.AreEqual(0f, config.MatchCountdownSeconds);
            Assert.AreEqual(0f, config.EventTimerSeconds);
            Assert.AreEqual(0L, config.RewardAmountA);
            Assert.AreEqual(0, config.SlotGradeHigh);
            Assert.AreEqual(0f, config.InviteLifetimeSeconds);
            Assert.IsFalse(config.RewardsEnabled);
            Assert.IsFalse(config.VideoRewardsEnabled);
            Assert.IsFalse(config.ScreenFlagA);
            Assert.AreEqual("", config.GetAddressFor("English"), "no address before the table");
        }

        [TestCase("1", true)]
        [TestCase("0,1", true)]
        [TestCase("0,0", false)]
        [TestCase(",,1,", true)]
        [TestCase("", false)]
        public void TheRewardSwitchIsOnWhenAnyListedValueIsOne(string text, bool expected)
        {
            m_Tables.Write(GameConfig.ConstantsTableFile, TableFiles.Rows(Constant("RewardsEnabled", text), Constant("VideoRewardsEnabled", text)));
            GameConfig config = FreshConfig();
            config.LoadConstants();
            Assert.AreEqual(expected, config.RewardsEnabled);
            Assert.AreEqual(expected, config.VideoRewardsEnabled);
        }

        [Test]
        public void ConstantsConvertAndABadRowIsLeftOutAndReported()
        {
            m_Tables.Write(GameConfig.ConstantsTableFile, TableFiles.Rows(
                Constant("MatchCountdownSeconds", "2500"),
                Constant("EventTimerSeconds", "90000"),
                Constant("RewardAmountA", "2147483647"),
                Constant("FirstStageId", "x7"),
                Constant("InviteLifetimeSeconds", "45"),
                Constant("NoSuchSetting", "3"),
                Constant("LotteryDrawCost", "8"),
                Constant("SlotGradeLow", "3"),
                Constant("SlotGradeHigh", "5")));
            GameConfig config = FreshConfig();
            config.LoadConstants();
            Assert.AreEqual(2.5f, config.MatchCountdownSeconds, "milliseconds to seconds");
            Assert.AreEqual(90f, config.EventTimerSeconds);
            Assert.AreEqual(2147483647L, config.RewardAmountA);
            Assert.AreEqual(1, config.FirstStageId, "the bad row keeps the default");
            Assert.AreEqual(45f, config.InviteLifetimeSeconds);
            Assert.AreEqual(8, config.LotteryDrawCost, "rows after the bad one are read");
            Assert.AreEqual(3, config.SlotGradeLow);
            Assert.AreEqual(5, config.SlotGradeHigh);
            Assert.IsTrue(m_Log.Exists(line => line.Contains(GameConfig.ConstantsTableFile) && line.Contains("record 4") &&
                                               line.Contains("value \"x7\" of FirstStageId")), string.Join("\n", m_Log.ToArray()));
        }

        [Test]
        public void TheAddressIsTheLanguagesThenTheDefaultLanguagesThenEmpty()
        {
            m_Tables.Write(GameConfig.AddressTableFile, TableFiles.Rows(
                "<language>English</language><address>https://notice.example/en</address>",
                "<language>Korean</language><address>https://notice.example/ko</address>"));
            GameConfig config = FreshConfig();
            config.LoadAddresses();
            Assert.AreEqual("https://notice.example/ko", config.GetAddressFor("Korean"));
            Assert.AreEqual("https://notice.example/en", config.GetAddressFor("French"));
            Assert.AreEqual("https://notice.example/en", config.GetAddressFor(null));
            m_Tables.Write(GameConfig.AddressTableFile, TableFiles.Rows("<language>Korean</language><address>k</address>"));
            config.LoadAddresses();
            Assert.AreEqual("", config.GetAddressFor("French"), "neither listed");
            Assert.AreEqual("k", config.GetAddressFor("Korean"));
        }

        [Test]
        public void LotteryKindsByNameAndAnUnknownKindListedAsZero()
        {
            m_Tables.Write(RandomTable.TableFile, TableFiles.Rows(
                "<kind>currency1</kind><value1>0</value1><value2>100</value2>",
                "<kind>ball</kind><value1>12</value1><value2>1</value2>",
                "<kind>mystery</kind><value1>3</value1><value2>4</value2>",
                "<kind>currency2</kind><value1>0</value1><value2>7</value2>",
                "<kind>item</kind><value1>101</value1><value2>2</value2>",
                "<kind>ball</kind><value1>13</value1><value2>1</value2>"));
            RandomTable table = RandomTable.GetInstance();
            table.Load();
            CReward[] all = table.GetAll();
            var kinds = new List<int>();
            foreach (CReward entry in all)
                kinds.Add((int)entry.rewardType);
            CollectionAssert.AreEqual(new[] { 1, 4, 0, 2, 5, 4 }, kinds);
            Assert.AreEqual(3, all[2].itemId);
            Assert.AreEqual(4, all[2].amount);
            List<CReward> balls = table.GetKind4Entries();
            Assert.AreEqual(2, balls.Count);
            Assert.AreEqual(12, balls[0].itemId);
            Assert.AreEqual(13, balls[1].itemId);
            var picked = new HashSet<CReward>();
            for (int i = 0; i < 300; ++i)
                picked.Add(table.PickRandom());
            Assert.AreEqual(6, picked.Count, "every entry can be drawn");
            m_Tables.Write(RandomTable.TableFile, TableFiles.Rows());
            table.Load();
            Assert.IsNull(table.PickRandom(), "nothing to draw");
        }

        // The text table's columns are the language manager's ten languages (Turkish and Italian
        // among them), and a text is given in the widget kit's current language.
        [Test]
        public void TextsInTheLanguagesOfTheLanguageManager()
        {
            m_Tables.Write(TextTable.TableFile, TableFiles.Rows(
                "<id>play</id><English>Play</English><Turkish>Oyna</Turkish><Korean>플레이</Korean><Italian>Gioca</Italian>",
                "<id>play</id><English>Again</English>",
                "<id>quit</id><Italian>Esci</Italian>"));
            TextTable texts = TextTable.GetInstance();
            texts.Load();
            Assert.AreEqual("Oyna", texts.GetText("play", "Turkish"));
            Assert.AreEqual("Gioca", texts.GetText("play", "Italian"));
            Assert.AreEqual("플레이", texts.GetText("play", "Korean"));
            Assert.AreEqual("Play", texts.GetText("play", "English"), "the first of a repeated id stays");
            Assert.IsTrue(m_Log.Exists(line => line.StartsWith("Table " + TextTable.TableFile + ", record 2:") && line.Contains("listed twice")));
            Assert.AreEqual("", texts.GetText("quit", "English"), "a missing column is empty");
            Assert.AreEqual("play", texts.GetText("play", "Japanese"), "no such language: the id");
            Assert.AreEqual("gone", texts.GetText("gone", "English"));
            var written = new Dictionary<string, string> { { "English", "Play" }, { "Turkish", "Oyna" }, { "Korean", "플레이" }, { "Italian", "Gioca" } };
            string kit = Localization.instance.currentLanguage;
            string expected;
            if (string.IsNullOrEmpty(kit))
                expected = "Play";
            else if (!written.TryGetValue(kit, out expected))
                expected = Array.IndexOf(LanguageManager.LanguageNames, kit) >= 0 ? "" : "play";
            Assert.AreEqual(expected, texts.GetText("play"), "in the kit's language " + (kit ?? "(none yet: the first)"));
            m_Tables.Write(TextTable.TableFile, TableFiles.Rows());
            texts.Load();
        }

        [Test]
        public void RandomTextsInTheLanguageOrTheKey()
        {
            RandomTextTable texts = RandomTextTable.GetInstance();
            m_Tables.Write(RandomTextTable.TableFile, TableFiles.Rows());
            RandomTextTable.Load();
            Assert.AreEqual("", texts.GetRandomText(), "an empty table");
            m_Tables.Write(RandomTextTable.TableFile, TableFiles.Rows(
                "<key>hint1</key><English>Aim left</English><Korean>왼쪽</Korean>",
                "<key>hint2</key><English>Spin it</English>",
                "<key>korean_only</key><Korean>한국어</Korean>",
                "<key>hint1</key><English>Aim for the pocket</English><Korean>왼쪽</Korean>"));
            RandomTextTable.Load();
            Assert.AreEqual("Aim for the pocket", texts.GetText("hint1", "English"), "a later row replaces the text");
            Assert.AreEqual("왼쪽", texts.GetText("hint1", "Korean"));
            Assert.AreEqual("", texts.GetText("hint2", "Korean"), "a missing text is empty");
            Assert.AreEqual("hint2", texts.GetText("hint2", "Klingon"), "an unknown language gives the key");
            Assert.AreEqual("한국어", texts.GetText("korean_only", "Korean"));
            var drawn = new HashSet<string>();
            for (int i = 0; i < 200; ++i)
                drawn.Add(texts.GetRandomText());
            Assert.IsFalse(drawn.Contains("korean_only") || drawn.Contains("한국어"), "a key of another language alone is never drawn");
            Assert.AreEqual(2, drawn.Count, string.Join(",", new List<string>(drawn).ToArray()));
        }
    }
}
