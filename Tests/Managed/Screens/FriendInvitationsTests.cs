using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The friend screen over the friend manager's friends who play and the social network's
    // invitable friends: its two lists and headers, removal, select-all and the search filter.
    [TestFixture]
    public class FriendInvitationsTests : PopupFixture
    {
        PanelFriendInvitations screen;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            Friends(new[] { "p1", "p2" }, new[] { "Anna", "Ben", "Bianca", "Carl" });
        }

        [TearDown]
        public void AClearFriends()
        {
            Friends(new string[0], new string[0]);
            if (UICamera.selectedObject != null)
                UICamera.selectedObject = null;
            CleanPopups();
        }

        static Texture2D sPicture;

        static Texture2D Picture()
        {
            if (sPicture == null)
                sPicture = new Texture2D(2, 2);
            return sPicture;
        }

        static void Friends(string[] playing, string[] invitable)
        {
            FriendManager friends = FriendManager.GetInstance();
            friends.Clear();
            for (int i = 0; i < playing.Length; ++i)
                friends.AddFriend(new SocialFriend(playing[i], "Player " + i, "", false, true, 100 + i, 0));
            SocialManager social = SocialManager.GetInstance();
            social.invitableFriends.Clear();
            foreach (string name in invitable)
                social.invitableFriends.Add(new SocialFriend("id-" + name.ToLowerInvariant(), name, "", false, false, 0, 0));
            // Pictures answer from the cache: no download of the social network's stand-in.
            social.ClearPictures();
            foreach (string id in playing)
                social.pictureCache[id] = Picture();
            foreach (string name in invitable)
                social.pictureCache["id-" + name.ToLowerInvariant()] = Picture();
        }

        GameObject Template(GameObject parent, string name, bool invite)
        {
            GameObject template = Child(parent, name);
            if (invite)
            {
                FriendSlot slot = template.AddComponent<FriendSlot>();
                slot.nameLabel = Label(template, "Name");
                slot.matchInviteButton = Button(template, "Invite");
                slot.firstRequestButton = Button(template, "Request");
                slot.secondRequestButton = Button(template, "Second");
            }
            else
            {
                FriendRequestSlot slot = template.AddComponent<FriendRequestSlot>();
                slot.nameLabel = Label(template, "Name");
                slot.answerButton = Button(template, "Answer");
            }
            return template;
        }

        PanelFriendInvitations Screen()
        {
            LoggingPanel template = Panel("PanelFriendInvitations", null, false);
            GameObject root = template.gameObject;
            KorvaEngine.Object.DestroyImmediate(template);
            screen = root.AddComponent<PanelFriendInvitations>();
            screen.friendTemplate = Template(root, "FriendTemplate", false);
            screen.inviteTemplate = Template(root, "InviteTemplate", true);
            screen.friendGrid = Child(root, "FriendGrid").AddComponent<UIGrid>();
            screen.inviteGrid = Child(root, "InviteGrid").AddComponent<UIGrid>();
            screen.friendHeader = Child(root, "FriendHeader");
            screen.inviteHeader = Child(root, "InviteHeader");
            screen.inviteHeader.SetActive(false);
            screen.selectAllButton = Button(root, "SelectAll");
            GameObject milestone = Child(root, "MilestoneTemplate");
            PeriodicRewardSlot slot = milestone.AddComponent<PeriodicRewardSlot>();
            slot.openMark = Child(milestone, "Open");
            slot.alternativeOpenMark = Child(milestone, "OpenVariant");
            slot.doneMark = Child(milestone, "Done");
            slot.countLabel = Label(milestone, "Count");
            slot.secondCountLabel = Label(milestone, "SecondCount");
            for (int i = 0; i < 3; ++i)
            {
                slot.kindGroups[i] = Child(milestone, "Kind" + i);
                slot.kindAmountLabels[i] = Label(slot.kindGroups[i], "Amount");
            }
            slot.ballGroup = Child(milestone, "Ball");
            slot.ballAmountLabel = Label(slot.ballGroup, "Amount");
            screen.milestoneTemplate = milestone;
            screen.milestoneGrid = Child(root, "MilestoneGrid").AddComponent<UIGrid>();
            screen.linkButton = Button(root, "Link");
            screen.linkButton.transform.localPosition = new Vector3(0f, 250f, 0f);
            GameObject field = Button(root, "Search");
            // Away from the other buttons' place at the centre.
            field.transform.localPosition = new Vector3(0f, -250f, 0f);
            UIInput input = field.AddComponent<UIInput>();
            input.label = Label(field, "SearchText");
            screen.searchField = input;
            PanelManager.ShowPanel(screen);
            for (int i = 0; i < 30 && !screen.IsShown(); ++i)
                RunFrame(FrameSeconds);
            RunFrame(FrameSeconds);
            Assert.IsTrue(screen.IsShown(), "the screen opened");
            return screen;
        }

        static void Rewards(params int[] types)
        {
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            rewards.rewards.Clear();
            rewards.receivedCounts.Clear();
            foreach (int type in types)
                rewards.rewards[(CommonDefine.RewardType)type] = new AccountRewardInfo(type, type == 9 ? 4 : type % 3, 70, 100 * type, 1);
        }

        [Test]
        public void MilestonesListTheInvitationRewardsInTheirCountsOrder()
        {
            GameConfig config = GameConfig.GetInstance();
            bool switchWas = config.rewardSwitch;
            try
            {
                Rewards(9, 4, 5, 6, 7, 8, 10);
                AccountRewardManager.GetInstance().receivedCounts[(CommonDefine.RewardType)5] = 1;
                config.rewardSwitch = false;
                Screen();
                Assert.AreEqual(0, screen.MilestoneSlots.Count, "the switch off creates no milestone");
                screen.Close();
                RunFrames(30);
                config.rewardSwitch = true;
                PanelManager.ShowPanel(screen);
                RunFrames(30);
                Assert.IsFalse(screen.milestoneTemplate.activeSelf);
                var rows = new List<string>();
                foreach (GameObject slotObject in screen.MilestoneSlots)
                {
                    PeriodicRewardSlot slot = slotObject.GetComponent<PeriodicRewardSlot>();
                    string kinds = "";
                    for (int i = 0; i < 3; ++i)
                        kinds += slot.kindGroups[i].activeSelf ? i.ToString() : "-";
                    kinds += slot.ballGroup.activeSelf ? "b" : "-";
                    bool open = slot.openMark.activeSelf || slot.alternativeOpenMark.activeSelf;
                    rows.Add(slotObject.name + " " + slot.Reward.rewardType + " " + (slot.openMark.activeSelf ? "o" : "-") +
                             (slot.alternativeOpenMark.activeSelf ? "v" : "-") + (slot.doneMark.activeSelf ? "d" : "-") + " " + kinds +
                             (open ? " " + slot.countLabel.text + "/" + slot.secondCountLabel.text : ""));
                }
                rows.Sort(System.StringComparer.Ordinal);
                // Ordered by the invitations each needs (3, 5, 10, 20, 30, 40); 5 was received up to its limit.
                CollectionAssert.AreEqual(new[]
                {
                    "slot-000003 4 o-- -1-- 3/3",
                    "slot-000005 5 --d --2-",
                    "slot-000010 6 o-- 0--- 10/10",
                    "slot-000020 7 o-- -1-- 20/20",
                    "slot-000030 8 -v- --2- 30/30",
                    "slot-000040 9 -v- ---b 40/40",
                }, rows, "types 4 to 9, not the sharing reward");
            }
            finally
            {
                config.rewardSwitch = switchWas;
                Rewards();
            }
        }

        [Test]
        public void TheLinkButtonAsksTheNetworkForTheFriendsAndGoes()
        {
            KorvaEngine.Object.DestroyImmediate(Plaza.PluginObjectHost.Host);
            ServiceHost.Configure("plazaPlugin = answer iosLogin 1 OnLogin {\"user_id\":\"42\",\"access_token\":\"t\"}\n");
            try
            {
                bool ready = false;
                PZ.Init(() => ready = true, null, null);
                for (int frame = 0; frame < 10 && !ready; frame++)
                    StandInFrames.Run(1);
                Assert.IsTrue(ready, "the social network's stand-in initialised");
                Assert.IsFalse(PZ.IsLoggedIn);
                Screen();
                Assert.IsTrue(screen.linkButton.activeSelf, "not linked: the link button shows");
                string calls;
                using (var console = new ConsoleCapture())
                {
                    Click(screen.linkButton);
                    StandInFrames.Run(3);
                    calls = console.Text;
                }
                StringAssert.Contains("iosLogin(\"" + SocialRequests.FriendsScope + "\")", calls);
                Assert.IsTrue(PZ.IsLoggedIn, "the stand-in's login answer arrived");
                Assert.IsFalse(screen.linkButton.activeSelf, "answered: the button goes");
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(Plaza.PluginObjectHost.Host);
                ServiceHost.Configure("");
            }
        }

        string Invites()
        {
            var names = new List<string>();
            foreach (GameObject slot in screen.InviteSlots)
                names.Add(slot.GetComponent<FriendSlot>().Entry.displayName);
            names.Sort(System.StringComparer.Ordinal);
            return string.Join(" ", names.ToArray());
        }

        [Test]
        public void TheListsAndHeadersFollowTheFriendsAndRemoval()
        {
            Screen();
            Assert.AreEqual(2, screen.FriendSlots.Count);
            Assert.AreEqual("Anna Ben Bianca Carl", Invites(), "an empty search lists every invitable friend");
            Assert.IsTrue(screen.friendHeader.activeSelf && screen.inviteHeader.activeSelf);
            Assert.IsFalse(screen.friendTemplate.activeSelf || screen.inviteTemplate.activeSelf, "templates hidden");

            string first = screen.FriendSlots[0].name;
            screen.RemoveFriend(first);
            Assert.IsTrue(screen.friendHeader.activeSelf, "one friend left");
            screen.RemoveFriend(screen.FriendSlots[0].name);
            Assert.AreEqual(0, screen.FriendSlots.Count);
            Assert.IsFalse(screen.friendHeader.activeSelf, "the last one gone hides the header");

            FriendSlot anna = screen.InviteSlots.Find(s => s.GetComponent<FriendSlot>().Entry.displayName == "Anna").GetComponent<FriendSlot>();
            Assert.IsFalse(anna.matchInviteButton.activeSelf, "buttons hidden until select-all");
            Click(screen.selectAllButton);
            Assert.IsTrue(screen.SelectAll && anna.matchInviteButton.activeSelf);
            Click(screen.selectAllButton);
            Assert.IsFalse(screen.SelectAll);
            foreach (GameObject slot in screen.InviteSlots)
                Assert.IsFalse(slot.GetComponent<FriendSlot>().matchInviteButton.activeSelf, "twice: none selected");
        }

        // Typing applies at most every 2 s, the last text on the first frame after; a text that
        // matches nobody keeps the list and header as they were.
        [Test]
        public void TheSearchAppliesAtMostEveryTwoSeconds()
        {
            Screen();
            UICamera.selectedObject = screen.searchField.gameObject;
            // The player's on-screen keyboard holds no text headless: the field keeps what the test
            // types while its keyboard polling is off.
            screen.searchField.enabled = false;
            Assert.IsTrue(screen.searchField.selected);
            screen.searchField.text = "b";
            for (int i = 0; i < 110; ++i)
                RunFrame(FrameSeconds);
            Assert.AreEqual("", screen.SearchText, "1.8 s after opening: not yet");
            Assert.AreEqual("Anna Ben Bianca Carl", Invites());
            screen.searchField.text = "bi";
            float start = Time.time;
            while (screen.SearchText == "")
            {
                Assert.Less(Time.time - start, 1f, "the filter applies");
                RunFrame(FrameSeconds);
            }
            Assert.AreEqual("bi", screen.SearchText, "the last text typed");
            Assert.AreEqual("Bianca", Invites(), "ignoring case");

            screen.searchField.text = "ben";
            for (int i = 0; i < 60; ++i)
                RunFrame(FrameSeconds);
            Assert.AreEqual("bi", screen.SearchText, "one second after the last filter: still the old one");
            for (int i = 0; i < 75; ++i)
                RunFrame(FrameSeconds);
            Assert.AreEqual("Ben", Invites());

            screen.searchField.text = "zzz";
            for (int i = 0; i < 130; ++i)
                RunFrame(FrameSeconds);
            Assert.AreEqual("zzz", screen.SearchText);
            Assert.AreEqual("", Invites(), "nobody matches");
            Assert.IsTrue(screen.inviteHeader.activeSelf, "the header stays as it was");
        }
    }
}
