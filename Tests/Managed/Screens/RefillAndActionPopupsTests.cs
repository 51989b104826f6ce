using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The chips refill popup's invite on the social network's stand-in (its plugin call log) and
    // the game server peer, as the game leaves the refill's values (nothing sets them: kind 0, no
    // texts); the action popup's button; the type-1 reward preview of the friend screen.
    [TestFixture]
    public class RefillAndActionPopupsTests : SocialStandInFixture
    {
        const string Sent = "{\"request\":\"3\",\"to\":[\"friend-1\"]}";
        const string Cancelled = "{\"cancelled\":true}";
        readonly TableFiles rewardTables = new TableFiles();

        [TearDown]
        public void ARestoreRewards()
        {
            rewardTables.Remove();
            AccountRewardManager.GetInstance().LoadTables();
        }

        PanelPopupRefillChips Refill(string login, string socialId, string answer)
        {
            Connect(login, 61, "");
            Services("plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:" + answer + "\n" +
                     "plazaPlugin = answer iosLogin 1 OnLogin {\"user_id\":\"42\",\"access_token\":\"t\"}\n");
            GameConfig.GetInstance().rewardSwitch = true;
            PlayerData.GetInstance().socialId = socialId;
            GameObject root = Make("PanelPopupRefillChips");
            root.transform.parent = uiCamera.transform;
            PanelPopupRefillChips popup = root.AddComponent<PanelPopupRefillChips>();
            popup.inviteButton = Button(root, "Invite");
            popup.titleLabel = Child(root, "Title").AddComponent<UILabel>();
            root.SetActive(false);
            PanelManager.ShowPanel(popup);
            RunFrames(3);
            return popup;
        }

        void Invite(PanelPopupRefillChips popup)
        {
            Click(popup.inviteButton);
            StandInFrames.Run(4);
            Settle();
            RunPastClips();
            RunFrames(2);
        }

        [TestCase(Sent, true)]
        [TestCase(Cancelled, false)]
        public void ALinkedInviteSendsTheAppRequestAndOnlyASentOneEarns3023AndCloses(string answer, bool sent)
        {
            UseEnglishTexts();
            PanelPopupRefillChips popup = Refill("refiller", "social-61", answer);
            Assert.AreEqual(Localization.instance.Get(PanelPopupRefillChips.TitleKey), popup.titleLabel.text);
            Invite(popup);
            string request = PluginCalls("iosAppRequest").Single();
            // A refill kind other than 1 or 2: the three texts empty; sent as the player, its recipients left to the dialog.
            StringAssert.StartsWith("iosAppRequest(1, \"\", null, 0, \"\", ", request);
            StringAssert.EndsWith("\"\", \"" + Localization.instance.Get(PanelPopupRefillChips.InvitationTitleKey) + "\")", request);
            Assert.AreEqual(sent ? 1 : 0, Calls(3023).Count);
            Assert.AreEqual(!sent, popup.gameObject.activeSelf, "only a sent invitation closes the popup");
        }

        [Test]
        public void WithoutALinkTheInviteOnlySignsIn()
        {
            PanelPopupRefillChips popup = Refill("unlinked", "", Sent);
            Invite(popup);
            Assert.AreEqual(1, PluginCalls("iosLogin").Count, "the social login and friend list");
            Assert.AreEqual(0, PluginCalls("iosAppRequest").Count);
            Assert.AreEqual(0, Calls(3023).Count);
            Assert.IsTrue(popup.gameObject.activeSelf);
        }

        [Test]
        public void TheActionPopupRunsTheActionLastSetAndNothingWithoutOne()
        {
            GameObject root = Make("PanelActionPopup");
            root.transform.parent = uiCamera.transform;
            PanelActionPopup popup = root.AddComponent<PanelActionPopup>();
            popup.actionButton = Button(root, "Action");
            root.SetActive(false);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Click(popup.actionButton);
            Assert.AreEqual("", Calls(), "no action set: nothing");
            popup.SetAction(Note("first"));
            popup.SetAction(Note("second"));
            Click(popup.actionButton);
            Assert.AreEqual("second", Calls(), "the second action replaced the first");
        }

        [Test]
        public void ABannerShowsWhileItsAnimationPlaysAndThenHides()
        {
            GameObject root = Child(uiCamera.gameObject, "banner");
            Animation animation = root.AddComponent<Animation>();
            animation.AddClip(Clip(0f, 1f), "pop");
            animation.clip = animation.GetClip("pop");
            animation.playAutomatically = false;
            AutoHideBanner banner = root.AddComponent<AutoHideBanner>();
            root.SetActive(false);
            banner.Show(animation);
            RunFrames(2);
            Assert.IsTrue(root.activeSelf && animation.isPlaying, "shown while its clip plays");
            RunPastClips();
            Assert.IsFalse(root.activeSelf, "hidden once the clip has ended");
            banner.Show(null);
            RunFrames(1);
            Assert.IsFalse(root.activeSelf, "without an animation it hides at once");
        }

        RewardPreviewSlot Preview(string rows)
        {
            rewardTables.Write(AccountRewardManager.RewardTableFile, rows);
            AccountRewardManager.GetInstance().LoadTables();
            GameObject root = Child(uiCamera.gameObject, "preview");
            root.SetActive(false);
            RewardPreviewSlot slot = root.AddComponent<RewardPreviewSlot>();
            slot.rewardOnObject = Child(root, "On");
            slot.secondRewardOnObject = Child(root, "On2");
            slot.rewardOffObject = Child(root, "Off");
            slot.generalRewardBlock = Child(root, "General");
            slot.kind1Block = Child(root, "Kind1");
            slot.kind0Icon = Child(root, "Kind0");
            slot.kind2Icon = Child(root, "Kind2");
            slot.generalAmountLabel = Child(root, "Amount").AddComponent<UILabel>();
            slot.kind1AmountLabel = Child(root, "Kind1Amount").AddComponent<UILabel>();
            slot.kind1AmountLabel.text = "kept";
            return slot;
        }

        static string Active(RewardPreviewSlot slot)
        {
            GameObject[] parts = { slot.rewardOnObject, slot.secondRewardOnObject, slot.rewardOffObject, slot.generalRewardBlock,
                                   slot.kind1Block, slot.kind0Icon, slot.kind2Icon };
            return string.Join(" ", parts.Where(p => p.activeSelf).Select(p => p.name).ToArray());
        }

        [Test]
        public void ThePreviewShowsTheTypeOneRewardByKindOrNothingWithoutItsRow()
        {
            UseEnglishTexts();
            GameConfig.GetInstance().rewardSwitch = true;
            RewardPreviewSlot slot = Preview(TableFiles.Rows("<type>1</type><goodsKind>0</goodsKind><amount>1250</amount>"));
            slot.gameObject.SetActive(true);
            Assert.AreEqual("On On2 General Kind0", Active(slot));
            Assert.AreEqual("1250", slot.generalAmountLabel.text);
            Assert.AreEqual("kept", slot.kind1AmountLabel.text, "the other label keeps its text");

            slot.gameObject.SetActive(false);
            rewardTables.Write(AccountRewardManager.RewardTableFile, TableFiles.Rows("<type>2</type><goodsKind>1</goodsKind><amount>5</amount>"));
            AccountRewardManager.GetInstance().LoadTables();
            slot.gameObject.SetActive(true);
            Assert.AreEqual("On On2", Active(slot), "no row of type 1: no reward block");

            GameConfig.GetInstance().rewardSwitch = false;
            slot.Refresh();
            StringAssert.StartsWith("Off", Active(slot));
        }
    }
}
