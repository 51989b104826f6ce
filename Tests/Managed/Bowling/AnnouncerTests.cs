using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The announcer's waiting list by priority, its clip volumes from the volume groups (a clip in
    // two keeps the first one's), and its watch of a game's start and lead, on tones of their own.
    [TestFixture]
    public class AnnouncerTests : GameFixture
    {
        const int LocalId = 41;
        readonly List<string> m_Log = new List<string>();
        int m_SavedUserId;
        SoundManager m_Sounds;

        protected override void BeforeEachTest()
        {
            m_SavedUserId = PlayerData.GetInstance().userId;
            PlayerData.GetInstance().userId = LocalId;
            m_Sounds = Make("sound manager").AddComponent<SoundManager>();
            // The connection the announcer listens to for item events.
            Make("connection").AddComponent<ServerConnectionManager>();
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(type + " " + text));
        }

        [TearDown]
        public void Restore()
        {
            Application.RegisterLogCallback(null);
            PlayerData.GetInstance().userId = m_SavedUserId;
        }

        AudioClip Tone(string name)
        {
            const int samples = 2 * 44100;
            AudioClip clip = AudioClip.CreateUserClip(name, samples, 1, 44100, false, false);
            var data = new float[samples];
            for (int i = 0; i < samples; ++i)
                data[i] = 0.3f * Mathf.Sin(2f * Mathf.PI * 330f * i / 44100f);
            clip.SetData(data, 0);
            return Keep(clip);
        }

        Announcement Entry(string name, int priority)
        {
            var entry = new Announcement();
            entry.variants = new[] { Tone(name) };
            entry.priority = priority;
            return entry;
        }

        [Test]
        public void ARequestRemovesTheFirstOfItsPriorityOrLowerAndAllAfterIt()
        {
            Announcer announcer = Make("announcer").AddComponent<Announcer>();
            Announcement five = Entry("five", 5);
            Announcement three = Entry("three", 3);
            Announcement one = Entry("one", 1);
            // A lower request is dropped while a higher one waits, so the list is laid out here.
            announcer.pending.AddLast(five);
            announcer.pending.AddLast(three);
            announcer.pending.AddLast(one);
            Announcement newThree = Entry("new three", 3);
            announcer.Announce(newThree);
            Assert.AreEqual(new[] { five, newThree }, announcer.GetPending());
            // Below every pending request: dropped.
            announcer.Announce(Entry("zero", 0));
            Assert.AreEqual(new[] { five, newThree }, announcer.GetPending());
            Announcement idleOnly = Entry("idle only", -2);
            announcer.Announce(idleOnly);
            Assert.AreEqual(new[] { five, newThree }, announcer.GetPending(), "-2 waits for nothing else");
            // Above every pending request: it replaces them all.
            Announcement six = Entry("six", 6);
            announcer.Announce(six);
            Assert.AreEqual(new[] { six }, announcer.GetPending());
            // Priority 2 clears the list and is taken at once.
            Announcement urgent = Entry("urgent", 2);
            announcer.Announce(urgent);
            Assert.AreEqual(0, announcer.GetPending().Length);
            Assert.AreEqual(urgent.variants, announcer.GetVoiceQueue());
            RunFrames(1);
            Assert.AreSame(urgent.variants[0], announcer.GetSpeakingClip());
            Assert.IsTrue(m_Sounds.IsPlaying(urgent.variants[0]));
            // -2 on an empty list waits, and then waits for the speech.
            announcer.Announce(idleOnly);
            Assert.AreEqual(new[] { idleOnly }, announcer.GetPending());
            RunFrames(1);
            Assert.AreEqual(new[] { idleOnly }, announcer.GetPending(), "the urgent clip still speaks");
        }

        [Test]
        public void AClipInTwoVolumeGroupsKeepsTheFirstGroupsVolumeAndTheRestAreFilled()
        {
            Announcer announcer = Make("announcer").AddComponent<Announcer>();
            AudioClip shared = Tone("shared");
            AudioClip later = Tone("later");
            var quiet = new VoiceVolumeGroup();
            quiet.clips = new[] { shared };
            quiet.volume = 0.25f;
            var loud = new VoiceVolumeGroup();
            loud.clips = new[] { null, shared, later };
            loud.volume = 0.75f;
            announcer.volumeGroups = new[] { quiet, null, loud };
            RunFrames(1);
            Assert.AreEqual(1, m_Log.FindAll(line => line.StartsWith("Warning ") && line.Contains("shared")).Count, string.Join("\n", m_Log.ToArray()));
            Assert.IsEmpty(m_Log.FindAll(line => line.StartsWith("Exception") || line.StartsWith("Error")), string.Join("\n", m_Log.ToArray()));
            var cases = new[] { new { clip = shared, volume = 0.25f }, new { clip = later, volume = 0.75f }, new { clip = Tone("alone"), volume = 1f } };
            foreach (var c in cases)
            {
                var entry = new Announcement();
                entry.variants = new[] { c.clip };
                entry.priority = 2;
                announcer.Announce(entry);
                RunFrames(1);
                Assert.AreSame(c.clip, announcer.GetSpeakingClip());
                Assert.AreEqual(c.volume, m_Sounds.GetVolume(c.clip), 1e-6f, c.clip.name);
            }
        }

        [Test]
        public void TheGameStartIsCalledAndTakingTheLeadWaitsForIt()
        {
            InGameItemController items = Make("record").AddComponent<InGameItemController>();
            TurnController turns = Make("turns").AddComponent<TurnController>();
            Announcer announcer = Make("announcer").AddComponent<Announcer>();
            announcer.gameStart = Entry("game start", 0);
            announcer.tookLead = Entry("took the lead", 1);
            announcer.lostLead = Entry("lost the lead", 1);
            announcer.gameEnd = Entry("game end", 2);
            announcer.draw = Entry("draw", 0);
            GameSession local = turns.AddOrUpdatePlayer(false, "", LocalId, 1, 0, "", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            GameSession remote = turns.AddOrUpdatePlayer(false, "", LocalId + 1, 1, 0, "", 0, "", 1, 1, 0, 0, 0, 0, 0, false, "", false, 0, 0);
            turns.StartGame(true, 0);
            items.BeginGame();
            // Requested in the first frame, spoken from the second.
            RunFrames(2);
            Assert.AreSame(announcer.gameStart.variants[0], announcer.GetSpeakingClip());
            // 5 to 6, then 15 to 6: the local player goes ahead.
            local.StartFrame(10);
            local.AddRoll(5, false);
            local.AddRoll(0, false);
            remote.StartFrame(10);
            remote.AddRoll(6, false);
            RunFrames(1);
            Assert.AreEqual(0, announcer.GetPending().Length, "behind from level: no call");
            local.StartFrame(10);
            local.AddRoll(10, false);
            RunFrames(1);
            Assert.AreEqual(new[] { announcer.tookLead }, announcer.GetPending(), "waiting for the game start's call");
            Assert.AreSame(announcer.gameStart.variants[0], announcer.GetSpeakingClip());
            // The game ends in a draw: its end interrupts, the draw waits.
            items.EndGame(15, 6, false, true, 0);
            RunFrames(1);
            Assert.AreSame(announcer.gameEnd.variants[0], announcer.GetSpeakingClip());
            Assert.AreEqual(new[] { announcer.draw }, announcer.GetPending());
        }
    }
}
