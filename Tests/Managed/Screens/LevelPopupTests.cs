using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The level popup's boxes and keys (its texts and their lengths are read in the screens run,
    // which has the level's texts), and the music switcher on the sound manager's pools.
    [TestFixture]
    public class LevelPopupTests : PopupFixture
    {
        // The tests add their own level rows: the shared manager keeps whatever rows an earlier
        // fixture's tables left in it.
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            AccountInfoManager.GetInstance().levels.Clear();
        }

        [TearDown]
        public void AClearLevels()
        {
            AccountInfoManager.GetInstance().levels.Clear();
            PlayerData.Discard();
            CleanPopups();
        }

        PanelPopupLevelInfo Popup()
        {
            GameObject root = Make("PanelPopupLevelInfo");
            root.transform.parent = uiCamera.transform;
            PanelPopupLevelInfo popup = root.AddComponent<PanelPopupLevelInfo>();
            popup.distanceLabel = Label(root, "DistanceLabel");
            popup.currentLevelLabel = Label(root, "CurrentLevelLabel");
            popup.nextLevelLabel = Label(root, "NextLevelLabel");
            popup.bonusLevelLabel = Label(root, "BonusLevelLabel");
            popup.bonusNoteLabel = Label(root, "BonusNoteLabel");
            popup.farBonusObject = Child(root, "FarBonus");
            GameObject rewardObject = Child(root, "Reward");
            LevelRewardView reward = rewardObject.AddComponent<LevelRewardView>();
            reward.firstRewardBox = Child(rewardObject, "FirstRewardBox");
            reward.otherRewardBox = Child(rewardObject, "OtherRewardBox");
            reward.shortLabelFrame = Child(reward.firstRewardBox, "ShortFrame");
            reward.longLabelFrame = Child(reward.firstRewardBox, "LongFrame");
            reward.shortRewardLabel = Label(reward.shortLabelFrame, "ShortRewardLabel");
            reward.longRewardLabel = Label(reward.longLabelFrame, "LongRewardLabel");
            reward.otherRewardLabel = Label(reward.otherRewardBox, "OtherRewardLabel");
            for (int kind = 0; kind < 3; kind++)
                reward.otherRewardKinds[kind] = Child(reward.otherRewardBox, "Kind" + kind);
            popup.reward = reward;
            root.SetActive(false);
            return popup;
        }

        static void Level(int level, int a, int b, int c, int bonus)
        {
            AccountInfoManager.GetInstance().AddLevel(new AccountInfoManager.LevelInfo(level, level, 100, a, b, c, bonus));
        }

        // The bonus level's three amounts, which box shows them and, in the other box, the kind
        // the shown amount (the largest) is of.
        [TestCase(500, 0, 0, true, -1)]
        [TestCase(500, 7, 0, false, 0)]
        [TestCase(0, 0, 9, false, 2)]
        [TestCase(0, 15000, 9, false, 1)]
        [TestCase(0, 9, 9, false, 1)]
        [TestCase(3, 0, 40, false, 2)]
        public void TheBonusLevelsRewardShowsInItsBox(int a, int b, int c, bool inFirstBox, int otherKind)
        {
            Level(2, 0, 0, 0, 1);
            Level(3, a, b, c, 2);
            PlayerData.GetInstance().level = 1;
            PanelPopupLevelInfo popup = Popup();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            LevelRewardView reward = popup.reward;
            Assert.AreEqual(inFirstBox, reward.firstRewardBox.activeSelf);
            Assert.AreEqual(!inFirstBox, reward.otherRewardBox.activeSelf);
            if (!inFirstBox)
            {
                Assert.AreEqual(PanelPopupLevelInfo.RewardKey, reward.otherRewardLabel.text, "the reward text (its key here)");
                for (int kind = 0; kind < 3; kind++)
                    Assert.AreEqual(kind == otherKind, reward.otherRewardKinds[kind].activeSelf, "kind " + kind + "'s icon");
            }
            Assert.AreEqual(PanelPopupLevelInfo.DistanceKey, popup.distanceLabel.text);
            Assert.IsTrue(popup.farBonusObject.activeSelf, "two levels away");
            CollectionAssert.AreEqual(new[] { "1", "2", "3" },
                new[] { popup.currentLevelLabel.text, popup.nextLevelLabel.text, popup.bonusLevelLabel.text });
            Assert.AreEqual(PanelPopupLevelInfo.NoteKey, popup.bonusNoteLabel.text);
        }

        [Test]
        public void WithoutABonusLevelAboveTheBonusLevelIsZeroAndTheNoteEmpty()
        {
            Level(5, 100, 0, 0, 1);
            PlayerData.GetInstance().level = 4;
            PanelPopupLevelInfo popup = Popup();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual("0", popup.bonusLevelLabel.text);
            Assert.AreEqual(PanelPopupLevelInfo.NextIsBonusKey, popup.distanceLabel.text);
            Assert.IsFalse(popup.farBonusObject.activeSelf);
            Assert.AreEqual("", popup.bonusNoteLabel.text);
        }

        // Slot points (per play as configured), a free spin, the first balance (five a draw by
        // default), the two switches, and the count expected.
        [TestCase(0, false, 0, true, true, 0)]
        [TestCase(0, true, 17, true, true, 3)]
        [TestCase(0, true, 17, true, false, 1)]
        [TestCase(0, true, 17, false, false, 0)]
        public void ThePlayBadgeCountsTheLargerOfItsEnabledCounts(int slotPoints, bool freeSpin, long balance, bool slots, bool draws, int expected)
        {
            PlayerData player = PlayerData.GetInstance();
            player.currency2 = slotPoints;
            player.freeSlotSpin = freeSpin;
            player.currency0 = balance;
            GameObject holder = Make("PlayButton");
            holder.transform.parent = uiCamera.transform;
            GameObject badgeObject = Child(holder, "Badge");
            UILabel count = Label(badgeObject, "Count");
            PlayCountBadge badge = holder.AddComponent<PlayCountBadge>();
            badge.badgeObject = badgeObject;
            badge.countLabel = count;
            badge.countSlotPlays = slots;
            badge.countDraws = draws;
            RunFrames(2);
            Assert.AreEqual(expected > 0, badgeObject.activeSelf);
            Assert.AreEqual(expected.ToString(), count.text);
        }

        // A mono tone of a second at 44.1 kHz.
        AudioClip Tone(string name)
        {
            AudioClip clip = AudioClip.CreateUserClip(name, 44100, 1, 44100, false, false);
            var data = new float[44100];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.5f * Mathf.Sin(2f * Mathf.PI * 440f * i / 44100f);
            clip.SetData(data, 0);
            return Keep(clip);
        }

        [Test]
        public void TheSwitcherLoopsTheFirstMusicAndPlaysTheSecondOnceInItsPlace()
        {
            SoundManager sound = Make("sound manager").AddComponent<SoundManager>();
            SoundSwitcher switcher = Make("switcher").AddComponent<SoundSwitcher>();
            switcher.firstClip = Tone("first");
            switcher.secondClip = Tone("second");
            switcher.PlayFirst();
            RunFrames(1);
            Assert.IsTrue(sound.IsPlaying(switcher.firstClip));
            Assert.IsTrue(sound.FindChannel(switcher.firstClip).source.loop);
            switcher.PlaySecond();
            RunFrames(1);
            Assert.IsFalse(sound.IsPlaying(switcher.firstClip));
            Assert.IsTrue(sound.IsPlaying(switcher.secondClip));
            Assert.IsFalse(sound.FindChannel(switcher.secondClip).source.loop);
        }
    }
}
