using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The small in-game popups: the strike streak's image, voice and effect; the turn banner's
    // marks, name and its delayed turn sound; the board popups fed from the turn controller and
    // the banner advertisement that goes with one of them.
    [TestFixture]
    public class InGamePopupTests : PopupFixture
    {
        const int LocalId = 31;
        const int RemoteId = 32;
        int savedUserId;
        TurnController turns;
        SoundManager sound;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            savedUserId = PlayerData.GetInstance().userId;
            PlayerData.GetInstance().userId = LocalId;
            turns = Make("turns").AddComponent<TurnController>();
            sound = Make("sound").AddComponent<SoundManager>();
        }

        [TearDown]
        public void ARestore()
        {
            PlayerData.GetInstance().userId = savedUserId;
        }

        AudioClip Tone(string name)
        {
            AudioClip clip = AudioClip.CreateUserClip(name, 44100, 1, 44100, false, false);
            var data = new float[44100];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.5f * Mathf.Sin(2f * Mathf.PI * 440f * i / 44100f);
            clip.SetData(data, 0);
            return Keep(clip);
        }

        void StopAll(IEnumerable<AudioClip> clips)
        {
            foreach (AudioClip clip in clips)
                sound.Stop(clip);
        }

        [Test]
        public void AStreakShowsItsImageTheLongerOnesTheLastAndOnlyStreaksWithAClipSoundIt()
        {
            PanelStrikeStreakPopup popup = PanelOf<PanelStrikeStreakPopup>("streak");
            popup.streakObjects = new[] { Child(popup.gameObject, "1"), Child(popup.gameObject, "2"),
                                          Child(popup.gameObject, "3"), Child(popup.gameObject, "4") };
            AudioClip[] voices = { Tone("voice1"), Tone("voice2") };
            AudioClip[] effects = { Tone("effect1"), Tone("effect2"), Tone("effect3") };
            popup.streakSounds = voices;
            popup.effectClips = effects;
            var all = new List<AudioClip>(voices);
            all.AddRange(effects);
            // streak, image shown (1-based), voice playing, effect playing
            var cases = new[] { new object[] { 1, 1, voices[0], effects[0] }, new object[] { 2, 2, voices[1], effects[1] },
                                new object[] { 3, 3, null, effects[2] }, new object[] { 4, 4, null, null },
                                new object[] { 7, 4, null, null } };
            foreach (object[] c in cases)
            {
                StopAll(all);
                popup.Show((int)c[0]);
                string what = "streak " + c[0];
                Assert.IsTrue(popup.gameObject.activeSelf, what + " opens");
                for (int i = 0; i < popup.streakObjects.Length; ++i)
                    Assert.AreEqual(i == (int)c[1] - 1, popup.streakObjects[i].activeSelf, what + " image " + (i + 1));
                foreach (AudioClip clip in all)
                    Assert.AreEqual(clip == (AudioClip)c[2] || clip == (AudioClip)c[3], sound.IsPlaying(clip), what + " " + clip.name);
                popup.CloseImmediately();
            }
        }

        PanelTurnBanner Banner()
        {
            PanelTurnBanner banner = PanelOf<PanelTurnBanner>("banner");
            banner.yourTurnObject = Child(banner.gameObject, "Yours");
            banner.opponentObject = Child(banner.gameObject, "Theirs");
            banner.lastFrameObject = Child(banner.gameObject, "Your last");
            banner.frameLabels = new[] { Label(banner.gameObject, "Frame"), Label(banner.gameObject, "Frame big") };
            banner.nameLabel = Label(banner.gameObject, "Name");
            banner.turnSound = Tone("turn");
            banner.soundDelay = 0.5f;
            return banner;
        }

        static int SoundLines(string text)
        {
            int count = 0;
            foreach (string line in text.Split('\n'))
            {
                if (line.Contains("turn banner: turn sound"))
                    ++count;
            }
            return count;
        }

        [Test]
        public void TheLocalTurnSoundsFromTheSecondFrameOnOnceAfterItsDelay()
        {
            PanelTurnBanner banner = Banner();
            RunFrame(FrameSeconds);
            using (var console = new ConsoleCapture())
            {
                banner.Show(1, true, false, "Me", "me");
                RunFrame(1f);
                RunFrames(3);
                Assert.IsFalse(sound.IsPlaying(banner.turnSound), "no sound in frame 1");
                Assert.AreEqual(0, SoundLines(console.Text));
            }
            Assert.AreEqual(new[] { true, false, false },
                            new[] { banner.yourTurnObject.activeSelf, banner.opponentObject.activeSelf, banner.lastFrameObject.activeSelf });
            Assert.AreEqual("1", banner.frameLabels[1].text);
            using (var console = new ConsoleCapture())
            {
                banner.Show(2, true, false, "Me", "me");
                RunFrame(0.3f);
                Assert.IsFalse(sound.IsPlaying(banner.turnSound), "not before the delay");
                RunFrame(0.3f);
                Assert.IsTrue(sound.IsPlaying(banner.turnSound), "after the delay");
                RunFrame(1f);
                RunFrames(5);
                Assert.AreEqual(1, SoundLines(console.Text), "once");
            }
            Assert.AreEqual("2", banner.frameLabels[0].text);
        }

        // The banner as the in-game layout has it: a one-second opening clip run on the kit's real
        // time, closing the banner when it ends, and the sound 0.4 s after the banner came.
        PanelTurnBanner OpeningBanner()
        {
            PanelTurnBanner banner = Banner();
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localScale.x", AnimationCurve.Linear(0f, 0.5f, 1f, 1f));
            banner.gameObject.AddComponent<Animation>().AddClip(clip, "show");
            banner.openClip = "show";
            banner.autoClose = true;
            banner.soundDelay = 0.4f;
            return banner;
        }

        [Test]
        public void TheTurnSoundComesWhileTheBannerShowsHoweverLongItsFramesTake()
        {
            // Frames (seconds) after the local frame-2 banner, with a look at one of them when the
            // banner must still show: a frame that stalls for longer than the clip between quick
            // ones (game time gains a third of a second in it, the clip its whole length), and the
            // local banner 0.9 s after the opponent's, shown again while still opening.
            var cases = new[] {
                new { what = "a stalled frame", opponentFrames = 0, after = new[] { 0.01f, 1.5f, 0.01f, 0.01f }, lookAt = -1 },
                new { what = "shown again while opening", opponentFrames = 9,
                      after = new[] { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f }, lookAt = 5 } };
            foreach (var c in cases)
            {
                PanelTurnBanner banner = OpeningBanner();
                RunFrame(FrameSeconds);
                using (var console = new ConsoleCapture())
                {
                    banner.Show(1, false, false, "Them", "them");
                    for (int i = 0; i < c.opponentFrames; ++i)
                        RunFrame(0.1f);
                    banner.Show(2, true, false, "Me", "me");
                    for (int i = 0; i < c.after.Length; ++i)
                    {
                        RunFrame(c.after[i]);
                        if (i == c.lookAt)
                            Assert.IsTrue(banner.gameObject.activeSelf, c.what + ": the local banner shows " + (i + 1) + " frames in");
                    }
                    RunFrames(3);
                    Assert.IsFalse(banner.gameObject.activeSelf, c.what + ": the banner has closed");
                    Assert.AreEqual(1, SoundLines(console.Text), c.what + ": the turn sound once");
                }
            }
        }

        [Test]
        public void TheOpponentsTurnIsSilentAndANameTheFontCannotPrintShowsTheFallback()
        {
            PanelTurnBanner banner = Banner();
            RunFrame(FrameSeconds);
            banner.Show(10, false, true, "\uD55C\uAE00", "them");
            Assert.AreEqual("them", banner.nameLabel.text);
            Assert.AreEqual(new[] { false, true, false },
                            new[] { banner.yourTurnObject.activeSelf, banner.opponentObject.activeSelf, banner.lastFrameObject.activeSelf },
                            "the final-frame mark is the local player's");
            Assert.AreEqual(0f, banner.soundTime, "no sound due");
            banner.Show(10, false, true, "Bob", "them");
            Assert.AreEqual("Bob", banner.nameLabel.text);
            banner.Show(10, true, true, "Me", "me");
            Assert.AreEqual(new[] { false, false, true },
                            new[] { banner.yourTurnObject.activeSelf, banner.opponentObject.activeSelf, banner.lastFrameObject.activeSelf });
        }

        PanelScorePlayer Row(GameObject parent, string name)
        {
            GameObject row = Child(parent, name);
            PanelScorePlayer player = row.AddComponent<PanelScorePlayer>();
            player.nameLabel = Label(row, "Name");
            row.SetActive(false);
            return player;
        }

        MatchBoardView Board(GameObject parent)
        {
            GameObject root = Child(parent, "Board");
            MatchBoardView board = root.AddComponent<MatchBoardView>();
            board.valueLabel = Label(root, "Value");
            board.playerRow = Row(root, "Player");
            board.localRows = new[] { Row(root, "Local 1"), Row(root, "Local 2") };
            return board;
        }

        void Players()
        {
            turns.AddOrUpdatePlayer(true, "them", RemoteId, 2, 0, "Them", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            turns.AddOrUpdatePlayer(false, "me", LocalId, 3, 0, "Me", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
        }

        [Test]
        public void TheBoardPopupShowsTheFirstPlayerOnlyWhenThereIsOneAndClosesOnlyOnTheSignal()
        {
            PanelInGameBoardPopup popup = PanelOf<PanelInGameBoardPopup>("board popup");
            popup.boardView = Board(popup.gameObject);
            popup.Open();
            popup.Refresh();
            Assert.IsFalse(popup.boardView.playerRow.gameObject.activeSelf, "no entries: nothing changes");
            Players();
            popup.Refresh();
            Assert.IsTrue(popup.boardView.playerRow.gameObject.activeSelf);
            Assert.AreEqual("Them", popup.boardView.playerRow.nameLabel.text, "the first entry");
            popup.Hide(false);
            RunFrames(2);
            Assert.IsTrue(popup.gameObject.activeSelf, "no signal: stays");
            popup.Hide(true);
            RunFrames(2);
            Assert.IsFalse(popup.gameObject.activeSelf);
        }

        // The banner's show and hide reach the ad plugin, whose lines go to the player's log; the
        // player run reads them.
        [Test]
        public void TheBannerPopupFeedsOnlyLocalPlayers()
        {
            Players();
            PanelInGameBannerPopup popup = PanelOf<PanelInGameBannerPopup>("banner popup");
            popup.boardView = Board(popup.gameObject);
            popup.Open();
            Assert.AreEqual(1, popup.boardView.GetLocalPlayerCount(), "one local entry of two");
            Assert.AreEqual("Me", popup.boardView.localRows[0].nameLabel.text);
            Assert.IsFalse(popup.boardView.localRows[1].gameObject.activeSelf);
            popup.CloseImmediately();
            popup.Open();
            Assert.AreEqual(1, popup.boardView.GetLocalPlayerCount(), "every opening refills the rows");
        }

        // Read from the ad plugin's own banner view, made hidden as the boot makes it.
        [Test]
        public void TheBannerPopupShowsTheBannerWhileItIsOpenAndOnlyWithAdvertisingOn()
        {
            Make("plugins", typeof(PluginManager));
            Adlet ads = PluginManager.Instance.GetAdlet();
            ads.CreateBanner(BannerSize.Banner, false, 1, 1);
            PanelInGameBannerPopup popup = PanelOf<PanelInGameBannerPopup>("banner popup");
            popup.boardView = Board(popup.gameObject);
            try
            {
                Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "made hidden");
                PluginManager.SetAdsEnabled(true);
                popup.Open();
                Assert.AreEqual(ServiceHost.Banner.Shown, ServiceHost.BannerState(), "open: shown");
                popup.CloseImmediately();
                Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "gone: hidden");
                popup.Open();
                Assert.AreEqual(ServiceHost.Banner.Shown, ServiceHost.BannerState(), "every opening shows it");
                popup.gameObject.SetActive(false);
                Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "deactivated by its parent's flow: hidden");

                PluginManager.SetAdsEnabled(false);
                popup.Open();
                Assert.AreEqual(ServiceHost.Banner.Hidden, ServiceHost.BannerState(), "advertising off: stays hidden");
            }
            finally
            {
                PluginManager.SetAdsEnabled(false);
            }
        }

        [Test]
        public void TheLoginSummaryShowsTheLoginsCopiesAndTheLevelMarkItsLevelsSpriteInItsPlace()
        {
            PlayerData player = PlayerData.GetInstance();
            long[] saved = { player.loginCurrency0, player.loginMoney, player.loginCurrency2 };
            try
            {
                player.loginCurrency0 = 5000000000L;
                player.loginMoney = 123456789012L;
                player.loginCurrency2 = 42;
                PanelLoginSummary summary = PanelOf<PanelLoginSummary>("login summary");
                summary.firstLabel = Label(summary.gameObject, "First");
                summary.secondLabel = Label(summary.gameObject, "Second");
                summary.thirdLabel = Label(summary.gameObject, "Third");
                summary.Open();
                Assert.AreEqual(new[] { "5000000000", "123456789012", "42" },
                                new[] { summary.firstLabel.text, summary.secondLabel.text, summary.thirdLabel.text });
            }
            finally
            {
                player.loginCurrency0 = saved[0];
                player.loginMoney = saved[1];
                player.loginCurrency2 = (int)saved[2];
            }
            GameObject markObject = Make("mark");
            LevelMarkView mark = markObject.AddComponent<LevelMarkView>();
            mark.levelMark = Child(markObject, "Sprite").AddComponent<UISprite>();
            mark.Set(12, new Vector3(30f, -4f, 0f));
            Assert.AreEqual("level_mark_12", mark.levelMark.spriteName);
            Assert.AreEqual(new Vector3(30f, -4f, 0f), markObject.transform.localPosition);
        }
    }
}
