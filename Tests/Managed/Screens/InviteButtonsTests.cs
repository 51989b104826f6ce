using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The invite buttons of the match result, the stage entry and the level-up popup: a linked
    // player's tap sends one app request through the social network's stand-in (its plugin call
    // log), and only a sent one earns 3023 at the game server peer and takes the button (the result,
    // the stage entry) or closes the popup (the level-up); a player without a link is signed in
    // instead.
    [TestFixture]
    public class InviteButtonsTests : SocialStandInFixture
    {
        const int LocalId = 51;
        const int RemoteId = 52;
        const string Sent = "{\"request\":\"3\",\"to\":[\"friend-1\"]}";
        const string Cancelled = "{\"cancelled\":true}";

        void Start(string login, string socialId, string answer)
        {
            Connect(login, LocalId, "");
            Services("plazaPlugin = answer iosAppRequest 2 OnRequestComplete 1:" + answer + "\n");
            GameConfig.GetInstance().rewardSwitch = true;
            PlayerData.GetInstance().socialId = socialId;
        }

        // The panel under the UI camera with the buttons `buttons` gives it, shown by the panel manager.
        T Shown<T>(System.Action<T, GameObject> buttons) where T : PanelBase
        {
            GameObject root = Make(typeof(T).Name);
            root.transform.parent = uiCamera.transform;
            T panel = root.AddComponent<T>();
            buttons(panel, root);
            root.SetActive(false);
            PanelManager.ShowPanel(panel);
            RunFrames(3);
            return panel;
        }

        PanelResult WonResult()
        {
            InGameItemController game = Make("record").AddComponent<InGameItemController>();
            TurnController turns = Make("turns").AddComponent<TurnController>();
            turns.AddOrUpdatePlayer(false, "alice", LocalId, 4, 0, "Alice", 0, "", 1, 1, 0, 3, 0, 0, 0, false, "", false, 0, 0);
            turns.AddOrUpdatePlayer(true, "bob", RemoteId, 6, 0, "Bob", 0, "", 1, 1, 0, 3, 0, 0, 0, false, "", false, 0, 0);
            game.EndGame(150, 120, false, true, LocalId);
            PanelResult result = Shown<PanelResult>((panel, root) =>
            {
                panel.inviteButton = Button(root, "Invite");
                panel.postButton = Button(root, "Post");
            });
            Assert.IsTrue(result.inviteButton.activeSelf, "a winner is offered the invitation");
            return result;
        }

        [TestCase(Sent, true)]
        [TestCase(Cancelled, false)]
        public void TheResultsInviteSendsOneAppRequestAndOnlyASentOneEarns3023AndTakesTheButton(string answer, bool sent)
        {
            Start("inviter", "social-51", answer);
            StageSelection.GetInstance().selectedStageId = 0;
            PlayRecord.Discard();
            PanelResult result = WonResult();
            Click(result.inviteButton);
            StandInFrames.Run(4);
            Settle();
            Localization texts = Localization.instance;
            string request = PluginCalls("iosAppRequest").Single();
            // No game recorded yet: the first invitation text and the two-argument share text (no
            // stage selected: an empty stage name, the local score 150).
            StringAssert.Contains("\"" + texts.Get(PanelResult.InviteFirstTextKey) + "\", null, 0, \"" +
                                    texts.Get(PanelResult.InviteCaptionKey) + "\"", request);
            StringAssert.EndsWith("\"" + texts.Format(PanelResult.ShareFormat2Key, "", 150) + "\", \"" +
                                  texts.Get(PanelResult.InviteTitleKey) + "\")", request);
            Assert.AreEqual(sent ? 1 : 0, Calls(3023).Count);
            Assert.AreEqual(!sent, result.inviteButton.activeSelf);
        }

        [Test]
        public void TheResultsInviteWithoutALinkSignsInInsteadOfInviting()
        {
            Start("unlinked", "", Sent);
            PanelResult result = WonResult();
            Click(result.inviteButton);
            StandInFrames.Run(4);
            Settle();
            Assert.AreEqual(0, PluginCalls("iosAppRequest").Count);
            Assert.AreEqual(0, Calls(3023).Count);
            Assert.IsTrue(result.inviteButton.activeSelf);
        }

        PanelStageEntry StageEntry()
        {
            InGameItemController game = Make("record").AddComponent<InGameItemController>();
            game.EndGame(150, 0, false, true, LocalId);
            return Shown<PanelStageEntry>((panel, root) =>
            {
                panel.inviteButton = Button(root, "Invite");
                panel.postButton = Button(root, "Post");
            });
        }

        // The message carries the last game's score (150); a player without a link is signed in.
        [TestCase("social-51", Sent, true)]
        [TestCase("social-51", Cancelled, false)]
        [TestCase("", Sent, false)]
        public void TheStageEntrysInviteSendsTheScoreTextAndASentOneEarns3023AndTakesTheButton(string socialId, string answer,
                                                                                              bool sent)
        {
            Start("entrant", socialId, answer);
            PanelStageEntry popup = StageEntry();
            Click(popup.inviteButton);
            StandInFrames.Run(4);
            Settle();
            Localization texts = Localization.instance;
            if (socialId == "")
            {
                Assert.AreEqual(0, PluginCalls("iosAppRequest").Count);
                Assert.AreEqual(1, PluginCalls("iosLogin").Count, "without a link the tap signs in for the friends");
            }
            else
            {
                string request = PluginCalls("iosAppRequest").Single();
                StringAssert.Contains("\"" + texts.Format(PanelStageEntry.InviteTextKey, 150) + "\", null, 0, \"\"", request);
                StringAssert.EndsWith("\"" + texts.Get(PanelStageEntry.InviteDataKey) + "\", \"" +
                                      texts.Get(PanelStageEntry.InviteTitleKey) + "\")", request);
            }
            Assert.AreEqual(sent ? 1 : 0, Calls(3023).Count);
            Assert.AreEqual(!sent, popup.inviteButton.activeSelf);
        }

        [TestCase(Sent, true)]
        [TestCase(Cancelled, false)]
        public void TheLevelUpInviteSendsTheLevelTextAndASentOneEarns3023AndCloses(string answer, bool sent)
        {
            Start("climber", "social-51", answer);
            PlayerData.GetInstance().level = 7;
            PanelPopupLevelUp popup = Shown<PanelPopupLevelUp>((panel, root) =>
            {
                panel.inviteButton = Button(root, "Invite");
                panel.postButton = Button(root, "Post");
            });
            Click(popup.inviteButton);
            StandInFrames.Run(4);
            Settle();
            RunPastClips();
            RunFrames(2);
            Localization texts = Localization.instance;
            string request = PluginCalls("iosAppRequest").Single();
            StringAssert.Contains("\"" + texts.Get(PanelPopupLevelUp.InviteTextKey) + "\", null, 0, \"" +
                                    texts.Get(PanelPopupLevelUp.InviteCaptionKey) + "\"", request);
            StringAssert.EndsWith("\"" + texts.Format(PanelPopupLevelUp.LevelTextKey, 7) + "\", \"" +
                                  texts.Get(PanelPopupLevelUp.InviteTitleKey) + "\")", request);
            Assert.AreEqual(sent ? 1 : 0, Calls(3023).Count);
            Assert.AreEqual(!sent, popup.gameObject.activeSelf, "a sent invitation closes the popup");
        }

        // Two taps on the level-up popup's post button before the micro-blog's login answers: the
        // share reward (3035) is asked for once.
        [Test]
        public void TwoPostTapsBeforeTheLoginAnswersAskForTheShareRewardOnce()
        {
            Connect("climber", LocalId, "");
            Services("murmurPlugin = answer _murmurShowOauthLoginDialog 1 loginSucceeded climber\n");
            GameConfig.GetInstance().rewardSwitch = true;
            var sharing = CommonDefine.RewardType.Sharing;
            AccountRewardManager.GetInstance().rewards[sharing] = new AccountRewardInfo((int)sharing, 0, 0, 10, 0);
            try
            {
                PanelPopupLevelUp popup = Shown<PanelPopupLevelUp>((panel, root) =>
                {
                    panel.inviteButton = Button(root, "Invite");
                    panel.postButton = Button(root, "Post");
                });
                Click(popup.postButton);
                Click(popup.postButton);
                StandInFrames.Run(4);
                Settle();
                RunFrames(2);
                Assert.AreEqual(2, PluginCalls("_murmurShowOauthLoginDialog").Count, "each tap opens the login");
                Assert.AreEqual(1, Calls(3035).Count);
            }
            finally
            {
                AccountRewardManager.GetInstance().rewards.Remove(sharing);
            }
        }

        // The result's post without a micro-blog login: the login's success claims the sharing
        // reward (3035) while that account reward can be received, and posts nothing. (limit,
        // receipts, 3035 sent); a step of the periodic table's type 10 is no account reward.
        [TestCase(0, 5, true)]
        [TestCase(2, 1, true)]
        [TestCase(2, 2, false)]
        [TestCase(-1, 0, false)]
        public void TheResultsMicroBlogLoginClaimsTheSharingRewardWhileItCanBeReceived(int limit, int receipts, bool claimed)
        {
            Connect("winner", LocalId, "");
            Services("murmurPlugin = answer _murmurShowOauthLoginDialog 1 loginSucceeded winner\n");
            GameConfig.GetInstance().rewardSwitch = true;
            var sharing = CommonDefine.RewardType.Sharing;
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            if (limit >= 0)
                rewards.rewards[sharing] = new AccountRewardInfo((int)sharing, 0, 0, 10, limit);
            rewards.SetReceived(sharing, receipts);
            rewards.periodicRows[90] = new AccountPeriodicRewardInfo((int)CommonDefine.PeriodicRewardType.MicroBlogLogin, 0, 1, 0, 0, 10);
            rewards.SetState(CommonDefine.PeriodicRewardType.MicroBlogLogin, 1, 0);
            try
            {
                PanelResult result = WonResult();
                Click(result.postButton);
                StandInFrames.Run(4);
                Settle();
                RunFrames(2);
                Assert.AreEqual(1, PluginCalls("_murmurShowOauthLoginDialog").Count, "the tap opens the login");
                Assert.AreEqual(claimed ? 1 : 0, Calls(3035).Count);
                Assert.AreEqual(0, PluginCalls("_murmurPerformRequest").Count, "the login posts nothing");
            }
            finally
            {
                rewards.rewards.Remove(sharing);
                rewards.receivedCounts.Remove(sharing);
                rewards.periodicRows.Remove(90);
                rewards.currentStep.Remove(CommonDefine.PeriodicRewardType.MicroBlogLogin);
                rewards.timer.Remove(CommonDefine.PeriodicRewardType.MicroBlogLogin);
            }
        }
    }
}
