using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The settings screen's option pairs over the game settings and preferences of the test's own
    // (requests read from the log, as no server is connected), and the support page's address.
    [TestFixture]
    public class SettingsPanelTests : GameFixture
    {
        string folder;
        readonly List<string> log = new List<string>();

        protected override void BeforeEachTest()
        {
            folder = TestPreferences.Use("korva-settings-panel-");
            log.Clear();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
        }

        [TearDown]
        public void ACloseSettings()
        {
            Application.RegisterLogCallback(null);
            DestroyMade();
            TestPreferences.Release(folder);
        }

        PanelSettingsGameOptions Options()
        {
            GameObject root = Make("Options");
            root.SetActive(false);
            PanelSettingsGameOptions options = root.AddComponent<PanelSettingsGameOptions>();
            options.soundOn = Box(root, "SoundOn");
            options.soundOff = Box(root, "SoundOff");
            options.localPushOn = Box(root, "LocalOn");
            options.localPushOff = Box(root, "LocalOff");
            options.serverPushOn = Box(root, "ServerOn");
            options.serverPushOff = Box(root, "ServerOff");
            root.SetActive(true);
            RunFrames(2);
            return options;
        }

        UICheckbox Box(GameObject root, string name)
        {
            GameObject made = Make(name);
            made.transform.parent = root.transform;
            return made.AddComponent<UICheckbox>();
        }

        int ServerCalls()
        {
            return log.FindAll(line => line.StartsWith("Game-server request 3056")).Count;
        }

        [Test]
        public void ServerNotificationsOffTwiceSendOneRequestAndOptionsSurviveARestart()
        {
            Make("settings").AddComponent<GameSettings>();
            PanelSettingsGameOptions options = Options();
            Assert.IsTrue(options.serverPushOn.isChecked && !options.serverPushOff.isChecked, "a fresh install: on");
            Assert.AreEqual(0, ServerCalls(), "showing the options sends nothing");
            options.serverPushOn.isChecked = false;
            options.serverPushOn.isChecked = true;
            options.serverPushOn.isChecked = false;
            Assert.AreEqual(3, ServerCalls(), "each change once");
            log.Clear();
            GameSettings.GetInstance().SetServerSwitch(false, true);
            Assert.AreEqual(0, ServerCalls(), "off again: no change, no request");
            options.localPushOn.isChecked = false;
            options.soundOn.isChecked = false;

            // A restart: new settings read the preferences, the options show them.
            DestroyMade();
            Make("settings").AddComponent<GameSettings>();
            options = Options();
            Assert.IsFalse(GameSettings.GetInstance().IsServerSwitchOn());
            Assert.IsTrue(options.serverPushOff.isChecked && !options.serverPushOn.isChecked);
            Assert.IsTrue(options.localPushOff.isChecked && options.soundOff.isChecked);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameSettings.ServerSwitchPreference, 0), "off is stored as 1");
            Assert.AreEqual(0, ServerCalls());
        }

        [Test]
        public void LinkingWhileOpenShowsTheAccountNameTheNextFrame()
        {
            PlayerData.Discard();
            Make("social").AddComponent<SocialManager>();
            GameObject root = Make("Account");
            root.SetActive(false);
            PanelSettingsAccount account = root.AddComponent<PanelSettingsAccount>();
            GameObject labelObject = Make("Name");
            labelObject.transform.parent = root.transform;
            account.nameLabel = labelObject.AddComponent<UILabel>();
            account.linkButton = Make("Link");
            account.linkButton.transform.parent = root.transform;
            account.linkButton.AddComponent<BoxCollider>();
            root.SetActive(true);
            RunFrames(2);
            Assert.AreEqual(PanelSettingsAccount.NotLinkedKey, account.nameLabel.text, "not linked: the not-linked text");
            Assert.IsTrue(account.linkButton.activeSelf);
            SocialManager.GetInstance().userName = "Nine Pins";
            PlayerData.GetInstance().socialId = "social-9";
            RunFrames(1);
            Assert.AreEqual("Nine Pins", account.nameLabel.text, "linked while open: the account's name the next frame");
            Assert.IsFalse(account.linkButton.activeSelf);
            PlayerData.GetInstance().socialId = "";
            RunFrames(1);
            Assert.AreEqual(PanelSettingsAccount.NotLinkedKey, account.nameLabel.text, "unlinked again");
            Assert.IsTrue(account.linkButton.activeSelf);
            PlayerData.Discard();
        }

        [Test]
        public void TheSupportAddressEscapesTheLoginIdAndTakesHttpsOnly()
        {
            var cases = new[]
            {
                new[] { "https://help.invalid/?uid=", "ab12", "&x=1", "https://help.invalid/?uid=ab12&x=1" },
                new[] { "https://help.invalid/?uid=", "a&b=c d/e?f#g", "", "https://help.invalid/?uid=a%26b%3Dc%20d%2Fe%3Ff%23g" },
                new[] { "HTTPS://help.invalid/u/", "\u00e9", "", "HTTPS://help.invalid/u/%C3%A9" },
                new[] { "http://help.invalid/?uid=", "ab12", "", null },
                new[] { "javascript:alert(1)//", "ab12", "", null },
                new[] { "", "ab12", "", null },
            };
            foreach (string[] c in cases)
                Assert.AreEqual(c[3], PanelSettingsInfo.SupportAddress(c[0], c[1], c[2]), c[0] + " " + c[1]);
            Assert.AreEqual(3, log.FindAll(line => line.StartsWith("settings: the support page prefix")).Count, "each refusal is logged");
        }
    }
}
