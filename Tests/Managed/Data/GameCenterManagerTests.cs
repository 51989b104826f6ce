using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The game service's achievement kinds and the sign-in that a refusal stops asking for.
    [TestFixture]
    public class GameCenterManagerTests : GameFixture
    {
        string m_Folder;

        protected override void BeforeEachTest()
        {
            m_Folder = TestPreferences.Use("korva-service-");
        }

        [TearDown]
        public void CloseService()
        {
            DestroyMade();
            TestPreferences.Release(m_Folder);
        }

        [Test]
        public void TwentyFiveAchievementsInThreeKinds()
        {
            Assert.AreEqual(25, GameCenterManager.AchievementIds.Length);
            int[] kinds = new int[25];
            for (int i = 0; i < 25; ++i)
                kinds[i] = (int)GameCenterManager.AchievementTypeOf(i);
            CollectionAssert.AreEqual(new[] { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 }, kinds);
        }

        [Test]
        public void ARefusedSignInIsNotAskedAgain()
        {
            GameCenterManager service = GameCenterManager.GetInstance();
            PlayRecord.GetInstance().strikeTotal = 12;
            service.OnAuthenticated(false);
            Assert.AreEqual(1, PlayerPrefs.GetInt(GameCenterManager.SignInFailedPreference, 0));
            service.Authenticate();
            Assert.AreEqual(0, service.strikeTotal, "no sign-in, no totals");
            service.OnAuthenticated(true);
            Assert.AreEqual(0, PlayerPrefs.GetInt(GameCenterManager.SignInFailedPreference, 1));
            service.Authenticate();
            Assert.AreEqual(12, service.strikeTotal, "the play record's totals at sign-in");
        }
    }
}
