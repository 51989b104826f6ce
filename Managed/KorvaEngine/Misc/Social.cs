using System;
using KorvaEngine.SocialPlatforms;

namespace KorvaEngine
{
    // The game's entry to the social platform: forwards every call, unchanged, to the active
    // platform (the default one unless a script set another).
    public static class Social
    {
        public static ISocialPlatform Active
        {
            get { return ActivePlatform.Instance; }
            set { ActivePlatform.Instance = value; }
        }

        // The active platform, or a clear error when this build has none.
        static ISocialPlatform Platform()
        {
            ISocialPlatform platform = Active;
            if (platform == null)
                throw new InvalidOperationException("No social platform is active and this build has no default one.");
            return platform;
        }

        public static ILocalUser localUser
        {
            get { return Platform().localUser; }
        }

        public static void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            Platform().LoadUsers(userIDs, callback);
        }

        public static void ReportProgress(string achievementID, double progress, Action<bool> callback)
        {
            Platform().ReportProgress(achievementID, progress, callback);
        }

        public static void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            Platform().LoadAchievementDescriptions(callback);
        }

        public static void LoadAchievements(Action<IAchievement[]> callback)
        {
            Platform().LoadAchievements(callback);
        }

        public static void ReportScore(long score, string board, Action<bool> callback)
        {
            Platform().ReportScore(score, board, callback);
        }

        public static void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            Platform().LoadScores(leaderboardID, callback);
        }

        public static ILeaderboard CreateLeaderboard()
        {
            return Platform().CreateLeaderboard();
        }

        public static IAchievement CreateAchievement()
        {
            return Platform().CreateAchievement();
        }

        public static void ShowAchievementsUI()
        {
            Platform().ShowAchievementsUI();
        }

        public static void ShowLeaderboardUI()
        {
            Platform().ShowLeaderboardUI();
        }
    }
}
