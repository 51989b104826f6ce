using System;
using System.IO;
using System.Linq;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    public class TitlePhase : LoggingPhase { }

    // The player record over preferences of the test's own: the login id saved under the device
    // key (read back by openssl), restored by the next run, the logout and social login rules.
    [TestFixture]
    public class PlayerDataTests : PanelFixture
    {
        string m_Folder;

        [SetUp]
        public void BeginRecords()
        {
            m_Folder = TestPreferences.Use("korva-records-");
        }

        [TearDown]
        public void CloseRecords()
        {
            CloseUiScene();
            TestPreferences.Release(m_Folder);
        }

        // The saved preference deciphered by openssl: the key is the device identifier's characters
        // repeated (the product's own key where the identifier makes none), the vector the first 8
        // characters of the device key text.
        static string OpenSslOpen(string saved, string deviceKeyText)
        {
            string identifier = SystemInfo.deviceUniqueIdentifier ?? "";
            bool byCharacters = identifier.Length > 0 && identifier.All(c => c <= 255);
            string keyHex = byCharacters ? "" : BitConverter.ToString(GameUtil.MakeDeviceKey()).Replace("-", "");
            return PythonOracle.Run(
                "import base64, subprocess, sys\n" +
                "s = sys.stdin.buffer.read().decode('utf-8').split('\\n')\n" +
                "key = s[3] if s[3] else bytes(ord(s[0][i % len(s[0])]) for i in range(24)).hex()\n" +
                "iv = bytes(ord(c) for c in s[2][:8]).hex()\n" +
                "r = subprocess.run(['openssl', 'enc', '-d', '-des-ede3-cbc', '-K', key, '-iv', iv], " +
                "input=base64.b64decode(s[1]), capture_output=True, check=True)\n" +
                "sys.stdout.write(r.stdout.decode('utf-8'))",
                Encoding.UTF8.GetBytes(identifier + "\n" + saved + "\n" + deviceKeyText + "\n" + keyHex)).TrimEnd('\r', '\n');
        }

        [Test]
        public void TheLoginIdIsSavedUnderTheDeviceKeyAndRestoredByTheNextRun()
        {
            PlayerPrefs.SetString(PlayerData.DeviceKeyPreference, "device-key-4711");
            PlayerData player = PlayerData.GetInstance();
            Assert.AreEqual("", player.loginId, "nothing saved yet");
            player.SetLoginId("user-000123");
            player.IncrementHintInGame();
            player.IncrementHintStage();
            player.IncrementHintStage();
            string saved = PlayerPrefs.GetString(PlayerData.LoginIdPreference, "");
            Assert.AreEqual("user-000123", OpenSslOpen(saved, "device-key-4711"));

            PlayerData.Discard();
            PlayerData next = PlayerData.GetInstance();
            Assert.AreEqual("user-000123", next.loginId);
            Assert.AreEqual(1, next.hintCountInGame);
            Assert.AreEqual(2, next.hintCountStage);
            Assert.IsTrue(next.awaitingFirstLogin && !next.isLoggedIn);
        }

        [Test]
        public void ADeviceKeyTooShortIsReplacedByTheDefaultText()
        {
            string identifier = SystemInfo.deviceUniqueIdentifier ?? "";
            string fromDevice = identifier.Length >= 8 && identifier.All(c => c <= 255) ? identifier : PlayerData.DefaultDeviceKey;
            var cases = new[]
            {
                new { stored = "1234567", used = PlayerData.DefaultDeviceKey },
                new { stored = "12345678", used = "12345678" },
                new { stored = "", used = fromDevice },
            };
            foreach (var c in cases)
            {
                PlayerPrefs.SetString(PlayerData.DeviceKeyPreference, c.stored);
                PlayerData.Discard();
                PlayerData.GetInstance().SetLoginId("user-77");
                Assert.AreEqual(c.used, PlayerPrefs.GetString(PlayerData.DeviceKeyPreference, ""), "stored " + c.stored);
                Assert.AreEqual("user-77", OpenSslOpen(PlayerPrefs.GetString(PlayerData.LoginIdPreference, ""), c.used), c.stored);
            }
        }

        // A saved id that does not decipher logs in without one, and is kept aside when a new
        // account's id is saved.
        [Test]
        public void AnUnreadableSavedIdIsKeptUnderTheSecondKey()
        {
            foreach (string unreadable in new[] { "not base64 !", Convert.ToBase64String(new byte[13]) })
            {
                PlayerPrefs.SetString(PlayerData.LoginIdPreference, unreadable);
                PlayerPrefs.SetString(PlayerData.UnreadableLoginIdPreference, "");
                PlayerData.Discard();
                PlayerData player = PlayerData.GetInstance();
                Assert.AreEqual("", player.loginId, unreadable);
                player.SetLoginId("fresh-1");
                Assert.AreEqual(unreadable, PlayerPrefs.GetString(PlayerData.UnreadableLoginIdPreference, ""));
                PlayerData.Discard();
                Assert.AreEqual("fresh-1", PlayerData.GetInstance().loginId);
                // A readable one is simply replaced.
                PlayerData.GetInstance().SetLoginId("fresh-2");
                Assert.AreEqual(unreadable, PlayerPrefs.GetString(PlayerData.UnreadableLoginIdPreference, ""));
            }
        }

        PhaseManager StartPhases()
        {
            Make("boot").AddComponent<BootPhase>();
            Make("title").AddComponent<TitlePhase>();
            GameObject managerObject = Make("phases");
            managerObject.SetActive(false);
            PhaseManager manager = managerObject.AddComponent<PhaseManager>();
            manager.phaseSettings = new PhaseSetting[0];
            managerObject.SetActive(true);
            RunFrame(FrameSeconds);
            Assert.AreEqual(0, manager.GetCurrentPhase());
            return manager;
        }

        void LogIn(PlayerData player)
        {
            player.SetLoginData(true, 77, 1234, 9, 40, 500L, 12345L, 7, 3, true, true, false, new DateTime(2026, 1, 2));
            player.SetIntValue(CommonDefine.InGameItem.BigBall, 3);
            player.AddInvited("friend-1", true);
            player.SetCountryCode("KR");
        }

        [Test]
        public void LogoutKeepsTheIdItemsAndHintsAndReturnsToTheTitle()
        {
            PhaseManager phases = StartPhases();
            PlayerData player = PlayerData.GetInstance();
            player.SetLoginId("user-5");
            player.IncrementHintStage();
            LogIn(player);
            Assert.IsTrue(player.isLoggedIn && !player.awaitingFirstLogin);
            Assert.AreEqual("user-5", player.displayName);
            Assert.AreEqual(12345L, player.loginMoney);
            Assert.AreEqual("kr", player.countryCode);
            player.Logout();
            Assert.AreEqual(2, phases.GetCurrentPhase());
            Assert.AreEqual("user-5", player.loginId);
            Assert.AreEqual(3, player.GetItemCount(CommonDefine.InGameItem.BigBall));
            Assert.AreEqual(1, player.hintCountStage);
            Assert.IsFalse(player.isLoggedIn || player.socialLinked || player.freeSlotSpin);
            Assert.AreEqual(0L, player.money + player.currency0 + player.loginMoney + player.currency2);
            Assert.AreEqual(0, player.userId + player.level + player.levelExp + player.invitesCounted);
            Assert.AreEqual("", player.displayName + player.countryCode + player.socialId);
            Assert.AreEqual(0, player.invitedSocialIds.Count);
        }

        [Test]
        public void ASocialAccountOfAnotherLoginIdSavesThatIdAndLogsOut()
        {
            PhaseManager phases = StartPhases();
            PlayerPrefs.SetString(PlayerData.DeviceKeyPreference, "device-key-4711");
            PlayerData player = PlayerData.GetInstance();
            player.SetLoginId("user-5");
            LogIn(player);
            Assert.IsFalse(player.SocialLogin(true, "user-9", "sns-1", "Bowler"));
            Assert.AreEqual("user-9", player.loginId);
            Assert.AreEqual("user-9", OpenSslOpen(PlayerPrefs.GetString(PlayerData.LoginIdPreference, ""), "device-key-4711"));
            Assert.IsFalse(player.isLoggedIn);
            Assert.AreEqual(2, phases.GetCurrentPhase());

            LogIn(player);
            Assert.IsTrue(player.SocialLogin(false, "user-9", "sns-1", "Bowler"));
            Assert.IsTrue(player.socialLinked && player.IsSocialLinked());
            Assert.AreEqual("Bowler", player.displayName);
            Assert.AreEqual("sns-1", player.socialId);
        }

        [Test]
        public void CountsAndPlays()
        {
            PlayerData player = PlayerData.GetInstance();
            player.SetIntValue(CommonDefine.InGameItem.None, 4);
            Assert.AreEqual(0, player.GetItemCount(CommonDefine.InGameItem.None), "item 100 is never owned");
            player.AddItemCount(CommonDefine.InGameItem.LaneObject, 2);
            player.AddItemCount(CommonDefine.InGameItem.LaneObject, 3);
            Assert.AreEqual(5, player.GetItemCount(CommonDefine.InGameItem.LaneObject));

            player.AddInvited("a", true);
            player.AddInvited("a", true);
            player.AddInvited("b", false);
            Assert.AreEqual(1, player.invitesCounted);
            CollectionAssert.AreEqual(new[] { "c" }, player.AddInvitedMany(new[] { "a", "c", "c" }, true));
            Assert.AreEqual(2, player.invitesCounted);

            // The divisor is 5: the whole 64-bit balance counts, not its low 32 bits.
            var roulette = new[]
            {
                new { balance = 24L, plays = 4 },
                new { balance = (1L << 32) + 10, plays = (int)(((1L << 32) + 10) / 5) },
                new { balance = 5L * int.MaxValue, plays = int.MaxValue },
                new { balance = 1L << 62, plays = int.MaxValue },
            };
            foreach (var c in roulette)
            {
                player.currency0 = c.balance;
                Assert.AreEqual(c.plays, player.GetRoulettePlays(), c.balance.ToString());
            }
            player.currency2 = 3;
            player.freeSlotSpin = true;
            Assert.AreEqual(4, player.GetSlotPlays());
        }
    }
}
