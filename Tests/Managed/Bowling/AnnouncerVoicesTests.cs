using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The announcer's voice follows the language: a set's clips replace the English ones by name
    // and suffix, a line the set lacks stays English (and is reported), a language without a set
    // and the next language start again from the English clips.
    [TestFixture]
    public class AnnouncerVoicesTests : GameFixture
    {
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(type + " " + text));
        }

        [TearDown]
        public void Restore()
        {
            Application.RegisterLogCallback(null);
        }

        AudioClip Clip(string name)
        {
            AudioClip clip = AudioClip.CreateUserClip(name, 441, 1, 44100, false, false);
            return Keep(clip);
        }

        Announcement Entry(params AudioClip[] variants)
        {
            var entry = new Announcement();
            entry.variants = variants;
            return entry;
        }

        [Test]
        public void ALanguagesSetReplacesTheEnglishClipsItHasAndLeavesTheRest()
        {
            AudioClip spare = Clip("voice_spare_0"), gutter = Clip("voice_gutter_0"), strike = Clip("voice_strikeStreak_0");
            AudioClip wow = Clip("voice_prefixClips_0");
            GameObject made = Make("announcer");
            Announcer announcer = made.AddComponent<Announcer>();
            announcer.spare = Entry(spare);
            announcer.gutter = Entry(gutter);
            announcer.strikeStreak = new[] { Entry(strike) };
            announcer.prefixClips = new[] { wow };
            AudioClip spareFr = Clip("voice_spare_0_fr"), strikeFr = Clip("voice_strikeStreak_0_fr"), wowFr = Clip("voice_prefixClips_0_fr");
            AudioClip spareDe = Clip("voice_spare_0_de");
            AnnouncerVoices voices = made.AddComponent<AnnouncerVoices>();
            voices.announcer = announcer;
            voices.voiceSets = new[] {
                new AnnouncerVoices.VoiceSet { language = "French", suffix = "fr", clips = new[] { spareFr, strikeFr, wowFr } },
                new AnnouncerVoices.VoiceSet { language = "German", suffix = "de", clips = new[] { spareDe } } };

            voices.Apply("French");
            Assert.AreSame(spareFr, announcer.spare.variants[0]);
            Assert.AreSame(strikeFr, announcer.strikeStreak[0].variants[0]);
            Assert.AreSame(wowFr, announcer.prefixClips[0]);
            Assert.AreSame(gutter, announcer.gutter.variants[0], "a line French lacks stays English");
            CollectionAssert.Contains(m_Log, "Warning AnnouncerVoices: French lacks 1 lines; they stay English");

            // From French to German: German's one line, English for the rest (not French's).
            voices.Apply("German");
            Assert.AreSame(spareDe, announcer.spare.variants[0]);
            Assert.AreSame(strike, announcer.strikeStreak[0].variants[0]);
            Assert.AreSame(wow, announcer.prefixClips[0]);

            voices.Apply("Korean");
            Assert.AreSame(spare, announcer.spare.variants[0], "a language without a set speaks English");
            CollectionAssert.Contains(m_Log, "Log AnnouncerVoices: the announcer speaks English");
        }
    }
}
