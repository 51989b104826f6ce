using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The stage entry popup on a Python-written fee table against the game server peer (its calls
    // read from its log): the fee paid or the shop of its currency, a video that enters only when
    // the popup showed it, the micro-blog login's 3035 and the post's 3041 (the result sharer's own
    // reply ignored), and the banner's flag through the popup's opening.
    [TestFixture]
    public class StageEntryTests : StageScreenFixture
    {
        const int LocalId = 22;
        bool rewardSwitch;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            rewardSwitch = GameConfig.GetInstance().rewardSwitch;
        }

        [TearDown]
        public void ARestoreRewardSwitch()
        {
            GameConfig.GetInstance().rewardSwitch = rewardSwitch;
            AStopPeer();
        }

        // Stage 30 costs 250 of currency 1, stage 31 80 of currency 0; the micro-blog login reward
        // (type 10) and the timed share reward (type 0) have one step each.
        void Prepare(int stageId)
        {
            WriteTable(StageInfoManager.StageTableFile, TableFiles.Rows(
                "<id>30</id><kind>1</kind><value3>1</value3><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>",
                "<id>31</id><kind>1</kind><value3>2</value3><lowestLevel>1</lowestLevel><highestLevel>99</highestLevel>"));
            WriteTable(StageInfoManager.EntryFeeTableFile, TableFiles.Rows(
                "<stage>30</stage><playCount>1</playCount><count>1</count><amount>250</amount>",
                "<stage>31</stage><playCount>1</playCount><count>0</count><amount>80</amount>"));
            WriteTable(StageInfoManager.ModeTableFile, TableFiles.Rows("<stage>30</stage><mode1>1</mode1>"));
            WriteTable(AccountRewardManager.PeriodicTableFile, TableFiles.Rows(
                "<id>1</id><type>0</type><waitDays>1</waitDays><step>1</step><goodsKind>1</goodsKind><amount>5</amount>",
                "<id>2</id><type>10</type><step>1</step><goodsKind>0</goodsKind><amount>7</amount>"));
            StageInfoManager.GetInstance().LoadTables();
            AccountRewardManager.GetInstance().LoadTables();
            StageSelection.GetInstance().SelectStage(stageId);

            Connect("entrant", LocalId, "");
            MakePhases();
            MakeShop();
        }

        PanelStageEntry Popup(bool animated)
        {
            GameObject root = Child(uiCamera.gameObject, "stage entry");
            root.SetActive(false);
            if (animated)
                root.AddComponent<Animation>().AddClip(Clip(0f, 1f), "open");
            PanelStageEntry popup = root.AddComponent<PanelStageEntry>();
            if (animated)
                popup.openClip = "open";
            popup.playButtonA = Button(root, "PlayA");
            popup.postButton = Button(root, "Post");
            popup.feeIcon1Currency0 = Child(root, "Fee0");
            popup.feeIcon1Currency1 = Child(root, "Fee1");
            popup.videoAvailableObject = Child(root, "VideoOn");
            popup.videoUnavailableObject = Child(root, "VideoOff");
            return popup;
        }

        [TestCase(30, 0L, 250L, -1)]
        [TestCase(30, 0L, 249L, (int)ShopUI.State.Currency1)]
        [TestCase(31, 80L, 0L, -1)]
        [TestCase(31, 79L, 0L, (int)ShopUI.State.Currency0)]
        public void PlayEntersWithABalanceEqualToTheFeeElseOpensItsCurrencysShop(int stageId, long currency0, long currency1, int shopState)
        {
            Prepare(stageId);
            PlayerData.GetInstance().currency0 = currency0;
            PlayerData.GetInstance().money = currency1;
            PanelStageEntry popup = Popup(false);
            popup.Open();
            RunFrames(2);
            Assert.AreEqual(stageId == 31, popup.feeIcon1Currency0.activeSelf, "the fee's currency mark");
            Assert.AreEqual(stageId == 30, popup.feeIcon1Currency1.activeSelf);
            Click(popup.playButtonA);
            RunFrames(1);
            if (shopState < 0)
            {
                Assert.AreEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase());
                Assert.IsFalse(shopUi.IsOpen());
            }
            else
            {
                Assert.AreNotEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase());
                CollectionAssert.AreEqual(new[] { shopState }, shopUi.GetHistory());
            }
        }

        // The play button's sparks started listening before the popup did: the popup's binding
        // keeps them, and they fly though the phase change closes the button at once.
        [Test]
        public void ThePlayButtonsSparksFlyAsThePhaseChanges()
        {
            Prepare(30);
            PlayerData.GetInstance().money = 250;
            PanelStageEntry popup = Popup(false);
            GameObject sparks = Make("sparks", typeof(ParticleSystem));
            ParticleSystem system = sparks.GetComponent<ParticleSystem>();
            system.playOnAwake = false;
            system.Stop();
            popup.playButtonB = Button(Make("holder"), "PlayB");
            popup.playButtonB.AddComponent<ClickParticlePlayer>().particles = new[] { system };
            RunFrames(1);
            popup.Open();
            RunFrames(2);
            Click(popup.playButtonB);
            RunFrames(1);
            Assert.AreEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase());
            Assert.IsTrue(system.isPlaying, "the sparks of the play that entered");
        }

        // The plugin's "k;false" of a video the popup did not show (the shop's offer) is not its.
        [Test]
        public void AVideoThePopupDidNotShowDoesNotEnter()
        {
            Prepare(30);
            PanelStageEntry popup = Popup(false);
            popup.Open();
            RunFrames(2);
            Assert.IsFalse(popup.IsWaitingForVideo());
            ReelImpactPlugin plugin = Make("video plugin").AddComponent<ReelImpactPlugin>();
            new VideoAdManager();
            var heard = new List<string>();
            Action<string, bool> listener = (key, skipped) => heard.Add(key + ";" + skipped);
            VideoAdManager.onVideoCompleted += listener;
            try
            {
                plugin.onVideoCompleted("k;false");
            }
            finally
            {
                VideoAdManager.onVideoCompleted -= listener;
            }
            CollectionAssert.AreEqual(new[] { "k;False" }, heard, "the plugin's answer reached the video event");
            RunFrames(2);
            Assert.AreNotEqual((int)CommonDefine.Phase.StageReady, phases.GetCurrentPhase(), "not waiting: nothing starts");
            Settle();
            Assert.AreEqual(0, Calls(3003).Count);
        }

        [Test]
        public void TheMicroBlogLoginClaimsItsRewardAndOnlyAnotherPostsReplyCounts()
        {
            Prepare(30);
            GameConfig.GetInstance().rewardSwitch = true;
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            rewards.SetState(CommonDefine.PeriodicRewardType.MicroBlogLogin, 1, 0);
            PanelStageEntry popup = Popup(false);
            popup.Open();
            RunFrames(2);
            popup.OnShareLoginSucceeded("user");
            Settle();
            Assert.AreEqual(0, Calls(3035).Count, "a periodic step of type 10 is no sharing reward");

            var sharing = CommonDefine.RewardType.Sharing;
            rewards.rewards[sharing] = new AccountRewardInfo((int)sharing, 0, 0, 7, 1);
            try
            {
                popup.OnShareLoginSucceeded("user");
                Settle();
                Assert.AreEqual(1, Calls(3035).Count, "the sharing reward can be received: 3035");
                rewards.CountReceived(sharing);
                popup.OnShareLoginSucceeded("user");
                Settle();
                Assert.AreEqual(1, Calls(3035).Count, "received up to its limit: nothing sent");
            }
            finally
            {
                rewards.rewards.Remove(sharing);
                rewards.receivedCounts.Remove(sharing);
            }

            string kept = ShareHelper.lastPostedText;
            ShareHelper.lastPostedText = ShareHelper.expectedTextStart + "120 on Lane 3!#bowling";
            try
            {
                var own = new Dictionary<string, object> { { ShareHelper.StatusTextMember, ShareHelper.lastPostedText + " https://pic.example/7" } };
                popup.OnSharePosted(own);
                Settle();
                Assert.AreEqual(0, Calls(3041).Count, "the result sharer's own reply is not this popup's post");
                Assert.IsTrue(popup.postButton.activeSelf);
            }
            finally
            {
                ShareHelper.lastPostedText = kept;
            }
            popup.OnSharePosted(new Dictionary<string, object> { { ShareHelper.StatusTextMember, "another text" } });
            Settle();
            List<string> posts = Calls(3041);
            Assert.AreEqual(1, posts.Count, "the share reward pends in slot 0: 3041");
            StringAssert.Contains("\"args\": [0]", posts[0]);
            Assert.IsFalse(popup.postButton.activeSelf, "posted: the button hides");
        }

        // The popup's own post begins as the result sharer's text does (the game's English texts:
        // "I bowled {0} today!" and "I bowled {1} on {0}!"): its reply is the popup's, and claims.
        [TestCase(false)]
        [TestCase(true)]
        public void APostThatBeginsAsTheSharersTextClaimsItsReward(bool sharerPosted)
        {
            Prepare(30);
            GameConfig.GetInstance().rewardSwitch = true;
            AccountRewardManager.GetInstance().SetState(CommonDefine.PeriodicRewardType.Timed, 1, 0);
            string start = ShareHelper.expectedTextStart;
            SetTexts(new Dictionary<string, string> { { PanelStageEntry.PostFormatKey, start + "{0} today!" },
                                                       { PanelStageEntry.PostSuffixKey, " #bowling" } });
            string posted = start + "0 today! #bowling";
            string kept = ShareHelper.lastPostedText;
            ShareHelper.lastPostedText = sharerPosted ? start + "187 on Lane 3!#bowling" : null;
            ServiceHost.Configure("murmurPlugin = result _murmurIsLoggedIn yes\n" +
                                  "murmurPlugin = answer _murmurPerformRequest 1 requestSucceeded {\"text\": \"" + posted + "\"}\n");
            try
            {
                PanelStageEntry popup = Popup(false);
                popup.Open();
                RunFrames(2);
                Click(popup.postButton);
                StandInFrames.Run(4);
                Settle();
                List<string> claims = Calls(3041);
                Assert.AreEqual(1, claims.Count, "the reply to this popup's post claims the share reward");
                StringAssert.Contains("\"args\": [0]", claims[0]);
                Assert.IsFalse(popup.postButton.activeSelf, "posted: the button hides");
            }
            finally
            {
                ShareHelper.lastPostedText = kept;
                ServiceHost.Configure("");
            }
        }

        // The stage reward badge shows the account reward of type 3 (the result's and level-up's
        // invite reward) by its kind and amount; the periodic table's step of type 3 is none.
        [TestCase(true, false, "Kind1", "450")]
        [TestCase(false, true, null, null)]
        public void TheStageRewardBadgeIsTheAccountRewardOfTypeThree(bool accountRow, bool periodicStep, string kinds, string amount)
        {
            Prepare(30);
            GameConfig.GetInstance().rewardSwitch = true;
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            var invite = PanelPopupLevelUp.InviteRewardType;
            if (accountRow)
                rewards.rewards[invite] = new AccountRewardInfo((int)invite, 1, 0, 450, 0);
            if (periodicStep)
            {
                rewards.periodicRows[91] = new AccountPeriodicRewardInfo((int)CommonDefine.PeriodicRewardType.Stage, 0, 1, 2, 0, 40);
                rewards.SetState(CommonDefine.PeriodicRewardType.Stage, 1, 0);
            }
            try
            {
                PanelStageEntry popup = Popup(false);
                GameObject root = popup.gameObject;
                popup.stageRewardLabel = Label(root, "StageReward");
                popup.stageRewardKinds = new[] { Child(root, "Kind0"), Child(root, "Kind1"), Child(root, "Kind2") };
                popup.Open();
                RunFrames(2);
                Assert.AreEqual(amount != null, popup.stageRewardLabel.gameObject.activeSelf, "the badge");
                if (amount != null)
                {
                    Assert.AreEqual(kinds, string.Join(" ", System.Array.FindAll(popup.stageRewardKinds, k => k.activeSelf)
                                                                .Select(k => k.name).ToArray()));
                    Assert.AreEqual(amount, popup.stageRewardLabel.text);
                }
            }
            finally
            {
                rewards.rewards.Remove(invite);
                rewards.periodicRows.Remove(91);
            }
        }

        [Test]
        public void TheBannerFlagHoldsWhileThePopupOpensAndClearsOnItsFirstIdleFrame()
        {
            Prepare(30);
            PanelStageEntry popup = Popup(true);
            popup.Open();
            RunFrames(1);
            Assert.IsTrue(popup.IsAnimating());
            Assert.IsTrue(popup.IsBannerShown(), "shown at the opening");
            RunFramesUntil(() => !popup.IsAnimating(), "the opening's end");
            RunFrames(1);
            Assert.IsFalse(popup.IsBannerShown(), "hidden on the first idle frame");
        }
    }
}
