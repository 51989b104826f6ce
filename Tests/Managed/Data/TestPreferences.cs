using System;
using System.IO;
using KorvaEngine.Tests;

namespace KorvaGame.Tests
{
    // Preferences of a test's own in a fresh folder, and the player's records forgotten around it.
    static class TestPreferences
    {
        public static string Use(string prefix)
        {
            string folder = Path.Combine(Path.GetTempPath(), prefix + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            PreferencesStore.UseFile(Path.Combine(folder, "PlayerPrefs.txt"));
            PlayerData.Discard();
            PlayRecord.Discard();
            return folder;
        }

        public static void Release(string folder)
        {
            PlayerData.Discard();
            PlayRecord.Discard();
            PreferencesStore.UseFile("");
            Directory.Delete(folder, true);
        }
    }
}
