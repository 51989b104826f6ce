using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;

namespace KorvaGame.Tests
{
    // The free-chips screen and the two invitation popups against the game server peer (its
    // calls read from its log) and the social network's and video plugin's stand-ins (their calls
    // in the plugin call log): the gift's claim, the videos' requests, the reward milestones one
    // change a frame, and friend lists built from copies, so that the social manager's invitable
    // friends and the player's invited ids are never changed by a popup.
    [TestFixture]
    public class FreeChipsTests : StageScreenFixture
    {
        const int LocalId = 31;
        string callLog;
        GameObject pluginBoot;
        GameObject videoHost;
        bool rewardSwitch;
        float timerSeconds;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            rewardSwitch = GameConfig.GetInstance().rewardSwitch;
            timerSeconds = GameConfig.GetInstance().timerSeconds;
            callLog = Path.Combine(Path.GetTempPath(), "korva-free-chips-" + Guid.NewGuid().ToString("N") + ".log");
        }

        [TearDown]
        public void AStopServices()
        {
            GameConfig.GetInstance().rewardSwitch = rewardSwitch;
            GameConfig.GetInstance().timerSeconds = timerSeconds;
            if (pluginBoot != null)
                KorvaEngine.Object.DestroyImmediate(pluginBoot);
            if (videoHost != null)
                KorvaEngine.Object.DestroyImmediate(videoHost);
            ReelImpactPlugin.campaignsReady = false;
            ReelImpactPlugin.showing = false;
            Time.timeScale = 1f;
            AudioListener.volume = 1f;
            AudioListener.pause = false;
            SocialManager social = SocialManager.GetInstance();
            social.invitableFriends.Clear();
            social.friends.Clear();
            social.pictureCache.Clear();
            social.giftLog.Clear();
            social.friendListLoaded = false;
            KorvaEngine.Object.DestroyImmediate(social.gameObject);
            if (PluginObjectHost.Host != null)
                KorvaEngine.Object.DestroyImmediate(PluginObjectHost.Host);
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            for (int type = 4; type <= 11; ++type)
                rewards.rewards.Remove((CommonDefine.RewardType)type);
            rewards.receivedCounts.Clear();
            ServiceHost.Configure("");
            File.Delete(callLog);
            AStopPeer();
        }

        // The stand-ins' scripted answers, every plugin call logged; the social network
        // initialised (its first request is number 1).
        void Services(string settings)
        {
            ServiceHost.Configure("pluginCallLog = " + callLog + "\n" + settings);
            bool ready = false;
            SocialManager.GetInstance().Init(() => ready = true);
            for (int frame = 0; frame < 10 && !ready; frame++)
                StandInFrames.Run(1);
            Assert.IsTrue(ready, "the social network's initialisation");
        }

        List<string> PluginCalls(string entryPoint)
        {
            if (!File.Exists(callLog))
                return new List<string>();
            return File.ReadAllLines(callLog).Where(line => line.StartsWith(entryPoint + "(")).ToList();
        }

        static string AppRequestAnswer(string recipients)
        {
            return "plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:{\"request\":\"9\",\"to\":[" + recipients + "]}\n";
        }

        // Friends f0.. (named "Friend n") who can be invited, their pictures known.
        static List<string> Invitable(int count)
        {
            SocialManager social = SocialManager.GetInstance();
            var picture = new Texture2D(2, 2);
            var ids = new List<string>();
            for (int i = 0; i < count; ++i)
            {
                string id = "f" + i;
                social.invitableFriends.Add(new SocialFriend(id, "Friend " + i, "", false, false, 0, 0));
                social.pictureCache[id] = picture;
                ids.Add(id);
            }
            return ids;
        }

        static string Snapshot()
        {
            return string.Join(",", SocialManager.GetInstance().InvitableFriends.Select(f => f.userId).ToArray()) + " | " +
                   string.Join(",", PlayerData.GetInstance().invitedSocialIds.ToArray());
        }

        UICheckbox Check(GameObject parent, string name)
        {
            return Child(parent, name).AddComponent<UICheckbox>();
        }

        UIGrid Grid(GameObject parent, string name)
        {
            return Child(parent, name).AddComponent<UIGrid>();
        }

        GameObject InviteTemplate(GameObject parent)
        {
            GameObject template = Child(parent, "InviteSlot");
            FreeChipsInviteSlot slot = template.AddComponent<FreeChipsInviteSlot>();
            slot.check = Check(template, "Check");
            slot.clickTarget = Button(template, "Row");
            return template;
        }

        GameObject MilestoneTemplate(GameObject parent)
        {
            GameObject template = Child(parent, "Milestone");
            PeriodicRewardSlot slot = template.AddComponent<PeriodicRewardSlot>();
            slot.doneMark = Child(template, "Done");
            slot.openMark = Child(template, "Open");
            return template;
        }

        PanelFreeChips FreeChips()
        {
            PanelFreeChips panel = PanelOf<PanelFreeChips>("free chips");
            GameObject root = panel.gameObject;
            panel.tab0Button = Button(root, "Tab0");
            panel.tab1Button = Button(root, "Tab1");
            panel.offerGrid = Grid(root, "Offers");
            panel.videoRowA = Child(root, "VideoRowA");
            panel.videoRowB = Child(root, "VideoRowB");
            panel.giftButton = Button(root, "Gift");
            panel.videoButtonA = Button(panel.videoRowA, "VideoA");
            panel.videoButtonB = Button(panel.videoRowB, "VideoB");
            panel.rewardEffect = Child(root, "Effect");
            panel.rewardAmountLabel = Label(root, "Amount");
            panel.notReadyPanel = PlainPopup("not ready");
            panel.tab1Root = Child(root, "Tab1Root");
            panel.inviteGrid = Grid(panel.tab1Root, "Invites");
            panel.inviteSlotPrefab = InviteTemplate(panel.tab1Root);
            panel.rewardGrid = Grid(panel.tab1Root, "Rewards");
            panel.rewardSlotPrefab = MilestoneTemplate(panel.tab1Root);
            panel.selectAllCheck = Check(panel.tab1Root, "SelectAll");
            panel.sendButton = Button(panel.tab1Root, "Send");
            return panel;
        }

        static List<string> Args(List<string> calls)
        {
            return calls.Select(line =>
            {
                int start = line.IndexOf("\"args\": ", StringComparison.Ordinal) + 8;
                int end = line.IndexOf(']', start);
                return line.Substring(start, end - start + 1);
            }).ToList();
        }

        [Test]
        public void AReadyGiftIsClaimedWithItsRequestElseTheNotReadyPanelOpens()
        {
            Connect("gift", LocalId, ", \"replies\": {\"3018\": [[4030, [true, 0]]]}");
            Services("");
            GameConfig.GetInstance().timerSeconds = 600f;
            PanelFreeChips panel = FreeChips();
            PlayerData.GetInstance().timerEnd = 0f;
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            Assert.IsFalse(panel.rewardEffect.activeSelf);
            Click(panel.giftButton);
            RunFramesUntil(() => panel.rewardEffect.activeSelf, "the server's 4030");
            CollectionAssert.AreEqual(new[] { "[0]" }, Args(Calls(3018)));
            Assert.IsFalse(PlayerData.GetInstance().IsTimerDone(), "4030 restarted the gift's timer");
            RunFrames(2);
            Click(panel.giftButton);
            Settle();
            Assert.AreEqual(1, Calls(3018).Count, "a gift not ready sends nothing");
            Assert.IsTrue(panel.notReadyPanel.gameObject.activeSelf, "the not-ready panel");
        }

        [Test]
        public void AWatchedVideoSendsItsButtonsRequestASkippedOneNothingAndAReopeningListensOnce()
        {
            Connect("video", LocalId, "");
            Services("reelImpactPlugin = answer init 1 onCampaignsAvailable\n" +
                     "reelImpactPlugin = result canShowImpact yes\n" +
                     "reelImpactPlugin = result canShowCampaigns yes\n" +
                     "reelImpactPlugin = result showImpact yes\n" +
                     "reelImpactPlugin = answer showImpact 1 onVideoCompleted chips;false\n" +
                     "reelImpactPlugin = answer showImpact 1 onImpactClose\n");
            pluginBoot = new GameObject("boot");
            pluginBoot.AddComponent<PluginManager>();
            videoHost = new GameObject("ReelImpactHost");
            videoHost.AddComponent<ReelImpactPlugin>();
            GameConfig config = GameConfig.GetInstance();
            config.Set("VideoRewardsEnabled", "1");
            try
            {
                StandInFrames.Run(3);
                Assert.IsTrue(PluginManager.Instance.GetVideoAdManager().CanShowVideo(), "campaigns are ready");
                PanelFreeChips panel = FreeChips();
                PanelManager.ShowPanel(panel);
                RunFrames(2);
                Assert.IsTrue(panel.videoRowA.activeSelf && panel.videoRowB.activeSelf, "videos can show: both rows");
                // A second opening without a close between: the handlers must not be there twice.
                panel.OnOpen(false);
                Click(panel.videoButtonA);
                StandInFrames.Run(3);
                Click(panel.videoButtonB);
                StandInFrames.Run(3);
                Settle();
                Assert.AreEqual(1, Calls(3039).Count, "video A watched once: one 3039");
                Assert.AreEqual(1, Calls(3052).Count, "video B: one 3052");

                ServiceHost.Configure("pluginCallLog = " + callLog + "\n" +
                                      "reelImpactPlugin = result canShowImpact yes\nreelImpactPlugin = result canShowCampaigns yes\n" +
                                      "reelImpactPlugin = answer showImpact 1 onVideoCompleted chips;true\n" +
                                      "reelImpactPlugin = answer showImpact 1 onImpactClose\n");
                Click(panel.videoButtonA);
                StandInFrames.Run(3);
                Settle();
                Assert.AreEqual(1, Calls(3039).Count, "a skipped video sends nothing");
                Assert.AreEqual(3, PluginCalls("showImpact").Count);
                panel.Close();
                RunPastClips();
                Click(panel.videoButtonA);
                ReelImpactPlugin.videoCompletedHandler("chips", false);
                Settle();
                Assert.AreEqual(1, Calls(3039).Count, "closed: no longer listening");
            }
            finally
            {
                config.Set("VideoRewardsEnabled", "0");
            }
        }

        [Test]
        public void TwoMilestoneChangesArePickedUpOverTwoFrames()
        {
            Connect("milestones", LocalId, "");
            Services("");
            GameConfig.GetInstance().rewardSwitch = true;
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            rewards.rewards[CommonDefine.RewardType.Invited3] = new AccountRewardInfo(4, 1, 0, 100, 1);
            rewards.rewards[CommonDefine.RewardType.Invited5] = new AccountRewardInfo(5, 1, 0, 200, 1);
            PanelFreeChips panel = FreeChips();
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            Click(panel.tab1Button);
            RunFrames(1);
            Assert.AreEqual(1, panel.CurrentTab);
            Assert.AreEqual(2, panel.RewardSlots.Count, "one slot per reward row");
            var first = new List<GameObject>(panel.RewardSlots);
            RunFrames(1);
            CollectionAssert.AreEqual(first, panel.RewardSlots, "nothing changed: not rebuilt");
            rewards.SetReceived(CommonDefine.RewardType.Invited3, 1);
            rewards.SetReceived(CommonDefine.RewardType.Invited5, 1);
            RunFrames(1);
            var second = new List<GameObject>(panel.RewardSlots);
            Assert.IsFalse(second.Intersect(first).Any(), "the first change rebuilt the list");
            RunFrames(1);
            var third = new List<GameObject>(panel.RewardSlots);
            Assert.IsFalse(third.Intersect(second).Any(), "the second change rebuilt it in the next frame");
            RunFrames(1);
            CollectionAssert.AreEqual(third, panel.RewardSlots, "both taken: no more rebuilding");
            Assert.IsTrue(third.All(slot => slot.GetComponent<PeriodicRewardSlot>().doneMark.activeSelf), "both received");
        }

        [Test]
        public void TabOneListsFiftyUninvitedFriendsCheckedAndInvitesTheCheckedOnesInOneRequest()
        {
            Connect("tab1", LocalId, "");
            Services(AppRequestAnswer("\"f3\",\"f7\""));
            List<string> ids = Invitable(61);
            PlayerData player = PlayerData.GetInstance();
            player.invitedSocialIds.Add("f0");
            player.invitedSocialIds.Add("other");
            string before = Snapshot();
            PanelFreeChips panel = FreeChips();
            PanelManager.ShowPanel(panel);
            RunFrames(2);
            Click(panel.tab1Button);
            RunFrames(1);
            List<string> listed = panel.InviteSlots.Select(slot => slot.name).ToList();
            CollectionAssert.AreEqual(ids.Skip(1).Take(50).ToList(), listed, "the first 50 not invited, f0 left out");
            Assert.IsTrue(panel.InviteSlots.All(slot => slot.GetComponent<FreeChipsInviteSlot>().IsChecked()), "all checked");
            Assert.AreEqual(before, Snapshot(), "the social lists and invited ids as they were");

            foreach (GameObject slot in panel.InviteSlots)
            {
                string id = slot.name;
                slot.GetComponent<FreeChipsInviteSlot>().SetChecked(id == "f3" || id == "f7");
            }
            Click(panel.sendButton);
            StandInFrames.Run(4);
            List<string> requests = PluginCalls("iosAppRequest");
            Assert.AreEqual(1, requests.Count, "one app request");
            StringAssert.Contains("[\"f3\",\"f7\"], 2,", requests[0]);
            CollectionAssert.IsSubsetOf(new[] { "f3", "f7" }, player.invitedSocialIds, "the answer's recipients invited");
            List<string> after = panel.InviteSlots.Select(slot => slot.name).ToList();
            CollectionAssert.DoesNotContain(after, "f3");
            CollectionAssert.DoesNotContain(after, "f7");
            Assert.AreEqual(50, after.Count, "rebuilt from the remaining friends");
            Assert.IsFalse(panel.InviteSlots.Any(slot => slot.GetComponent<FreeChipsInviteSlot>().IsChecked()), "all unchecked");
            Assert.AreEqual(61, SocialManager.GetInstance().InvitableFriends.Count, "still every invitable friend");
            Settle();
            Assert.AreEqual(1, Calls(3019).Count, "the new invitations told to the server");
        }

        PanelPopupSelectFriends SelectFriends()
        {
            PanelPopupSelectFriends popup = PanelOf<PanelPopupSelectFriends>("select friends");
            GameObject root = popup.gameObject;
            popup.friendGrid = Grid(root, "Friends");
            GameObject template = Child(root, "FriendSlot");
            PanelPopupSelectFriendsSlot slot = template.AddComponent<PanelPopupSelectFriendsSlot>();
            slot.check = Check(template, "Check");
            slot.clickTarget = Button(template, "Row");
            popup.friendSlotPrefab = template;
            popup.selectAllCheck = Check(root, "SelectAll");
            popup.selectAllButton = Button(root, "SelectAllButton");
            popup.inviteButton = Button(root, "Invite");
            return popup;
        }

        static void RunUntilBuilt(PanelPopupSelectFriends popup)
        {
            RunFrames(1);
            RunFramesUntil(() => !popup.IsBuilding(), "the list");
        }

        [Test]
        public void SelectFriendsListsFiftyOfSixtyCheckedNeverAnInvitedOneAndLeavesTheListsAlone()
        {
            Connect("select", LocalId, "");
            Services(AppRequestAnswer("\"f10\""));
            List<string> ids = Invitable(60);
            PlayerData player = PlayerData.GetInstance();
            var invited = new[] { "f0", "f5", "f59" };
            player.invitedSocialIds.AddRange(invited);
            string before = Snapshot();
            PanelPopupSelectFriends popup = SelectFriends();
            for (int round = 0; round < 3; ++round)
            {
                PanelManager.ShowPanel(popup);
                RunUntilBuilt(popup);
                List<string> listed = popup.FriendSlots.Select(slot => slot.name).ToList();
                Assert.AreEqual(50, listed.Count, "50 of the 57 not invited");
                Assert.AreEqual(50, listed.Distinct().Count(), "each friend once");
                CollectionAssert.IsSubsetOf(listed, ids.Except(invited).ToList(), "an invited friend is never listed");
                Assert.IsTrue(popup.FriendSlots.All(slot => slot.GetComponent<PanelPopupSelectFriendsSlot>().IsChecked()), "all checked");
                Assert.IsTrue(ScreenSlots.IsChecked(popup.selectAllCheck));
                Assert.AreEqual(before, Snapshot(), "the social lists and invited ids as they were");
                popup.Close();
                RunPastClips();
            }

            PanelManager.ShowPanel(popup);
            RunUntilBuilt(popup);
            popup.selectAllCheck.isChecked = false;
            Click(popup.selectAllButton);
            Assert.IsFalse(popup.FriendSlots.Any(slot => slot.GetComponent<PanelPopupSelectFriendsSlot>().IsChecked()), "select-all off");
            Click(popup.inviteButton);
            StandInFrames.Run(3);
            Assert.AreEqual(0, PluginCalls("iosAppRequest").Count, "nobody checked: no request");
            GameObject chosen = popup.FriendSlots[0];
            chosen.GetComponent<PanelPopupSelectFriendsSlot>().SetChecked(true);
            Click(popup.inviteButton);
            StandInFrames.Run(4);
            RunPastClips();
            List<string> requests = PluginCalls("iosAppRequest");
            Assert.AreEqual(1, requests.Count);
            StringAssert.Contains("[\"" + chosen.name + "\"], 1,", requests[0]);
            Assert.IsFalse(popup.gameObject.activeSelf, "the answer closes the popup");
        }

        // 120 friends: the examined 80 start at random within the first 40, so positions 39 to 79
        // are always examined; the invited ones there never appear. At most 50 are listed, one
        // slot a frame, from copies of the lists.
        [Test]
        public void SelectFriendsOfAHundredAndTwentyListsFiftyOneAFrameWithoutTheInvitedOfTheWindow()
        {
            Connect("select", LocalId, "");
            Services(AppRequestAnswer("\"f10\""));
            List<string> ids = Invitable(120);
            PlayerData player = PlayerData.GetInstance();
            List<string> invited = Enumerable.Range(40, 40).Where(i => i % 2 == 0).Select(i => "f" + i).ToList();
            player.invitedSocialIds.AddRange(invited);
            string before = Snapshot();
            PanelPopupSelectFriends popup = SelectFriends();
            for (int seed = 1; seed <= 3; ++seed)
            {
                KorvaEngine.Random.seed = seed;
                PanelManager.ShowPanel(popup);
                var counts = new List<int>();
                RunFrames(1);
                RunFramesUntil(() => { counts.Add(popup.FriendSlots.Count); return !popup.IsBuilding(); }, "the list");
                for (int i = 1; i < counts.Count; ++i)
                    Assert.LessOrEqual(counts[i] - counts[i - 1], 1, "one slot a frame");
                List<string> listed = popup.FriendSlots.Select(slot => slot.name).ToList();
                Assert.AreEqual(50, listed.Count);
                Assert.AreEqual(50, listed.Distinct().Count());
                CollectionAssert.IsSubsetOf(listed, ids);
                CollectionAssert.IsEmpty(listed.Intersect(invited).ToList(), "an invited friend of the window is never listed");
                Assert.AreEqual(before, Snapshot(), "the social list and the invited ids as they were");
                popup.Close();
                RunPastClips();
            }
        }

        [Test]
        public void SelectFriendsWithNoFriendsListsNothingAndInvitesNobody()
        {
            Connect("nobody", LocalId, "");
            Services("");
            PanelPopupSelectFriends popup = SelectFriends();
            PanelManager.ShowPanel(popup);
            RunUntilBuilt(popup);
            Assert.AreEqual(0, popup.FriendSlots.Count);
            Click(popup.inviteButton);
            StandInFrames.Run(3);
            Assert.AreEqual(0, PluginCalls("iosAppRequest").Count);
            Assert.IsTrue(popup.gameObject.activeSelf);
        }

        [TestCase("{\"request\":\"9\",\"to\":[\"f1\"]}", false)]
        [TestCase("{\"cancelled\":true}", true)]
        [TestCase("{\"error\":\"no network\"}", true)]
        public void AnInvitationTakesItsSlotOnlyWhenSent(string answer, bool kept)
        {
            Connect("one by one", LocalId, "");
            Services("plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:" + answer + "\n");
            List<string> ids = Invitable(70);
            PlayerData.GetInstance().invitedSocialIds.Add("f0");
            string before = Snapshot();
            PanelPopupInviteFriends popup = PanelOf<PanelPopupInviteFriends>("invite friends");
            popup.friendGrid = Grid(popup.gameObject, "Friends");
            GameObject template = Child(popup.gameObject, "FriendSlot");
            template.AddComponent<PanelPopupInviteFriendsSlot>().inviteButton = Button(template, "Invite");
            popup.friendSlotPrefab = template;
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            CollectionAssert.AreEqual(ids.Skip(1).Take(50).ToList(), popup.FriendSlots.Select(slot => slot.name).ToList(),
                                      "50 of the 69 not invited");
            Assert.AreEqual(before, Snapshot(), "built from copies");
            GameObject row = popup.FriendSlots.First(slot => slot.name == "f1");
            Click(row.GetComponent<PanelPopupInviteFriendsSlot>().inviteButton);
            StandInFrames.Run(4);
            Assert.AreEqual(1, PluginCalls("iosAppRequest").Count);
            Assert.AreEqual(kept, popup.FriendSlots.Any(slot => slot.name == "f1"));
            Assert.AreEqual(70, SocialManager.GetInstance().InvitableFriends.Count);
            Assert.AreEqual(!kept, PlayerData.GetInstance().invitedSocialIds.Contains("f1"));
        }
    }
}
