using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The stage-select screen and its slots on stage tables written by Python, against the game
    // server peer (its date given by the scenario, its calls read from its log): which slots a
    // weekday and a mode show, the 3013 and 3037 refreshes, the arrows, the phase change after the
    // open animation, and the slots' entry checks (level range, fee, hot deals, video).
    [TestFixture]
    public class StageSelectTests : StageScreenFixture
    {
        const int LocalId = 21;
        // A Monday: Python's date(2026, 12, 21).toordinal() % 7 is 1 (0 is Sunday).
        const string Monday = "2026-12-21T12:00:00";
        const int MondayNumber = 1;
        PanelStageSelect screen;

        // Stages 10 (Monday only), 11 (Sunday only), 12 and 13 (every day) are single-player
        // stages; 20 a match stage for levels 5 to 10 with stake 700; 21 has no schedule.
        void WriteTables()
        {
            WriteTable(StageInfoManager.StageTableFile, TableFiles.Rows(
                "<id>10</id><kind>1</kind><value3>1</value3><nameId>a</nameId><duration>10</duration><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>",
                "<id>11</id><kind>1</kind><value3>2</value3><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>",
                "<id>12</id><kind>1</kind><value3>3</value3><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>",
                "<id>13</id><kind>1</kind><value3>4</value3><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>",
                "<id>20</id><kind>0</kind><value3>5</value3><requiredBalance>700</requiredBalance><lowestLevel>5</lowestLevel><highestLevel>10</highestLevel>",
                "<id>21</id><kind>0</kind><value3>6</value3><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>"));
            // Stage 10's fee is paid in currency 0, stage 12's in currency 1.
            WriteTable(StageInfoManager.EntryFeeTableFile, TableFiles.Rows(
                "<stage>10</stage><playCount>1</playCount><count>0</count><amount>300</amount>",
                "<stage>12</stage><playCount>1</playCount><count>1</count><amount>400</amount>",
                "<stage>13</stage><playCount>1</playCount><count>0</count><amount>0</amount>"));
            const string everyDay = "<mode1>1</mode1><mode2>1</mode2><mode3>1</mode3><mode4>1</mode4><mode5>1</mode5><mode6>1</mode6><mode7>1</mode7>";
            WriteTable(StageInfoManager.ModeTableFile, TableFiles.Rows(
                "<stage>10</stage><mode1>1</mode1>", "<stage>11</stage><mode7>1</mode7>",
                "<stage>12</stage>" + everyDay, "<stage>13</stage>" + everyDay, "<stage>20</stage>" + everyDay));
            StageInfoManager.GetInstance().LoadTables();
        }

        void Connect(string scenarioExtra)
        {
            Connect("stager", LocalId, ", \"serverTime\": \"" + Monday + "\"" + scenarioExtra);
        }

        GameObject SingleTemplate(GameObject parent)
        {
            GameObject root = Child(parent, "Single");
            PanelStageSelectSingleSlot slot = root.AddComponent<PanelStageSelectSingleSlot>();
            slot.enterButton = Button(root, "Enter");
            slot.videoButton = Button(root, "Video");
            slot.enterButtonB = Button(root, "EnterB");
            slot.normalEntryFace = Child(root, "Normal");
            slot.videoEntryFace = Child(root, "VideoFace");
            slot.feeMarkType0 = Child(root, "Fee0");
            slot.feeMarkType1 = Child(root, "Fee1");
            return root;
        }

        GameObject MatchTemplate(GameObject parent)
        {
            GameObject root = Child(parent, "Match");
            PanelStageSelectStageSlot slot = root.AddComponent<PanelStageSelectStageSlot>();
            slot.enterButton = Button(root, "Enter");
            slot.openFace = Child(root, "Open");
            slot.tooHighFace = Child(root, "TooHigh");
            slot.tooLowFace = Child(root, "TooLow");
            slot.levelMark = slot.tooLowFace.AddComponent<PanelStageSelectLevelMark>();
            GameObject friends = Child(root, "Friends");
            slot.friendList = friends.AddComponent<PanelStageSelectFriendList>();
            slot.friendList.grid = Child(friends, "Grid").AddComponent<UIGrid>();
            GameObject entry = Child(friends, "Entry");
            entry.AddComponent<PanelStageSelectFriendSlot>().challengeButton = Button(entry, "Challenge");
            slot.friendList.entryTemplate = entry;
            return root;
        }

        // The screen as the lobby's prefab has it: the clipped, draggable row, its grid with the
        // centring, both templates and the arrows.
        PanelStageSelect Screen(bool animated)
        {
            GameObject root = Child(uiCamera.gameObject, "stage select");
            root.SetActive(false);
            if (animated)
                root.AddComponent<Animation>().AddClip(Clip(0f, 1f), "open");
            root.AddComponent<UIPanel>();
            GameObject scroll = Child(root, "Scroll");
            UIPanel clip = scroll.AddComponent<UIPanel>();
            clip.clipping = UIDrawCall.Clipping.AlphaClip;
            clip.clipRange = new Vector4(0f, 0f, 240f, 270f);
            UIDraggablePanel drag = scroll.AddComponent<UIDraggablePanel>();
            drag.scale = new Vector3(1f, 0f, 0f);
            GameObject gridObject = Child(scroll, "Grid");
            UIGrid grid = gridObject.AddComponent<UIGrid>();
            grid.cellWidth = 250f;
            UICenterOnChild centre = gridObject.AddComponent<UICenterOnChild>();
            GameObject templates = Child(root, "Templates");
            GameObject arrowsObject = Child(root, "Arrows");
            PanelStageSelectArrows arrows = arrowsObject.AddComponent<PanelStageSelectArrows>();
            arrows.leftArrow = Button(arrowsObject, "Left");
            arrows.rightArrow = Button(arrowsObject, "Right");
            PanelStageSelect made = root.AddComponent<PanelStageSelect>();
            made.centerOnChild = centre;
            made.draggablePanel = drag;
            made.grid = grid;
            made.singleSlotPrefab = SingleTemplate(templates);
            made.matchSlotPrefab = MatchTemplate(templates);
            made.arrows = arrows;
            if (animated)
            {
                made.openClip = "open";
            }
            return made;
        }

        static int[] Ids(IEnumerable<PanelStageSelectStageSlotBase> slots)
        {
            return slots.Select(slot => slot.GetStageInfo().id).ToArray();
        }

        T Slot<T>(int stageId) where T : PanelStageSelectStageSlotBase
        {
            return (T)screen.GetAllSlots().First(slot => slot.GetStageInfo().id == stageId);
        }

        [Test]
        public void TheServersMondayShowsTheMondayStageAndAModeChangeOnlyRefilters()
        {
            WriteTables();
            Connect("");
            Assert.AreEqual(MondayNumber, StageRules.ServerWeekday(), "the peer's Monday, whatever the device's day");
            GameModeState.GetInstance().mode = 2;
            screen = Screen(false);
            screen.Open();
            RunFrames(2);
            CollectionAssert.AreEqual(new[] { 10, 12, 13 }, Ids(screen.GetVisibleSlots()),
                "mode 2: the kind-1 stages open on Monday, in display order");
            CollectionAssert.AreEqual(new[] { 10, 11, 12, 13, 20, 21 }, Ids(screen.GetAllSlots()), "a slot for every row");
            Assert.IsFalse(Slot<PanelStageSelectSingleSlot>(11).IsActiveSelf(), "the Sunday stage is hidden");
            List<PanelStageSelectStageSlotBase> made = screen.GetAllSlots();

            screen.CloseImmediately();
            GameModeState.GetInstance().mode = 0;
            screen.Open();
            RunFrames(2);
            CollectionAssert.AreEqual(new[] { 20 }, Ids(screen.GetVisibleSlots()), "mode 0: the other kinds; 21 has no schedule");
            CollectionAssert.AreEqual(made, screen.GetAllSlots(), "a mode change re-filters the same slots");
            Settle();
            Assert.AreEqual(1, Calls(3013).Count, "two opens within 600 game seconds: one 3013");
            Assert.AreEqual(0, Calls(3037).Count, "the friend list is fresh");

            screen.CloseImmediately();
            ServerConnectionManager.GetInstance().friendListTime = GameBehaviour.GetRealtime() - 299f;
            screen.Open();
            Settle();
            Assert.AreEqual(0, Calls(3037).Count, "299 real seconds old: not asked again");
            screen.CloseImmediately();
            ServerConnectionManager.GetInstance().friendListTime = GameBehaviour.GetRealtime() - 301f;
            screen.Open();
            Settle();
            Assert.AreEqual(1, Calls(3037).Count, "301 real seconds old: asked again");
            Assert.AreEqual(1, Calls(3013).Count);
        }

        [Test]
        public void TheArrowsFollowTheRowAndAHeldRightArrowStepsToTheLastSlot()
        {
            WriteTables();
            Connect("");
            GameModeState.GetInstance().mode = 2;
            screen = Screen(false);
            screen.Open();
            RunFrames(3);
            PanelStageSelectArrows arrows = screen.arrows;
            Assert.IsFalse(arrows.leftArrow.activeSelf, "at the first of three slots: no left arrow");
            Assert.IsTrue(arrows.rightArrow.activeSelf);

            arrows.rightArrow.SendMessage("OnPress", true, SendMessageOptions.DontRequireReceiver);
            Assert.IsTrue(arrows.IsHeld());
            SpringPanel spring = screen.draggablePanel.GetComponent<SpringPanel>();
            Assert.IsNotNull(spring, "the press steps at once");
            Assert.AreEqual(-250f, spring.target.x, 0.01f, "towards the second slot");
            float pressed = GameBehaviour.GetTime();
            var targets = new List<float> { spring.target.x };
            var times = new List<float> { 0f };
            for (int i = 0; i < 200 && arrows.IsHeld(); ++i)
            {
                RunFrame(FrameSeconds);
                if (spring.enabled && spring.target.x != targets[targets.Count - 1])
                {
                    targets.Add(spring.target.x);
                    times.Add(GameBehaviour.GetTime() - pressed);
                }
            }
            Assert.IsFalse(arrows.IsHeld(), "the hold ends where the right arrow hides");
            Assert.IsFalse(arrows.rightArrow.activeSelf, "at the last slot: no right arrow");
            Assert.IsTrue(arrows.leftArrow.activeSelf);
            CollectionAssert.AreEqual(new[] { -250f, -500f }, targets.ToArray(), "one slot a step, to the last");
            Assert.Greater(times[1], 0.3f - 0.001f, "the repeat comes after 0.3 s");
            Assert.Less(times[1], 0.3f + 3 * FrameSeconds, "and within a few frames of it");
        }

        // With the scene's entry popup, the choice of a single-player stage opens it (once, after
        // the screen's opening) and the popup's play enters; a stage the slot's video made free
        // goes on at once.
        [Test]
        public void ASingleStageChoiceOpensTheEntryPopupUnlessAVideoMadeItFree()
        {
            WriteTables();
            Connect("");
            MakePhases();
            GameModeState.GetInstance().mode = 2;
            PopupController controller = Controller();
            GameObject root = Child(uiCamera.gameObject, "stage entry");
            root.SetActive(false);
            PanelStageEntry entry = root.AddComponent<PanelStageEntry>();
            entry.playButtonA = Button(root, "PlayA");
            controller.stageEntryPopup = entry;
            screen = Screen(true);
            PlayerData.GetInstance().currency0 = 300;
            screen.Open();
            RunFrames(1);
            Click(((PanelStageSelectSingleSlot)Slot<PanelStageSelectSingleSlot>(10)).enterButton);
            RunFrames(2);
            Assert.IsFalse(entry.gameObject.activeSelf, "not while the screen's opening plays");
            RunFramesUntil(() => !screen.IsAnimating(), "the open clip's end");
            RunFrames(2);
            Assert.IsTrue(entry.gameObject.activeSelf, "the choice opens the entry popup");
            Assert.AreNotEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase(), "the fee is paid on the popup");
            Click(entry.playButtonA);
            RunFrames(1);
            Assert.AreEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase());

            entry.Close();
            phases.ChangePhase((int)CommonDefine.Phase.Lobby);
            RunFrames(2);
            screen.Close();
            RunPastClips();
            ServerConnectionManager.GetInstance().SetVideoBonus();
            screen.Open();
            RunFramesUntil(() => !screen.IsAnimating(), "the open clip's end");
            Click(((PanelStageSelectSingleSlot)Slot<PanelStageSelectSingleSlot>(10)).enterButton);
            RunFrames(2);
            Assert.AreEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase(), "a video's free entry skips the popup");
            Assert.IsFalse(entry.gameObject.activeSelf);
        }

        [Test]
        public void AChoiceDuringTheOpenAnimationChangesThePhaseOnceAfterIt()
        {
            WriteTables();
            Connect("");
            MakePhases();
            GameModeState.GetInstance().mode = 2;
            screen = Screen(true);
            PlayerData.GetInstance().currency0 = 300;
            screen.Open();
            RunFrames(1);
            Assert.IsTrue(screen.IsAnimating(), "the open clip plays");
            Click(((PanelStageSelectSingleSlot)Slot<PanelStageSelectSingleSlot>(10)).enterButton);
            Assert.AreEqual(10, StageSelection.GetInstance().GetSelectedStageId(), "chosen at once");
            RunFrames(2);
            Assert.AreNotEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase(), "not while the panel animates");
            RunFramesUntil(() => !screen.IsAnimating(), "the open clip's end");
            RunFrames(2);
            Assert.AreEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase());
            int previous = phases.GetPreviousPhase();
            RunFrames(5);
            Assert.AreEqual(previous, phases.GetPreviousPhase(), "one phase change per choice");
        }

        [Test]
        public void PlayerCountsFromTheServerShowAsTheyAreFrom500AndMadeUpBelow()
        {
            WriteTables();
            Connect(", \"replies\": {\"3013\": [[4025, [[[12, 1200], [13, 30]]]]]}");
            GameModeState.GetInstance().mode = 2;
            screen = Screen(false);
            screen.Open();
            RunFramesUntil(() => StageInfoManager.GetInstance().FindStage(12).serverValue == 1200, "the counts (4025)");
            RunFrames(2);
            Assert.AreEqual(1200, Slot<PanelStageSelectSingleSlot>(12).GetShownPlayerCount());
            int madeUp = Slot<PanelStageSelectSingleSlot>(13).GetShownPlayerCount();
            Assert.That(madeUp, Is.InRange(50, 499), "30 players: a number from 50 to 499");
            RunFrames(10);
            Assert.AreEqual(madeUp, Slot<PanelStageSelectSingleSlot>(13).GetShownPlayerCount(), "kept while the count stays");
            // The stage's entry popup shows the count its slot shows, the real one from 500.
            SetTexts(new Dictionary<string, string> { { StageRules.PlayerCountFormatKey, "{0} playing" } });
            StageInfoView entryInfo = Make("entry info").AddComponent<StageInfoView>();
            entryInfo.playerCountLabel = Make("entry players").AddComponent<UILabel>();
            foreach (int stage in new[] { 13, 12 })
            {
                StageSelection.GetInstance().SelectStage(stage);
                entryInfo.Refresh();
                Assert.AreEqual((stage == 13 ? madeUp : 1200) + " playing", entryInfo.playerCountLabel.text, "stage " + stage + " on its entry popup");
            }
            var drawn = new HashSet<int>();
            for (int count = 31; count < 61; ++count)
            {
                StageInfoManager.GetInstance().SetStageServerValue(13, count);
                RunFrames(1);
                drawn.Add(Slot<PanelStageSelectSingleSlot>(13).GetShownPlayerCount());
            }
            Assert.Greater(drawn.Count, 1, "drawn again as the count changes");
            Assert.IsTrue(drawn.All(n => n >= 50 && n <= 499));
        }

        // A level-12 player on the stage of levels 5 to 10: too high in a random match, open in a
        // friend match; a level-3 player: the too-low face with max(experience at which level 5
        // begins, stake). Level 5 begins where levels 1 to 4 are done: 100 + 400 + 900 + 1100 =
        // 2500 (its own 9000 is what level 5 itself needs).
        [TestCase(12, 0, "TooHigh")]
        [TestCase(12, 4, "Open")]
        [TestCase(7, 0, "Open")]
        [TestCase(3, 0, "TooLow")]
        public void AMatchSlotsFaceFollowsTheLevelRange(int level, int mode, string face)
        {
            WriteTables();
            Dictionary<int, AccountInfoManager.LevelInfo> levels = AccountInfoManager.GetInstance().levels;
            var before = new Dictionary<int, AccountInfoManager.LevelInfo>(levels);
            try
            {
                levels.Clear();
                int[] needs = { 100, 400, 900, 1100, 9000, 9500 };
                for (int row = 1; row <= needs.Length; ++row)
                    levels[row] = new AccountInfoManager.LevelInfo(row, row, needs[row - 1], 0, 0, 0, 0);
                Connect("");
                PlayerData.GetInstance().level = level;
                PlayerData.GetInstance().money = 100;
                GameModeState.GetInstance().mode = mode;
                screen = Screen(false);
                screen.Open();
                RunFrames(2);
                PanelStageSelectStageSlot slot = Slot<PanelStageSelectStageSlot>(20);
                Assert.AreEqual(face, new[] { slot.openFace, slot.tooHighFace, slot.tooLowFace }.Single(o => o.activeSelf).name);
                Assert.AreEqual(face == "TooLow", slot.IsTooLowShown());
                if (face == "TooLow")
                {
                    Assert.AreEqual(2500L, slot.levelMark.GetShownExperience(), "level 5 begins at 2500, above the stake of 700");
                    levels.Remove(3);
                    levels.Remove(4);
                    PlayerData.GetInstance().money = 101;
                    RunFrames(1);
                    Assert.AreEqual(700L, slot.levelMark.GetShownExperience(), "the stake when it is the larger (levels 1 and 2: 500)");
                }
            }
            finally
            {
                levels.Clear();
                foreach (KeyValuePair<int, AccountInfoManager.LevelInfo> row in before)
                    levels[row.Key] = row.Value;
            }
        }

        // Entering a single-player stage whose fee the balance does not cover opens the shop of the
        // fee's currency (state 3 for currency 0, 4 for currency 1); a queued hot deal opens neither.
        [TestCase(10, 299L, 0L, (int)ShopUI.State.Currency0)]
        [TestCase(12, 0L, 399L, (int)ShopUI.State.Currency1)]
        public void AFeeBeyondTheBalanceOpensItsCurrencysShop(int stageId, long currency0, long currency1, int state)
        {
            WriteTables();
            Connect("");
            MakePhases();
            MakeShop();
            PlayerData.GetInstance().currency0 = currency0;
            PlayerData.GetInstance().money = currency1;
            GameModeState.GetInstance().mode = 2;
            screen = Screen(false);
            screen.Open();
            RunFrames(2);
            PanelStageSelectSingleSlot slot = Slot<PanelStageSelectSingleSlot>(stageId);
            Click(slot.enterButton);
            RunFrames(2);
            CollectionAssert.AreEqual(new[] { state }, shopUi.GetHistory());
            Assert.AreNotEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase(), "not entered");

            PlayerData.GetInstance().currency0 = currency0 + 1;
            PlayerData.GetInstance().money = currency1 + 1;
            Click(slot.enterButton);
            RunFrames(2);
            Assert.AreEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase(), "a balance equal to the fee enters");
        }

        [Test]
        public void FiveFriendsOnAStageShowThreeDifferentOnes()
        {
            WriteTables();
            Connect("");
            PlayerData.GetInstance().level = 6;
            FriendManager friends = FriendManager.GetInstance();
            for (int i = 0; i < 5; ++i)
            {
                friends.AddFriend(new SocialFriend("f" + i, "Friend " + i, "", false, true, 200 + i, 0));
                friends.AddToPresenceGroup(20, "f" + i);
            }
            GameModeState.GetInstance().mode = 0;
            screen = Screen(false);
            screen.Open();
            RunFrames(2);
            PanelStageSelectFriendList list = Slot<PanelStageSelectStageSlot>(20).friendList;
            for (int round = 0; round < 5; ++round)
            {
                list.Show(20);
                Assert.AreEqual(3, list.GetEntryCount());
                var shown = new HashSet<string>();
                for (int i = 0; i < 3; ++i)
                    Assert.IsTrue(shown.Add(list.GetEntry(i).GetComponent<PanelStageSelectFriendSlot>().Friend.userId));
            }
            friends.ClearPresenceGroups();
            list.Show(20);
            Assert.AreEqual(0, list.GetEntryCount(), "none on the stage: an empty list");
        }

        // An offer of the stage-select location queued by the enter opens neither the shop nor the
        // phase; the offer's popup comes instead.
        [Test]
        public void AQueuedHotDealOpensNeitherTheShopNorThePhase()
        {
            WriteTables();
            WriteTable(ShopInfoManager.ProductTableFile, TableFiles.Rows("<id>1</id><storeId>one</storeId><type>0</type><enable>1</enable>"));
            ShopInfoManager.GetInstance().LoadTables();
            WriteTable(HotDealManager.TableFile, TableFiles.Rows(
                "<id>1</id><productId>1</productId><priority>5</priority><location>2</location><enabled>1</enabled>" +
                "<conditionType>0</conditionType><conditionMax>100</conditionMax>"));
            Connect("");
            MakePhases();
            MakeShop();
            HotDealManager deals = Make("deals").AddComponent<HotDealManager>();
            deals.LoadTables();
            PlayerData.GetInstance().currency0 = 0;
            GameModeState.GetInstance().mode = 2;
            screen = Screen(false);
            screen.Open();
            RunFrames(2);
            Click(Slot<PanelStageSelectSingleSlot>(10).enterButton);
            RunFrames(2);
            Assert.AreEqual(1, deals.GetQueuedCount(), "the stage's offer is queued");
            Assert.IsFalse(shopUi.IsOpen(), "the fee's shop does not open");
            Assert.AreNotEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase());
        }
    }
}
