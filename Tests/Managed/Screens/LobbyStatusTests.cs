using System;
using System.Globalization;
using System.IO;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The lobby's counters: the status bar's chips counting with their clip when the game server
    // (tools/GameServer) changes them by message 4018, the currency bar's own count, and the
    // experience bar.
    [TestFixture]
    public class LobbyStatusTests : PopupFixture
    {

        LocalPeer peer;
        GameObject holder;

        [TearDown]
        public void AStopServer()
        {
            if (holder != null)
                KorvaEngine.Object.DestroyImmediate(holder);
            holder = null;
            if (peer != null)
                peer.Dispose();
            peer = null;
            PlayerData.Discard();
            CleanPopups();
        }

        static AnimationClip Clip()
        {
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localScale.z", AnimationCurve.Linear(0f, 1f, ClipSeconds, 1f));
            return clip;
        }

        Animation BalanceAnimation(GameObject owner)
        {
            GameObject target = Child(owner, "Balance");
            Animation animation = target.AddComponent<Animation>();
            foreach (string clip in new[] { "increase", "decrease", "idle" })
                animation.AddClip(Clip(), clip);
            return animation;
        }

        PanelLobbyStatus StatusBar()
        {
            GameObject root = Make("PanelLobbyStatus");
            root.transform.parent = uiCamera.transform;
            PanelLobbyStatus status = root.AddComponent<PanelLobbyStatus>();
            status.nameLabel = Label(root, "NameLabel");
            status.levelLabel = Label(root, "LevelLabel");
            status.firstBalanceLabel = Label(root, "FirstBalanceLabel");
            status.secondBalanceLabel = Label(root, "SecondBalanceLabel");
            status.experienceBar = Child(root, "ExperienceBar").AddComponent<UISprite>();
            status.balanceAnimation = BalanceAnimation(root);
            status.firstShopButton = Button(root, "FirstShopButton");
            status.secondShopButton = Button(root, "SecondShopButton");
            status.playerButton = Button(root, "PlayerButton");
            GameObject badge = Child(root, "InviteBadge");
            status.inviteBadge = badge.AddComponent<InviteFriendBadge>();
            status.inviteBadge.nameLabel = Label(badge, "NameLabel");
            badge.SetActive(false);
            root.SetActive(false);
            return status;
        }

        void ConnectWithPush(long chips)
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-lobby-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "scenario.json");
            File.WriteAllText(path, "{\"accounts\": {\"alice\": {\"userId\": 11}}, \"pushes\": [{\"message\": 4018, \"args\": [" +
                chips.ToString(CultureInfo.InvariantCulture) + "], \"afterMs\": 300}]}");
            peer = new LocalPeer("GameServer/game_server.py", "--game \"" + path + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData player = PlayerData.GetInstance();
            player.loginId = "alice";
            player.sessionCode = 7;
            holder = new GameObject("server connection");
            ServerConnectionManager manager = holder.AddComponent<ServerConnectionManager>();
            manager.Connect("127.0.0.1", (ushort)peer.Port);
        }

        // The count's numbers need the level's texts: the screens run in the player checks them.
        static void RunPastCount()
        {
            RunFrames(110);
        }

        [TestCase(5000L, "increase", "decrease")]
        [TestCase(800L, "decrease", "increase")]
        public void ChipsChangedByTheServerCountWithTheirClip(long chips, string clip, string otherClip)
        {
            PlayerData.GetInstance().money = 2000;
            PanelLobbyStatus status = StatusBar();
            PanelManager.ShowPanel(status);
            RunFrames(3);
            Assert.IsTrue(status.balanceAnimation.IsPlaying("idle"));

            ConnectWithPush(chips);
            RunFramesUntil(() => PlayerData.GetInstance().money == chips, "message 4018");
            RunFrame(FrameSeconds);
            Assert.IsTrue(status.balanceAnimation.IsPlaying(clip), clip + " clip");
            Assert.IsFalse(status.balanceAnimation.IsPlaying(otherClip));
            RunFrames(22);
            Assert.IsTrue(status.balanceAnimation.IsPlaying("idle"), "the idle clip follows");
            RunPastCount();
        }

        // The timer's label counts while the timer runs and is empty once nothing is left to count,
        // not a standing 00:00:00.
        [Test]
        public void TheWaitCountdownIsEmptyWithNothingToCount()
        {
            GameObject root = Make("Wait");
            root.transform.parent = uiCamera.transform;
            WaitCountdownLabel wait = root.AddComponent<WaitCountdownLabel>();
            wait.label = Label(root, "WaitLabel");
            PlayerData.GetInstance().SetTimerEnd(3600f);
            RunFrames(2);
            Assert.IsNotEmpty(wait.label.text, "an hour to count");
            PlayerData.GetInstance().timerEnd = 0f;
            RunFrames(2);
            Assert.AreEqual("", wait.label.text, "nothing left to count");
        }

        [Test]
        public void TheCurrencyBarCountsItsGivenValuesAndPlaysNoClipForNoChange()
        {
            GameObject root = Make("PanelCurrencyBar");
            root.transform.parent = uiCamera.transform;
            PanelCurrencyBar bar = root.AddComponent<PanelCurrencyBar>();
            bar.firstBalanceLabel = Label(root, "FirstBalanceLabel");
            bar.secondBalanceLabel = Label(root, "SecondBalanceLabel");
            bar.balanceAnimation = BalanceAnimation(root);
            root.SetActive(false);
            PlayerData.GetInstance().money = 300;
            PlayerData.GetInstance().currency0 = 12;
            PanelManager.ShowPanel(bar);
            RunFrames(3);
            Assert.IsTrue(bar.balanceAnimation.IsPlaying("idle"));
            bar.balanceAnimation.Stop();

            bar.Animate(0f, 1.616f, 300, 300);
            RunFrames(3);
            Assert.IsFalse(bar.balanceAnimation.isPlaying, "no clip without a change");

            // A delayed fall, as the result screen counts the record's new chips: the clip and the
            // count wait for the delay.
            PlayerData.GetInstance().money = 100;
            bar.Animate(0.5f, 2.116f, 300, 100);
            RunFrames(6);
            Assert.IsFalse(bar.balanceAnimation.isPlaying, "the clip waits for the delay");
            RunFrames(30);
            Assert.IsTrue(bar.balanceAnimation.IsPlaying("decrease"));
            RunPastCount();

            // Disabled, a change of the record plays nothing; enabled again, it rises.
            bar.balanceAnimation.Stop();
            bar.Disable();
            PlayerData.GetInstance().money = 900;
            RunFrames(3);
            Assert.IsFalse(bar.balanceAnimation.isPlaying);
            bar.Enable();
            RunFrames(2);
            Assert.IsTrue(bar.balanceAnimation.IsPlaying("increase"));
        }

        [Test]
        public void TheInvitationBadgeShowsTheInvitedFriendOnlyWhileInvitingToAMatch()
        {
            PanelLobbyStatus status = StatusBar();
            MatchInvite.Discard();
            MatchInvite.GetInstance().SetOutgoing("bob-login", 12, "Bob", "", "gold");
            GameModeState.GetInstance().SetMode(0);
            try
            {
                PanelManager.ShowPanel(status);
                RunFrames(2);
                Assert.IsFalse(status.inviteBadge.IsShown(), "not in the friend-match mode");
                GameModeState.GetInstance().SetMode(PanelLobbyStatus.InviteModeState);
                RunFrames(2);
                Assert.IsTrue(status.inviteBadge.IsShown());
                Assert.AreEqual("Bob", status.inviteBadge.nameLabel.text);
                MatchInvite.GetInstance().Clear();
                RunFrames(2);
                Assert.IsFalse(status.inviteBadge.IsShown(), "the invitation's end hides it");
            }
            finally
            {
                GameModeState.GetInstance().SetMode(0);
                MatchInvite.Discard();
            }
        }

        [TestCase(0, 100, 0f)]
        [TestCase(25, 100, 0.25f)]
        [TestCase(150, 100, 1f)]
        [TestCase(-5, 100, 0f)]
        [TestCase(10, 0, 0f)]
        public void TheExperienceBarIsTheShareOfTheLevelsValue(int experience, int levelValue, float expected)
        {
            Assert.AreEqual(expected, PanelLobbyStatus.ExperienceFraction(experience, levelValue), 1e-6f);
        }
    }
}
