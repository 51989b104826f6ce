using System;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The lobby's small views (next level reward, friend requests, the pin flags, the grade
    // track), the side menu, the social-link panel and the level-up popup's closing offer.
    [TestFixture]
    public class LobbyWidgetsTests : PopupFixture
    {
        readonly TableFiles tables = new TableFiles();

        // The tests add their own level rows: the shared manager keeps whatever rows an earlier
        // fixture's tables left in it.
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            AccountInfoManager.GetInstance().levels.Clear();
            AccountInfoManager.GetInstance().grades.Clear();
        }

        [TearDown]
        public void AClearTables()
        {
            AccountInfoManager.GetInstance().levels.Clear();
            AccountInfoManager.GetInstance().grades.Clear();
            PlayerEquipment.GetInstance().Reset();
            PlayerData.Discard();
            CleanPopups();
            tables.Remove();
        }

        static void Level(int level, int a, int b, int c)
        {
            AccountInfoManager.GetInstance().AddLevel(new AccountInfoManager.LevelInfo(level, level, 100, a, b, c, 1));
        }

        NextLevelRewardView RewardView(GameObject root)
        {
            NextLevelRewardView view = root.AddComponent<NextLevelRewardView>();
            view.badgeObject = Child(root, "Badge");
            view.levelLabel = Label(root, "Level");
            for (int k = 0; k < 3; ++k)
            {
                view.kindObjects[k] = Child(view.badgeObject, "Kind" + k);
                view.amountLabels[k] = Label(view.kindObjects[k], "Amount");
            }
            return view;
        }

        // Level 4 pays nothing, 5 its second amount (kind 1), 8 its first (kind 0); 1,500 shows as
        // the short form's thousands with its key.
        [TestCase(3, true, 1, "5")]
        [TestCase(5, true, 0, "8")]
        [TestCase(8, false, -1, null)]
        public void TheNextLevelThatPaysShowsItsKindAndAmountOrTheMaximumText(int level, bool found, int kind, string rewardLevel)
        {
            Level(4, 0, 0, 0);
            Level(5, 0, 1500, 0);
            Level(8, 2500000, 0, 0);
            PlayerData.GetInstance().level = level;
            NextLevelRewardView view = RewardView(Make("NextLevel"));
            RunFrames(2);
            Assert.AreEqual(found, view.badgeObject.activeSelf);
            if (found)
            {
                for (int k = 0; k < 3; ++k)
                    Assert.AreEqual(k == kind, view.kindObjects[k].activeSelf, "kind object " + k);
                Assert.AreEqual(WebRequestHelper.FormatShortNumberPlain(kind == 1 ? 1500 : 2500000), view.amountLabels[kind].text);
                Assert.AreEqual(Localization.instance.Format(NextLevelRewardView.LevelKey, int.Parse(rewardLevel)), view.levelLabel.text);
            }
            else
            {
                Assert.AreEqual(Localization.instance.Get(NextLevelRewardView.MaxLevelKey), view.levelLabel.text);
            }
        }

        [Test]
        public void ALevelChangeRedrawsTheNextReward()
        {
            Level(5, 0, 0, 70);
            PlayerData.GetInstance().level = 4;
            NextLevelRewardView view = RewardView(Make("NextLevel"));
            RunFrames(2);
            Assert.IsTrue(view.kindObjects[2].activeSelf);
            PlayerData.GetInstance().level = 5;
            RunFrames(2);
            Assert.IsFalse(view.badgeObject.activeSelf, "no level above 5 pays");
        }

        // Requests confirmed for two players; once one of them is a friend only the other's remains.
        // (Other fixtures' confirmed requests stay in the manager: the counts are taken from theirs.)
        [Test]
        public void TheFriendRequestBadgeCountsTheRequestsNotYetFriends()
        {
            FriendManager friends = FriendManager.GetInstance();
            friends.Clear();
            int before = friends.GetRequestCount();
            GameObject root = Make("Requests");
            FriendRequestBadge badge = root.AddComponent<FriendRequestBadge>();
            badge.badgeObject = Child(root, "Badge");
            badge.countLabel = Label(root, "Count");
            RunFrames(1);
            Assert.AreEqual(before > 0, badge.badgeObject.activeSelf);
            friends.AddFriendId(70007);
            friends.AddFriendId(70009);
            friends.AddFriendId(70009);
            RunFrames(1);
            Assert.IsTrue(badge.badgeObject.activeSelf);
            Assert.AreEqual((before + 2).ToString(), badge.countLabel.text);
            friends.AddFriend(new SocialFriend("s70009", "Nine", "", false, true, 70009, 0));
            RunFrames(1);
            Assert.AreEqual((before + 1).ToString(), badge.countLabel.text);
            friends.Clear();
        }

        [Test]
        public void TheFlagViewShowsEachPinsOnOrOffObject()
        {
            InGameItemController items = Make("record").AddComponent<InGameItemController>();
            GameObject root = Make("Flags");
            FlagArrayView view = root.AddComponent<FlagArrayView>();
            view.onObjects = new GameObject[3];
            view.offObjects = new GameObject[3];
            for (int i = 0; i < 3; ++i)
            {
                view.onObjects[i] = Child(root, "On" + i);
                view.offObjects[i] = Child(root, "Off" + i);
            }
            items.SetStandingAtTurnStart(new[] { true, false, true });
            RunFrames(1);
            CollectionAssert.AreEqual(new[] { true, false, false, true, true, false },
                new[] { view.onObjects[0].activeSelf, view.offObjects[0].activeSelf, view.onObjects[1].activeSelf,
                        view.offObjects[1].activeSelf, view.onObjects[2].activeSelf, view.offObjects[2].activeSelf });
            // The same states again draw nothing: a hand-changed object stays as it is.
            view.onObjects[0].SetActive(false);
            items.SetStandingAtTurnStart(new[] { true, false, true });
            RunFrames(1);
            Assert.IsFalse(view.onObjects[0].activeSelf);
            items.SetStandingAtTurnStart(new[] { false, false, true });
            RunFrames(1);
            Assert.IsFalse(view.onObjects[0].activeSelf);
            Assert.IsTrue(view.offObjects[0].activeSelf);
        }

        // Grades of 1,000 chips each from 0: 1,500 chips are half of grade 1, a quarter of the way
        // along six grades; the marker goes a quarter of the way from (-60, 10) to (60, 10).
        [TestCase(1500, 1, -30f)]
        [TestCase(0, 0, -60f)]
        [TestCase(5999, 5, 59.98f)]
        public void TheGradeMarkerSitsAtItsShareOfTheTrack(long chips, int grade, float x)
        {
            for (int g = 0; g <= 6; ++g)
                AccountInfoManager.GetInstance().AddGrade(new AccountInfoManager.GradeInfo(g, "Grade " + g, g, g * 1000, g * 1000 + 999, g));
            PlayerData.GetInstance().money = chips;
            GameObject root = Make("PanelLobbyGrade");
            root.transform.parent = uiCamera.transform;
            PanelLobbyGrade panel = root.AddComponent<PanelLobbyGrade>();
            panel.gradeSprite = Child(root, "Grade").AddComponent<UISprite>();
            panel.gradeLabel = Label(root, "GradeName");
            panel.gradePointLabel = Label(root, "Points");
            panel.progressMarker = Child(root, "Marker").transform;
            panel.trackStart = Child(root, "Start").transform;
            panel.trackEnd = Child(root, "End").transform;
            panel.trackStart.localPosition = new Vector3(-60f, 10f, 0f);
            panel.trackEnd.localPosition = new Vector3(60f, 10f, 0f);
            root.SetActive(false);
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            Assert.AreEqual("Grade " + grade, panel.gradeLabel.text);
            Assert.AreEqual(AccountInfoManager.GetGradeIconName(grade), panel.gradeSprite.spriteName);
            Assert.AreEqual(x, panel.progressMarker.localPosition.x, 0.01f);
            Assert.AreEqual(10f, panel.progressMarker.localPosition.y, 0.001f);
            // More chips move it at once.
            PlayerData.GetInstance().money = 3500;
            RunFrames(1);
            Assert.AreEqual(-60f + 120f * (3.5f / 6f), panel.progressMarker.localPosition.x, 0.01f);
        }

        [Test]
        public void TheSideMenusBackButtonRaisesTheActionAndSwapsWithTheSpecialShop()
        {
            GameObject root = Make("PanelLobbySideMenu");
            root.transform.parent = uiCamera.transform;
            PanelLobbySideMenu menu = root.AddComponent<PanelLobbySideMenu>();
            menu.specialShopButton = Button(root, "SpecialShop");
            menu.backButton = Button(root, "Back");
            menu.shopButton = Button(root, "Shop");
            menu.popupButton = Button(root, "Popup");
            root.SetActive(false);
            int backs = 0;
            menu.SetBackAction(() => ++backs);
            PanelManager.ShowPanel(menu);
            RunFrames(2);
            menu.ShowBack();
            Assert.IsFalse(menu.specialShopButton.activeSelf);
            Assert.IsTrue(menu.backButton.activeSelf);
            Click(menu.backButton);
            Assert.AreEqual(1, backs);
            menu.ShowShop();
            Assert.IsTrue(menu.specialShopButton.activeSelf);
            Assert.IsFalse(menu.backButton.activeSelf);
        }

        PanelBase Panel(string name)
        {
            GameObject root = Make(name);
            root.transform.parent = uiCamera.transform;
            PanelBase panel = root.AddComponent<PanelBase>();
            root.SetActive(false);
            return panel;
        }

        // The body runs with the achievement table holding one row of that kind, in progress at 0,
        // and the log of its run; the table and progress are put back after.
        void WithMarkerPending(string id, CommonDefine.AchievementType kind,
                               Action<AchievementProgress, System.Collections.Generic.List<string>> body)
        {
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            var kept = new System.Collections.Generic.Dictionary<string, AchievementInfo>(table.rows);
            table.rows.Clear();
            table.Add(new AchievementInfo(id, kind, "k", 1, -1, 0, 0, "n", "d", 1, false, false, false));
            AchievementProgress items = AchievementProgress.GetInstance();
            items.Reset();
            items.SetCompleted(new int[0]);
            items.SetInProgress(new[] { int.Parse(id) }, new[] { 0 });
            var log = new System.Collections.Generic.List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                body(items, log);
            }
            finally
            {
                Application.RegisterLogCallback(null);
                table.rows.Clear();
                foreach (var row in kept)
                    table.rows[row.Key] = row.Value;
                items.Reset();
            }
        }

        // The button opens the panel and, while the marker item is pending, sends request 3024 with
        // the notice; once the item is complete a second opening sends nothing.
        void OpensAndMarksOnce(GameObject button, PanelBase panel, int notice, int item, AchievementProgress items,
                               System.Collections.Generic.List<string> log)
        {
            string request = "Game-server request 3024 (" + notice + ")";
            Click(button);
            RunFrames(2);
            Assert.IsTrue(panel.gameObject.activeSelf, panel.name + " is open");
            Assert.AreEqual(1, log.FindAll(line => line.StartsWith(request)).Count);
            Assert.AreEqual(1, items.GetProgress(item.ToString()));
            panel.CloseImmediately();
            RunFrames(2);
            items.Complete(item);
            Click(button);
            RunFrames(2);
            Assert.IsTrue(panel.gameObject.activeSelf, panel.name + " opens again");
            Assert.AreEqual(1, log.FindAll(line => line.StartsWith(request)).Count, "marked once");
            panel.CloseImmediately();
            RunFrames(2);
        }

        // The item button opens the scene's item list and marks the list's notice (30) while its
        // item is pending; the special-shop button opens the special shop with both companions.
        [Test]
        public void TheSideMenusItemAndSpecialShopButtonsOpenTheirScreens()
        {
            WithMarkerPending("300", CommonDefine.AchievementType.AchievementListOpened, (items, log) =>
            {
                GameObject services = Make("Services");
                AchievementNotifier notifier = services.AddComponent<AchievementNotifier>();
                notifier.listPanel = Panel("Item List");
                ShopEntryController entry = services.AddComponent<ShopEntryController>();
                entry.shopPanel = Panel("Special Shop");
                entry.companions = new[] { Panel("Special Frame"), Panel("Special Title") };

                GameObject root = Make("PanelLobbySideMenu");
                root.transform.parent = uiCamera.transform;
                PanelLobbySideMenu menu = root.AddComponent<PanelLobbySideMenu>();
                menu.specialShopButton = Button(root, "SpecialShop");
                menu.backButton = Button(root, "Back");
                menu.itemButton = Button(root, "Items");
                menu.shopButton = Button(root, "Shop");
                menu.popupButton = Button(root, "Popup");
                root.SetActive(false);
                PanelManager.ShowPanel(menu);
                RunFrames(2);

                OpensAndMarksOnce(menu.itemButton, notifier.listPanel, 30, 300, items, log);

                Click(menu.specialShopButton);
                RunFrames(2);
                Assert.IsTrue(entry.shopPanel.gameObject.activeSelf, "the special shop is open");
                Assert.IsTrue(entry.companions[0].gameObject.activeSelf && entry.companions[1].gameObject.activeSelf);
            });
        }

        // The settings' popup button opens the controller's popup of marker 33 and marks it while its
        // item is pending: once, as the server hears of the first showing only.
        [Test]
        public void TheSettingsPopupButtonOpensItsPopupAndMarksNotice33()
        {
            WithMarkerPending("330", CommonDefine.AchievementType.MarkedPopupCSeen, (items, log) =>
            {
                PopupController controller = Controller();
                controller.markedPopupC = Panel("PanelRateRewardPopup");
                GameObject root = Make("PanelSettingsInfo");
                root.transform.parent = uiCamera.transform;
                PanelSettingsInfo info = root.AddComponent<PanelSettingsInfo>();
                info.popupButton = Button(root, "Popup");
                info.supportButton = Button(root, "Support");
                RunFrames(2);

                OpensAndMarksOnce(info.popupButton, controller.markedPopupC, 33, 330, items, log);
            });
        }

        // The social network answers late (here: never); the panel closes in the frame the link is
        // recorded.
        [Test]
        public void TheSocialLinkPanelClosesOnceTheLinkIsRecorded()
        {
            GameObject root = Make("PanelSocialLinkReward");
            root.transform.parent = uiCamera.transform;
            PanelSocialLinkReward panel = root.AddComponent<PanelSocialLinkReward>();
            panel.rewardLinkButton = Button(root, "RewardLink");
            panel.plainLinkButton = Button(root, "PlainLink");
            panel.rewardObjects = new[] { Child(root, "RewardA"), Child(root, "RewardB") };
            panel.noRewardObjects = new[] { Child(root, "PlainA"), Child(root, "PlainB") };
            root.SetActive(false);
            PlayerData.GetInstance().socialId = "";
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            Assert.IsFalse(panel.rewardObjects[0].activeSelf, "social rewards are off");
            Assert.IsTrue(panel.noRewardObjects[1].activeSelf);
            panel.StartCoroutine(panel.WaitForLink());
            RunFrames(10);
            Assert.IsTrue(root.activeSelf, "still waiting for the link");
            PlayerData.GetInstance().socialId = "s-1";
            RunPastClips();
            RunFrames(3);
            Assert.IsFalse(root.activeSelf);
        }

        // Items 501 and 503 of three completed: two icons in the completed order, each named by its
        // order negated and asking for its picture's address; none completed shows the empty mark.
        [Test]
        public void TheProfilesItemRowHasOneIconPerCompletedItem()
        {
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            var kept = new System.Collections.Generic.Dictionary<string, AchievementInfo>(table.rows);
            table.rows.Clear();
            for (int i = 1; i <= 3; ++i)
                table.Add(new AchievementInfo((500 + i).ToString(), CommonDefine.AchievementType.Shop, "item" + i, 1, 0, 10, 0,
                                              "Item " + i, "", 10 * i, false, false, false));
            GameObject root = Make("PanelPlayerProfilePopup");
            PanelPlayerProfilePopup popup = root.AddComponent<PanelPlayerProfilePopup>();
            popup.itemCountLabel = Label(root, "ItemCount");
            popup.emptyItemsMark = Child(root, "Empty");
            popup.itemGrid = Child(root, "Grid").AddComponent<UIGrid>();
            popup.itemIconPrefab = Child(popup.itemGrid.gameObject, "Icon");
            ItemIconSlot template = popup.itemIconPrefab.AddComponent<ItemIconSlot>();
            template.itemPicture = Child(popup.itemIconPrefab, "Picture").AddComponent<UITexture>();
            try
            {
                AchievementProgress.GetInstance().SetCompleted(new[] { 503, 501 });
                popup.ShowItems();
                Assert.AreEqual(Localization.instance.Format(PanelPlayerProfilePopup.ItemCountKey, 2, 3), popup.itemCountLabel.text);
                Assert.IsFalse(popup.emptyItemsMark.activeSelf);
                Assert.AreEqual(2, popup.GetItemIconCount());
                var names = new System.Collections.Generic.List<string>();
                foreach (ItemIconSlot slot in popup.itemGrid.GetComponentsInChildren<ItemIconSlot>(true))
                {
                    if (slot.gameObject == popup.itemIconPrefab)
                        continue;
                    names.Add(slot.name + " " + slot.GetRequestKey());
                    Assert.IsFalse(slot.itemPicture.gameObject.activeSelf, "hidden until its picture arrives");
                }
                names.Sort();
                CollectionAssert.AreEqual(new[] { "item-000010 " + WWWManager.MakeRequestKey(table.Get("501").GetLocalizedText()),
                                                  "item-000030 " + WWWManager.MakeRequestKey(table.Get("503").GetLocalizedText()) }, names);
                AchievementProgress.GetInstance().SetCompleted(new int[0]);
                popup.ShowItems();
                Assert.AreEqual(0, popup.GetItemIconCount());
                Assert.IsTrue(popup.emptyItemsMark.activeSelf);
            }
            finally
            {
                AchievementProgress.GetInstance().Reset();
                table.rows.Clear();
                foreach (var row in kept)
                    table.rows.Add(row.Key, row.Value);
            }
        }

        // The social-link reward as each kind shows it: kind 1 in its own object and label, kind 4
        // the ball's picture object, others the shared object and label; the kind's name by key.
        [TestCase(1, true)]
        [TestCase(0, false)]
        [TestCase(4, false)]
        public void TheRewardViewShowsTheRewardByItsKind(int kind, bool kindOneLabel)
        {
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            rewards.rewards[SocialRewardView.RewardType] = new AccountRewardInfo((int)SocialRewardView.RewardType, kind, 31, 700, 1);
            try
            {
                GameObject root = Make("SocialReward");
                root.SetActive(false);
                SocialRewardView view = root.AddComponent<SocialRewardView>();
                view.otherKindsObject = Child(root, "Other");
                view.kind1Object = Child(root, "Kind1");
                view.kind0Object = Child(root, "Kind0");
                view.kind2Object = Child(root, "Kind2");
                view.ballPicture = Child(root, "Ball").AddComponent<UITexture>();
                view.kind1AmountLabel = Label(root, "Kind1Amount");
                view.amountLabel = Label(root, "Amount");
                view.kindNameLabel = Label(root, "KindName");
                view.flagSetObject = Child(root, "Linked");
                view.flagClearObject = Child(root, "NotLinked");
                PlayerData.GetInstance().socialLinked = true;
                root.SetActive(true);
                RunFrames(2);
                CollectionAssert.AreEqual(new[] { kind != 1, kind == 1, kind == 0, false, kind == 4 },
                    new[] { view.otherKindsObject.activeSelf, view.kind1Object.activeSelf, view.kind0Object.activeSelf,
                            view.kind2Object.activeSelf, view.ballPicture.gameObject.activeSelf });
                string amount = Localization.instance.Format(LabelHelper.CountFormatKey, 700);
                Assert.AreEqual(amount, kindOneLabel ? view.kind1AmountLabel.text : view.amountLabel.text);
                Assert.AreEqual(Localization.instance.Get("RewardKind" + kind), view.kindNameLabel.text);
                Assert.IsTrue(view.flagSetObject.activeSelf);
                Assert.IsFalse(view.flagClearObject.activeSelf);
            }
            finally
            {
                rewards.rewards.Remove(SocialRewardView.RewardType);
            }
        }

        [Test]
        public void TheSoloPanelsRankingButtonOpensTheRankingScreenOnItsRankingTab()
        {
            PopupController controller = Controller();
            LoggingPanel ranking = PlainPopup("ranking");
            controller.rankingScreen = ranking;
            GameObject panelObject = Make("playerPanel");
            panelObject.transform.parent = uiCamera.transform;
            PanelInGameTurnSolo panel = panelObject.AddComponent<PanelInGameTurnSolo>();
            panel.rankingButton = Button(panelObject, "Ranking");
            RunFrames(2);
            Click(panel.rankingButton);
            RunFrames(2);
            Assert.AreEqual(PanelInGameTurnSolo.RankingTab, controller.RankingScreenTab);
            Assert.IsTrue(ranking.gameObject.activeSelf, "the ranking screen opened");
        }

        // Without a season the brackets after the grade's base row: kinds 3, 5 and 4 (a ball: no
        // mark) fill the three rows; the fourth bracket has no row.
        [Test]
        public void TheSoloPanelsRankingListShowsThreeBracketsWithTheirMarksAndAmounts()
        {
            SetupFile.Use(SetupFile.Standard());
            UseEnglishTexts();
            tables.Write(RankManager.RewardTableType0, TableFiles.Rows(
                "<grade>1</grade><rankFrom>0</rankFrom><rankTo>0</rankTo><rewardKind>currency1</rewardKind><rewardAmount>1</rewardAmount>",
                "<grade>1</grade><rankFrom>1</rankFrom><rankTo>3</rankTo><rewardKind>currency3</rewardKind><rewardAmount>900</rewardAmount>",
                "<grade>1</grade><rankFrom>4</rankFrom><rankTo>10</rankTo><rewardKind>pinset</rewardKind><rewardAmount>2</rewardAmount>",
                "<grade>1</grade><rankFrom>11</rankFrom><rankTo>50</rankTo><rewardKind>ball</rewardKind><rewardAmount>31</rewardAmount>",
                "<grade>1</grade><rankFrom>51</rankFrom><rankTo>99</rankTo><rewardKind>currency1</rewardKind><rewardAmount>5</rewardAmount>"));
            RankManager.Discard();
            RankManager.GetInstance().LoadTables();
            try
            {
                GameObject panelObject = Make("playerPanel");
                panelObject.transform.parent = uiCamera.transform;
                PanelInGameTurnSolo panel = panelObject.AddComponent<PanelInGameTurnSolo>();
                GameObject listObject = Child(panelObject, "Ranking");
                NearbyRankingList list = listObject.AddComponent<NearbyRankingList>();
                for (int i = 0; i < NearbyRankingList.RowCount; ++i)
                {
                    GameObject row = Child(listObject, "Row" + i);
                    list.state1Marks[i] = Child(row, "State1");
                    list.state3Marks[i] = Child(row, "State3");
                    list.state2Marks[i] = Child(row, "State2");
                    list.state5Marks[i] = Child(row, "State5");
                    list.scoreLabels[i] = Label(row, "Score");
                }
                panel.rankingList = list;
                panel.OnSetup();
                string[] shown = new string[NearbyRankingList.RowCount];
                for (int i = 0; i < shown.Length; ++i)
                {
                    var marks = new System.Collections.Generic.List<string>();
                    foreach (GameObject mark in new[] { list.state1Marks[i], list.state3Marks[i], list.state2Marks[i], list.state5Marks[i] })
                    {
                        if (mark.activeSelf)
                            marks.Add(mark.name);
                    }
                    shown[i] = string.Join(" ", marks.ToArray()) + ":" + list.scoreLabels[i].text;
                }
                CollectionAssert.AreEqual(new[] { "State3:900", "State5:2", ":31" }, shown);
            }
            finally
            {
                tables.Remove();
                RankManager.Discard();
            }
        }

        // Balls 21 and 22 from level 6, 23 from level 7, each for 10 chips; newMark on ball 23's offer.
        void BallOffers(string newMark)
        {
            SetupFile.Use(SetupFile.Standard());
            tables.Write(ShopInfoManager.ProductTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.PackageTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.BallOfferTableFile, TableFiles.Rows(
                "<name>ball.a</name><id>1</id><ballId>21</ballId><level>6</level><currencyFrom>1</currencyFrom><priceFrom>10</priceFrom><order>1</order><onSale>1</onSale>",
                "<name>ball.b</name><id>2</id><ballId>22</ballId><level>6</level><currencyFrom>1</currencyFrom><priceFrom>10</priceFrom><order>2</order><onSale>1</onSale>",
                "<name>ball.c</name><id>3</id><ballId>23</ballId><level>7</level><currencyFrom>1</currencyFrom><priceFrom>10</priceFrom><order>3</order><onSale>1</onSale>" + newMark));
            tables.Write(ShopInfoManager.PinOfferTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.ItemValueTableFile, TableFiles.Rows());
            tables.Write(ShopInfoManager.RefillTableFile, TableFiles.Rows());
            ShopInfoManager.GetInstance().LoadTables();
        }

        // Without a new mark the badge counts the offers the chips afford, read once a second: 25
        // chips afford all three, ball 22 then owned leaves two. With a new mark only the mark shows.
        [TestCase(false)]
        [TestCase(true)]
        public void TheShopBadgeShowsTheNewMarkOrTheNoticeCount(bool marked)
        {
            BallOffers(marked ? "<new>1</new>" : "");
            PlayerData.GetInstance().money = 25;
            GameObject root = Make("ShopButton");
            root.SetActive(false);
            ShopButtonBadge badge = root.AddComponent<ShopButtonBadge>();
            badge.countObject = Child(root, "Count");
            badge.countLabel = Label(badge.countObject, "CountLabel");
            badge.newMarkObject = Child(root, "New");
            root.SetActive(true);
            RunFrames(2);
            Assert.AreEqual(marked, badge.newMarkObject.activeSelf);
            Assert.AreEqual(!marked, badge.countObject.activeSelf);
            if (marked)
                return;
            Assert.AreEqual("3", badge.countLabel.text);
            PlayerEquipment.GetInstance().AddBall(22);
            RunFrames(5);
            Assert.AreEqual("3", badge.countLabel.text, "read once a second, not every frame");
            RunFrames(70);
            Assert.AreEqual("2", badge.countLabel.text);
        }

        // A sale with 1 day, 2 hours, 3 minutes and 4 seconds left shows 1, 2, 3, 4 in the
        // content's format, is read again once a second of game time, ends on 0 and stays there.
        [Test]
        public void TheSaleCountdownShowsDaysHoursMinutesSecondsEachSecondUntilZero()
        {
            BallOffers("");
            UseEnglishTexts();
            GameObject root = Make("ShopButton");
            root.SetActive(false);
            ShopButtonBadge badge = root.AddComponent<ShopButtonBadge>();
            badge.offerTimeLabel = Label(root, "Time");
            root.SetActive(true);
            TimeSpan sale = new TimeSpan(1, 2, 3, 4);
            try
            {
                badge.StartCoroutine(badge.OfferCountdown(GameUtil.Now.ToUniversalTime() + sale));
                Assert.AreEqual("1d 02:03:04", badge.offerTimeLabel.text);
                GameUtil.SetClockOffset(TimeSpan.FromSeconds(1));
                RunFrames(50);
                Assert.AreEqual("1d 02:03:04", badge.offerTimeLabel.text, "read once a second");
                RunFrames(15);
                Assert.AreEqual("1d 02:03:03", badge.offerTimeLabel.text);
                GameUtil.SetClockOffset(sale);
                RunFrames(65);
                Assert.AreEqual("0d 00:00:00", badge.offerTimeLabel.text);
                GameUtil.SetClockOffset(TimeSpan.Zero);
                RunFrames(65);
                Assert.AreEqual("0d 00:00:00", badge.offerTimeLabel.text, "ended at 0");
            }
            finally
            {
                GameUtil.SetClockOffset(TimeSpan.Zero);
            }
        }

        // Balls 21 and 22 unlock at level 6 (21 owned), 23 at level 7: closing at 6 offers 22 only,
        // closing at 8 nothing.
        [TestCase(6, new[] { 22 })]
        [TestCase(8, new int[0])]
        public void ClosingTheLevelUpPopupOffersTheBallsOfTheNewLevelNotOwned(int level, int[] offered)
        {
            BallOffers("");
            PlayerEquipment.GetInstance().AddBall(21);
            PlayerData.GetInstance().level = level;

            GameObject offerRoot = Make("PanelNewBallOffer");
            offerRoot.transform.parent = uiCamera.transform;
            PanelNewBallOffer offer = offerRoot.AddComponent<PanelNewBallOffer>();
            offer.slotTemplate = Child(offerRoot, "Slot");
            offer.grid = Child(offerRoot, "Grid").AddComponent<UIGrid>();
            offerRoot.SetActive(false);
            GameObject root = Make("PanelPopupLevelUp");
            root.transform.parent = uiCamera.transform;
            PanelPopupLevelUp popup = root.AddComponent<PanelPopupLevelUp>();
            popup.levelLabel = Label(root, "Level");
            popup.inviteButton = Button(root, "Invite");
            popup.postButton = Button(root, "Post");
            popup.newBallOfferPopup = offer;
            root.SetActive(false);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual(level.ToString(), popup.levelLabel.text);
            popup.Close();
            RunPastClips();
            RunFrames(2);
            Assert.AreEqual(offered.Length > 0, offerRoot.activeSelf);
            var ids = new System.Collections.Generic.List<int>();
            foreach (BallOfferInfo o in offer.GetOffers())
                ids.Add(o.ballId);
            CollectionAssert.AreEqual(offered.Length > 0 ? offered : new int[0], ids);
        }
    }
}
