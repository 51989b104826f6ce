using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The match versus panel: the stakes (bet, pot, prize) from the stage's stake and commission,
    // the multiplier and the players' balances; the prize against Python's exact fractions; the
    // stake labels by text length; the invitation countdown; the search box's place.
    [TestFixture]
    public class VersusPanelTests : PopupFixture
    {
        const int LocalId = 21;
        const int RemoteId = 22;
        int savedUserId;
        int savedMode;
        StageInfo savedStage;
        InGameItemController items;
        TurnController turns;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            savedUserId = PlayerData.GetInstance().userId;
            savedMode = GameModeState.GetInstance().mode;
            savedStage = StageSelection.GetInstance().selectedStage;
            PlayerData.GetInstance().userId = LocalId;
            // A random match unless a test says otherwise: the search box shows outside a friend match.
            GameModeState.GetInstance().mode = (int)CommonDefine.GameMode.RandomMatch;
            items = Make("record").AddComponent<InGameItemController>();
            turns = Make("turns").AddComponent<TurnController>();
        }

        [TearDown]
        public void ARestore()
        {
            PlayerData.GetInstance().userId = savedUserId;
            GameModeState.GetInstance().mode = savedMode;
            StageSelection.GetInstance().selectedStage = savedStage;
            MatchInvite.GetInstance().Clear();
        }

        void Players(long localBalance, long remoteBalance)
        {
            turns.AddOrUpdatePlayer(false, "me", LocalId, 3, 0, "Me", localBalance, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            turns.AddOrUpdatePlayer(true, "them", RemoteId, 5, 0, "Them", remoteBalance, "", 1, 1, 0, 0, 4, 4, 0, false, "", false, 0, 0);
        }

        static void Stage(long stake, int commissionPercent)
        {
            var stage = new StageInfo();
            stage.requiredBalance = stake;
            stage.commissionPercent = commissionPercent;
            stage.factor = (100 - commissionPercent) / 100f;
            StageSelection.GetInstance().selectedStage = stage;
        }

        MatchPlayerCard Card(GameObject parent, string name)
        {
            GameObject root = Child(parent, name);
            MatchPlayerCard card = root.AddComponent<MatchPlayerCard>();
            card.nameLabel = Label(root, "Name");
            card.levelLabel = Label(root, "Level");
            card.shortStakeLabel = Label(root, "ShortStake");
            card.longStakeLabel = Label(root, "LongStake");
            card.streakMark = Child(root, "StreakMark");
            card.streakLabel = Label(root, "Streak");
            return card;
        }

        PanelMatchVersus Versus()
        {
            PanelMatchVersus panel = PanelOf<PanelMatchVersus>("versus");
            GameObject root = panel.gameObject;
            panel.localCard = Card(root, "Local");
            panel.opponentCard = Card(root, "Opponent");
            GameObject prize = Child(root, "Prize");
            panel.prizeCounter = prize.AddComponent<MatchPrizeCounter>();
            panel.prizeCounter.prizeLabel = Label(prize, "PrizeLabel");
            panel.searchBox = Child(root, "Search").AddComponent<MatchSearchBox>();
            GameObject wait = Child(root, "Wait");
            panel.inviteWaitBox = wait.AddComponent<MatchInviteWaitBox>();
            panel.inviteWaitBox.remainingLabel = Label(wait, "Remaining");
            panel.stakeObjects = new[] { Child(root, "Stake") };
            panel.betThresholds = new[] { 10000, 2000, 0 };
            panel.thresholdDecorations = new[] { Child(root, "Gold"), Child(root, "Silver"), Child(root, "Bronze") };
            panel.hiddenOnOpponent = Child(root, "Searching");
            return panel;
        }

        // Expected values: Python's fractions.Fraction, floor(pot * (100 - c) / 100 + 1/10).
        [TestCase(5000L, 10, 4500L)]
        [TestCase(123456789L, 10, 111111110L)]
        [TestCase(16777217L, 10, 15099495L)]
        [TestCase(9L, 10, 8L)]
        [TestCase(99L, 5, 94L)]
        [TestCase(1099511627777L, 3, 1066526278943L)]
        [TestCase(1000L, 0, 1000L)]
        [TestCase(1000L, 100, 0L)]
        public void ThePrizeIsThePotLessTheCommissionExactlyAtAnySize(long pot, int commission, long prize)
        {
            Assert.AreEqual(prize, PanelMatchVersus.Prize(pot, commission));
        }

        [TestCase(3, 5000L, 2500L, 2500L, 5000L, 4500L)]
        [TestCase(0, 500L, 2500L, 1000L, 2000L, 1800L)]
        [TestCase(2, 9000L, 9000L, 2000L, 4000L, 3600L)]
        public void TheBetIsTheStakeTimesTheMultiplierButNeverMoreThanThePoorestPlayerHolds(
            int multiplier, long localBalance, long remoteBalance, long bet, long pot, long prize)
        {
            Stage(1000, 10);
            Players(localBalance, remoteBalance);
            items.SetPendingValue(multiplier);
            PanelMatchVersus panel = Versus();
            panel.Open();
            panel.ShowLocal();
            panel.ShowOpponent();
            panel.ShowStakes();
            Assert.AreEqual(new[] { bet, pot, prize }, new[] { items.GetGameValueA(), items.GetGameValueB(), items.GetPrize() });
            Assert.AreEqual(bet, panel.localCard.stake);
            Assert.AreEqual(bet, panel.opponentCard.stake);
        }

        [Test]
        public void TheCardsShowTheirPlayersAndTheResultRevealsTheStakesAndClosesThePanel()
        {
            Stage(1000, 10);
            Players(5000, 2500);
            items.SetPendingValue(3);
            PanelMatchVersus panel = Versus();
            panel.revealCloseClip = "reveal";
            panel.Open();
            Assert.IsFalse(panel.localCard.gameObject.activeSelf, "reset on opening");
            Assert.IsFalse(panel.stakeObjects[0].activeSelf);
            panel.ShowLocal();
            Assert.IsTrue(panel.localCard.gameObject.activeSelf);
            Assert.AreEqual("Me", panel.localCard.nameLabel.text);
            Assert.IsTrue(panel.searchBox.gameObject.activeSelf, "the search box outside a friend match");
            Assert.IsFalse(panel.opponentCard.gameObject.activeSelf);
            Assert.AreEqual("1,000", panel.localCard.shortStakeLabel.text, "the stage's stake until the stakes are set");
            panel.ShowOpponent();
            Assert.AreEqual("Them", panel.opponentCard.nameLabel.text);
            Assert.AreEqual("5", panel.opponentCard.levelLabel.text);
            Assert.IsTrue(panel.opponentCard.streakMark.activeSelf, "a streak of 4");
            Assert.IsFalse(panel.localCard.streakMark.activeSelf);
            Assert.IsFalse(panel.searchBox.gameObject.activeSelf, "gone once the opponent is found");
            Assert.IsFalse(panel.hiddenOnOpponent.activeSelf);
            panel.ShowStakes();
            panel.ShowResult();
            Assert.AreEqual("reveal", panel.closeClip);
            Assert.IsTrue(panel.stakeObjects[0].activeSelf);
            Assert.IsTrue(panel.prizeCounter.gameObject.activeSelf);
            Assert.AreEqual(new[] { false, true, false },
                            new[] { panel.thresholdDecorations[0].activeSelf, panel.thresholdDecorations[1].activeSelf,
                                    panel.thresholdDecorations[2].activeSelf }, "the first threshold a bet of 2,500 reaches");
            RunFrames(2);
            Assert.IsFalse(panel.gameObject.activeSelf, "closed (no clip here)");
            panel.Open();
            Assert.IsFalse(panel.stakeObjects[0].activeSelf, "the next opening resets again");
        }

        [TestCase(12345L, "12,345", "")]
        [TestCase(123456L, "123,456", "")]
        [TestCase(1234567L, "", "1,234,567")]
        [TestCase(99999999L, "", "99,999,999")]
        public void AStakeTextOfNineCharactersOrMoreTakesTheLongLabel(long stake, string shortText, string longText)
        {
            PanelMatchVersus panel = Versus();
            MatchPlayerCard card = panel.localCard;
            card.SetStake(stake);
            Assert.AreEqual(new[] { shortText, longText }, new[] { card.shortStakeLabel.text, card.longStakeLabel.text });
            Assert.AreSame(longText.Length > 0 ? card.longStakeLabel : card.shortStakeLabel, card.stakeLabel);
        }

        [Test]
        public void InAFriendMatchTheInvitationCountsDownToZeroAndNoFurther()
        {
            GameModeState.GetInstance().mode = 4;
            Stage(1000, 10);
            Players(5000, 5000);
            GameConfig config = GameConfig.GetInstance();
            float savedLifetime = config.InviteLifetimeSeconds;
            try
            {
                MatchInvite invite = MatchInvite.GetInstance();
                invite.SetOutgoing("friend", 7, "Friend", "", "");
                config.Set("InviteLifetimeSeconds", "30");
                invite.StartOutgoing(1);
                PanelMatchVersus panel = Versus();
                panel.Open();
                panel.ShowLocal();
                Assert.IsTrue(panel.inviteWaitBox.gameObject.activeSelf, "the invitation box in mode 4");
                Assert.IsFalse(panel.searchBox.gameObject.activeSelf);
                Assert.AreEqual("30 s", panel.inviteWaitBox.remainingLabel.text);
                config.Set("InviteLifetimeSeconds", "0");
                invite.StartOutgoing(1);
                RunFrames(3);
                Assert.AreEqual("0 s", panel.inviteWaitBox.remainingLabel.text);
                Assert.AreEqual(0, MatchInviteWaitBox.RemainingSeconds(invite));
                panel.ShowOpponent();
                Assert.IsFalse(panel.inviteWaitBox.gameObject.activeSelf);
            }
            finally
            {
                config.Set("InviteLifetimeSeconds", ((int)savedLifetime).ToString(System.Globalization.CultureInfo.InvariantCulture));
            }
        }

        [Test]
        public void TheSearchBoxReturnsToItsFirstPlaceOnEveryShow()
        {
            PanelMatchVersus panel = Versus();
            MatchSearchBox box = panel.searchBox;
            box.transform.localPosition = new Vector3(5f, 6f, 0f);
            box.Show();
            box.transform.localPosition = new Vector3(300f, 6f, 0f);
            box.Hide();
            Assert.IsFalse(box.gameObject.activeSelf, "without an exit clip it goes at once");
            box.Show();
            Assert.AreEqual(new Vector3(5f, 6f, 0f), box.transform.localPosition);
            box.transform.localPosition = new Vector3(-40f, 0f, 0f);
            box.Show();
            Assert.AreEqual(new Vector3(5f, 6f, 0f), box.transform.localPosition);
        }
    }
}
