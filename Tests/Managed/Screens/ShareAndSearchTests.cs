using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The player search, the friend gift, the share popups, the timer and question-box popups
    // against the game server peer (requests from its calls log, 4063 and 4030 from its scenario)
    // and the social network's and micro-blog's stand-ins (their calls in the plugin call log).
    [TestFixture]
    public class ShareAndSearchTests : SocialStandInFixture
    {
        const int LocalId = 41;

        [TearDown]
        public void AClearRewards()
        {
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            rewards.rewards.Clear();
            rewards.receivedCounts.Clear();
            rewards.currentStep.Clear();
            rewards.periodicRows.Clear();
            rewards.firstStepRow.Clear();
            ShareHelper.lastPostedText = null;
        }

        // The result sharer's post of this run, as the service's reply to it carries it.
        static string SharersReply()
        {
            ShareHelper.lastPostedText = ShareHelper.expectedTextStart + "120 on Lane 3!#bowling";
            return "{\"text\":\"RT " + ShareHelper.lastPostedText + "\"}";
        }

        UIGrid Grid(GameObject parent, string name)
        {
            return Child(parent, name).AddComponent<UIGrid>();
        }

        [TestCase("123456789", true)]
        [TestCase("12345678", false)]
        [TestCase("1234567890", false)]
        [TestCase("ab", true)]
        [TestCase("a", false)]
        [TestCase("1a", true)]
        [TestCase("", false)]
        [TestCase("\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", true)]   // Arabic-Indic digits are decimal digits
        public void AQueryIsNineDigitsOrAnyOtherTextOfTwoCharacters(string text, bool valid)
        {
            Assert.AreEqual(valid, PanelPlayerSearch.IsValidQuery(text));
        }

        PanelPlayerSearch Search()
        {
            PanelPlayerSearch panel = PanelOf<PanelPlayerSearch>("player search");
            GameObject root = panel.gameObject;
            GameObject field = Button(root, "Input");
            panel.input = field.AddComponent<UIInput>();
            panel.input.label = Label(field, "Text");
            panel.searchButton = Button(root, "Search");
            panel.hint = Child(root, "Hint");
            panel.resultGrid = Grid(root, "Results");
            GameObject template = Child(root, "Result");
            PlayerSearchResultSlot slot = template.AddComponent<PlayerSearchResultSlot>();
            slot.nameLabel = Label(template, "Name");
            slot.addFriendButton = Button(template, "Add");
            slot.socialMark = Child(template, "Social");
            slot.noSocialMark = Child(template, "NoSocial");
            panel.resultSlotPrefab = template;
            panel.searchingPrefab = Child(root, "Searching");
            panel.noResultPrefab = Child(root, "NoResult");
            return panel;
        }

        [Test]
        public void TheSameTextTwiceSendsOneSearchAndAnEmptyAnswerShowsTheNoResultRowAlone()
        {
            Connect("searcher", LocalId, ", \"replies\": {\"3049\": [[4063, [[]]]]}");
            PanelPlayerSearch panel = Search();
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            panel.input.text = "bowler";
            panel.Search();
            Assert.AreEqual(1, panel.ResultObjects.Count, "the searching row while waiting");
            panel.Search();
            RunFramesUntil(() => panel.ResultObjects.Count == 1 && panel.ResultObjects[0].name.StartsWith("NoResult"), "the answer");
            Settle();
            List<string> searches = Calls(3049);
            Assert.AreEqual(1, searches.Count, "one request for the same text");
            StringAssert.Contains("\"args\": [\"bowler\"]", searches[0]);
            Assert.AreEqual(1, panel.ResultObjects.Count, "the no-result row alone");
        }

        [Test]
        public void TheOwnRowHasNoAddFriendAndANamePrintsAsTyped()
        {
            Connect("finder", LocalId, ", \"replies\": {\"3049\": [[4063, [[[\"K1\", " + LocalId + ", \"Me\", \"\", \"\"], " +
                                       "[\"K2\", 77, \"[ff0000]Red\", \"sns-2\", \"\"]]]]]}");
            Services("");
            SocialManager.GetInstance().pictureCache["sns-2"] = new Texture2D(2, 2);
            PanelPlayerSearch panel = Search();
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            panel.input.text = "123456789";
            panel.Search();
            RunFramesUntil(() => panel.ResultObjects.Count == 2, "two results");
            var rows = panel.ResultObjects.Select(row => row.GetComponent<PlayerSearchResultSlot>()).ToList();
            PlayerSearchResultSlot own = rows.First(row => row.Record.userId == LocalId);
            PlayerSearchResultSlot other = rows.First(row => row.Record.userId == 77);
            Assert.IsFalse(own.addFriendButton.activeSelf, "no add friend on the own row");
            Assert.IsTrue(other.addFriendButton.activeSelf);
            Assert.AreEqual("[ff0000]Red", other.nameLabel.text);
            Assert.IsFalse(other.nameLabel.processCodes, "the colour code is printed as typed");
            Assert.IsTrue(other.socialMark.activeSelf && !other.noSocialMark.activeSelf);
            Click(other.addFriendButton);
            Settle();
            StringAssert.Contains("\"args\": [77]", Calls(3026).Single());
            Assert.AreEqual("[ff0000]Red", panel.LastRequestedName);
        }

        PanelFriendGiftPopup Gifts()
        {
            PanelFriendGiftPopup popup = PanelOf<PanelFriendGiftPopup>("gifts");
            popup.grid = Grid(popup.gameObject, "Grid");
            GameObject template = Child(popup.gameObject, "Gift");
            FriendGiftSlot slot = template.AddComponent<FriendGiftSlot>();
            slot.nameLabel = Label(template, "Name");
            slot.sendButton = Button(template, "Send");
            popup.slotPrefab = template;
            return popup;
        }

        static void Friend(string id, double daysSincePlay, bool plays)
        {
            long played = GameUtil.Now.Ticks - (long)(daysSincePlay * TimeSpan.TicksPerDay);
            FriendManager.GetInstance().AddFriend(new SocialFriend(id, "Name " + id, "", false, plays, 0, played));
            SocialManager.GetInstance().pictureCache[id] = new Texture2D(2, 2);
        }

        [Test]
        public void OnlyIdleFriendsNotGiftedInTheIntervalGetAGiftAndASentGiftTakesTheRow()
        {
            Connect("giver", LocalId, "");
            Services("plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:{\"request\":\"5\",\"to\":[\"idle\"]}\n");
            GameConfig config = GameConfig.GetInstance();
            Assert.AreEqual(15, config.IdleFriendDays);
            Assert.AreEqual(30, config.FriendGiftCooldownDays);
            Friend("idle", 20, true);
            Friend("recent", 14.5, true);
            Friend("notplaying", 40, false);
            Friend("gifted", 40, true);
            Friend("giftedlong", 40, true);
            SocialManager social = SocialManager.GetInstance();
            int today = GameUtil.GetDayNumber();
            social.giftLog["gifted"] = today - 29;
            social.giftLog["giftedlong"] = today - 30;
            PanelFriendGiftPopup popup = Gifts();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            CollectionAssert.AreEquivalent(new[] { "idle", "giftedlong" }, popup.Slots.Select(slot => slot.name).ToArray());
            GameObject idle = popup.Slots.First(slot => slot.name == "idle");
            Assert.AreEqual("Name idle", idle.GetComponent<FriendGiftSlot>().nameLabel.text);
            Click(idle.GetComponent<FriendGiftSlot>().sendButton);
            StandInFrames.Run(4);
            Settle();
            CollectionAssert.AreEqual(new[] { "giftedlong" }, popup.Slots.Select(slot => slot.name).ToArray(), "the sent row goes at once");
            Assert.AreEqual(today, Convert.ToInt32(social.giftLog["idle"]), "today's day recorded");
            StringAssert.Contains("\"args\": [\"idle\"]", Calls(3055).Single());
            StringAssert.Contains("[\"idle\"], 1,", PluginCalls("iosAppRequest").Single());
            popup.Close();
            RunPastClips();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            CollectionAssert.AreEqual(new[] { "giftedlong" }, popup.Slots.Select(slot => slot.name).ToArray(), "not again within the interval");
        }

        PanelRewardSharePopup RewardShare()
        {
            PanelRewardSharePopup popup = PanelOf<PanelRewardSharePopup>("reward share");
            GameObject root = popup.gameObject;
            popup.socialButton = Button(root, "Social");
            popup.blogButton = Button(root, "Blog");
            popup.oneRewardLayout = Child(root, "One");
            popup.twoRewardLayout = Child(root, "Two");
            popup.onePlaceLabel = Label(popup.oneRewardLayout, "Place");
            popup.twoPlaceLabel = Label(popup.twoRewardLayout, "Place");
            popup.oneGroup.amountLabel = Label(popup.oneRewardLayout, "Amount");
            for (int i = 0; i < 4; ++i)
                popup.oneGroup.kindIcons[i] = Child(popup.oneRewardLayout, "Kind" + PanelRewardSharePopup.IconKinds[i]);
            popup.Record = new CRankingUserHistory
            {
                unread6 = 7, reward1 = new CReward { rewardType = (RewardType)2, amount = 300 }, reward2 = new CReward(),
            };
            return popup;
        }

        [Test]
        public void ALinkedShareSendsTheFourTextsThen3023AndCloses()
        {
            Connect("sharer", LocalId, "");
            Services("plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:{\"request\":\"8\",\"to\":[\"social-41\"]}\n");
            GameConfig.GetInstance().rewardSwitch = true;
            PlayerData.GetInstance().socialId = "social-41";
            PanelRewardSharePopup popup = RewardShare();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.IsTrue(popup.oneRewardLayout.activeSelf && !popup.twoRewardLayout.activeSelf, "no second reward: the one-reward layout");
            Assert.IsTrue(popup.oneGroup.kindIcons[1].activeSelf, "kind 2's icon");
            Assert.AreEqual(Localization.instance.Format(PanelRewardSharePopup.AmountFormatKey, 300), popup.oneGroup.amountLabel.text);
            Assert.AreEqual(Localization.instance.Format(PanelSharePopupBase.PlaceNumberKey, 7), popup.onePlaceLabel.text);
            Click(popup.socialButton);
            StandInFrames.Run(4);
            Settle();
            RunPastClips();
            Localization texts = Localization.instance;
            string request = PluginCalls("iosAppRequest").Single();
            StringAssert.Contains("\"" + texts.Get(PanelRewardSharePopup.OwnRequestKey) + "\", null, 0, \"" +
                                  texts.Get(PanelSharePopupBase.ShareCaptionKey) + "\"", request);
            StringAssert.EndsWith("\"" + texts.Format(PanelRewardSharePopup.ShareFormatKey, 7) + "\", \"" +
                                  texts.Get(PanelSharePopupBase.ShareTitleKey) + "\")", request);
            Assert.AreEqual(1, Calls(3023).Count, "the share's reward");
            Assert.IsFalse(popup.gameObject.activeSelf, "closed");
        }

        // Rewards on, the sharing reward (10) receivable once and a due step of the timed periodic
        // reward: a micro-blog login can claim 3035 and a post 3041.
        static void OfferBlogRewards()
        {
            GameConfig.GetInstance().rewardSwitch = true;
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            rewards.rewards[CommonDefine.RewardType.Sharing] = new AccountRewardInfo(10, 1, 0, 20, 1);
            rewards.periodicRows[1] = new AccountPeriodicRewardInfo(0, 1, 1, 1, 0, 5);
            rewards.firstStepRow[CommonDefine.PeriodicRewardType.Timed] = 1;
            rewards.SetState(CommonDefine.PeriodicRewardType.Timed, 1, int.MaxValue);
        }

        [Test]
        public void AMicroBlogLoginClaimsItsRewardAndPostsNothingAPostClaimsAndClosesTheSharersOwnReplyDoesNot()
        {
            Connect("blogger", LocalId, "");
            Services("murmurPlugin = answer _murmurShowOauthLoginDialog 1 loginSucceeded bowler\n");
            OfferBlogRewards();
            PanelRewardSharePopup popup = RewardShare();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Click(popup.blogButton);
            StandInFrames.Run(4);
            Settle();
            Assert.AreEqual(1, Calls(3035).Count, "reward 10 can be received: 3035");
            Assert.AreEqual(0, PluginCalls("_murmurPerformRequest").Count, "the login posts nothing");
            Assert.IsTrue(popup.gameObject.activeSelf);

            string own = SharersReply();
            ServiceHost.Configure("pluginCallLog = " + callLog + "\nmurmurPlugin = result _murmurIsLoggedIn yes\n" +
                                  "murmurPlugin = answer _murmurPerformRequest 1 requestSucceeded " + own + "\n" +
                                  "murmurPlugin = answer _murmurPerformRequest 1 requestSucceeded {\"text\":\"another\"}\n");
            Click(popup.blogButton);
            StandInFrames.Run(1);
            StandInFrames.Run(1);
            Settle();
            Assert.AreEqual(1, PluginCalls("_murmurPerformRequest").Count, "posted once");
            StringAssert.Contains(Localization.instance.Format(PanelRewardSharePopup.ShareFormatKey, 7) +
                                  Localization.instance.Get(PanelSharePopupBase.PostSuffixKey), PluginCalls("_murmurPerformRequest")[0]);
            StandInFrames.Run(4);
            Settle();
            RunPastClips();
            List<string> claims = Calls(3041);
            Assert.AreEqual(1, claims.Count, "only this popup's reply claims");
            StringAssert.Contains("\"args\": [0]", claims[0]);
            Assert.IsFalse(popup.gameObject.activeSelf, "closed after its own post");
        }

        // The level-up popup closed while its post (logged in) or its login waits; the answer, a
        // failure, comes after. A later post or login of the reward share popup is then claimed by
        // that popup alone: one 3041 for the post, one 3035 for the login.
        [TestCase(true)]
        [TestCase(false)]
        public void ALevelUpPopupClosedWhileItsPostWaitsLeavesAnotherPopupsLaterAnswerAlone(bool loggedIn)
        {
            Connect("climber", LocalId, "");
            string session = loggedIn ? "murmurPlugin = result _murmurIsLoggedIn yes\n" : "";
            Services(session + "murmurPlugin = answer _murmurPerformRequest 2 requestFailed timeout\n" +
                     "murmurPlugin = answer _murmurShowOauthLoginDialog 2 loginFailed cancelled\n");
            PanelPopupLevelUp levelUp = PanelOf<PanelPopupLevelUp>("level up");
            levelUp.postButton = Button(levelUp.gameObject, "Post");
            PanelManager.ShowPanel(levelUp);
            RunFrames(2);
            Click(levelUp.postButton);
            levelUp.Close();
            StandInFrames.Run(4);
            Settle();
            RunPastClips();
            Assert.IsFalse(levelUp.gameObject.activeSelf, "closed before the answer");
            Assert.AreEqual(1, PluginCalls(loggedIn ? "_murmurPerformRequest" : "_murmurShowOauthLoginDialog").Count);
            // After the close, whose ball offers load the tables and with them the reward rows.
            OfferBlogRewards();

            ServiceHost.Configure("pluginCallLog = " + callLog + "\n" + session +
                                  "murmurPlugin = answer _murmurPerformRequest 1 requestSucceeded {\"text\":\"posted\"}\n" +
                                  "murmurPlugin = answer _murmurShowOauthLoginDialog 1 loginSucceeded bowler\n");
            PanelRewardSharePopup share = RewardShare();
            PanelManager.ShowPanel(share);
            RunFrames(2);
            Click(share.blogButton);
            StandInFrames.Run(4);
            Settle();
            RunPastClips();
            Assert.AreEqual(loggedIn ? 1 : 0, Calls(3041).Count, "the share's post claims once");
            Assert.AreEqual(loggedIn ? 0 : 1, Calls(3035).Count, "the share's login claims once");
        }

        // The sharer's reply leaves the popup open; the reply to the popup's own post closes it,
        // also when its text begins as the sharer's does.
        [TestCase(true)]
        [TestCase(false)]
        public void OnlyThePopupsOwnReplyClosesTheSeasonPopup(bool sharersReply)
        {
            Connect("season", LocalId, "");
            string start = ShareHelper.expectedTextStart;
            SetTexts(new Dictionary<string, string> { { PanelSeasonRewardSharePopup.PositionFormatKey, start + "place {0}!" },
                                                       { PanelSharePopupBase.PostSuffixKey, " #bowling" } });
            string reply = SharersReply();
            if (!sharersReply)
                reply = "{\"text\":\"" + start + "place 12! #bowling\"}";
            Services("murmurPlugin = result _murmurIsLoggedIn yes\n" +
                     "murmurPlugin = answer _murmurPerformRequest 1 requestSucceeded " + reply + "\n");
            GameConfig.GetInstance().rewardSwitch = true;
            PanelSeasonRewardSharePopup popup = PanelOf<PanelSeasonRewardSharePopup>("season share");
            popup.blogButton = Button(popup.gameObject, "Blog");
            popup.rewardRoot = Child(popup.gameObject, "Reward");
            popup.noRewardRoot = Child(popup.gameObject, "NoReward");
            popup.SetSeason(new CRankingInfo { rank = 3, position = 12, reward1 = new CReward(), reward2 = new CReward() });
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.IsTrue(popup.noRewardRoot.activeSelf && !popup.rewardRoot.activeSelf, "no reward: the no-reward root");
            Click(popup.blogButton);
            StandInFrames.Run(4);
            Settle();
            RunPastClips();
            StringAssert.Contains(start + "place 12! #bowling", PluginCalls("_murmurPerformRequest").Single());
            Assert.AreEqual(sharersReply, popup.gameObject.activeSelf, sharersReply ? "the sharer's reply is not this popup's" : "its own reply closes it");
            Assert.AreEqual(0, Calls(3041).Count, "no micro-blog reward entry: nothing claimed");
        }

        // A season at rank 1 shares the name of the rank table's first record.
        [Test]
        public void ATopSeasonSharesTheFirstRanksName()
        {
            Connect("season", LocalId, "");
            Services("murmurPlugin = result _murmurIsLoggedIn yes\n");
            RankManager.GetInstance().AddGrade(new RankingGradeInfo { grade = 1, name = "Summit League" });
            SetTexts(new Dictionary<string, string> { { PanelSeasonRewardSharePopup.TopRankFormatKey, "Top of {0}" },
                                                       { PanelSharePopupBase.PostSuffixKey, " #bowling" } });
            try
            {
                PanelSeasonRewardSharePopup popup = PanelOf<PanelSeasonRewardSharePopup>("season share");
                popup.blogButton = Button(popup.gameObject, "Blog");
                popup.SetSeason(new CRankingInfo { rank = 1, position = 1, reward1 = new CReward(), reward2 = new CReward() });
                PanelManager.ShowPanel(popup);
                RunFrames(2);
                Click(popup.blogButton);
                StandInFrames.Run(2);
                StringAssert.Contains("Top of Summit League #bowling", PluginCalls("_murmurPerformRequest").Single());
            }
            finally
            {
                RankManager.Discard();
            }
        }

        [Test]
        public void TheLeaguePopupShowsThePreviousAndCurrentPlaceAndAnyPostReplyClosesIt()
        {
            Connect("league", LocalId, "");
            Services("murmurPlugin = result _murmurIsLoggedIn yes\n" +
                     "murmurPlugin = answer _murmurPerformRequest 1 requestSucceeded " + SharersReply() + "\n");
            GameConfig.GetInstance().rewardSwitch = true;
            RankManager ranks = RankManager.GetInstance();
            // The second state replaces the first, which becomes the previous one.
            ranks.SetRankingState(new CRankingInfo { rankingType = (RankingType)1, position = 2 });
            ranks.SetRankingState(new CRankingInfo { rankingType = (RankingType)1, position = 9 });
            PanelLeagueSharePopup popup = PanelOf<PanelLeagueSharePopup>("league share");
            popup.blogButton = Button(popup.gameObject, "Blog");
            popup.currentPlaceLabel = Label(popup.gameObject, "Current");
            popup.previousPlaceLabel = Label(popup.gameObject, "Previous");
            try
            {
                PanelManager.ShowPanel(popup);
                RunFrames(2);
                Localization texts = Localization.instance;
                Assert.AreEqual(texts.Format(PanelSharePopupBase.PlaceNumberKey, 9), popup.currentPlaceLabel.text);
                Assert.AreEqual(texts.Get("SharePlace2"), popup.previousPlaceLabel.text, "place 2 has its own text");
                Click(popup.blogButton);
                StandInFrames.Run(4);
                Settle();
                RunPastClips();
                List<string> posts = PluginCalls("_murmurPerformRequest");
                Assert.AreEqual(1, posts.Count);
                StringAssert.Contains(texts.Format(PanelLeagueSharePopup.ShareFormatKey, 9) + texts.Get(PanelSharePopupBase.PostSuffixKey), posts[0],
                                      "the share text names the current place");
                Assert.IsFalse(popup.gameObject.activeSelf, "the league popup takes even the sharer's reply as its own");
                Assert.AreEqual(0, Calls(3041).Count, "no micro-blog reward entry: nothing claimed");
            }
            finally
            {
                RankManager.Discard();
            }
        }

        [Test]
        public void TheUpdatePopupHandsItsStorePageToTheSystem()
        {
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            try
            {
                PanelPopupUpdate popup = PanelOf<PanelPopupUpdate>("update");
                popup.storeButton = Button(popup.gameObject, "Store");
                PanelManager.ShowPanel(popup);
                RunFrames(2);
                Click(popup.storeButton);
                Assert.IsTrue(log.Exists(line => line.Contains("no store page address")), "no address: a warning, nothing opened");
                // Not a URL, so the system opens nothing on any machine, and says which text it was given.
                popup.storeAddress = "store page of the game";
                Click(popup.storeButton);
                Assert.IsTrue(log.Exists(line => line.StartsWith("OpenURL: \"store page of the game\"")), string.Join("\n", log.ToArray()));
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        [Test]
        public void ThePopupControllersHistoryQueueOpensTheRewardPopupWithItsRecord()
        {
            Connect("history", LocalId, "");
            PopupController popups = Controller();
            PanelRewardSharePopup popup = RewardShare();
            popup.Record = null;
            popups.historyPopup1 = popup;
            var history = new CRankingUserHistory
            {
                rankingType = (RankingType)1, unread6 = 2, reward1 = new CReward { rewardType = (RewardType)1, amount = 50 },
                reward2 = new CReward { rewardType = (RewardType)3, amount = 9 },
            };
            RankManager.GetInstance().SetHistory(history);
            popups.QueueHistories();
            popups.ProcessHistoryQueue();
            RunFrames(2);
            Assert.IsTrue(popup.gameObject.activeSelf, "opened by the controller");
            Assert.AreSame(history, popup.Record);
            Assert.IsTrue(popup.twoRewardLayout.activeSelf && !popup.oneRewardLayout.activeSelf, "two rewards: the two-reward layout");
            Assert.AreEqual(Localization.instance.Get("SharePlace2"), popup.twoPlaceLabel.text);
        }

        [Test]
        public void TheControllerOpensTheGradeUpPopupOnlyForAHigherGrade()
        {
            PopupController popups = Controller();
            PanelGradeUpSharePopup popup = PanelOf<PanelGradeUpSharePopup>("grade up");
            popup.oldGradeLabel = Label(popup.gameObject, "Old");
            popup.newGradeLabel = Label(popup.gameObject, "New");
            popup.unlockedStageLabel = Label(popup.gameObject, "Stage");
            popups.gradeUpPopup = popup;
            AccountInfoManager grades = AccountInfoManager.GetInstance();
            // Gold opens stage 71; Iron names a stage the table does not hold.
            grades.AddGrade(new AccountInfoManager.GradeInfo(31, "Iron", 1, 0, 999, 70));
            grades.AddGrade(new AccountInfoManager.GradeInfo(33, "Gold", 3, 5000, 9999, 71));
            StageInfoManager.GetInstance().AddStage(new StageInfo { id = 71, name = "Harbour Lanes", kind = 0 });
            try
            {
                popups.ShowGradeUp(3, 1);
                RunFrames(2);
                Assert.IsFalse(popup.gameObject.activeSelf, "a fall in grade shows nothing");
                popups.ShowGradeUp(1, 3);
                RunFrames(2);
                Assert.IsTrue(popup.gameObject.activeSelf);
                Assert.AreEqual(new[] { 1, 3 }, new[] { popup.OldStep, popup.NewStep });
                Localization texts = Localization.instance;
                Assert.AreEqual(texts.Format(PanelGradeUpSharePopup.OldGradeFormatKey, "Iron"), popup.oldGradeLabel.text);
                Assert.AreEqual(texts.Format(PanelGradeUpSharePopup.NewGradeFormatKey, "Gold"), popup.newGradeLabel.text);
                Assert.AreEqual(texts.Format(PanelGradeUpSharePopup.UnlockedStageKey, "Harbour Lanes"), popup.unlockedStageLabel.text,
                                "the stage the new grade opens");
                popup.SetGrades(3, 1);
                Assert.AreEqual(texts.Format(PanelGradeUpSharePopup.UnlockedStageKey, ""), popup.unlockedStageLabel.text,
                                "a grade whose stage is not in the table: the empty name");
                popup.SetGrades(1, 5);
                Assert.AreEqual(texts.Format(PanelGradeUpSharePopup.UnlockedStageKey, ""), popup.unlockedStageLabel.text,
                                "a grade without a row: no stage");
            }
            finally
            {
                // The grade rows as the cached tables give them.
                grades.LoadTables();
            }
        }

        [Test]
        public void AnInactiveRankingLeavesTheMarkerAtTheStartWhileTheGaugeCycles()
        {
            PanelRankSharePopup popup = PanelOf<PanelRankSharePopup>("rank share");
            popup.marker = Child(popup.gameObject, "Marker").transform;
            popup.start = Child(popup.gameObject, "Start").transform;
            popup.end = Child(popup.gameObject, "End").transform;
            popup.start.localPosition = new Vector3(-100f, 0f, 0f);
            popup.end.localPosition = new Vector3(100f, 0f, 0f);
            popup.marker.localPosition = new Vector3(30f, 7f, 0f);
            Assert.IsTrue(RankManager.GetInstance().IsStateInactive((RankingType)1), "no ranking 1 state here");
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual(0, popup.State);
            float rested = Time.time;
            for (int i = 0; i < 30 && popup.State == 0; ++i)
                RunFrame(0.1f);
            Assert.AreEqual(1, popup.State, "after the rest the gauge fills");
            Assert.GreaterOrEqual(Time.time - rested, 0.4f, "not before half a second of rest");
            for (int i = 0; i < 200 && popup.State == 1; ++i)
                RunFrames(1);
            Assert.AreEqual(2, popup.State, "filled");
            Assert.AreEqual(0f, popup.ShownRatio);
            Assert.AreEqual(popup.start.position.x, popup.marker.position.x, 1e-4f, "the marker rests at the start");
            Assert.AreEqual(7f, popup.marker.localPosition.y, 1e-4f, "its height kept");
        }

        [TestCase(1, "SharePlace1")]
        [TestCase(2, "SharePlace2")]
        [TestCase(3, "SharePlace3")]
        public void PlacesOneToThreeHaveTheirOwnTexts(int place, string key)
        {
            Assert.AreEqual(Localization.instance.Get(key), PanelSharePopupBase.PlaceText(place));
        }

        [TestCase(0)]
        [TestCase(4)]
        [TestCase(125)]
        public void OtherPlacesTakeTheNumberedText(int place)
        {
            Assert.AreEqual(Localization.instance.Format(PanelSharePopupBase.PlaceNumberKey, place), PanelSharePopupBase.PlaceText(place));
        }

        [Test]
        public void TheTimerIsBoughtWithABalanceEqualToItsPriceElseTheCurrencyPageOpens()
        {
            Connect("timer", LocalId, ", \"replies\": {\"3018\": [[4030, [true, 0]]]}");
            MakeShop();
            GameConfig.GetInstance().Set("TimerPrice", "250");
            try
            {
                PanelPopupTimerPurchase popup = PanelOf<PanelPopupTimerPurchase>("timer");
                popup.buyButton = Button(popup.gameObject, "Buy");
                PlayerData.GetInstance().currency0 = 249;
                PanelManager.ShowPanel(popup);
                RunFrames(2);
                Click(popup.buyButton);
                Settle();
                Assert.AreEqual(0, Calls(3018).Count, "249 of 250: nothing sent");
                CollectionAssert.AreEqual(new[] { (int)ShopUI.State.Currency0 }, shopUi.GetHistory(), "the currency page");
                Assert.IsTrue(popup.gameObject.activeSelf);
                popup.Close();
                RunPastClips();
                PlayerData.GetInstance().currency0 = 250;
                PanelManager.ShowPanel(popup);
                RunFrames(2);
                Click(popup.buyButton);
                RunFramesUntil(() => !popup.gameObject.activeSelf, "the server's 4030 closing it");
                List<string> buys = Calls(3018);
                Assert.AreEqual(1, buys.Count, "a second opening adds no second click handler");
                StringAssert.Contains("\"args\": [1]", buys[0]);
            }
            finally
            {
                GameConfig.GetInstance().Set("TimerPrice", "0");
            }
        }

        [Test]
        public void TypeThreeOnlyQuestionBoxesShowZerosInTheFirstThreeTotals()
        {
            var rewards = new[]
            {
                new QuestionBoxReward(1, new QuestionBoxInfo { value1 = 3, amount = 40 }),
                new QuestionBoxReward(2, new QuestionBoxInfo { value1 = 3, amount = 5000000000L }),
                new QuestionBoxReward(3, new QuestionBoxInfo { value1 = 4, amount = 9 }),
                new QuestionBoxReward(4),
            };
            CollectionAssert.AreEqual(new[] { 0L, 0L, 0L, 5000000040L }, PanelQuestionBoxResult.Totals(rewards));
        }
    }
}
