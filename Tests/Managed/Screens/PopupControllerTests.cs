using System.Collections;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class PopupControllerTests : PopupFixture
    {
        PopupController controller;

        PopupController Wired()
        {
            controller = Controller();
            controller.messagePopup = MessagePopup("PanelPopupMessage");
            controller.serverNoticePopup = MessagePopup("PanelServerNotice");
            controller.rewardMessagePopup = RewardPopup();
            controller.dailyCheckPopup = PlainPopup("daily check");
            controller.dailyPopup = PlainPopup("daily");
            controller.socialPopup = PlainPopup("social");
            controller.offerPopup = PlainPopup("offer");
            controller.waitingPopup = PlainPopup("waiting");
            return controller;
        }

        static void Linked(bool linked, int loginValue)
        {
            PlayerData player = PlayerData.GetInstance();
            player.socialId = linked ? "social-1" : "";
            player.auxValue = loginValue;
        }

        [Test]
        public void RewardMessagesShowOneAfterAnotherInArrivalOrder()
        {
            Wired();
            PanelRewardReceived popup = controller.rewardMessagePopup;
            controller.QueueRewardMessage(2, 100, 0);
            controller.QueueRewardMessage(0, 200, 0);
            controller.QueueRewardMessage(4, 1, 31);
            RunFrames(2);
            var shown = new System.Collections.Generic.List<string>();
            for (int i = 0; i < 3; ++i)
            {
                Assert.IsTrue(popup.gameObject.activeSelf, "message " + i + " shows");
                shown.Add(popup.Kind + " " + popup.Amount + " " + popup.BallId);
                Assert.IsTrue(popup.kindObjects[popup.Kind].activeSelf);
                Assert.AreEqual(2 - i, controller.QueuedRewardMessages(), "one at a time");
                RunFrames(3);
                Assert.AreEqual(shown[i], popup.Kind + " " + popup.Amount + " " + popup.BallId, "kept while shown");
                popup.Close();
                RunFrames(3);
            }
            Assert.AreEqual("2 100 0, 0 200 0, 4 1 31", string.Join(", ", shown.ToArray()));
            Assert.IsFalse(popup.gameObject.activeSelf);
        }

        // A ball reward shows the ball's own picture, from the game's ball bundle.
        [Test]
        public void ABallRewardShowsTheBallsPicture()
        {
            using (new BallBundleLoad(Make("loader"),
                       "<Row><id>31</id><image>ball_comet</image><name>Comet</name><model>ball_comet</model></Row>\n"))
            {
                Wired();
                PanelRewardReceived popup = controller.rewardMessagePopup;
                // The kit's texture shader, as the shipped popup's icon draws with it.
                popup.ballIcon.material = new Material(System.IO.File.ReadAllText(System.IO.Path.Combine(
                    System.Environment.GetEnvironmentVariable("KORVA_KIT_SHADERS"), "UnlitTransparentColored.shader")));
                controller.QueueRewardMessage(4, 1, 31);
                RunFrames(2);
                Assert.IsTrue(popup.gameObject.activeSelf && popup.kindObjects[4].activeSelf);
                Assert.IsNotNull(popup.ballIcon.mainTexture, "the rewarded ball's picture");
                Assert.AreEqual("ball_comet_res", popup.ballIcon.mainTexture.name);
            }
        }

        [Test]
        public void TheDailyPopupShowsOnceADayAndTheCheckPopupUntilThen()
        {
            Wired();
            Linked(true, 0);
            PlayerPrefs.SetInt(PopupController.DailyDayKey, GameUtil.GetDayNumber() - 1);
            for (int i = 0; i < 2; ++i)
            {
                controller.ShowDailyCheckPopup();
                RunFrames(2);
                Assert.IsTrue(controller.dailyCheckPopup.gameObject.activeSelf, "check popup, call " + i);
                controller.dailyCheckPopup.Close();
                RunFrames(2);
            }
            Assert.AreEqual(GameUtil.GetDayNumber() - 1, PlayerPrefs.GetInt(PopupController.DailyDayKey), "the check stores nothing");

            controller.ShowDailyPopup();
            RunFrames(2);
            Assert.IsTrue(controller.dailyPopup.gameObject.activeSelf);
            Assert.AreEqual(GameUtil.GetDayNumber(), PlayerPrefs.GetInt(PopupController.DailyDayKey));
            controller.dailyPopup.Close();
            RunFrames(2);

            controller.ShowDailyPopup();
            controller.ShowDailyCheckPopup();
            RunFrames(2);
            Assert.IsFalse(controller.dailyPopup.gameObject.activeSelf, "a second time that day");
            Assert.IsFalse(controller.dailyCheckPopup.gameObject.activeSelf, "nor the check once the daily showed");
        }

        [Test]
        public void WithoutALinkedAccountOrAtTheLoginValueLimitNoDailyOrSocialPopupShows()
        {
            Wired();
            int[][] cases = { new[] { 0, 0 }, new[] { 1, PopupController.DailyValueLimit } };
            foreach (int[] c in cases)
            {
                Linked(c[0] == 1, c[1]);
                controller.ShowDailyCheckPopup();
                controller.ShowDailyPopup();
                RunFrames(2);
                Assert.IsFalse(controller.dailyCheckPopup.gameObject.activeSelf, "linked " + c[0] + ", value " + c[1]);
                Assert.IsFalse(controller.dailyPopup.gameObject.activeSelf, "linked " + c[0] + ", value " + c[1]);
                Assert.IsFalse(PlayerPrefs.HasKey(PopupController.DailyDayKey));
            }
            Linked(false, 0);
            controller.ShowSocialPopup();
            RunFrames(2);
            Assert.IsFalse(controller.socialPopup.gameObject.activeSelf);
            Linked(true, 0);
            controller.ShowSocialPopup();
            RunFrames(2);
            Assert.IsTrue(controller.socialPopup.gameObject.activeSelf);
        }

        // The pending handler goes with one notice only: a later notice must not run a closed
        // screen's handler.
        [Test]
        public void ThePendingHandlerIsHandedOverOnce()
        {
            Wired();
            PanelPopupMessage notice = controller.serverNoticePopup;
            controller.SetPendingHandler(Note("friend screen"));
            controller.ShowMessageWithPendingHandler("Bob", 1);
            RunFrames(2);
            Assert.IsTrue(MessageLayouts(notice)[4].activeSelf, "the server notice layout");
            Click(notice.MessageButton0);
            RunFrames(2);
            Assert.AreEqual("friend screen", Calls());

            controller.ShowMessageWithPendingHandler("Carl", 1);
            RunFrames(2);
            Click(notice.MessageButton0);
            RunFrames(2);
            Assert.AreEqual("friend screen", Calls(), "the second notice has no handler");
            Assert.IsFalse(notice.gameObject.activeSelf);
        }

        [Test]
        public void TheMessageOperationsUseTheirLayouts()
        {
            Wired();
            PanelPopupMessage message = controller.messagePopup;
            System.Action[] operations = {
                () => controller.ShowMessageB(Note("B")),
                () => controller.ShowMessageA(Note("A")),
                () => controller.ShowMessageC(Note("C")),
                () => controller.ShowMessageWithValues("Sale", 0, 60, Note("values")),
                null,
                () => controller.ShowMessageWithTwoHandlers("Bob", Note("yes"), Note("no")),
                () => controller.ShowPopupWithArgs(1801, Note("code")),
                null,
                () => controller.ShowMessageWithTexts("Title", "Body", Note("texts")),
            };
            for (int layout = 0; layout < operations.Length; ++layout)
            {
                if (operations[layout] == null)
                    continue;
                operations[layout]();
                RunFrames(2);
                GameObject[] layouts = MessageLayouts(message);
                for (int i = 0; i < layouts.Length; ++i)
                    Assert.AreEqual(i == layout, layouts[i].activeSelf, "operation of layout " + layout + ": layout " + i);
                message.CloseImmediately();
                RunFrames(2);
            }
            Assert.AreEqual("Title", message.FirstTextLabel.text);
            Assert.AreEqual("Body", message.SecondTextLabel.text);
        }

        [Test]
        public void TheLostConnectionIsAnsweredOnceByTheMessagesButton()
        {
            Wired();
            controller.ShowConnectionLost(Note("answer"));
            RunFrames(2);
            Assert.IsTrue(controller.IsConnectionLostShown());
            Assert.IsTrue(controller.messagePopup.MessageLayout0.activeSelf);
            Click(controller.messagePopup.MessageButton0);
            RunFrames(2);
            Assert.AreEqual("answer", Calls());
            Assert.IsFalse(controller.IsConnectionLostShown());
            Assert.IsFalse(controller.messagePopup.gameObject.activeSelf);
        }

        IEnumerator RunOffer()
        {
            IEnumerator routine = controller.MakeOfferRoutine();
            controller.StartCoroutine(routine);
            return routine;
        }

        [Test]
        public void TheOfferShowsAtMostOnceADayASecondAfterItsStart()
        {
            Wired();
            PanelBase offer = controller.offerPopup;
            PlayerPrefs.SetInt(PopupController.OfferDayKey, GameUtil.GetDayNumber());
            for (int i = 0; i < 8; ++i)
            {
                RunOffer();
                RunFrames(90);
                Assert.IsFalse(offer.gameObject.activeSelf, "shown already today");
            }

            KorvaEngine.Random.seed = 12345;
            int shows = 0;
            for (int i = 0; i < 16; ++i)
            {
                PlayerPrefs.DeleteKey(PopupController.OfferDayKey);
                RunOffer();
                // Frames of game time: one long frame would be cut to the engine's largest step.
                RunFrames(54);
                Assert.IsFalse(offer.gameObject.activeSelf, "not before a second");
                RunFrames(12);
                if (offer.gameObject.activeSelf)
                {
                    ++shows;
                    Assert.AreEqual(GameUtil.GetDayNumber(), PlayerPrefs.GetInt(PopupController.OfferDayKey));
                    offer.Close();
                    RunFrames(3);
                }
                else
                {
                    Assert.IsFalse(PlayerPrefs.HasKey(PopupController.OfferDayKey), "no day stored without the popup");
                }
            }
            Assert.That(shows > 0 && shows < 16, "about one start in two shows it: " + shows + " of 16");
        }
        // The level-up popup only for a rise; the daily pair once a day with its two values.
        [Test]
        public void TheLevelUpPopupShowsOnlyARiseAndTheDailyPairOnceADay()
        {
            Wired();
            controller.levelUpPopup = PlainPopup("level up");
            controller.dailyPairPopup = PlainPopup("daily pair");
            var cases = new[] { new { from = 5, to = 5, shows = false }, new { from = 6, to = 5, shows = false },
                                new { from = 4, to = 5, shows = true } };
            foreach (var c in cases)
            {
                controller.ShowLevelUpPopup(c.from, c.to);
                RunFrames(2);
                Assert.AreEqual(c.shows, controller.levelUpPopup.gameObject.activeSelf, c.from + " to " + c.to);
            }
            Assert.AreEqual(4, controller.PreviousLevel);
            Assert.AreEqual(5, controller.NewLevel);

            PlayerPrefs.DeleteKey(PopupController.DailyPairDayKey);
            controller.ShowDailyPairPopup(3, 8);
            RunFrames(2);
            Assert.IsTrue(controller.dailyPairPopup.gameObject.activeSelf);
            Assert.AreEqual(3, controller.DailyPairX);
            Assert.AreEqual(8, controller.DailyPairY);
            Assert.AreEqual(GameUtil.GetDayNumber(), PlayerPrefs.GetInt(PopupController.DailyPairDayKey));
            controller.dailyPairPopup.Close();
            RunFrames(2);
            controller.ShowDailyPairPopup(1, 1);
            RunFrames(2);
            Assert.IsFalse(controller.dailyPairPopup.gameObject.activeSelf, "once a day");
            Assert.AreEqual(3, controller.DailyPairX, "nothing handed over");
        }

        static void Season(int type, int number, VMNetworkFrameworkCS.RankingState state)
        {
            var season = new VMNetworkFrameworkCS.RankingSeasonInfo();
            season.rankingType = (VMNetworkFrameworkCS.RankingType)type;
            season.seasonNumber = number;
            RankManager.GetInstance().SetSeasonInfo(season);
            var info = new VMNetworkFrameworkCS.CRankingInfo();
            info.rankingType = (VMNetworkFrameworkCS.RankingType)type;
            info.state = state;
            RankManager.GetInstance().SetRankingInfo(info);
        }

        static void History(int type)
        {
            var history = new VMNetworkFrameworkCS.CRankingUserHistory();
            history.rankingType = (VMNetworkFrameworkCS.RankingType)type;
            RankManager.GetInstance().SetHistory(history);
        }

        // The ranking screen: the type-1 history, then type 0's, then the season results; the
        // notices counted before are a new season not shown yet and each history.
        [Test]
        public void HistoriesShowTypeOneThenZeroThenTheSeasons()
        {
            Wired();
            controller.rankingScreen = PlainPopup("ranking");
            controller.historyPopup0 = PlainPopup("history 0");
            controller.historyPopup1 = PlainPopup("history 1");
            controller.seasonResultPopup0 = PlainPopup("season 0");
            controller.seasonResultPopup1 = PlainPopup("season 1");
            RankManager.Discard();
            Season(0, 7, VMNetworkFrameworkCS.RankingState.NewSeason);
            Season(1, 3, VMNetworkFrameworkCS.RankingState.Active);
            PlayerPrefs.SetInt(PopupController.SeasonKey(0), 6);
            PlayerPrefs.DeleteKey(PopupController.SeasonKey(1));
            Assert.AreEqual(1, controller.CountRankingNotices(), "type 0's new season 7; type 1 is no new season");
            History(0);
            History(1);
            Assert.AreEqual(3, controller.CountRankingNotices(), "and both histories");

            controller.ShowRankingScreen();
            string[] order = { "history 1", "history 0", "season 1", "season 0" };
            PanelBase[] popups = { controller.historyPopup1, controller.historyPopup0, controller.seasonResultPopup1,
                                   controller.seasonResultPopup0 };
            foreach (string expected in order)
            {
                RunFrames(3);
                var shown = new System.Collections.Generic.List<string>();
                foreach (PanelBase popup in popups)
                {
                    if (popup.gameObject.activeSelf)
                        shown.Add(popup.name);
                }
                CollectionAssert.AreEqual(new[] { expected }, shown, "one at a time, in order");
                if (expected.StartsWith("history"))
                    Assert.AreEqual(expected == "history 1" ? 1 : 0, (int)controller.ShownHistory.rankingType);
                System.Array.Find(popups, p => p.name == expected).Close();
            }
            RunFrames(3);
            Assert.IsFalse(controller.AreHistoriesActive() || controller.AreStatesActive(), "worked off");
            Assert.IsNull(RankManager.GetInstance().GetHistory((VMNetworkFrameworkCS.RankingType)0), "the store forgot them");
            Assert.AreEqual(0, controller.CountRankingNotices(), "every notice shown");
            RankManager.Discard();
        }

        // A season whose result already showed is dropped; a new one shows once, type 1 first.
        [Test]
        public void SeasonResultsShowOncePerSeasonTypeOneFirst()
        {
            Wired();
            controller.seasonResultPopup0 = PlainPopup("season 0");
            controller.seasonResultPopup1 = PlainPopup("season 1");
            RankManager.Discard();
            Season(0, 7, VMNetworkFrameworkCS.RankingState.Active);
            Season(1, 3, VMNetworkFrameworkCS.RankingState.NewSeason);
            PlayerPrefs.SetInt(PopupController.SeasonKey(0), 6);
            PlayerPrefs.SetInt(PopupController.SeasonKey(1), 3);
            controller.QueueRankingStates();
            RunFrames(3);
            Assert.IsFalse(controller.seasonResultPopup1.gameObject.activeSelf, "type 1's season 3 already showed");
            Assert.IsTrue(controller.seasonResultPopup0.gameObject.activeSelf, "type 0's season 7 is new");
            Assert.AreEqual(7, PlayerPrefs.GetInt(PopupController.SeasonKey(0)));
            controller.seasonResultPopup0.Close();
            RunFrames(3);
            Assert.IsFalse(controller.AreStatesActive(), "worked off");

            controller.QueueRankingStates();
            RunFrames(3);
            Assert.IsFalse(controller.seasonResultPopup0.gameObject.activeSelf, "shown once");

            PlayerPrefs.DeleteKey(PopupController.SeasonKey(0));
            PlayerPrefs.DeleteKey(PopupController.SeasonKey(1));
            controller.QueueRankingStates();
            RunFrames(3);
            Assert.IsTrue(controller.seasonResultPopup1.gameObject.activeSelf, "type 1 first");
            Assert.IsFalse(controller.seasonResultPopup0.gameObject.activeSelf, "one at a time");
            controller.seasonResultPopup1.Close();
            RunFrames(3);
            Assert.IsTrue(controller.seasonResultPopup0.gameObject.activeSelf, "then type 0");
            RankManager.Discard();
        }
    }
}
