using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Takes the product the hot-deal manager hands its popup.
    public class OfferedProducts : MonoBehaviour
    {
        public readonly List<int> products = new List<int>();

        void SetProduct(int productId) { products.Add(productId); }
    }

    // Hot deals from Python-written tables against the player's record: which offers are queued,
    // shown one after another in the popup, and counted a day in the preferences.
    [TestFixture]
    public class HotDealManagerTests : PanelFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        readonly List<string> m_Log = new List<string>();
        string m_Folder;

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Folder = TestPreferences.Use("korva-deals-");
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
            m_Tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<id>1</id><storeId>one</storeId><type>0</type><enable>1</enable>",
                "<id>2</id><storeId>two</storeId><type>0</type><enable>1</enable>",
                "<id>3</id><storeId>ended</storeId><type>0</type><enable>1</enable><saleKind>5</saleKind>"));
            ShopInfoManager.GetInstance().LoadTables();
            ShopInfoManager.GetInstance().SetProductEndTime(3, -60);
        }

        [TearDown]
        public void CloseDeals()
        {
            Application.RegisterLogCallback(null);
            GameUtil.SetClockOffset(TimeSpan.Zero);
            m_Tables.Remove();
            CloseUiScene();
            TestPreferences.Release(m_Folder);
        }

        static string Deal(int id, int product, int priority, int location, string more)
        {
            return "<id>" + id + "</id><productId>" + product + "</productId><priority>" + priority + "</priority><location>" + location +
                   "</location><enabled>1</enabled>" + more;
        }

        HotDealManager Manager(params string[] rows)
        {
            m_Tables.Write(HotDealManager.TableFile, TableFiles.Rows(rows));
            HotDealManager deals = Make("deals").AddComponent<HotDealManager>();
            deals.LoadTables();
            return deals;
        }

        [Test]
        public void OnlyTheTopPriorityIsQueuedAndEveryQualifyingOfferRemembered()
        {
            PlayerData.GetInstance().gamesStarted = 3;
            HotDealManager deals = Manager(
                Deal(1, 1, 5, 0, "<conditionType>0</conditionType><conditionMax>100</conditionMax>"),
                Deal(2, 2, 3, 0, "<conditionType>0</conditionType><conditionMax>100</conditionMax>"),
                Deal(3, 3, 9, 0, "<conditionType>0</conditionType><conditionMax>100</conditionMax>"),
                Deal(4, 1, 9, 0, "<conditionType>0</conditionType><conditionMin>4</conditionMin><conditionMax>100</conditionMax>"),
                Deal(5, 99, 9, 0, "<conditionType>5</conditionType>"),
                Deal(6, 1, 9, 3, "<conditionType>5</conditionType>"));
            Assert.IsTrue(m_Log.Exists(line => line.Contains(HotDealManager.TableFile) && line.Contains("record 6") && line.Contains("location 3")),
                          string.Join("\n", m_Log.ToArray()));
            Assert.AreEqual(1, deals.QueueLobbyDeals(), "priority 5 of 5 and 3; an ended sale, too few games and an unknown product never qualify");
            Assert.AreEqual(0, deals.QueueLobbyDeals(), "both were remembered: unchanged ranges are not new");
            Assert.AreEqual(1, deals.GetQueuedCount());
        }

        // The login reply's bought products: a deal of a product bought is no longer offered; a
        // login without it offers it again.
        [Test]
        public void AProductAlreadyBoughtIsNotOffered()
        {
            PlayerData.GetInstance().gamesStarted = 3;
            string any = "<conditionType>0</conditionType><conditionMax>100</conditionMax><skipFirstRangeCheck>1</skipFirstRangeCheck><skipSecondRangeCheck>1</skipSecondRangeCheck>";
            HotDealManager deals = Manager(Deal(1, 1, 5, 0, any), Deal(2, 2, 5, 0, any));
            ShopManager shop = ShopManager.GetInstance();
            shop.ClearBoughtProducts();
            shop.RecordBoughtOnce(1);
            try
            {
                Assert.AreEqual(1, deals.QueueLobbyDeals(), "of two equal priorities, product 1 is bought");
                shop.ClearBoughtProducts();
                Assert.AreEqual(2, deals.QueueLobbyDeals(), "not bought: offered again");
            }
            finally
            {
                shop.ClearBoughtProducts();
            }
        }

        [Test]
        public void EqualPrioritiesShowOneAfterAnotherAndAreCountedForTheDay()
        {
            LoggingPanel popup = Panel("hot deal", null, false);
            OfferedProducts offered = popup.gameObject.AddComponent<OfferedProducts>();
            popup.gameObject.SetActive(false);
            HotDealManager deals = Manager(
                Deal(1, 1, 5, 1, "<conditionType>5</conditionType>"),
                Deal(2, 2, 5, 1, "<conditionType>5</conditionType>"));
            deals.popup = popup;
            Assert.AreEqual(2, deals.QueueDeals(1));
            RunFrame(FrameSeconds);
            RunFrame(FrameSeconds);
            CollectionAssert.AreEqual(new[] { 1 }, offered.products, "the second waits for the popup");
            Assert.IsTrue(popup.gameObject.activeSelf);
            popup.Close();
            RunFrame(FrameSeconds);
            RunFrame(FrameSeconds);
            RunFrame(FrameSeconds);
            CollectionAssert.AreEqual(new[] { 1, 2 }, offered.products);
            Assert.AreEqual(GameUtil.GetDayNumber(), PlayerPrefs.GetInt(HotDealManager.DayPreference, 0));
            Assert.AreEqual("[{\"id\": 1, \"count\": 1}, {\"id\": 2, \"count\": 1}]",
                            PythonOracle.RunWithArguments("import json, sys\nprint(json.dumps(json.loads(sys.argv[1])))",
                                                          "'" + PlayerPrefs.GetString(HotDealManager.CountsPreference, "") + "'").Trim());
        }

        // Saved counts of today (written as Python's json writes them): a limit of 2 with one
        // showing saved allows one more; the next day's first showing is counted in that day.
        [Test]
        public void TheDailyLimitCountsSavedShowingsAndANewDayStartsAgain()
        {
            PlayerPrefs.SetInt(HotDealManager.DayPreference, GameUtil.GetDayNumber());
            PlayerPrefs.SetString(HotDealManager.CountsPreference,
                                  PythonOracle.RunWithArguments("import json\nprint(json.dumps([{'id': 9, 'count': 1}, {'id': 4, 'count': 7}]))", "").Trim());
            LoggingPanel popup = Panel("hot deal", null, false);
            popup.gameObject.SetActive(false);
            string always = "<conditionType>5</conditionType><skipFirstRangeCheck>1</skipFirstRangeCheck><skipSecondRangeCheck>1</skipSecondRangeCheck>";
            HotDealManager deals = Manager(Deal(9, 1, 1, 2, always + "<dailyLimit>2</dailyLimit>"), Deal(4, 2, 1, 0, always));
            deals.popup = popup;
            Assert.AreEqual(1, deals.GetShowCount(9));
            Assert.AreEqual(1, deals.QueueStageDeals(0));
            RunFrame(FrameSeconds);
            Assert.AreEqual(2, deals.GetShowCount(9));
            popup.Close();
            RunFrame(FrameSeconds);
            Assert.AreEqual(0, deals.QueueStageDeals(0), "two showings today");
            Assert.AreEqual(1, deals.QueueLobbyDeals(), "a limit of 0 never limits");
            RunFrame(FrameSeconds);
            popup.Close();
            RunFrame(FrameSeconds);

            GameUtil.SetClockOffset(TimeSpan.FromDays(1));
            Assert.AreEqual(1, deals.QueueStageDeals(0), "a new day");
            RunFrame(FrameSeconds);
            Assert.AreEqual(1, deals.GetShowCount(9), "the new day's first showing counts");
            Assert.AreEqual(GameUtil.GetDayNumber(), PlayerPrefs.GetInt(HotDealManager.DayPreference, 0));
            popup.Close();
            RunFrame(FrameSeconds);
            deals.LoadTables();
            Assert.AreEqual(1, deals.GetShowCount(9), "read back the same day");
        }

        // One offer per case on a manager of its own: (its condition fields, the record's set-up,
        // queued or not).
        [Test]
        public void ConditionsOnTheRecord()
        {
            PlayRecord record = PlayRecord.GetInstance();
            float clockShare = record.GetPlayTime() - record.playTimeBase;
            var cases = new List<KeyValuePair<string, Action>>();
            Func<float, Action> playTime = seconds => () => record.playTimeBase = seconds - clockShare;
            var expected = new List<bool>();
            Action<string, Action, bool> add = (fields, setUp, queued) =>
            {
                cases.Add(new KeyValuePair<string, Action>(fields, setUp));
                expected.Add(queued);
            };
            string hours = "<conditionType>2</conditionType><conditionMin>1</conditionMin><conditionMax>2</conditionMax>";
            add(hours, playTime(3599.5f), false);
            add(hours, playTime(3600.5f), true);
            add(hours, playTime(7200.5f), true);
            add(hours, playTime(7201.5f), false);
            add("<conditionType>5</conditionType><conditionMin>9</conditionMin><conditionMax>1</conditionMax>", () => PlayerData.GetInstance().adsRemoved = false, true);
            add("<conditionType>6</conditionType>", () => PlayerData.GetInstance().adsRemoved = false, false);
            add("<conditionType>1</conditionType><conditionMin>1</conditionMin><conditionMax>5</conditionMax><secondConditionType>-1</secondConditionType>",
                () => PlayerData.GetInstance().level = 3, true);
            add("<conditionType>1</conditionType><conditionMin>1</conditionMin><conditionMax>5</conditionMax><secondConditionType>8</secondConditionType>" +
                "<secondConditionMin>100</secondConditionMin><secondConditionMax>200</secondConditionMax>", () => PlayerData.GetInstance().money = 50, false);
            add("<conditionType>1</conditionType><conditionMin>1</conditionMin><conditionMax>5</conditionMax><secondConditionType>8</secondConditionType>" +
                "<secondConditionMin>100</secondConditionMin><secondConditionMax>200</secondConditionMax><eitherCondition>1</eitherCondition>",
                () => PlayerData.GetInstance().money = 50, true);
            add("<conditionType>8</conditionType><conditionMin>5000000000</conditionMin><conditionMax>6000000000</conditionMax>",
                () => PlayerData.GetInstance().money = 5000000000L, true);
            add("<conditionType>3</conditionType><conditionMin>2</conditionMin><conditionMax>3</conditionMax>",
                () => PlayerData.GetInstance().accountTime = GameUtil.Now - TimeSpan.FromDays(2.5), true);
            add("<conditionType>3</conditionType><conditionMin>2</conditionMin><conditionMax>3</conditionMax>",
                () => PlayerData.GetInstance().accountTime = GameUtil.Now - TimeSpan.FromDays(1.5), false);
            add("<conditionType>7</conditionType><conditionMin>7</conditionMin><conditionMax>7</conditionMax>", null, true);
            add("<conditionType>9</conditionType><conditionMin>0</conditionMin><conditionMax>9</conditionMax>", null, false);
            add("<conditionType>0</conditionType><conditionMin>5</conditionMin><conditionMax>1</conditionMax>", () => PlayerData.GetInstance().gamesStarted = 3, false);
            for (int i = 0; i < cases.Count; ++i)
            {
                if (cases[i].Value != null)
                    cases[i].Value();
                HotDealManager deals = Manager(Deal(1, 1, 0, 2, cases[i].Key));
                Assert.AreEqual(expected[i] ? 1 : 0, deals.QueueStageDeals(7), cases[i].Key);
            }
        }
    }
}
