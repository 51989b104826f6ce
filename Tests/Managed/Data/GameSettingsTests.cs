using System;
using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The three switches over preferences of the test's own; what goes to the game server is read
    // from the log.
    [TestFixture]
    public class GameSettingsTests : GameFixture
    {
        string m_Folder;
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            m_Folder = TestPreferences.Use("korva-settings-");
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseSettings()
        {
            Application.RegisterLogCallback(null);
            DestroyMade();
            TestPreferences.Release(m_Folder);
        }

        int ServerCalls()
        {
            return m_Log.FindAll(line => line.StartsWith("Game-server request 3056")).Count;
        }

        [Test]
        public void AFreshInstallHasEverySettingOn()
        {
            GameSettings settings = Make("settings").AddComponent<GameSettings>();
            Assert.AreSame(settings, GameSettings.GetInstance());
            Assert.IsTrue(settings.IsSoundOn() && settings.IsPopupsOn() && settings.IsServerSwitchOn());
            settings.SetPopups(false);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameSettings.PopupsPreference, 0));
            Assert.AreEqual(9, PlayerPrefs.GetInt(GameSettings.SoundPreference, 9), "loading writes nothing");
        }

        [Test]
        public void TheServerSwitchIsReportedOnceWhenThePlayerTurnsItOff()
        {
            GameSettings settings = Make("settings").AddComponent<GameSettings>();
            settings.SetServerSwitch(false, true);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameSettings.ServerSwitchPreference, 0));
            CollectionAssert.Contains(m_Log, "Game-server request 3056 (0, False) not sent: no game-server connection");
            settings.SetServerSwitch(false, true);
            Assert.AreEqual(1, ServerCalls(), "off again sends nothing");
            settings.SetServerSwitch(true, true);
            CollectionAssert.Contains(m_Log, "Game-server request 3056 (0, True) not sent: no game-server connection");
        }

        [Test]
        public void TheLoginReplysSettingIsTakenOverQuietly()
        {
            GameSettings settings = Make("settings").AddComponent<GameSettings>();
            var entries = new[]
            {
                new { type = 1, value = "false", on = true },
                new { type = 0, value = "no", on = true },
                new { type = 0, value = "false", on = false },
                new { type = 0, value = "TRUE", on = true },
            };
            foreach (var e in entries)
            {
                settings.ApplyServerSetting(e.type, e.value);
                Assert.AreEqual(e.on, settings.IsServerSwitchOn(), e.type + " " + e.value);
                Assert.AreEqual(e.on ? 0 : 1, PlayerPrefs.GetInt(GameSettings.ServerSwitchPreference, 0), e.value);
            }
            Assert.AreEqual(0, ServerCalls());
        }

        // Muted, saved, and muted again by the next run's boot.
        [Test]
        public void TheSoundSettingReachesTheSoundManagerAtBoot()
        {
            SoundManager sound = Make("sound").AddComponent<SoundManager>();
            GameSettings settings = Make("settings").AddComponent<GameSettings>();
            settings.SetSound(false);
            Assert.IsFalse(sound.IsMusicEnabled() || sound.IsEffectsEnabled());
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameSettings.SoundPreference, 0));
            sound.SetMusicEnabled(true);
            sound.SetEffectsEnabled(true);
            GameSettings next = Make("settings 2").AddComponent<GameSettings>();
            Assert.IsFalse(next.IsSoundOn());
            Assert.IsTrue(sound.IsMusicEnabled(), "loading alone applies nothing");
            next.ApplySoundSetting();
            Assert.IsFalse(sound.IsMusicEnabled() || sound.IsEffectsEnabled());
        }
    }
}
