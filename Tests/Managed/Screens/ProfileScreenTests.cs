using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The profile screen and the item book built as their prefabs are, over an item table of the
    // test's own (requests and the game service's screens read from the log).
    [TestFixture]
    public class ProfileScreenTests : PopupFixture
    {
        readonly List<string> log = new List<string>();

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            log.Clear();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            PlayerData.Discard();
            PlayRecord.Discard();
            AchievementInfoManager.GetInstance().rows.Clear();
            AchievementProgress.GetInstance().Reset();
        }

        [TearDown]
        public void AForgetProfile()
        {
            Application.RegisterLogCallback(null);
            // The item pictures' requests made the game's own request queue; the HTTP tests make theirs.
            var queue = (WWWManager)KorvaEngine.Object.FindObjectOfType(typeof(WWWManager));
            if (queue != null)
                KorvaEngine.Object.DestroyImmediate(queue.gameObject);
            AchievementInfoManager.GetInstance().rows.Clear();
            AchievementProgress.GetInstance().Reset();
            PlayerData.Discard();
            PlayRecord.Discard();
            CleanPopups();
        }

        static void Items(int count, int completed)
        {
            var ids = new List<int>();
            for (int i = 0; i < count; ++i)
            {
                string id = (500 + i).ToString(System.Globalization.CultureInfo.InvariantCulture);
                AchievementInfoManager.GetInstance().Add(new AchievementInfo(id, (CommonDefine.AchievementType)0, "k" + id, 10, 1, 0, 5,
                                                                             "Item " + id, "Second " + id, i, true, false, true));
                if (i < completed)
                    ids.Add(500 + i);
            }
            AchievementProgress.GetInstance().SetCompleted(ids.ToArray());
        }

        PanelProfile Profile()
        {
            GameObject root = Make("PanelProfile");
            root.transform.parent = uiCamera.transform;
            PanelProfile profile = root.AddComponent<PanelProfile>();
            profile.socialConnectButton = Button(root, "Connect");
            profile.socialRewardBadge = Child(root, "RewardBadge");
            profile.socialNameLabel = Label(root, "SocialName");
            profile.leaderboardButton = Button(root, "Leaderboard");
            profile.achievementButton = Button(root, "Achievements");
            profile.recordLabel = Label(root, "Record");
            profile.itemCountLabel = Label(root, "ItemCount");
            GameObject slot = Child(root, "ItemPrefab");
            slot.AddComponent<ProfileItemSlot>().picture = Child(slot, "Picture").AddComponent<UITexture>();
            profile.itemSlotPrefab = slot;
            profile.itemGrid = Child(root, "Items").AddComponent<UIGrid>();
            root.SetActive(false);
            return profile;
        }

        static string Parts(float seconds)
        {
            var texts = new List<string>();
            foreach (KeyValuePair<string, int> part in PanelProfile.PlayTimeParts(seconds))
                texts.Add(part.Key + " " + part.Value);
            return string.Join(", ", texts.ToArray());
        }

        [Test]
        public void PlayTimesShowDaysHoursAndMinutesFromTheirFirstWholeUnit()
        {
            Assert.AreEqual("", Parts(0f), "nothing played");
            Assert.AreEqual("", Parts(59.9f), "under a minute: the empty text");
            Assert.AreEqual("ProfileMinutes 1", Parts(90f));
            Assert.AreEqual("ProfileHours 1, ProfileMinutes 1", Parts(3660f));
            Assert.AreEqual("ProfileDays 1, ProfileHours 1, ProfileMinutes 0", Parts(25 * 3600f), "25 h");
            Assert.AreEqual("ProfileDays 2, ProfileHours 0, ProfileMinutes 5", Parts(48 * 3600f + 300f));
            Assert.AreEqual("", PanelProfile.PlayTimeText(30f));
        }

        [Test]
        public void MoreThanFiveItemsShowFiveAndALinkWhileOpenRefreshesTheNextFrame()
        {
            Items(8, 7);
            SetTexts(new Dictionary<string, string> { { PanelProfile.ItemCountKey, "{0} of {1} items" } });
            PanelProfile profile = Profile();
            PanelManager.ShowPanel(profile);
            RunFrames(2);
            Assert.AreEqual(5, profile.GetItemSlots().Count, "five slots of seven owned");
            Assert.AreEqual("7 of 8 items", profile.itemCountLabel.text, "the full owned count of the table's");
            Assert.AreEqual(7, AchievementProgress.GetInstance().GetCompletedCount());
            Assert.IsTrue(profile.socialConnectButton.activeSelf, "not linked: the link button");
            PlayerData.GetInstance().socialId = "social-9";
            PlayerData.GetInstance().displayName = "Nine";
            RunFrames(1);
            Assert.IsFalse(profile.socialConnectButton.activeSelf, "linked while open: refreshed the next frame");
            Assert.IsFalse(profile.socialRewardBadge.activeSelf);
        }

        // Not linked: the link reward's badge while rewards are on and the account was never linked
        // (the login's flag), and the amount of the link reward (account reward 1) when it pays chips.
        [TestCase(true, false, 1, true, "40")]
        [TestCase(true, true, 1, false, "40")]
        [TestCase(false, false, 1, false, "40")]
        [TestCase(true, false, 0, true, "0")]
        public void TheLinkRewardIsOfferedOnlyToAnAccountNeverLinked(bool rewards, bool linkedBefore, int kind, bool badge, string amount)
        {
            bool rewardSwitch = GameConfig.GetInstance().rewardSwitch;
            var link = (CommonDefine.RewardType)1;
            AccountRewardManager manager = AccountRewardManager.GetInstance();
            try
            {
                GameConfig.GetInstance().rewardSwitch = rewards;
                manager.rewards[link] = new AccountRewardInfo(1, kind, 0, 40, 1);
                SetTexts(new Dictionary<string, string> { { LabelHelper.CountFormatKey, "{0}" } });
                PlayerData.GetInstance().socialLinked = linkedBefore;
                PanelProfile profile = Profile();
                profile.socialRewardLabel = Label(profile.gameObject, "RewardAmount");
                PanelManager.ShowPanel(profile);
                RunFrames(2);
                Assert.IsTrue(profile.socialConnectButton.activeSelf);
                Assert.AreEqual(badge, profile.socialRewardBadge.activeSelf, "the badge");
                Assert.AreEqual(amount, profile.socialRewardLabel.text);
            }
            finally
            {
                GameConfig.GetInstance().rewardSwitch = rewardSwitch;
                manager.rewards.Remove(link);
            }
        }

        // The ranking place beside the league: 1 to 3 by their own texts, any other numbered, none the placeholder.
        [TestCase(2, "2nd")]
        [TestCase(57, "No. 57")]
        [TestCase(0, PanelProfile.Placeholder)]
        public void TheRankingPlaceReadsAsAPlace(int position, string shown)
        {
            UseEnglishTexts();
            RankManager.Discard();
            RankManager.GetInstance().SetRankingState(new CRankingInfo { rankingType = (RankingType)0, state = RankingState.Active, position = position });
            PanelProfile profile = Profile();
            profile.secondRankTypeLabel = Label(profile.gameObject, "SecondRankType");
            PanelManager.ShowPanel(profile);
            RunFrames(2);
            Assert.AreEqual(shown, profile.secondRankTypeLabel.text);
            RankManager.Discard();
        }

        [Test]
        public void WithoutGamesTheWinRateIsZero()
        {
            Assert.AreEqual(0, PlayRecord.GetInstance().GetGameTotal());
            Assert.AreEqual(0, PlayRecord.GetInstance().GetWinRate());
            PanelProfile profile = Profile();
            PanelManager.ShowPanel(profile);
            RunFrames(2);
            Assert.AreEqual(PanelProfile.RecordKey, profile.recordLabel.text, "drawn without a division by zero");
        }

        [Test]
        public void TheGameServiceButtonsOpenItsScreens()
        {
            PanelProfile profile = Profile();
            PanelManager.ShowPanel(profile);
            RunFrames(2);
            Assert.IsTrue(profile.leaderboardButton.activeSelf && !profile.achievementButton.activeSelf);
            UIEventListener.Get(profile.leaderboardButton).onClick(profile.leaderboardButton);
            UIEventListener.Get(profile.achievementButton).onClick(profile.achievementButton);
            RunFrames(2);
            Assert.IsTrue(log.Exists(line => line.ToLowerInvariant().Contains("leaderboard")), string.Join(" | ", log.ToArray()));
            Assert.IsTrue(log.Exists(line => line.ToLowerInvariant().Contains("achievement")), string.Join(" | ", log.ToArray()));
        }

        ItemCollectionSlot CollectionSlot(GameObject parent)
        {
            GameObject slot = Child(parent, "SlotPrefab");
            ItemCollectionSlot made = slot.AddComponent<ItemCollectionSlot>();
            made.picture = Child(slot, "Picture").AddComponent<UITexture>();
            made.shortNameLabel = Label(slot, "ShortName");
            made.longNameLabel = Label(slot, "LongName");
            made.completedMark = Child(slot, "Done");
            made.progressLabel = Label(slot, "Progress");
            made.currencyReward = Child(slot, "Currency");
            made.ballReward = Child(slot, "Ball");
            made.rewardFrame = Child(slot, "Frame");
            slot.SetActive(false);
            return made;
        }

        // Opening the book brings the items that count hours of play up to the whole hours played
        // (3 h 30 min: 3), capped at each item's goal; items of other kinds keep their progress.
        [Test]
        public void OpeningTheBookSetsThePlayHourItemsToTheWholeHoursPlayed()
        {
            var hours = (CommonDefine.AchievementType)23;
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            table.Add(new AchievementInfo("700", hours, "k700", 10, 1, 0, 5, "Hours 10", "", 0, true, false, true));
            table.Add(new AchievementInfo("701", hours, "k701", 2, 1, 0, 5, "Hours 2", "", 1, true, false, true));
            table.Add(new AchievementInfo("702", hours, "k702", 10, 1, 0, 5, "Hours again", "", 2, true, false, true));
            table.Add(new AchievementInfo("703", (CommonDefine.AchievementType)0, "k703", 10, 1, 0, 5, "Strikes", "", 3, true, false, true));
            AchievementProgress.GetInstance().SetInProgress(new[] { 700, 701, 702, 703 }, new[] { 0, 0, 5, 1 });
            PlayRecord.GetInstance().SetFromLogin(3 * 3600f + 1800f, 0, 0, 0, null, null, null, null, 0, 0, 0, 0);
            GameObject root = Make("PanelItemCollection");
            root.transform.parent = uiCamera.transform;
            PanelItemCollection book = root.AddComponent<PanelItemCollection>();
            book.grid = Child(root, "Grid").AddComponent<UIGrid>();
            book.slotPrefab = CollectionSlot(root).gameObject;
            root.SetActive(false);
            PanelManager.ShowPanel(book);
            RunFrames(2);
            AchievementProgress progress = AchievementProgress.GetInstance();
            Assert.AreEqual(new[] { 3, 2, 3, 1 },
                            new[] { progress.GetProgress("700"), progress.GetProgress("701"), progress.GetProgress("702"), progress.GetProgress("703") });
        }

        [Test]
        public void TwentySixItemsMakeOnePageAndTwentySevenTwo()
        {
            foreach (int[] c in new[] { new[] { 0, 0 }, new[] { 1, 1 }, new[] { 26, 1 }, new[] { 27, 2 }, new[] { 52, 2 }, new[] { 53, 3 } })
                Assert.AreEqual(c[1], PanelItemCollection.PagesFor(c[0]), c[0] + " items");
            Items(27, 1);
            GameObject root = Make("PanelItemCollection");
            root.transform.parent = uiCamera.transform;
            PanelItemCollection book = root.AddComponent<PanelItemCollection>();
            book.nextButton = Button(root, "Next");
            book.previousButton = Button(root, "Previous");
            book.grid = Child(root, "Grid").AddComponent<UIGrid>();
            book.slotPrefab = CollectionSlot(root).gameObject;
            root.SetActive(false);
            PanelManager.ShowPanel(book);
            RunFrames(2);
            Assert.AreEqual(2, book.GetPageCount());
            Assert.AreEqual(26, book.GetSlots().Count);
            Assert.IsTrue(book.nextButton.activeSelf && !book.previousButton.activeSelf);
            var first = book.GetSlots()[0].GetComponent<ItemCollectionSlot>();
            Assert.IsTrue(first.completedMark.activeSelf && first.rewardFrame.activeSelf, "a completed item: mark and frame");
            Assert.IsFalse(first.currencyReward.activeSelf || first.progressLabel.gameObject.activeSelf);
            var second = book.GetSlots()[1].GetComponent<ItemCollectionSlot>();
            Assert.IsTrue(second.currencyReward.activeSelf && !second.completedMark.activeSelf);
            UIEventListener.Get(book.nextButton).onClick(book.nextButton);
            Assert.AreEqual(1, book.GetSlots().Count, "the remainder on the last page");
            Assert.IsTrue(book.previousButton.activeSelf && !book.nextButton.activeSelf);
        }

        [Test]
        public void ANameWiderThan290MovesToTheLongLabel()
        {
            GameObject root = Make("Slot");
            root.transform.parent = uiCamera.transform;
            ItemCollectionSlot slot = CollectionSlot(root);
            slot.gameObject.SetActive(true);
            // The glyph font's advance, measured: a text as wide as 290 and one just wider.
            float one = LabelHelper.MeasureText(slot.shortNameLabel, "W").x / slot.shortNameLabel.transform.localScale.x;
            Assert.Greater(one, 0f);
            float scale = 290f / one;
            for (int i = 0; i < 8 && one * scale != 290f; ++i)
                scale = one * scale > 290f ? scale - scale * 1e-7f : scale + scale * 1e-7f;
            slot.shortNameLabel.transform.localScale = new Vector3(scale, 20f, 1f);
            Assert.AreEqual(290f, LabelHelper.MeasureText(slot.shortNameLabel, "W").x, "printed exactly 290 wide");
            Assert.IsFalse(ItemCollectionSlot.Place(slot.shortNameLabel, slot.longNameLabel, "W"), "290 stays short");
            Assert.IsTrue(slot.shortNameLabel.gameObject.activeSelf && !slot.longNameLabel.gameObject.activeSelf);
            slot.shortNameLabel.transform.localScale = new Vector3(290.5f / one, 20f, 1f);
            Assert.AreEqual(290.5f, LabelHelper.MeasureText(slot.shortNameLabel, "W").x, 1e-3f);
            Assert.IsTrue(ItemCollectionSlot.Place(slot.shortNameLabel, slot.longNameLabel, "W"), "290.5 moves");
            Assert.IsTrue(slot.longNameLabel.gameObject.activeSelf && !slot.shortNameLabel.gameObject.activeSelf);
            Assert.AreEqual("W", slot.longNameLabel.text);
        }
    }
}
