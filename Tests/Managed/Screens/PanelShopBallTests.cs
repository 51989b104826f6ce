using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The ball tab over ball and offer tables written by Python, against tools/WebApiServer: which
    // offers are listed, what each slot shows by level, ownership and price, and the buy (request
    // 5) and equip (request 6) round trips, read from the server's log.
    [TestFixture]
    public class PanelShopBallTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();
        LocalPeer api;
        string folder;
        WWWManager queue;

        // Offers: 1 ball 11 for 9,999,999 from level 5 (500 of currency 0 below), 2 ball 12 at
        // 10,000,000 with a bonus, 3 ball 13 listed only once owned, 4 ball 14 from the roulette.
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            ShopManager.Discard();
            PlayerEquipment.GetInstance().Reset();
            PlayerEquipment.GetInstance().EquipBall(0);
            PlayerEquipment.GetInstance().EquipPin(0);
            PlayerData.GetInstance().level = 5;
            PlayerData.GetInstance().currency0 = 0;
            PlayerData.GetInstance().money = 0;
            PlayerData.GetInstance().loginId = "K000001";
            UseEnglishTexts();
            Start(null);
            tables.Write(BallInfoManager.BallTableFile, TableFiles.Rows(
                "<id>11</id><image>red</image><name>Red</name><model>red</model>",
                "<id>12</id><image>blue</image><name>Blue</name><model>blue</model>",
                "<id>13</id><image>gold</image><name>Gold</name><model>gold</model>",
                "<id>14</id><image>star</image><name>Star</name><model>star</model>"));
            tables.Write(BallInfoManager.PinTableFile, TableFiles.Rows(
                "<id>21</id><image>classic</image><name>Classic</name><model>classic</model>",
                "<id>22</id><image>neon</image><name>Neon</name><model>neon</model>",
                "<id>23</id><image>gilded</image><name>Gilded</name><model>gilded</model>"));
            BallInfoManager.GetInstance().LoadTables();
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.BallOfferTableFile, TableFiles.Rows(
                "<name>ball.red</name><id>1</id><ballId>11</ballId><level>5</level><currencyBelow>0</currencyBelow><priceBelow>500</priceBelow>" +
                "<currencyFrom>1</currencyFrom><priceFrom>9999999</priceFrom><order>3</order><onSale>1</onSale>",
                "<name>ball.blue</name><id>2</id><ballId>12</ballId><level>1</level><currencyFrom>1</currencyFrom><priceFrom>10000000</priceFrom>" +
                "<order>1</order><onSale>1</onSale><new>20</new>",
                "<name>ball.gold</name><id>3</id><ballId>13</ballId><currencyFrom>1</currencyFrom><priceFrom>10</priceFrom><order>2</order><onSale>0</onSale>",
                "<name>ball.star</name><id>4</id><ballId>14</ballId><currencyFrom>1</currencyFrom><priceFrom>10</priceFrom><order>4</order><onSale>2</onSale>"));
            // Pin-set offers: 31 set 21 for 300 of currency 0 with a discount of 15, 32 set 22 off
            // sale, 33 set 23 for 10,000,000 of currency 1.
            tables.Write(ShopInfoManager.PinOfferTableFile, TableFiles.Rows(
                "<name>pin.classic</name><id>31</id><pinSetId>21</pinSetId><currency>0</currency><price>300</price><onSale>1</onSale><order>1</order><new>15</new>",
                "<name>pin.neon</name><id>32</id><pinSetId>22</pinSetId><currency>0</currency><price>10</price><onSale>0</onSale><order>2</order>",
                "<name>pin.gilded</name><id>33</id><pinSetId>23</pinSetId><currency>1</currency><price>10000000</price><onSale>1</onSale><order>3</order>"));
            tables.Write(ShopInfoManager.ItemValueTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.RefillTableFile, TableFiles.Rows());
            ShopInfoManager.GetInstance().LoadTables();
        }

        // A web-API server with the scenario (JSON, or null) and the game's client over it.
        void Start(string scenario)
        {
            Stop();
            folder = Path.Combine(Path.GetTempPath(), "korva-ballshop-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            File.WriteAllText(Path.Combine(folder, "setup.txt"), SetupFile.Standard() + VMApiTests.Vocabulary);
            string arguments = "--setup \"" + Path.Combine(folder, "setup.txt") + "\" --log {folder}/posts.log";
            if (scenario != null)
            {
                File.WriteAllText(Path.Combine(folder, "scenario.json"), scenario);
                arguments += " --scenario \"" + Path.Combine(folder, "scenario.json") + "\"";
            }
            api = new LocalPeer("WebApiServer/web_api_server.py", arguments);
            SetupFile.Use(SetupFile.Standard().Replace("webApiAddress = http://127.0.0.1:9/api\n", "") + VMApiTests.Vocabulary +
                          "webApiAddress = " + api.Url("/") + "\n");
            VMApi.Discard();
            if (queue == null)
                queue = Make("queue").AddComponent<WWWManager>();
        }

        // The client stays (over this fixture's vocabulary, its queue emptied): other fixtures take
        // the web API's key names from whichever client exists.
        void Stop()
        {
            if (api != null)
                VMApi.GetInstance().ClearQueue();
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
            if (api != null)
                api.Dispose();
            api = null;
            if (folder != null)
                Directory.Delete(folder, true);
            folder = null;
        }

        [TearDown]
        public void AStopShop()
        {
            Stop();
            if (queue != null)
                queue.CancelAll();
            queue = null;
            tables.Remove();
            ShopManager.Discard();
            PlayerEquipment.GetInstance().Reset();
            CleanPopups();
        }

        PanelShopBallSlot Template(GameObject parent)
        {
            GameObject slotObject = Child(parent, "template");
            PanelShopBallSlot slot = slotObject.AddComponent<PanelShopBallSlot>();
            slot.nameLabel = Label(slotObject, "Name");
            slot.shortPriceLabel = Label(slotObject, "ShortPrice");
            slot.longPriceLabel = Label(slotObject, "LongPrice");
            slot.unlockLevelLabel = Label(slotObject, "Level");
            slot.currency0Icon = Child(slotObject, "Currency0");
            slot.currency1Icon = Child(slotObject, "Currency1");
            slot.buyButton = Button(slotObject, "Buy");
            slot.earlyBuyButton = Button(slotObject, "EarlyBuy");
            slot.equipButton = Button(slotObject, "Equip");
            slot.rouletteButton = Button(slotObject, "Roulette");
            slot.equippedMark = Child(slotObject, "Equipped");
            slot.rouletteMark = Child(slotObject, "RouletteMark");
            slot.bonusBadge = Child(slotObject, "Bonus");
            slot.earlyObjects = new[] { Child(slotObject, "EarlyNote") };
            slot.buyableObjects = new[] { Child(slotObject, "PriceBox") };
            slot.modelHolder = Child(slotObject, "Model");
            return slot;
        }

        PanelShopBallList List()
        {
            GameObject root = Make("BallList");
            root.transform.parent = uiCamera.transform;
            root.SetActive(false);
            PanelShopBallList list = root.AddComponent<PanelShopBallList>();
            list.grid = Child(root, "Grid").AddComponent<UIGrid>();
            list.slotPrefab = Template(root).gameObject;
            root.SetActive(true);
            RunFrames(2);
            return list;
        }

        static PanelShopBallSlot SlotOf(PanelShopBallList list, int ballId)
        {
            foreach (PanelShopBallSlot slot in list.Slots)
            {
                if (slot.Offer.ballId == ballId)
                    return slot;
            }
            return null;
        }

        // The shown parts of a slot, by name.
        static string Shown(PanelShopBallSlot slot)
        {
            var names = new List<string>();
            foreach (GameObject part in new[] { slot.buyButton, slot.earlyBuyButton, slot.equipButton, slot.rouletteButton,
                                                slot.equippedMark, slot.rouletteMark, slot.bonusBadge, slot.currency0Icon,
                                                slot.currency1Icon, slot.earlyObjects[0], slot.buyableObjects[0] })
            {
                if (part.activeSelf)
                    names.Add(part.name);
            }
            return string.Join(" ", names.ToArray());
        }

        List<Dictionary<string, object>> Posts()
        {
            var posts = new List<Dictionary<string, object>>();
            foreach (string line in api.Lines("posts.log"))
                posts.Add((Dictionary<string, object>)JsonCodec.Parse(line));
            return posts;
        }

        void WaitForPosts(int count)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (api.Lines("posts.log").Count < count || VMApi.GetInstance().IsBusy())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + count + " posts");
                RunFrame(FrameSeconds);
                System.Threading.Thread.Sleep(2);
            }
            RunFrames(2);
        }

        [Test]
        public void TheListShowsEachOffersStateInDisplayOrder()
        {
            PanelShopBallList list = List();
            var placed = new List<Transform>();
            foreach (Transform child in list.grid.transform)
                placed.Add(child);
            placed.Sort((a, b) => a.localPosition.x.CompareTo(b.localPosition.x));
            CollectionAssert.AreEqual(new[] { "ball-000001", "ball-000003", "ball-000004" }, placed.ConvertAll(t => t.name).ToArray(),
                "the owned-only offer is not listed; the grid places the slots in display order");
            Assert.AreEqual(12, placed[0].GetComponent<PanelShopBallSlot>().Offer.ballId, "display order 1 is the blue ball");

            PanelShopBallSlot red = SlotOf(list, 11);
            PanelShopBallSlot blue = SlotOf(list, 12);
            PanelShopBallSlot star = SlotOf(list, 14);
            var cases = new[]
            {
                new { slot = red, shown = "Buy Currency1 PriceBox", shortPrice = true, why = "level 5 = unlock level: 9,999,999 short" },
                new { slot = blue, shown = "Buy Bonus Currency1 PriceBox", shortPrice = false, why = "10,000,000: the long label" },
                new { slot = star, shown = "Roulette RouletteMark", shortPrice = true, why = "roulette: no price or currency" },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.shown, Shown(c.slot), c.why);
                Assert.AreEqual(c.shortPrice, c.slot.shortPriceLabel.text != "", c.why);
                Assert.AreEqual(!c.shortPrice, c.slot.longPriceLabel.text != "", c.why);
            }
            Assert.IsFalse(red.modelHolder.activeSelf, "no model prefab: the holder is hidden");

            PlayerData.GetInstance().level = 4;
            red.Refresh();
            Assert.AreEqual("EarlyBuy Currency0 EarlyNote PriceBox", Shown(red), "one level lower: the early price");
            PlayerData.GetInstance().currency0 = 499;
            Assert.IsFalse(red.CanAfford());
            PlayerData.GetInstance().currency0 = 500;
            Assert.IsTrue(red.CanAfford() && red.IsCurrency0());

            // Owning and equipping change the slots on the next frame, without a rebuild.
            PlayerEquipment.GetInstance().AddBall(11);
            RunFrames(1);
            Assert.AreEqual("Equip Currency1", Shown(red), "owned: equip, no price box (the icon follows the price's currency)");
            PlayerEquipment.GetInstance().EquipBall(11);
            RunFrames(1);
            Assert.AreEqual("Equipped Currency1", Shown(red));

            PlayerEquipment.GetInstance().AddBall(13);
            list.Rebuild();
            Assert.IsNotNull(SlotOf(list, 13), "owned: the owned-only offer is listed at the next rebuild");
            Assert.AreEqual(4, list.grid.transform.childCount);
        }

        [Test]
        public void BuyingPostsTypeFiveAndTakesTheRepliesBalances()
        {
            Start("{\"5\": [{\"reply\": {\"currency0\": 7, \"money\": 1234567890123}}, {\"code\": 23}, {\"code\": 9}]," +
                  " \"6\": [{\"reply\": {\"iid\": 11}}, {\"code\": 5}]}");
            Shop();
            PopupController controller = Controller();
            controller.messagePopup = MessagePopup("PanelPopupMessage");
            PanelShopBallList list = List();
            PanelShopBallSlot red = SlotOf(list, 11);
            PlayerData.GetInstance().level = 4;
            PlayerData.GetInstance().currency0 = 600;
            red.Refresh();
            Click(red.earlyBuyButton);
            WaitForPosts(1);
            Dictionary<string, object> buy = Posts()[0];
            Assert.AreEqual(5, buy["type"]);
            Assert.AreEqual("{\"uid\":\"K000001\",\"productid\":\"ball.red\",\"ear\":1}", buy["json"]);
            Assert.AreEqual(7, PlayerData.GetInstance().currency0, "the reply's balance, not 600 - 500");
            Assert.AreEqual(1234567890123L, PlayerData.GetInstance().money);
            Assert.IsTrue(PlayerEquipment.GetInstance().HasBall(11));
            CollectionAssert.AreEqual(new byte[] { 1, 0 }, ShopManager.GetInstance().GetNotices());
            RunFrames(1);
            Assert.AreEqual("Equip Currency1", Shown(red));

            // Code 23: the page of the offer's currency; another refusal changes nothing.
            PanelShopBallSlot blue = SlotOf(list, 12);
            PlayerData.GetInstance().money = 20000000;
            Click(blue.buyButton);
            WaitForPosts(2);
            Assert.AreEqual("{\"uid\":\"K000001\",\"productid\":\"ball.blue\",\"ear\":0}", Posts()[1]["json"]);
            CollectionAssert.AreEqual(new[] { 4 }, shop.GetHistory(), "code 23 opens the second currency's page");
            Assert.IsFalse(PlayerEquipment.GetInstance().HasBall(12));
            Click(blue.buyButton);
            WaitForPosts(3);
            CollectionAssert.AreEqual(new[] { 4 }, shop.GetHistory(), "another code opens nothing");
            Assert.AreEqual(20000000, PlayerData.GetInstance().money);

            // Too little to buy: the currency page, and nothing is posted.
            PlayerData.GetInstance().money = 9999999;
            Click(blue.buyButton);
            RunFrames(3);
            Assert.AreEqual(3, api.Lines("posts.log").Count);

            Click(red.equipButton);
            WaitForPosts(4);
            Assert.AreEqual(6, Posts()[3]["type"]);
            Assert.AreEqual("{\"uid\":\"K000001\",\"iid\":11}", Posts()[3]["json"]);
            Assert.AreEqual(11, PlayerEquipment.GetInstance().GetEquippedBall().id);
            RunFrames(1);
            Assert.AreEqual("Equipped Currency1", Shown(red));

            PlayerEquipment.GetInstance().AddBall(14);
            Click(red.equipButton);
            RunFrames(1);
            Assert.IsFalse(red.equipButton.activeSelf, "equipped: no equip button to press");
            PlayerEquipment.GetInstance().AddBall(12);
            RunFrames(1);
            Click(blue.equipButton);
            WaitForPosts(5);
            Assert.IsTrue(controller.messagePopup.gameObject.activeSelf, "a refused equip shows message 0");
            Assert.AreEqual(11, PlayerEquipment.GetInstance().GetEquippedBall().id);
        }

        // Ball ids are 32-bit; each of these replies wraps onto ball 11 when cut to an int. It equips
        // nothing, says so, and the shop still hears of the reply.
        [TestCase(4294967307L)]
        [TestCase(-4294967285L)]
        public void AnEquipReplysBallIdPastThirtyTwoBitsEquipsNothing(long replyId)
        {
            Start("{\"6\": [{\"reply\": {\"iid\": " + replyId + "}}]}");
            Shop();
            PanelShopBallList list = List();
            PanelShopBallSlot red = SlotOf(list, 11);
            PlayerEquipment.GetInstance().AddBall(11);
            RunFrames(1);
            string logged;
            using (var console = new ConsoleCapture())
            {
                Click(red.equipButton);
                WaitForPosts(1);
                logged = console.Text;
            }
            Assert.AreEqual("{\"uid\":\"K000001\",\"iid\":11}", Posts()[0]["json"]);
            Assert.IsNull(PlayerEquipment.GetInstance().GetEquippedBall(), "no ball equipped");
            StringAssert.Contains("ball " + replyId + " is no ball id", logged);
            CollectionAssert.AreEqual(new byte[] { 1 }, ShopManager.GetInstance().GetNotices(), "the ball tab's notice");
            Assert.AreEqual("Equip Currency1", Shown(red));
        }

        ShopPinSlot PinTemplate(GameObject parent)
        {
            GameObject slotObject = Child(parent, "pin template");
            ShopPinSlot slot = slotObject.AddComponent<ShopPinSlot>();
            slot.nameLabel = Label(slotObject, "Name");
            slot.shortPriceLabel = Label(slotObject, "ShortPrice");
            slot.longPriceLabel = Label(slotObject, "LongPrice");
            slot.currency0Mark = Child(slotObject, "Currency0");
            slot.currency1Mark = Child(slotObject, "Currency1");
            slot.buyButton = Button(slotObject, "Buy");
            slot.equipButton = Button(slotObject, "Equip");
            slot.equippedMark = Child(slotObject, "Equipped");
            slot.discountBadge = Child(slotObject, "Discount");
            slot.discountLabel = Label(slot.discountBadge, "DiscountLabel");
            slot.notOwnedObjects = new[] { Child(slotObject, "PriceBox") };
            return slot;
        }

        ShopPinList PinList()
        {
            GameObject root = Make("PinList");
            root.transform.parent = uiCamera.transform;
            root.SetActive(false);
            ShopPinList list = root.AddComponent<ShopPinList>();
            list.grid = Child(root, "Grid").AddComponent<UIGrid>();
            list.slotTemplate = PinTemplate(root).gameObject;
            root.SetActive(true);
            RunFrames(2);
            return list;
        }

        static ShopPinSlot PinSlotOf(ShopPinList list, int pinSetId)
        {
            foreach (ShopPinSlot slot in list.Slots)
            {
                if (slot.Offer.pinSetId == pinSetId)
                    return slot;
            }
            return null;
        }

        static string Shown(ShopPinSlot slot)
        {
            var names = new List<string>();
            foreach (GameObject part in new[] { slot.buyButton, slot.equipButton, slot.equippedMark, slot.discountBadge,
                                                slot.currency0Mark, slot.currency1Mark, slot.notOwnedObjects[0] })
            {
                if (part.activeSelf)
                    names.Add(part.name);
            }
            return string.Join(" ", names.ToArray());
        }

        [Test]
        public void PinSetsAreBoughtWithTypeSevenAndEquippedWithTypeEight()
        {
            Start("{\"7\": [{\"reply\": {\"currency0\": 5, \"money\": 777}}, {\"code\": 23}]," +
                  " \"8\": [{\"reply\": {\"iid\": 21}}, {\"code\": 4}]}");
            Shop();
            PopupController controller = Controller();
            controller.messagePopup = MessagePopup("PanelPopupMessage");
            ShopPinList list = PinList();
            CollectionAssert.AreEqual(new[] { 21, 23 }, list.Slots.ConvertAll(slot => slot.Offer.pinSetId).ToArray(),
                "the set off sale and not owned is not listed");
            ShopPinSlot classic = PinSlotOf(list, 21);
            ShopPinSlot gilded = PinSlotOf(list, 23);
            Assert.AreEqual("Classic", classic.nameLabel.text);
            Assert.AreEqual("Buy Discount Currency0 PriceBox", Shown(classic));
            Assert.AreEqual("300", classic.shortPriceLabel.text);
            Assert.AreEqual("", classic.longPriceLabel.text);
            Assert.AreEqual("Buy Currency1 PriceBox", Shown(gilded));
            Assert.AreEqual("", gilded.shortPriceLabel.text, "10,000,000: the long label");
            Assert.AreEqual("10000000", gilded.longPriceLabel.text);

            // A balance equal to the price buys: request 7 with the offer, the reply's balances.
            PlayerData.GetInstance().currency0 = 300;
            Click(classic.buyButton);
            WaitForPosts(1);
            Assert.AreEqual(7, Posts()[0]["type"]);
            Assert.AreEqual("{\"uid\":\"K000001\",\"productid\":\"31\"}", Posts()[0]["json"]);
            Assert.AreEqual(5, PlayerData.GetInstance().currency0);
            Assert.AreEqual(777, PlayerData.GetInstance().money);
            Assert.IsTrue(PlayerEquipment.GetInstance().HasPin(21));
            CollectionAssert.AreEqual(new byte[] { 3, 0 }, ShopManager.GetInstance().GetNotices());
            RunFrames(1);
            Assert.AreEqual("Equip Currency0", Shown(classic), "owned: equippable, no discount or price");

            Click(classic.equipButton);
            WaitForPosts(2);
            Assert.AreEqual(8, Posts()[1]["type"]);
            Assert.AreEqual("{\"uid\":\"K000001\",\"iid\":21}", Posts()[1]["json"]);
            Assert.AreEqual(21, PlayerEquipment.GetInstance().GetEquippedPin().id);
            RunFrames(1);
            Assert.AreEqual("Equipped Currency0", Shown(classic));

            // Too little opens the currency's page without a post; code 23 opens it too.
            PlayerData.GetInstance().money = 9999999;
            Click(gilded.buyButton);
            RunFrames(3);
            Assert.AreEqual(2, api.Lines("posts.log").Count);
            CollectionAssert.AreEqual(new[] { 4 }, shop.GetHistory());
            shop.CloseAll();
            PlayerData.GetInstance().money = 10000000;
            Click(gilded.buyButton);
            WaitForPosts(3);
            CollectionAssert.AreEqual(new[] { 4 }, shop.GetHistory(), "code 23 opens currency 1's page");
            Assert.IsFalse(PlayerEquipment.GetInstance().HasPin(23));

            // Owned, a set off sale is listed at the next rebuild, with its equip button.
            PlayerEquipment.GetInstance().AddPin(22);
            list.Rebuild();
            Assert.AreEqual("Equip Currency0", Shown(PinSlotOf(list, 22)));
            Click(PinSlotOf(list, 22).equipButton);
            WaitForPosts(4);
            Assert.IsTrue(controller.messagePopup.gameObject.activeSelf, "a refused equip shows the notice");
            Assert.AreEqual(21, PlayerEquipment.GetInstance().GetEquippedPin().id);
        }

        [Test]
        public void ClosingThePackagePageCancelsTheQueuedPictures()
        {
            Start("{\"7\": [{\"reply\": {}}]}");
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows(
                "<text1>Starter</text1><text3>" + api.Url("/pictures/starter.png") + "</text3><storeId>pack.1</storeId><id>4</id>" +
                "<type>4</type><package>1</package><order>1</order><onSale>1</onSale><enable>1</enable>"));
            ShopInfoManager.GetInstance().LoadTables();
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                PanelShopPackageList page = PanelOf<PanelShopPackageList>("packages");
                page.grid = Child(page.gameObject, "Grid").AddComponent<UIGrid>();
                GameObject template = Child(page.gameObject, "template");
                ShopPackageSlot slot = template.AddComponent<ShopPackageSlot>();
                slot.image = Child(template, "Image").AddComponent<UITexture>();
                page.slotTemplate = template;
                PanelManager.ShowPanel(page);
                RunFrames(1);
                Assert.AreEqual(1, page.Slots.Count);
                page.Close();
                RunPastClips();
                // The next web-API request still goes; the picture's answer never comes.
                VMApi.GetInstance().RequestApi7("K000001", "31", (ok, code, text) => log.Add("reply " + ok));
                WaitForPosts(1);
                RunFrames(30);
                CollectionAssert.Contains(log, "reply True");
                Assert.IsFalse(log.Exists(line => line.Contains("picture of package")), string.Join("\n", log.ToArray()));
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }
    }
}
