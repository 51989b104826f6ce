using System;
using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Preferences through the scripting API, on a store file of the test's own.
    [TestFixture]
    public class PlayerPrefsTests
    {
        string m_Folder;
        string m_File;

        [SetUp]
        public void UseAFreshStore()
        {
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-prefs-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            m_File = Path.Combine(m_Folder, "PlayerPrefs.txt");
            PreferencesStore.UseFile(m_File);
        }

        [TearDown]
        public void RestoreTheDefaultStore()
        {
            PreferencesStore.UseFile("");
            Directory.Delete(m_Folder, true);
        }

        [Test]
        public void AValueAnswersOnlyTheGetterOfItsKind()
        {
            PlayerPrefs.SetFloat("speed", 1.5f);
            Assert.AreEqual(7, PlayerPrefs.GetInt("speed", 7));
            Assert.AreEqual("none", PlayerPrefs.GetString("speed", "none"));
            Assert.AreEqual(1.5f, PlayerPrefs.GetFloat("speed", 0f));
            PlayerPrefs.SetInt("count", 3);
            Assert.AreEqual(0.5f, PlayerPrefs.GetFloat("count", 0.5f));
            Assert.AreEqual(3, PlayerPrefs.GetInt("count"));
            PlayerPrefs.SetString("name", "Ada");
            Assert.AreEqual(0, PlayerPrefs.GetInt("name"));
            Assert.AreEqual("Ada", PlayerPrefs.GetString("name"));
            Assert.IsTrue(PlayerPrefs.HasKey("speed") && PlayerPrefs.HasKey("count") && PlayerPrefs.HasKey("name"));
        }

        [Test]
        public void MissingKeysGiveTheDefaults()
        {
            Assert.AreEqual("", PlayerPrefs.GetString("never"));
            Assert.AreEqual("", PlayerPrefs.GetString("never", null));
            Assert.AreEqual(0, PlayerPrefs.GetInt("never"));
            Assert.AreEqual(0f, PlayerPrefs.GetFloat("never"));
            Assert.IsFalse(PlayerPrefs.HasKey("never"));
            PlayerPrefs.SetString(null, null);
            Assert.IsTrue(PlayerPrefs.HasKey(""));
            Assert.AreEqual("", PlayerPrefs.GetString("", "default"));
        }

        [Test]
        public void AnAtSignAndAnUnderscoreNameTheSameKey()
        {
            PlayerPrefs.SetInt("a@b", 5);
            Assert.IsTrue(PlayerPrefs.HasKey("a_b"));
            Assert.AreEqual(5, PlayerPrefs.GetInt("a_b"));
            PlayerPrefs.SetInt("a_b", 6);
            Assert.AreEqual(6, PlayerPrefs.GetInt("a@b"));
            PlayerPrefs.DeleteKey("a@b");
            Assert.IsFalse(PlayerPrefs.HasKey("a_b"));
        }

        [Test]
        public void DeleteAllRemovesEveryKey()
        {
            PlayerPrefs.SetInt("one", 1);
            PlayerPrefs.SetFloat("two", 2f);
            PlayerPrefs.SetString("three", "3");
            PlayerPrefs.DeleteAll();
            Assert.IsFalse(PlayerPrefs.HasKey("one") || PlayerPrefs.HasKey("two") || PlayerPrefs.HasKey("three"));
        }

        [Test]
        public void SavedValuesSurviveARestartAndUnsavedOnesDoNot()
        {
            PlayerPrefs.SetInt("level", -42);
            PlayerPrefs.SetFloat("volume", 0.1f);
            PlayerPrefs.SetString("player name", "a b\nc");
            PlayerPrefs.Save();
            PlayerPrefs.SetInt("unsaved", 1);
            PreferencesStore.UseFile(m_File);
            Assert.AreEqual(-42, PlayerPrefs.GetInt("level"));
            Assert.AreEqual(0.1f, PlayerPrefs.GetFloat("volume"));
            Assert.AreEqual("a b\nc", PlayerPrefs.GetString("player name"));
            Assert.IsFalse(PlayerPrefs.HasKey("unsaved"));
        }

        [Test]
        public void AStoreFileWrittenByHandIsRead()
        {
            // The store's format: a header line, then kind, escaped key and value per line; floats
            // in hexadecimal.
            File.WriteAllText(m_File, "KorvaPlayerPrefs 1\ni high\\sscore 1200\nf gain 0x1.8p-1\ns title Lane\\s7\n");
            PreferencesStore.UseFile(m_File);
            Assert.AreEqual(1200, PlayerPrefs.GetInt("high score"));
            Assert.AreEqual(0.75f, PlayerPrefs.GetFloat("gain"));
            Assert.AreEqual("Lane 7", PlayerPrefs.GetString("title"));
        }

        [Test]
        public void AFailedSaveIsReportedOnceAndTheGameGoesOnWithTheValues()
        {
            string file = Path.Combine(Path.Combine(m_Folder, "missing folder"), "PlayerPrefs.txt");
            PreferencesStore.UseFile(file);
            var errors = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => { if (type == LogType.Error) errors.Add(text); });
            try
            {
                PlayerPrefs.SetInt("kept", 9);
                PlayerPrefs.Save();
                PlayerPrefs.SetInt("kept", 10);
                PlayerPrefs.Save();
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.AreEqual(10, PlayerPrefs.GetInt("kept"));
            Assert.AreEqual(1, errors.Count, string.Join("\n", errors.ToArray()));
            StringAssert.Contains("cannot write " + file, errors[0]);
            Assert.IsFalse(File.Exists(file));
        }
    }
}
