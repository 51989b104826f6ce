using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The ranking popup built as its prefab is: tabs and sub-tabs, the list pages filled from the
    // rank manager's stored replies (requests read from the log, as no server is connected), the
    // entry slots, the league status page, the league panel and the season's remaining time.
    [TestFixture]
    public class RankingScreenTests : PopupFixture
    {
        const int MyId = 500;
        readonly List<string> log = new List<string>();

        PanelPopupLeagueRank popup;
        PanelPopupLeagueRankRankingTab rankingTab;
        PanelPopupLeagueRankLeagueTab leagueTab;
        PanelPopupLeagueRankTopTierPage topTier;
        PanelPopupLeagueRankLeagueListPage leagueList;
        PanelPopupLeagueRankStatusPage status;
        PanelPlayerInfoPopup infoPopup;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            log.Clear();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            RankManager.Discard();
            PlayerData.Discard();
            PlayerData.GetInstance().userId = MyId;
            PlayerData.GetInstance().loginId = "me";
            GameUtil.SetClockOffset(TimeSpan.Zero);
        }

        [TearDown]
        public void ADiscardRanking()
        {
            Application.RegisterLogCallback(null);
            RankManager.Discard();
            PlayerData.Discard();
            GameUtil.SetClockOffset(TimeSpan.Zero);
            GameConfig.GetInstance().rewardSwitch = false;
            CleanPopups();
        }

        List<string> Requests(int number)
        {
            string start = "Game-server request " + number.ToString(CultureInfo.InvariantCulture) + " (";
            return log.FindAll(line => line.StartsWith(start)).ConvertAll(line => line.Substring(start.Length, line.IndexOf(')') - start.Length));
        }

        T Slot<T>(GameObject parent, string name) where T : PanelPopupLeagueRankRankingSlot
        {
            GameObject root = Child(parent, name);
            T slot = root.AddComponent<T>();
            slot.positionLabel = Label(root, "Position");
            slot.nameLabel = Label(root, "Name");
            slot.scoreLabel = Label(root, "Score");
            slot.button = Button(root, "Button");
            slot.ownBackground = Child(root, "Own");
            slot.otherBackground = Child(root, "Other");
            for (int k = 0; k < 3; ++k)
                slot.medals[k] = Child(root, "Medal" + (k + 1));
            slot.leagueRankIcon = Child(root, "LeagueRank").AddComponent<UISprite>();
            return slot;
        }

        void ListParts(RankingListPage page, GameObject root, GameObject entry)
        {
            page.grid = Child(root, "Grid").AddComponent<UIGrid>();
            page.entryPrefab = entry;
            page.previousButtonPrefab = Button(root, "PreviousPrefab");
            page.nextButtonPrefab = Button(root, "NextPrefab");
            page.playerInfoPopup = infoPopup;
        }

        void Build()
        {
            GameObject infoRoot = Make("PanelPlayerInfoPopup");
            infoRoot.transform.parent = uiCamera.transform;
            infoPopup = infoRoot.AddComponent<PanelPlayerInfoPopup>();
            infoPopup.challengeButton = Button(infoRoot, "Challenge");
            infoPopup.recordLabel = Label(infoRoot, "Record");
            infoRoot.SetActive(false);

            GameObject root = Make("PanelPopupLeagueRank");
            root.transform.parent = uiCamera.transform;
            popup = root.AddComponent<PanelPopupLeagueRank>();
            popup.leagueTabButton = Button(root, "LeagueTab");
            popup.rankingTabButton = Button(root, "RankingTab");
            popup.leagueTabCheckbox = popup.leagueTabButton.AddComponent<UICheckbox>();
            popup.rankingTabCheckbox = popup.rankingTabButton.AddComponent<UICheckbox>();

            GameObject ranking = Child(root, "RankingPage");
            popup.rankingPage = ranking;
            rankingTab = ranking.AddComponent<PanelPopupLeagueRankRankingTab>();
            popup.rankingTab = rankingTab;
            for (int i = 0; i < 3; ++i)
            {
                rankingTab.subTabButtons[i] = Button(ranking, "Sub" + i);
                rankingTab.subTabCheckboxes[i] = rankingTab.subTabButtons[i].AddComponent<UICheckbox>();
            }
            rankingTab.scoreLabel = Label(ranking, "Score");
            rankingTab.positionLabel = Label(ranking, "Position");
            rankingTab.remainingTimeLabel = Label(ranking, "Remaining");
            rankingTab.rewardBox = Child(ranking, "RewardBox");
            rankingTab.noRewardObject = Child(ranking, "NoReward");
            for (int i = 0; i < 4; ++i)
                rankingTab.rewardIcons[i] = Child(ranking, "RewardIcon" + i);
            rankingTab.rewardAmountLabel = Label(ranking, "RewardAmount");
            ListParts(rankingTab, ranking, Slot<PanelPopupLeagueRankRankingSlot>(ranking, "EntryPrefab").gameObject);

            GameObject league = Child(root, "LeaguePage");
            popup.leaguePage = league;
            leagueTab = league.AddComponent<PanelPopupLeagueRankLeagueTab>();
            popup.leagueTab = leagueTab;
            for (int i = 0; i < 4; ++i)
            {
                leagueTab.subTabButtons[i] = Button(league, "LeagueSub" + i);
                leagueTab.subTabCheckboxes[i] = leagueTab.subTabButtons[i].AddComponent<UICheckbox>();
            }
            GameObject top = Child(league, "TopTier");
            leagueTab.topTierPage = top;
            topTier = top.AddComponent<PanelPopupLeagueRankTopTierPage>();
            topTier.remainingTimeLabel = Label(top, "Remaining");
            topTier.leagueRankNameLabel = Label(top, "RankName");
            ListParts(topTier, top, Slot<PanelPopupLeagueRankTopTierSlot>(top, "EntryPrefab").gameObject);
            leagueTab.topTierList = topTier;
            GameObject lists = Child(league, "LeagueList");
            leagueTab.leagueListPage = lists;
            leagueList = lists.AddComponent<PanelPopupLeagueRankLeagueListPage>();
            ListParts(leagueList, lists, Slot<PanelPopupLeagueRankLeagueSlot>(lists, "EntryPrefab").gameObject);
            leagueTab.leagueList = leagueList;
            leagueTab.notEnteredStatusPage = Child(league, "NotEntered");
            GameObject entered = Child(league, "Entered");
            leagueTab.enteredStatusPage = entered;
            status = StatusPage(entered);
            leagueTab.leagueStatus = status;
            root.SetActive(false);
        }

        PanelPopupLeagueRankStatusPage StatusPage(GameObject parent)
        {
            PanelPopupLeagueRankStatusPage page = parent.AddComponent<PanelPopupLeagueRankStatusPage>();
            page.ownViewRoot = Child(parent, "Own");
            page.overviewRoot = Child(parent, "Overview");
            page.viewButton = Button(parent, "View");
            page.infoButton = Button(parent, "Info");
            page.nextRankBox = Child(page.ownViewRoot, "NextRank");
            page.topRankBox = Child(page.ownViewRoot, "TopRank");
            page.pointsNeededLabel = Label(page.nextRankBox, "PointsNeeded");
            for (int i = 0; i < 3; ++i)
            {
                page.topKind1Icons[i] = Child(page.topRankBox, "Kind1Row" + i);
                page.topKind2Icons[i] = Child(page.topRankBox, "Kind2Row" + i);
                page.topKind3Icons[i] = Child(page.topRankBox, "Kind3Row" + i);
                page.topAmountLabels[i] = Label(page.topRankBox, "AmountRow" + i);
            }
            return page;
        }

        void Open()
        {
            PanelManager.ShowPanel(popup);
            RunFrames(40);
        }

        static CRankingUserData Entry(int position, int userId)
        {
            return new CRankingUserData { position = position, userId = userId, displayName = "P" + position, fallbackName = "p" + position, score = 1000 - position };
        }

        static List<CRankingUserData> Entries(int from, int count, int ownAt)
        {
            var made = new List<CRankingUserData>();
            for (int p = from; p < from + count; ++p)
                made.Add(Entry(p, p == ownAt ? MyId : 9000 + p));
            return made;
        }

        static void State(int type, RankingState state, byte rank, int position, long score)
        {
            RankManager.GetInstance().SetRankingState(new CRankingInfo
            {
                rankingType = (RankingType)type, state = state, rank = rank, position = position, score = score,
            });
        }

        static void Reply(int type, int list, List<CRankingUserData> entries)
        {
            RankManager.GetInstance().OnPageReceived((RankingListResultType)1, (RankingType)type, (RankingListType)list, entries);
        }

        static List<string> Names(RankingListPage page)
        {
            return page.GetItems().ConvertAll(item => item.name);
        }

        static PanelPopupLeagueRankRankingSlot SlotAt(RankingListPage page, int position)
        {
            GameObject item = page.GetItems().Find(i => i.name == string.Format(CultureInfo.InvariantCulture,
                PanelPopupLeagueRankRankingSlot.EntryNameFormat, position));
            return item != null ? item.GetComponent<PanelPopupLeagueRankRankingSlot>() : null;
        }

        [Test]
        public void TheFirstOpeningShowsTheLeagueStatusAndTheTabShownLastComesBack()
        {
            State(1, RankingState.Active, 4, 10, 500);
            Build();
            Open();
            Assert.AreEqual(1, popup.GetTab());
            Assert.AreEqual(4, leagueTab.GetSubTab());
            Assert.IsTrue(popup.leaguePage.activeSelf && !popup.rankingPage.activeSelf);
            Assert.IsTrue(leagueTab.enteredStatusPage.activeSelf && !leagueTab.notEnteredStatusPage.activeSelf);
            Assert.IsTrue(popup.leagueTabCheckbox.isChecked && !popup.rankingTabCheckbox.isChecked);
            popup.OnTabClick(popup.rankingTabButton);
            Assert.AreEqual(2, popup.GetTab());
            popup.Close();
            RunFrames(40);
            Open();
            Assert.AreEqual(2, popup.GetTab(), "closed on tab 2, reopened on tab 2");
            Assert.IsTrue(popup.rankingPage.activeSelf && !popup.leaguePage.activeSelf);
        }

        [Test]
        public void WithoutALeagueStateTheNotEnteredPageAndTheOverviewShowAndInfoDoesNothing()
        {
            Build();
            Open();
            Assert.IsTrue(leagueTab.notEnteredStatusPage.activeSelf, "no type-1 state: the not-entered page");
            Assert.IsFalse(leagueTab.enteredStatusPage.activeSelf);

            // The entered page's component on its own: the overview, and info changes nothing.
            leagueTab.enteredStatusPage.SetActive(true);
            Assert.IsFalse(status.IsOwnView(), "outside the league the overview");
            status.Show(false);
            Assert.IsTrue(status.overviewRoot.activeSelf && !status.ownViewRoot.activeSelf);
            status.OnClick(status.infoButton);
            Assert.IsFalse(status.IsOwnView(), "info does nothing");
            status.OnClick(status.viewButton);
            Assert.IsTrue(status.IsOwnView(), "the view button switches");
        }

        [Test]
        public void AtLeagueRankOneThreeRewardRowsReplaceTheNextRankBox()
        {
            State(1, RankingState.Active, 1, 1, 99000);
            Build();
            Open();
            Assert.IsTrue(status.IsOwnView());
            Assert.IsFalse(status.nextRankBox.activeSelf, "no next rank at the top");
            Assert.IsTrue(status.topRankBox.activeSelf);

            State(1, RankingState.Active, 3, 7, 100);
            popup.OnTabClick(popup.rankingTabButton);
            popup.OnTabClick(popup.leagueTabButton);
            RunFrames(2);
            Assert.IsTrue(status.nextRankBox.activeSelf && !status.topRankBox.activeSelf, "below the top the next rank");
        }

        [Test]
        public void ChoosingTheShownSubTabStopsItsFillWithoutARestart()
        {
            State(1, RankingState.Active, 4, 10, 500);
            Build();
            Open();
            leagueTab.OnClick(leagueTab.subTabButtons[1]);
            Assert.IsTrue(leagueList.IsFilling(), "sub-tab 2 asks for league list 2");
            Assert.AreEqual(new[] { "1,2,1,20" }, Requests(3040).ToArray());
            leagueTab.OnClick(leagueTab.subTabButtons[1]);
            Assert.IsFalse(leagueList.IsFilling(), "the same sub-tab stops the fill");
            Reply(1, 2, Entries(1, 5, 0));
            RunFrames(20);
            Assert.AreEqual(0, leagueList.GetItems().Count, "and does not start it again");
            Assert.AreEqual(1, Requests(3040).Count);
        }

        [Test]
        public void PagesAskForTwentyPositionsAndShowTheReply()
        {
            State(0, RankingState.Active, 0, 7, 300);
            Build();
            popup.SetTabToOpen(2);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual(new[] { "0,1,1,20" }, Requests(3040).ToArray(), "page 1 asks for positions 1 to 20");
            Reply(0, 1, Entries(1, 20, 7));
            RunFrames(30);
            List<string> names = Names(rankingTab);
            Assert.AreEqual(21, names.Count, "twenty entries and the next button");
            Assert.AreEqual("3Next", names[20]);
            CollectionAssert.DoesNotContain(names, PanelPopupLeagueRankRankingSlot.OwnEntryName, "a full block has no own entry");

            PanelPopupLeagueRankRankingSlot second = SlotAt(rankingTab, 2);
            Assert.IsTrue(second.medals[1].activeSelf && !second.medals[0].activeSelf && !second.medals[2].activeSelf, "medal 2");
            Assert.IsFalse(second.positionLabel.gameObject.activeSelf, "no number beside a medal");
            PanelPopupLeagueRankRankingSlot own = SlotAt(rankingTab, 7);
            Assert.IsTrue(own.ownBackground.activeSelf && !own.otherBackground.activeSelf, "the own row's background");
            Assert.IsTrue(second.otherBackground.activeSelf && !second.ownBackground.activeSelf);
            Assert.AreEqual("7", own.positionLabel.text);

            // The next button: positions 21 to 40, the previous button on page 2.
            rankingTab.OnClick(rankingTab.GetItems().Find(i => i.name == "3Next"));
            RunFrames(2);
            Assert.AreEqual("0,1,21,40", Requests(3040)[1]);
            Reply(0, 1, Entries(21, 20, 0));
            RunFrames(30);
            Assert.AreEqual(2, rankingTab.GetPage());
            names = Names(rankingTab);
            Assert.AreEqual("0Previous", names[0]);
            Assert.AreEqual(22, names.Count);

            // Page 1 again within the minute: nothing sent, the stored list shown.
            rankingTab.OnClick(rankingTab.GetItems().Find(i => i.name == "0Previous"));
            RunFrames(30);
            Assert.AreEqual(2, Requests(3040).Count, "page 1 again within 60 s sends nothing");
            Assert.AreEqual(21, Names(rankingTab).Count);
        }

        [Test]
        public void PageFiveHasNoNextButtonAndAPartBlockGetsTheOwnEntry()
        {
            State(0, RankingState.Active, 0, 150, 40);
            Build();
            popup.SetTabToOpen(2);
            PanelManager.ShowPanel(popup);
            Reply(0, 1, Entries(1, 100, 0));
            RunFrames(30);
            for (int i = 0; i < 4; ++i)
            {
                rankingTab.NextPage();
                RunFrames(30);
            }
            Assert.AreEqual(5, rankingTab.GetPage());
            List<string> names = Names(rankingTab);
            CollectionAssert.DoesNotContain(names, "3Next", "page 5 has no next button");
            Assert.AreEqual(PanelPopupLeagueRankRankingSlot.OwnEntryName, names[names.Count - 1],
                            "without a next button the player missing from the block gets an own row");
            Assert.AreEqual(1, Requests(3040).Count, "all five pages came in the first reply");
            GameObject ownRow = rankingTab.GetItems()[names.Count - 1];
            var ownSlot = ownRow.GetComponent<PanelPopupLeagueRankRankingSlot>();
            Assert.AreEqual(PanelPopupLeagueRankRankingSlot.Placeholder, ownSlot.positionLabel.text, "added without data");
            Assert.IsTrue(ownSlot.ownBackground.activeSelf);
            Assert.AreEqual(150, RankManager.GetInstance().GetRankingState((RankingType)0).position, "stored above 100: kept");
        }

        [Test]
        public void AnEnteredPlayerMissingFromListOneStandsAt101UnlessStoredFurtherDown()
        {
            Build();
            popup.SetTabToOpen(2);
            foreach (int stored in new[] { 0, 42, 100, 101, 230 })
            {
                RankManager.Discard();
                State(0, RankingState.Active, 0, stored, 40);
                PanelManager.ShowPanel(popup);
                Reply(0, 1, Entries(1, 12, 0));
                RunFrames(30);
                int expected = stored > 100 ? stored : 101;
                Assert.AreEqual(expected, RankManager.GetInstance().GetRankingState((RankingType)0).position, "stored " + stored);
                popup.CloseImmediately();
                RunFrames(2);
            }
        }

        // The player's place under the list: places 1 to 3 by their own texts, any other numbered.
        [TestCase(2, 0, "2nd")]
        [TestCase(0, 230, "No. 230")]
        [TestCase(0, 42, "No. 101")]
        public void ThePlayersPlaceReadsAsAPlace(int ownAt, int stored, string shown)
        {
            UseEnglishTexts();
            Build();
            popup.SetTabToOpen(2);
            State(0, RankingState.Active, 0, stored, 40);
            PanelManager.ShowPanel(popup);
            Reply(0, 1, Entries(1, 12, ownAt));
            RunFrames(30);
            Assert.AreEqual(shown, rankingTab.positionLabel.text);
        }

        [Test]
        public void NextDuringARunningFillStopsItFirst()
        {
            State(1, RankingState.Active, 4, 10, 500);
            Build();
            Open();
            leagueTab.OnClick(leagueTab.subTabButtons[2]);
            Reply(1, 3, Entries(1, 40, 0));
            RunFrames(30);
            Assert.AreEqual(21, leagueList.GetItems().Count);
            // Two taps before the first fill has drawn anything: one fill runs, page 3's block alone.
            leagueList.NextPage();
            RunFrames(1);
            leagueList.NextPage();
            Reply(1, 3, Entries(41, 20, 0));
            RunFrames(40);
            Assert.AreEqual(3, leagueList.GetPage());
            List<string> names = Names(leagueList);
            Assert.AreEqual("0Previous", names[0]);
            Assert.AreEqual(1, names.FindAll(n => n == "0Previous").Count, "one page in the grid, not two mixed");
            Assert.AreEqual(22, names.Count, "previous, twenty entries, next");
            Assert.AreEqual(string.Format(CultureInfo.InvariantCulture, PanelPopupLeagueRankRankingSlot.EntryNameFormat, 41), names[1]);
        }

        [Test]
        public void TappingAnEntryOpensThePlayerCardWithoutAChallengeOnTheOwnCard()
        {
            State(0, RankingState.Active, 0, 2, 300);
            Build();
            popup.SetTabToOpen(2);
            PanelManager.ShowPanel(popup);
            var list = Entries(1, 3, 0);
            list[1].fallbackName = "me";
            Reply(0, 1, list);
            RunFrames(30);
            PanelPopupLeagueRankRankingSlot first = SlotAt(rankingTab, 1);
            first.OnClick(first.button);
            RunFrames(30);
            Assert.AreSame(list[0], infoPopup.GetPlayer());
            Assert.IsTrue(infoPopup.gameObject.activeSelf);
            Assert.IsTrue(infoPopup.challengeButton.activeSelf, "another player's card can challenge");
            infoPopup.SetPlayer(list[1]);
            infoPopup.OnOpen(false);
            Assert.IsFalse(infoPopup.challengeButton.activeSelf, "the own card has no challenge button");
        }

        // The challenge on another player's card: the outgoing invitation names that player, the
        // card and the ranking screen the popup controller opened both close, and the lobby is
        // handed a friend match to go on with.
        [Test]
        public void AChallengeRecordsTheInvitationAndClosesTheCardAndTheRankingScreen()
        {
            State(0, RankingState.Active, 0, 2, 300);
            Build();
            PopupController controller = Controller();
            controller.rankingScreen = popup;
            popup.SetTabToOpen(2);
            int mode = GameModeState.GetInstance().mode;
            int pending = global::LobbyPhase.pendingScreen;
            try
            {
                MatchInvite.Discard();
                controller.ShowRankingScreen();
                Reply(0, 1, Entries(1, 3, 0));
                RunFrames(30);
                PanelPopupLeagueRankRankingSlot second = SlotAt(rankingTab, 2);
                second.OnClick(second.button);
                RunFrames(30);
                Assert.IsTrue(infoPopup.gameObject.activeSelf);
                UIEventListener.Get(infoPopup.challengeButton).onClick(infoPopup.challengeButton);
                RunFrames(30);
                InviteInfo partner = MatchInvite.GetInstance().Partner;
                Assert.IsTrue(MatchInvite.GetInstance().Sent);
                Assert.AreEqual("p2", partner.name);
                Assert.AreEqual(9002, partner.number);
                Assert.AreEqual("P2", partner.text1);
                Assert.IsFalse(infoPopup.gameObject.activeSelf, "the card closes");
                Assert.IsFalse(popup.gameObject.activeSelf, "the ranking screen closes");
                Assert.AreEqual((int)CommonDefine.GameMode.FriendMatch, GameModeState.GetInstance().mode);
                Assert.AreEqual(1, global::LobbyPhase.pendingScreen);
            }
            finally
            {
                GameModeState.GetInstance().mode = mode;
                global::LobbyPhase.SetPendingScreen(pending);
                MatchInvite.Discard();
            }
        }

        [Test]
        public void WinRatesAreWholePercentsAndZeroWithoutGames()
        {
            // Where a floating-point quotient times 100 falls just short of the whole number: 29 and
            // 57 of 100 in double precision, 53 and 59 of 100 in single.
            var cases = new[]
            {
                new[] { 0, 0, 0 }, new[] { 1, 3, 33 }, new[] { 2, 3, 66 }, new[] { 5, 5, 100 }, new[] { 29, 100, 29 },
                new[] { 57, 100, 57 }, new[] { 53, 100, 53 }, new[] { 59, 100, 59 }, new[] { 177, 300, 59 },
            };
            foreach (int[] c in cases)
                Assert.AreEqual(c[2], PanelPlayerInfoPopup.WinRate(c[0], c[1]), c[0] + " of " + c[1]);
        }

        [Test]
        public void RemainingTimesShowTheUnitsOfEachLabel()
        {
            const long hour = 36000000000L, day = 24 * hour, minute = hour / 60;
            var cases = new[]
            {
                // ticks left, league key, league values, ranking key, ranking values
                new object[] { 25 * hour, RankingTimeText.LeagueDaysKey, "1 1", RankingTimeText.RankingHoursKey, "1" },
                new object[] { day, RankingTimeText.LeagueDaysKey, "1 0", RankingTimeText.RankingHoursKey, "0" },
                new object[] { day - 1, RankingTimeText.LeagueHoursKey, "23", RankingTimeText.RankingHoursKey, "23" },
                new object[] { hour - 1, RankingTimeText.LeagueMinutesKey, "59", RankingTimeText.RankingMinutesKey, "59" },
                new object[] { 3 * day + 5 * hour + 7 * minute, RankingTimeText.LeagueDaysKey, "3 5", RankingTimeText.RankingHoursKey, "5" },
            };
            foreach (object[] c in cases)
            {
                var left = TimeSpan.FromTicks((long)c[0]);
                string key;
                object[] units = RankingTimeText.LeagueUnits(left, out key);
                Assert.AreEqual(c[1], key, "league " + left);
                Assert.AreEqual(c[2], string.Join(" ", Array.ConvertAll(units, u => u.ToString())), "league " + left);
                units = RankingTimeText.RankingUnits(left, out key);
                Assert.AreEqual(c[3], key, "ranking " + left);
                Assert.AreEqual(c[4], string.Join(" ", Array.ConvertAll(units, u => u.ToString())), "ranking " + left);
            }
            // Redrawn only when a shown unit changes and the time went down; a negative time never.
            var shown = TimeSpan.FromTicks(25 * hour + 30 * minute);
            Assert.IsFalse(RankingTimeText.LeagueChanged(TimeSpan.FromTicks(25 * hour + 29 * minute), shown, false), "same day and hour");
            Assert.IsTrue(RankingTimeText.LeagueChanged(TimeSpan.FromTicks(25 * hour - 1), shown, false), "the hour changed");
            Assert.IsTrue(RankingTimeText.LeagueChanged(TimeSpan.FromTicks(24 * hour + 30 * minute), shown, false), "the hour changed");
            Assert.IsTrue(RankingTimeText.RankingChanged(TimeSpan.FromTicks(25 * hour + 29 * minute), shown), "the ranking tab follows minutes");
            Assert.IsFalse(RankingTimeText.LeagueChanged(TimeSpan.FromTicks(-1000 * 10000L), shown, true));
            Assert.IsFalse(RankingTimeText.RankingChanged(TimeSpan.FromTicks(26 * hour), shown), "a later end waits for the next fill");
            Assert.IsTrue(RankingTimeText.LeagueChanged(TimeSpan.FromTicks(30 * minute), TimeSpan.FromTicks(31 * minute), true));
        }

        [Test]
        public void TheTopTierLabelIsRedrawnOnlyWhenAShownUnitChanges()
        {
            RankManager.GetInstance().OnSeasonInfo(new RankingSeasonInfo { rankingType = (RankingType)1, seasonNumber = 1,
                                                                            remaining = TimeSpan.FromMinutes(25 * 60 + 30) });
            Build();
            Open();
            leagueTab.OnClick(leagueTab.subTabButtons[0]);
            RunFrames(3);
            topTier.remainingTimeLabel.text = "drawn";
            GameUtil.SetClockOffset(TimeSpan.FromMinutes(20));
            RunFrames(2);
            Assert.AreEqual("drawn", topTier.remainingTimeLabel.text, "25 h 10 min left: still 1 day 1 hour");
            GameUtil.SetClockOffset(TimeSpan.FromMinutes(40));
            RunFrames(2);
            Assert.AreNotEqual("drawn", topTier.remainingTimeLabel.text, "24 h 50 min: the hours changed");
        }

        [Test]
        public void TheLeaguePanelShowsItsFallbackForAnEmptyIconName()
        {
            State(1, RankingState.Active, 0, 0, 10);
            GameObject root = Make("PanelRank");
            root.transform.parent = uiCamera.transform;
            PanelRank panel = root.AddComponent<PanelRank>();
            panel.rankIcon = Child(root, "Icon").AddComponent<UISprite>();
            panel.fallbackObject = Child(root, "Fallback");
            panel.progressMarker = Child(root, "Marker").transform;
            panel.progressStart = Child(root, "Start").transform;
            panel.progressEnd = Child(root, "End").transform;
            panel.progressStart.position = new Vector3(-50f, 0f, 0f);
            panel.progressEnd.position = new Vector3(50f, 0f, 0f);
            panel.progressMarker.position = new Vector3(20f, 3f, 0f);
            root.SetActive(false);
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            Assert.IsFalse(panel.rankIcon.gameObject.activeSelf, "rank 0 has no icon name");
            Assert.IsTrue(panel.fallbackObject.activeSelf);
            Assert.AreEqual(-50f, panel.progressMarker.position.x, 1e-4f, "no current rank: the marker at the start");
            Assert.AreEqual(3f, panel.progressMarker.position.y, 1e-4f);
        }

        [Test]
        public void TheRatePopupOpensItsPageAndClaimsASecondLater()
        {
            GameConfig.GetInstance().rewardSwitch = true;
            // The rating's account reward pays 70 chips; the timed reward has no entry.
            AccountRewardManager.GetInstance().rewards[PanelRateRewardPopup.RateRewardType] = new AccountRewardInfo(0, 1, 0, 70, 1);
            SetTexts(new System.Collections.Generic.Dictionary<string, string> { { LabelHelper.CountFormatKey, "{0}" } });
            GameObject root = Make("PanelRateRewardPopup");
            root.transform.parent = uiCamera.transform;
            PanelRateRewardPopup rate = root.AddComponent<PanelRateRewardPopup>();
            rate.rateButton = Button(root, "Rate");
            rate.noRewardItem = Child(root, "NoReward");
            for (int i = 0; i < 3; ++i)
                rate.rewardItems[i] = Child(root, "Reward" + i);
            rate.rewardLabel = Label(root, "Amount");
            root.SetActive(false);
            PanelManager.ShowPanel(rate);
            RunFrames(30);
            Assert.IsTrue(rate.rewardItems[0].activeSelf && !rate.noRewardItem.activeSelf, "rewards on");
            Assert.AreEqual("70", rate.rewardLabel.text, "the rating reward's amount");
            AccountRewardManager.GetInstance().rewards.Remove(PanelRateRewardPopup.RateRewardType);
            // No address in this setup, so no browser starts here (the player run opens one).
            SetupFile.Use(SetupFile.Standard());
            try
            {
                UIEventListener.Get(rate.rateButton).onClick(rate.rateButton);
            }
            finally
            {
                GameSetup.Load(System.IO.Path.Combine(Application.dataPath, GameSetup.FileName));
            }
            Assert.IsTrue(log.Exists(line => line.StartsWith("rate popup: no rating page address")));
            RunFrames(50);
            Assert.AreEqual(0, Requests(3020).Count, "not before the second");
            RunFrames(20);
            Assert.AreEqual(1, Requests(3020).Count, "3020 a second later");
        }

        [Test]
        public void ANoticeWithoutActionClosesWithoutOne()
        {
            GameObject root = Make("PanelNoticeImagePopup");
            root.transform.parent = uiCamera.transform;
            PanelNoticeImagePopup notice = root.AddComponent<PanelNoticeImagePopup>();
            notice.okButton = Button(root, "Ok");
            root.SetActive(false);
            global::LobbyPhase.SetPendingAction(-1);
            notice.SetNotice(null, PanelNoticeImagePopup.NoAction);
            PanelManager.ShowPanel(notice);
            RunFrames(30);
            UIEventListener.Get(notice.okButton).onClick(notice.okButton);
            RunFrames(30);
            Assert.IsFalse(notice.gameObject.activeSelf, "closed");
            Assert.AreEqual(-1, global::LobbyPhase.pendingAction, "no action");
            notice.SetNotice(null, 3);
            PanelManager.ShowPanel(notice);
            RunFrames(30);
            UIEventListener.Get(notice.okButton).onClick(notice.okButton);
            Assert.AreEqual(3, global::LobbyPhase.pendingAction);
            global::LobbyPhase.SetPendingAction(-1);
        }

        // The title's notice panel: a tap on a notice that leads somewhere gives the lobby its action.
        [Test]
        public void ATappedNoticeHandsItsDestinationToTheLobby()
        {
            GameObject root = Make("PanelNotice");
            root.transform.parent = uiCamera.transform;
            PanelNotice notice = root.AddComponent<PanelNotice>();
            root.SetActive(false);
            foreach (int destination in new[] { -1, 3 })
            {
                global::LobbyPhase.SetPendingAction(-1);
                notice.SetNotice(null, destination);
                PanelManager.ShowPanel(notice);
                RunFrames(30);
                root.SendMessage("OnClick");
                RunFrames(30);
                Assert.IsFalse(root.activeSelf, "a tap closes notice " + destination);
                Assert.AreEqual(destination, global::LobbyPhase.pendingAction, "the lobby's action");
            }
            global::LobbyPhase.SetPendingAction(-1);
        }
    }
}
