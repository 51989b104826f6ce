using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The lobby phase over logging panels and a real top bar: its screens and bars, a requested
    // screen that waits for the popups to close, the games-played reward and pending actions.
    [TestFixture]
    public class LobbyPhaseTests : PopupFixture
    {
        global::LobbyPhase lobby;
        LoggingPanel basePanel, homePanel, homeSide, matchPanel, screen2;
        PanelLobbyTop topBar;
        PopupController controller;

        // The UI camera is made after the fixture's per-test preparation: each test builds the lobby.
        void Build()
        {
            global::LobbyPhase.pendingScreen = -1;
            global::LobbyPhase.pendingAction = -1;
            controller = Controller();
            controller.rewardPopup = PlainPopup("reward popup");
            GameObject topObject = Make("top bar");
            topObject.transform.parent = uiCamera.transform;
            topBar = topObject.AddComponent<PanelLobbyTop>();
            topBar.homeButton = Button(topObject, "HomeButton");
            topBar.backButton = Button(topObject, "BackButton");
            topObject.SetActive(false);
            basePanel = PlainPopup("status bar");
            homePanel = PlainPopup("home");
            homeSide = PlainPopup("home side");
            matchPanel = PlainPopup("match");
            screen2 = PlainPopup("screen 2");
            GameObject lobbyObject = Make("Lobby");
            lobby = lobbyObject.AddComponent<global::LobbyPhase>();
            lobby.basePanel = basePanel;
            lobby.topBar = topBar;
            lobby.homePanel = homePanel;
            lobby.homeSidePanel = homeSide;
            lobby.matchPanel = matchPanel;
            lobby.screen2Panel = screen2;
            lobbyObject.SetActive(false);
            lobby.Init();
        }

        [TearDown]
        public void ADiscardRecords()
        {
            global::LobbyPhase.pendingScreen = -1;
            global::LobbyPhase.pendingAction = -1;
            GameConfig.GetInstance().rewardSwitch = false;
            AccountRewardManager.GetInstance().rewards.Clear();
            PlayerData.Discard();
            CleanPopups();
        }

        // The lobby current with its first screen, as its entry leaves it.
        void Show()
        {
            lobby.gameObject.SetActive(true);
            lobby.OpenScreen(0);
            RunPastClips();
        }

        static bool Shown(PanelBase panel) { return panel.gameObject.activeSelf; }

        [Test]
        public void TheFirstScreenOpensWithTheBarsAndLaterOnesInTheirPlace()
        {
            Build();
            Show();
            Assert.AreEqual(0, lobby.GetCurrentScreen());
            Assert.IsTrue(Shown(homePanel) && Shown(homeSide) && Shown(basePanel) && Shown(topBar));
            Assert.IsTrue(topBar.homeButton.activeSelf && !topBar.backButton.activeSelf);

            global::LobbyPhase.SetPendingScreen(1);
            RunPastClips();
            Assert.AreEqual(1, lobby.GetCurrentScreen());
            Assert.IsTrue(Shown(matchPanel) && !Shown(homePanel) && !Shown(homeSide));
            Assert.IsTrue(Shown(basePanel) && Shown(topBar), "the bars stay");
            Assert.IsTrue(!topBar.homeButton.activeSelf && topBar.backButton.activeSelf);

            // The top bar's back button asks for the home screen.
            Click(topBar.backButton);
            RunPastClips();
            Assert.AreEqual(0, lobby.GetCurrentScreen());
            Assert.IsTrue(Shown(homePanel) && !Shown(matchPanel));

            global::LobbyPhase.SetPendingScreen(2);
            RunPastClips();
            Assert.AreEqual(2, lobby.GetCurrentScreen());
            Assert.IsTrue(Shown(screen2) && !Shown(homePanel) && !Shown(homeSide));

            lobby.Exit();
            Assert.IsFalse(Shown(screen2) || Shown(basePanel) || Shown(topBar), "leaving closes every lobby panel");
            Assert.AreEqual(-1, global::LobbyPhase.pendingScreen);
            Assert.AreEqual(2, lobby.GetCurrentScreen(), "the screen shown is kept for the next entry");
        }

        [Test]
        public void AScreenAskedForUnderAPopupOpensOnceThePopupHasClosed()
        {
            Build();
            Show();
            LoggingPanel popup = PlainPopup("popup");
            PanelManager.ShowPanel(popup);
            RunPastClips();
            Assert.AreEqual(1, PanelManager.GetLevel());
            global::LobbyPhase.SetPendingScreen(2);
            RunPastClips();
            RunFrames(10);
            Assert.AreEqual(0, lobby.GetCurrentScreen(), "the request waits while the popup covers the lobby");
            Assert.IsFalse(Shown(screen2));
            Assert.AreEqual(2, global::LobbyPhase.pendingScreen);

            popup.Close();
            RunPastClips();
            Assert.AreEqual(0, PanelManager.GetLevel());
            Assert.AreEqual(2, lobby.GetCurrentScreen());
            Assert.IsTrue(Shown(screen2) && !Shown(homePanel));
            Assert.AreEqual(-1, global::LobbyPhase.pendingScreen);
        }

        [Test]
        public void TheGamesRewardShowsAtFiveFifteenAndTwentyFiveGamesOnceEach()
        {
            Build();
            GameConfig.GetInstance().rewardSwitch = true;
            AccountRewardManager.GetInstance().rewards[(CommonDefine.RewardType)0] = new AccountRewardInfo(0, 1, 0, 100, 0);
            // games started, shown, the count kept afterwards
            int[,] cases = { { 1, 0, 0 }, { 5, 1, 5 }, { 5, 0, 5 }, { 10, 0, 5 }, { 15, 1, 15 }, { 20, 0, 15 },
                             { 25, 1, 25 }, { 26, 0, 25 }, { 35, 1, 35 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                PlayerData.GetInstance().gamesStarted = cases[i, 0];
                lobby.CheckRewardPopup();
                string what = cases[i, 0] + " games";
                Assert.AreEqual(cases[i, 1] == 1, Shown(controller.rewardPopup), what);
                Assert.AreEqual(cases[i, 2], lobby.GetLastRewardGames(), what);
                controller.rewardPopup.CloseImmediately();
                RunPastClips();
            }

            // Without a receivable reward nothing shows, whatever the count.
            GameConfig.GetInstance().rewardSwitch = false;
            PlayerData.GetInstance().gamesStarted = 45;
            lobby.CheckRewardPopup();
            Assert.IsFalse(Shown(controller.rewardPopup));
            Assert.AreEqual(35, lobby.GetLastRewardGames());
        }

        // The second advertising network's interstitial shows at the client's default location on the
        // day's first lobby check, once a day; with advertising off nothing is asked of the client.
        [TestCase(true)]
        [TestCase(false)]
        public void TheSecondNetworksInterstitialShowsOnTheDaysFirstCheck(bool adsOn)
        {
            Build();
            Promoboard.PBBinding.Init("lobby-app", "lobby signature");
            PluginManager.SetAdsEnabled(adsOn);
            try
            {
                int today = GameUtil.GetDayNumber();
                PlayerPrefs.SetInt(global::LobbyPhase.OtherNetworkDayKey, today - 1);
                string first, second;
                using (var console = new ConsoleCapture())
                {
                    lobby.CheckInterstitial();
                    first = console.Text;
                }
                Assert.AreEqual(today, PlayerPrefs.GetInt(global::LobbyPhase.OtherNetworkDayKey), "the day is kept");
                using (var console = new ConsoleCapture())
                {
                    lobby.CheckInterstitial();
                    second = console.Text;
                }
                if (adsOn)
                    StringAssert.Contains("Plugin call: _promoBoardShowInterstitial(null)", first);
                else
                    StringAssert.DoesNotContain("_promoBoardShowInterstitial", first);
                StringAssert.DoesNotContain("_promoBoardCacheInterstitial", first, "shown, not only fetched");
                StringAssert.DoesNotContain("_promoBoard", second, "once a day");
            }
            finally
            {
                PluginManager.SetAdsEnabled(false);
                Promoboard.PBBinding.initialized = false;
            }
        }

        // The settings' popup switch, turned off as its screen does, keeps every automatic popup of
        // the lobby shut and uses up no count or day; turned on again, each shows.
        [Test]
        public void ThePopupSwitchOffKeepsTheLobbysAutomaticPopupsShut()
        {
            Build();
            controller.socialPopup = PlainPopup("social popup");
            controller.popupA = PlainPopup("low funds popup");
            controller.dailyPopup = PlainPopup("daily popup");
            controller.dailyCheckPopup = PlainPopup("daily check popup");
            GameConfig.GetInstance().rewardSwitch = true;
            AccountRewardManager.GetInstance().rewards[(CommonDefine.RewardType)0] = new AccountRewardInfo(0, 1, 0, 100, 0);
            PlayerData player = PlayerData.GetInstance();
            player.gamesStarted = 5;
            player.socialId = "friend-of-the-lobby";
            player.money = 0;
            GameSettings settings = Make("Settings").AddComponent<GameSettings>();
            settings.SetPopups(false);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameSettings.PopupsPreference, 0));

            lobby.CheckRewardPopup();
            lobby.CheckDailyInvitePopup();
            lobby.CheckDailySocialPopup();
            lobby.CheckLowFunds();
            RunPastClips();
            foreach (PanelBase popup in new PanelBase[] { controller.rewardPopup, controller.socialPopup, controller.popupA,
                                                          controller.dailyPopup, controller.dailyCheckPopup })
                Assert.IsFalse(Shown(popup), popup.name + " stays shut");
            Assert.AreEqual(0, lobby.GetLastRewardGames(), "the games count is not used up");
            Assert.IsFalse(PlayerPrefs.HasKey(global::LobbyPhase.SocialPopupDayKey), "the social popup's day is not used up");
            Assert.IsFalse(PlayerPrefs.HasKey(PopupController.DailyDayKey));

            settings.SetPopups(true);
            var checks = new KeyValuePair<System.Action, PanelBase[]>[]
            {
                Check(lobby.CheckRewardPopup, controller.rewardPopup),
                Check(lobby.CheckDailyInvitePopup, controller.dailyPopup, controller.dailyCheckPopup),
                Check(lobby.CheckDailySocialPopup, controller.socialPopup),
                Check(lobby.CheckLowFunds, controller.popupA),
            };
            foreach (KeyValuePair<System.Action, PanelBase[]> check in checks)
            {
                check.Key();
                RunPastClips();
                Assert.IsTrue(System.Array.Exists(check.Value, Shown), check.Value[0].name + " shows with the switch on");
                PanelManager.CloseAllPanels();
                RunPastClips();
            }
            Assert.AreEqual(5, lobby.GetLastRewardGames());
        }

        // The switch's other three: the grade-up (the grade is learned, not shown, and not
        // brought back later), the link suggestion (its day not used up) and the cash-shop offer
        // started by an interstitial (its day not used up).
        [Test]
        public void ThePopupSwitchOffAlsoKeepsTheGradeUpLinkSuggestionAndOfferShut()
        {
            Build();
            Show();
            controller.gradeUpPopup = PlainPopup("grade up popup");
            controller.linkSuggestionPopup = PlainPopup("link suggestion popup");
            controller.offerPopup = PlainPopup("offer popup");
            controller.offerProductId = "lobby.switch.offer";
            if (ShopInfoManager.GetInstance().FindCashShopInfo(controller.offerProductId) == null)
                ShopInfoManager.GetInstance().AddProduct(new CashShopInfo { storeProductId = controller.offerProductId, productType = (CommonDefine.ProductType)99 });
            for (int g = 0; g <= 6; ++g)
                AccountInfoManager.GetInstance().AddGrade(new AccountInfoManager.GradeInfo(g, "Grade " + g, g, g * 1000, g * 1000 + 999, g));
            PlayerData player = PlayerData.GetInstance();
            player.money = 500;
            lobby.CheckGradeChange();
            GameSettings settings = Make("Settings").AddComponent<GameSettings>();
            settings.SetPopups(false);

            player.money = 1500;
            lobby.CheckGradeChange();
            lobby.CheckSocialLinkSuggestion();
            KorvaEngine.Random.seed = 12345;
            for (int i = 0; i < 8; ++i)
            {
                lobby.OnInterstitialReady();
                RunFrames(70);
            }
            RunPastClips();
            foreach (PanelBase popup in new[] { controller.gradeUpPopup, controller.linkSuggestionPopup, controller.offerPopup })
                Assert.IsFalse(Shown(popup), popup.name + " stays shut");
            Assert.IsFalse(PlayerPrefs.HasKey(global::LobbyPhase.LinkSuggestionDayKey), "the link suggestion's day is not used up");
            Assert.IsFalse(PlayerPrefs.HasKey(PopupController.OfferDayKey), "the offer's day is not used up");

            settings.SetPopups(true);
            lobby.CheckGradeChange();
            RunPastClips();
            Assert.IsFalse(Shown(controller.gradeUpPopup), "the change seen while off is not brought back");
            player.money = 2500;
            lobby.CheckGradeChange();
            RunPastClips();
            Assert.IsTrue(Shown(controller.gradeUpPopup));
            Assert.AreEqual(1, controller.GetGradeUpOld());
            Assert.AreEqual(2, controller.GetGradeUpNew());
            PanelManager.CloseAllPanels();
            RunPastClips();
            lobby.CheckSocialLinkSuggestion();
            RunPastClips();
            Assert.IsTrue(Shown(controller.linkSuggestionPopup));
            Assert.AreEqual(GameUtil.GetDayNumber(), PlayerPrefs.GetInt(global::LobbyPhase.LinkSuggestionDayKey, 0));
            PanelManager.CloseAllPanels();
            RunPastClips();
            KorvaEngine.Random.seed = 12345;
            for (int i = 0; i < 8 && !Shown(controller.offerPopup); ++i)
            {
                lobby.OnInterstitialReady();
                RunFrames(70);
            }
            Assert.IsTrue(Shown(controller.offerPopup), "one start in two shows the offer");
        }

        static KeyValuePair<System.Action, PanelBase[]> Check(System.Action check, params PanelBase[] popups)
        {
            return new KeyValuePair<System.Action, PanelBase[]>(check, popups);
        }

        [Test]
        public void APendingActionBeyondTheTableIsDroppedAndActionOneOpensTheMatchScreen()
        {
            Build();
            Show();
            global::LobbyPhase.SetPendingAction(13);
            lobby.ApplyPendingAction();
            Assert.AreEqual(-1, global::LobbyPhase.pendingAction);
            Assert.AreEqual(0, lobby.GetCurrentScreen());

            global::LobbyPhase.SetPendingAction(1);
            lobby.ApplyPendingAction();
            RunPastClips();
            Assert.AreEqual(-1, global::LobbyPhase.pendingAction);
            Assert.AreEqual((int)CommonDefine.GameMode.SecondMatch, GameModeState.GetInstance().mode);
            Assert.AreEqual(1, lobby.GetCurrentScreen());
            Assert.IsTrue(Shown(matchPanel));
        }
    }
}
