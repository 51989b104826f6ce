using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The overlay's requests against the game server peer (tools/GameServer, read from its calls
    // log): the menu chain's quit confirmation sends 3005, a chosen emoticon 3012 with its key, the
    // special item's buy 3051 only when the balance affords it (else the shop opens); and a 4002
    // relayed by the server shows in the sender's card for 4 s, its text printed as typed.
    [TestFixture]
    public class InGameOverlayTests : PopupFixture
    {
        const int LocalId = 11;
        const int RemoteId = 12;
        LocalPeer peer;
        GameObject holder;

        [TearDown]
        public void AStopServer()
        {
            if (holder != null)
                KorvaEngine.Object.DestroyImmediate(holder);
            holder = null;
            if (peer != null)
                peer.Dispose();
            peer = null;
            PlayerData.Discard();
            CleanPopups();
        }

        void Connect(string pushes)
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-ingame-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "scenario.json");
            File.WriteAllText(path, "{\"accounts\": {\"alice\": {\"userId\": " + LocalId + "}}, \"pushes\": [" + pushes + "]}");
            peer = new LocalPeer("GameServer/game_server.py", "--game \"" + path + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.Discard();
            PlayerData.GetInstance().loginId = "alice";
            holder = new GameObject("server connection");
            ServerConnectionManager manager = holder.AddComponent<ServerConnectionManager>();
            manager.Connect("127.0.0.1", (ushort)peer.Port);
            RunFramesUntil(manager.IsLoggedIn, "the login");
            PlayerData.GetInstance().userId = LocalId;
        }

        List<string> Calls(int request)
        {
            return peer.Lines("calls.log").Where(line => line.Contains("\"rmi\": " + request + ",")).ToList();
        }

        // Requests are sent as they are made: a few frames and a moment for the peer to log them.
        void Settle()
        {
            for (int i = 0; i < 20; ++i)
            {
                Thread.Sleep(5);
                RunFrame(FrameSeconds);
            }
        }

        InGameMenuPanel MenuPanel(string name)
        {
            GameObject root = Make(name);
            root.transform.parent = uiCamera.transform;
            InGameMenuPanel panel = root.AddComponent<InGameMenuPanel>();
            panel.actionButton = Button(root, "ActionButton");
            root.SetActive(false);
            return panel;
        }

        InGameItemSlot Slot(GameObject parent, int code)
        {
            GameObject root = Child(parent, "Slot" + code);
            InGameItemSlot slot = root.AddComponent<InGameItemSlot>();
            slot.itemCode = code;
            slot.useButton = Button(root, "UseButton");
            slot.disabledCover = Child(root, "DisabledCover");
            slot.countObject = Child(root, "Count");
            slot.shortCountLabel = Label(slot.countObject, "ShortCount");
            slot.longCountLabel = Label(slot.countObject, "LongCount");
            GameObject confirmObject = Child(root, "Confirm");
            ItemBuyConfirm confirm = confirmObject.AddComponent<ItemBuyConfirm>();
            confirm.itemCode = code;
            confirm.buyButton = Button(confirmObject, "BuyButton");
            confirm.priceLabel = Label(confirmObject, "Price");
            confirmObject.SetActive(false);
            slot.confirmation = confirm;
            return slot;
        }

        InGameHud Overlay(out PanelInGameTurnSolo panel)
        {
            InGameHud hud = Make("overlay").AddComponent<InGameHud>();
            hud.menuButtonPanel = MenuPanel("menuButton");
            hud.menuPopup = MenuPanel("menu");
            hud.quitConfirmation = MenuPanel("quit");
            GameObject panelObject = Make("playerPanel");
            panelObject.transform.parent = uiCamera.transform;
            panel = panelObject.AddComponent<PanelInGameTurnSolo>();
            panel.itemSlots = new[] { Slot(panelObject, 4), Slot(panelObject, 7), Slot(panelObject, 100) };
            panelObject.SetActive(false);
            hud.playerPanel = panel;
            hud.itemSound = Keep(AudioClip.CreateUserClip("item", 441, 1, 44100, false, false));
            hud.specialItemSound = Keep(AudioClip.CreateUserClip("special", 441, 1, 44100, false, false));
            return hud;
        }

        // The marker follows taps on the lane's empty area during the opponent's turn only: a tap
        // in one's own turn, or one whose ray meets a collider of the overlay's layers, is ignored.
        [Test]
        public void ATapInTheOpponentsTurnMovesAndOpensTheMarker()
        {
            PlayerData.Discard();
            PlayerData.GetInstance().userId = LocalId;
            TurnController turns = Make("turns").AddComponent<TurnController>();
            GameSession local = turns.AddOrUpdatePlayer(false, "alice", LocalId, 1, 0, "Alice", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            GameSession remote = turns.AddOrUpdatePlayer(true, "bob", RemoteId, 1, 0, "Bob", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            Camera lane = Make("lane camera").AddComponent<Camera>();
            lane.orthographic = true;
            lane.orthographicSize = 5f;
            lane.transform.position = Vector3.zero;
            GameObject blocker = Make("blocker");
            blocker.AddComponent<BoxCollider>().size = new Vector3(2f, 2f, 2f);
            blocker.transform.position = new Vector3(0f, 0f, 5f);
            blocker.layer = 8;
            PanelInGameTurnSolo panel;
            InGameHud hud = Overlay(out panel);
            hud.touchCamera = lane;
            hud.touchLayerMask = 1 << 8;
            LoggingPanel marker = Panel("marker", null, false);
            hud.touchMarker = marker;
            hud.Open();
            RunFrames(2);
            Vector3 centre = new Vector3(Screen.width / 2f, Screen.height / 2f, 0f);
            Vector3 corner = new Vector3(10f, 12f, 0f);
            Vector3 start = marker.transform.position;
            var cases = new[]
            {
                new { thrower = local, touch = corner, opens = false, what = "one's own turn" },
                new { thrower = remote, touch = centre, opens = false, what = "a tap on a collider" },
                new { thrower = remote, touch = corner, opens = true, what = "the opponent's turn, empty lane" },
            };
            foreach (var c in cases)
            {
                turns.CurrentIndex = turns.TurnOrder.IndexOf(c.thrower);
                Assert.IsTrue(GraphicsHost.SetTouches(new[] { 0f, 0f, c.touch.x, c.touch.y }));
                RunFrame(FrameSeconds);
                Assert.IsTrue(GraphicsHost.SetTouches(new[] { 0f, 3f, c.touch.x, c.touch.y }));
                RunFrame(FrameSeconds);
                Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
                RunFrames(2);
                Assert.AreEqual(c.opens, marker.gameObject.activeSelf, c.what);
                Vector3 expected = c.opens ? lane.ScreenToWorldPoint(corner) : start;
                Assert.Less(Vector3.Distance(expected, marker.transform.position), 0.001f, c.what);
            }
            hud.Close();
        }

        [Test]
        public void TheMenuChainEndsInTheQuitConfirmationWhichSends3005()
        {
            Connect("");
            PanelInGameTurnSolo panel;
            InGameHud hud = Overlay(out panel);
            hud.Open();
            RunFrames(3);
            Assert.IsTrue(panel.gameObject.activeSelf, "the player panel");
            Assert.IsTrue(hud.menuButtonPanel.gameObject.activeSelf, "the menu button opens with it");
            Click(hud.menuButtonPanel.actionButton);
            RunFrames(3);
            Assert.IsTrue(hud.menuPopup.gameObject.activeSelf, "the menu");
            Assert.AreEqual(0, Calls(3005).Count);
            Click(hud.menuPopup.actionButton);
            RunFrames(3);
            Assert.IsTrue(hud.quitConfirmation.gameObject.activeSelf, "the quit confirmation");
            Assert.AreEqual(0, Calls(3005).Count, "nothing sent before the confirmation");
            Click(hud.quitConfirmation.actionButton);
            RunFramesUntil(() => Calls(3005).Count > 0, "request 3005");
            Settle();
            Assert.AreEqual(1, Calls(3005).Count);
        }

        [Test]
        public void ItemsFourAndFiveTakeTheItemSoundAHundredTheSpecialOneAndEveryCodeReachesThePanel()
        {
            PanelInGameTurnSolo panel;
            InGameHud hud = Overlay(out panel);
            var expected = new Dictionary<int, AudioClip> { { 4, hud.itemSound }, { 5, hud.itemSound }, { 100, hud.specialItemSound },
                                                            { 7, null }, { 0, null }, { 101, null } };
            foreach (KeyValuePair<int, AudioClip> item in expected)
                Assert.AreSame(item.Value, hud.ItemClip(item.Key), "item " + item.Key);
            InGameItemSlot seven = panel.itemSlots[1];
            seven.useButton.SetActive(true);
            seven.disabledCover.SetActive(false);
            hud.OnItemUsed(4);
            Assert.IsTrue(seven.useButton.activeSelf, "another slot's code changes nothing");
            hud.OnItemUsed(7);
            Assert.IsFalse(seven.useButton.activeSelf, "item 7 reached its slot without a sound");
            Assert.IsTrue(seven.disabledCover.activeSelf);
        }

        [Test]
        public void TheSpecialItemsBuyOpensTheShopWhenTheBalanceFallsShortAndSendsOnlyWhenItAffords()
        {
            Connect("");
            GameObject shopObject = Make("shop");
            ShopUI shop = shopObject.AddComponent<ShopUI>();
            shop.pages = new PanelBase[7];
            shop.pages[2] = PlainPopup("currencyPage");
            GameObject panelObject = Make("slots");
            panelObject.transform.parent = uiCamera.transform;
            InGameItemSlot slot = Slot(panelObject, 100);
            RunFrames(2);
            long price = InGameItemSlot.GetPrice(100);
            Assert.AreEqual(GameConfig.GetInstance().Item100Value, price);
            Assert.Greater(price, 0L);
            PlayerData.GetInstance().currency0 = price - 1;

            Click(slot.useButton);
            RunFrames(2);
            Assert.IsTrue(slot.confirmation.IsOpen(), "no item owned: the confirmation");
            Click(slot.confirmation.buyButton);
            Settle();
            Assert.AreEqual(new[] { (int)ShopUI.State.Currency0 }, shop.GetHistory(), "the shop on the first currency's page");
            Assert.AreEqual(0, Calls(3051).Count + Calls(3008).Count, "nothing bought");

            PlayerData.GetInstance().currency0 = price;
            Click(slot.confirmation.buyButton);
            RunFramesUntil(() => Calls(3051).Count > 0, "request 3051");
            Assert.AreEqual(0, Calls(3008).Count, "the special item goes by 3051");
            Assert.IsFalse(slot.confirmation.IsOpen(), "bought: the confirmation closes");

            // A second click on an open confirmation closes it.
            RunFrames(2);
            Click(slot.useButton);
            RunFrames(1);
            Assert.IsTrue(slot.confirmation.IsOpen());
            Click(slot.useButton);
            Assert.IsFalse(slot.confirmation.IsOpen());
        }

        // The special item is offered while the game has used it fewer times than PlayerThresholdA
        // and only from the thrower's frame PlayerThresholdB on (by default: once, from frame 2).
        [Test]
        public void TheSpecialItemShowsFromTheConfiguredFrameWhileUsesRemain()
        {
            PlayerData.Discard();
            PlayerData.GetInstance().userId = LocalId;
            TurnController turns = Make("turns").AddComponent<TurnController>();
            GameSession local = turns.AddOrUpdatePlayer(false, "alice", LocalId, 1, 0, "Alice", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            turns.CurrentIndex = turns.TurnOrder.IndexOf(local);
            InGameItemController items = Make("record").AddComponent<InGameItemController>();
            GameObject panelObject = Make("slots");
            InGameItemSlot slot = Slot(panelObject, 100);
            GameConfig config = GameConfig.GetInstance();
            int keptUses = config.PlayerThresholdA, keptFrame = config.PlayerThresholdB;
            var cases = new[]
            {
                new { uses = "1", frame = "2", used = 0, frameNumber = 1, shown = false },
                new { uses = "1", frame = "2", used = 0, frameNumber = 2, shown = true },
                new { uses = "1", frame = "2", used = 1, frameNumber = 5, shown = false },
                new { uses = "2", frame = "2", used = 1, frameNumber = 5, shown = true },
                new { uses = "1", frame = "4", used = 0, frameNumber = 3, shown = false },
                new { uses = "1", frame = "4", used = 0, frameNumber = 4, shown = true },
            };
            try
            {
                foreach (var c in cases)
                {
                    config.Set("PlayerThresholdA", c.uses);
                    config.Set("PlayerThresholdB", c.frame);
                    items.continueCount = c.used;
                    local.StartGame(0);
                    for (int frame = 0; frame < c.frameNumber; ++frame)
                        local.StartFrame(10);
                    slot.gameObject.SetActive(!c.shown);
                    slot.Refresh();
                    Assert.AreEqual(c.shown, slot.gameObject.activeSelf,
                                    "uses " + c.used + " of " + c.uses + ", frame " + c.frameNumber + " from " + c.frame);
                }
            }
            finally
            {
                config.Set("PlayerThresholdA", keptUses.ToString(CultureInfo.InvariantCulture));
                config.Set("PlayerThresholdB", keptFrame.ToString(CultureInfo.InvariantCulture));
            }
        }

        [TestCase(99, "99", "")]
        [TestCase(100, "", "100")]
        [TestCase(7, "7", "")]
        [TestCase(1000, "", "1000")]
        public void ACountOfTwoDigitsTakesTheShortLabelAndOfThreeTheLongOne(int count, string shortText, string longText)
        {
            PlayerData player = PlayerData.GetInstance();
            player.AddItemCount(CommonDefine.InGameItem.BigBall, count - player.GetItemCount(CommonDefine.InGameItem.BigBall));
            GameObject panelObject = Make("slots");
            InGameItemSlot slot = Slot(panelObject, 4);
            slot.Refresh();
            Assert.AreEqual(new[] { shortText, longText }, new[] { slot.shortCountLabel.text, slot.longCountLabel.text });
            Assert.IsTrue(slot.useButton.activeSelf);
        }

        EmoticonList Emoticons(GameObject parent, bool restricted)
        {
            GameObject root = Child(parent, "Emoticons");
            EmoticonList list = root.AddComponent<EmoticonList>();
            list.restricted = restricted;
            list.grid = Child(root, "Grid").AddComponent<UIGrid>();
            GameObject template = Button(list.grid.gameObject, "Item");
            template.AddComponent<EmoticonSlot>().label = Label(template, "Label");
            list.itemTemplate = template;
            list.closeButton = Button(root, "Close");
            root.SetActive(false);
            return list;
        }

        [Test]
        public void AChosenEmoticonSends3012WithItsKeyAndRestrictedModeListsOnlyTheAllowedOnes()
        {
            Connect("");
            EmoticonList list = Emoticons(Make("card"), false);
            bool closed = false;
            list.Open(() => closed = true);
            Assert.AreEqual(EmoticonList.EmoticonCount, list.GetItems().Count);
            GameObject fifth = list.GetItems()[5];
            Assert.AreEqual("Emoticon05", fifth.GetComponent<EmoticonSlot>().key);
            Click(fifth);
            RunFramesUntil(() => Calls(3012).Count > 0, "request 3012");
            StringAssert.Contains("\"Emoticon05\"", Calls(3012)[0]);
            Assert.IsTrue(closed, "sending closes the list");
            Assert.IsFalse(list.gameObject.activeSelf);

            EmoticonList restricted = Emoticons(Make("restricted card"), true);
            restricted.Open(null);
            string[] keys = restricted.GetItems().Select(item => item.GetComponent<EmoticonSlot>().key).ToArray();
            string[] allowed = BowlingRules.AllowedEmoticons.Select(i => "Emoticon" + i.ToString("00", CultureInfo.InvariantCulture)).ToArray();
            Assert.AreEqual(allowed, keys);
            Assert.Less(keys.Length, EmoticonList.EmoticonCount);
        }

        InGamePlayerCard Card(string name)
        {
            GameObject root = Make(name);
            root.transform.parent = uiCamera.transform;
            InGamePlayerCard card = root.AddComponent<InGamePlayerCard>();
            GameObject bubbleObject = Child(root, "Bubble");
            card.speechBubble = bubbleObject.AddComponent<SpeechBubble>();
            card.speechBubble.textLabel = Label(bubbleObject, "Text");
            card.speechBubble.textLabel.processCodes = false;
            bubbleObject.SetActive(false);
            return card;
        }

        // The body with no play record before or after it, and the configured turn time, first
        // stage and selected stage put back after it.
        static void WithConfigurationKept(Action<GameConfig, StageSelection> body)
        {
            PlayRecord.Discard();
            GameConfig config = GameConfig.GetInstance();
            float turnTime = config.TurnTimeSeconds;
            int firstStage = config.FirstStageId;
            StageSelection stages = StageSelection.GetInstance();
            int stage = stages.selectedStageId;
            try
            {
                body(config, stages);
            }
            finally
            {
                config.Set("TurnTimeSeconds", (turnTime * 1000f).ToString("R", CultureInfo.InvariantCulture));
                config.Set("FirstStageId", firstStage.ToString(CultureInfo.InvariantCulture));
                stages.selectedStageId = stage;
                PlayRecord.Discard();
            }
        }

        // The first-game hint: when the turn passes to the local player in the first game on the
        // tutorial stage, the opponent's card says its line (configured turn time - 2) s later, for
        // 4 s; a turn time of 2 s or less, a finished game, another stage or the opponent's own
        // turn shows nothing.
        [TestCase("3000", 0, 0, true, true, TestName = "HintAfterOneSecondOfAThreeSecondTurn")]
        [TestCase("2000", 0, 0, true, false, TestName = "NoHintAtATwoSecondTurn")]
        [TestCase("1500", 0, 0, true, false, TestName = "NoHintBelowTwoSeconds")]
        [TestCase("3000", 1, 0, true, false, TestName = "NoHintAfterAFinishedGame")]
        [TestCase("3000", 0, 1, true, false, TestName = "NoHintOnAnotherStage")]
        [TestCase("3000", 0, 0, false, false, TestName = "NoHintInTheOpponentsTurn")]
        public void TheFirstGameHintWaitsTheTurnTimeLessTwoSeconds(string turnMillis, int finishedGames, int stageOffset,
                                                                   bool localTurn, bool shows)
        {
            PlayerData.Discard();
            PlayerData.GetInstance().userId = LocalId;
            WithConfigurationKept((config, stages) =>
            {
                PlayRecord.GetInstance().games[1] = finishedGames;
                config.Set("TurnTimeSeconds", turnMillis);
                // The tutorial stage is the configured first stage, here not the default one.
                config.Set("FirstStageId", "3");
                stages.selectedStageId = 3 + stageOffset;
                TurnController turns = Make("turns").AddComponent<TurnController>();
                GameSession local = turns.AddOrUpdatePlayer(false, "alice", LocalId, 1, 0, "Alice", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
                GameSession remote = turns.AddOrUpdatePlayer(true, "bob", RemoteId, 1, 0, "Bob", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
                GameObject panelObject = Make("versus panel");
                panelObject.transform.parent = uiCamera.transform;
                PanelInGameTurnVersus panel = panelObject.AddComponent<PanelInGameTurnVersus>();
                panel.localCard = Card("local card");
                panel.opponentCard = Card("remote card");
                turns.CurrentIndex = turns.TurnOrder.IndexOf(remote);
                panel.Prepare();
                panel.Refresh();
                RunFrames(2);
                turns.CurrentIndex = turns.TurnOrder.IndexOf(localTurn ? local : remote);
                panel.Refresh();
                float changedAt = Time.time;
                while (Time.time < changedAt + 0.9f)
                    RunFrame(0.05f);
                SpeechBubble bubble = panel.opponentCard.speechBubble;
                Assert.IsFalse(bubble.gameObject.activeSelf, "nothing before the delay");
                while (Time.time < changedAt + 1.1f)
                    RunFrame(0.05f);
                Assert.AreEqual(shows, bubble.gameObject.activeSelf, "the line after the delay");
                Assert.IsFalse(panel.localCard.speechBubble.gameObject.activeSelf, "the local card says nothing");
                if (shows)
                {
                    Assert.AreEqual(Localization.instance.Get("TutorialLine"), bubble.textLabel.text);
                    Assert.AreEqual(changedAt + 1f + 4f, bubble.hideTime, 0.06f, "shown for 4 s");
                }
                while (Time.time < changedAt + 6f)
                    RunFrame(0.1f);
                Assert.IsFalse(bubble.gameObject.activeSelf, "gone, and never shown later");
            });
        }

        // The versus panel's second item slot is the configuration's screen flag B; the first is
        // always offered, the third never.
        [TestCase("1", true)]
        [TestCase("0", false)]
        public void TheVersusPanelsSecondSlotFollowsScreenFlagB(string flag, bool second)
        {
            GameConfig config = GameConfig.GetInstance();
            bool kept = config.ScreenFlagB;
            try
            {
                config.Set("ScreenFlagB", flag);
                GameObject panelObject = Make("versus panel");
                panelObject.transform.parent = uiCamera.transform;
                PanelInGameTurnVersus panel = panelObject.AddComponent<PanelInGameTurnVersus>();
                panel.Prepare();
                CollectionAssert.AreEqual(new[] { true, second, false }, panel.slotEnabled);
            }
            finally
            {
                config.Set("ScreenFlagB", kept ? "1" : "0");
            }
        }

        // The frame guide shows only in the first game on the configured first stage.
        [Test]
        public void TheFrameGuideShowsInTheFirstGameOnTheFirstStageOnly()
        {
            GameObject root = Make("guide");
            FrameTutorialGuide guide = root.AddComponent<FrameTutorialGuide>();
            guide.guideObjects = new[] { Child(root, "Frame1"), Child(root, "Frame2") };
            var cases = new[]
            {
                new { first = "3", selected = 3, games = 0, shown = true },
                new { first = "3", selected = 1, games = 0, shown = false },
                new { first = "1", selected = 1, games = 0, shown = true },
                new { first = "3", selected = 3, games = 1, shown = false },
            };
            WithConfigurationKept((config, stages) =>
            {
                foreach (var c in cases)
                {
                    config.Set("FirstStageId", c.first);
                    stages.selectedStageId = c.selected;
                    PlayRecord.GetInstance().games[1] = c.games;
                    root.SetActive(!c.shown);
                    guide.Show(1);
                    Assert.AreEqual(c.shown, root.activeSelf, "first stage " + c.first + ", stage " + c.selected + ", games " + c.games);
                }
            });
        }

        // A card's button opens its player's profile: the local player's own, the opponent's that
        // player's, handed the opponent's entry.
        [Test]
        public void ACardsButtonOpensItsPlayersProfile()
        {
            PlayerData.Discard();
            PlayerData.GetInstance().userId = LocalId;
            TurnController turns = Make("turns").AddComponent<TurnController>();
            GameSession local = turns.AddOrUpdatePlayer(false, "alice", LocalId, 1, 0, "Alice", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            GameSession remote = turns.AddOrUpdatePlayer(true, "bob", RemoteId, 1, 0, "Bob", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            PopupController controller = Make("Popups").AddComponent<PopupController>();
            GameObject profileRoot = Make("own profile");
            profileRoot.transform.parent = uiCamera.transform;
            controller.profilePopup = profileRoot.AddComponent<PanelBase>();
            profileRoot.SetActive(false);
            GameObject otherRoot = Make("player profile");
            otherRoot.transform.parent = uiCamera.transform;
            var other = otherRoot.AddComponent<PanelPlayerProfilePopup>();
            controller.popupD = other;
            otherRoot.SetActive(false);
            InGamePlayerCard localCard = Card("local card");
            InGamePlayerCard remoteCard = Card("remote card");
            localCard.cardButton = Button(localCard.gameObject, "CardButton");
            remoteCard.cardButton = Button(remoteCard.gameObject, "CardButton");
            localCard.Setup(local);
            remoteCard.Setup(remote);
            RunFrames(2);
            Click(remoteCard.cardButton);
            RunFrames(2);
            Assert.IsTrue(otherRoot.activeSelf, "the opponent's card opens the player profile");
            Assert.AreSame(remote, other.Player);
            Assert.IsFalse(profileRoot.activeSelf);
            other.CloseImmediately();
            RunFrames(2);
            Click(localCard.cardButton);
            RunFrames(2);
            Assert.IsTrue(profileRoot.activeSelf, "the player's own card opens their own profile");
            Assert.IsFalse(otherRoot.activeSelf);
        }

        [Test]
        public void AnEmoticonFromTheServerShowsInTheSendersCardForFourSecondsAsTyped()
        {
            // The cards subscribe to the scene's connection manager when enabled: it comes first.
            Connect("{\"message\": 4002, \"args\": [" + RemoteId + ", \"[ff0000]Hi\"], \"afterMs\": 1000}");
            TurnController turns = Make("turns").AddComponent<TurnController>();
            GameSession local = turns.AddOrUpdatePlayer(false, "alice", LocalId, 1, 0, "Alice", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            GameSession remote = turns.AddOrUpdatePlayer(true, "bob", RemoteId, 1, 0, "Bob", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            InGamePlayerCard localCard = Card("local card");
            InGamePlayerCard remoteCard = Card("remote card");
            localCard.Setup(local);
            remoteCard.Setup(remote);
            RunFramesUntil(() => remoteCard.speechBubble.gameObject.activeSelf, "message 4002");
            Assert.AreEqual("[ff0000]Hi", remoteCard.speechBubble.textLabel.text, "the key as typed");
            Assert.IsFalse(localCard.speechBubble.gameObject.activeSelf, "another user id leaves the card");
            Assert.AreEqual(4f, remoteCard.speechBubble.hideTime - Time.time, 0.05f);
            float shownAt = remoteCard.speechBubble.hideTime - 4f;
            while (Time.time < shownAt + 3.9f)
                RunFrame(0.1f);
            Assert.IsTrue(remoteCard.speechBubble.gameObject.activeSelf, "still shown before 4 s");
            while (Time.time < shownAt + 4.1f)
                RunFrame(0.1f);
            RunFrame(FrameSeconds);
            Assert.IsFalse(remoteCard.speechBubble.gameObject.activeSelf, "gone after 4 s");
        }
    }
}
