using System;
using System.Collections.Generic;

namespace KorvaEngine.SocialPlatforms
{
    // An in-memory social platform with fixed sample data that answers at once; active only when
    // a script makes it so (Social.Active = new Local()).
    public class Local : ISocialPlatform
    {
        static LocalUser m_LocalUser;
        List<UserProfile> m_Friends = new List<UserProfile>();
        List<UserProfile> m_Users = new List<UserProfile>();
        List<AchievementDescription> m_AchievementDescriptions = new List<AchievementDescription>();
        List<Achievement> m_Achievements = new List<Achievement>();
        List<Leaderboard> m_Leaderboards = new List<Leaderboard>();
        Comparison<Score> m_SortAlgorithm;
        Texture2D m_DefaultTexture;

        public ILocalUser localUser
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalUser();
                return m_LocalUser;
            }
        }

        void ISocialPlatform.Authenticate(ILocalUser user, Action<bool> callback)
        {
            LocalUser local = (LocalUser)user;
            m_DefaultTexture = CreateDefaultTexture();
            PopulateStaticData();
            local.SetAuthenticated(true);
            local.SetUnderage(false);
            local.SetUserID("1000");
            local.SetUserName("Bowler");
            local.SetImage(m_DefaultTexture);
            if (callback != null)
                callback(true);
        }

        void ISocialPlatform.LoadFriends(ILocalUser user, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            ((LocalUser)user).SetFriends(m_Friends.ToArray());
            if (callback != null)
                callback(true);
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            List<UserProfile> found = new List<UserProfile>();
            if (!VerifyUser())
                return;
            foreach (string userID in userIDs)
            {
                foreach (UserProfile user in m_Users)
                {
                    if (user.id == userID)
                        found.Add(user);
                }
                foreach (UserProfile user in m_Friends)
                {
                    if (user.id == userID)
                        found.Add(user);
                }
            }
            if (callback != null)
                callback(found.ToArray());
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Achievement achievement in m_Achievements)
            {
                if (achievement.id == id && achievement.percentCompleted <= progress)
                {
                    if (progress >= 100.0)
                        achievement.SetCompleted(true);
                    achievement.SetHidden(false);
                    achievement.SetLastReportedDate(DateTime.Now);
                    achievement.percentCompleted = progress;
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            foreach (AchievementDescription description in m_AchievementDescriptions)
            {
                if (description.id == id)
                {
                    m_Achievements.Add(new Achievement(id, progress, progress >= 100.0, false, DateTime.Now));
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError("Achievement ID not found");
            if (callback != null)
                callback(false);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_AchievementDescriptions.ToArray());
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_Achievements.ToArray());
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == board)
                {
                    List<Score> scores = new List<Score>((Score[])leaderboard.scores);
                    scores.Add(new Score(board, score, localUser.id, DateTime.Now, score + " pins", 0));
                    leaderboard.SetScores(scores.ToArray());
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            Debug.LogError("Leaderboard not found");
            if (callback != null)
                callback(false);
        }

        public void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == leaderboardID)
                {
                    SortScores(leaderboard);
                    if (callback != null)
                        callback(leaderboard.scores);
                    return;
                }
            }
        }

        void ISocialPlatform.LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            Leaderboard target = (Leaderboard)board;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id == target.id)
                {
                    target.SetTitle(leaderboard.title);
                    target.SetScores(leaderboard.scores);
                    target.SetMaxRange((uint)leaderboard.scores.Length);
                }
            }
            SortScores(target);
            SetLocalPlayerScore(target);
            if (callback != null)
                callback(true);
        }

        bool ISocialPlatform.GetLoading(ILeaderboard board)
        {
            if (!VerifyUser())
                return false;
            return false;
        }

        // Ranks a copy by value, highest first; the board keeps its own order.
        void SortScores(Leaderboard board)
        {
            List<Score> scores = new List<Score>((Score[])board.scores);
            scores.Sort(m_SortAlgorithm ?? (m_SortAlgorithm = (a, b) => b.value.CompareTo(a.value)));
            for (int i = 0; i < scores.Count; ++i)
                scores[i].SetRank(i + 1);
        }

        void SetLocalPlayerScore(Leaderboard board)
        {
            foreach (Score score in board.scores)
            {
                if (score.userID == localUser.id)
                {
                    board.SetLocalUserScore(score);
                    break;
                }
            }
        }

        public void ShowAchievementsUI()
        {
            Debug.Log("The in-memory platform has no achievements screen");
        }

        public void ShowLeaderboardUI()
        {
            Debug.Log("The in-memory platform has no leaderboard screen");
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        bool VerifyUser()
        {
            if (localUser.authenticated)
                return true;
            Debug.LogError("Must authenticate first");
            return false;
        }

        // Grey where x AND y is 0, white elsewhere.
        static Texture2D CreateDefaultTexture()
        {
            Texture2D texture = new Texture2D(32, 32);
            for (int y = 0; y < 32; ++y)
            {
                for (int x = 0; x < 32; ++x)
                    texture.SetPixel(x, y, (x & y) == 0 ? Color.grey : Color.white);
            }
            texture.Apply();
            return texture;
        }

        // Each sign-in adds the sample data again.
        void PopulateStaticData()
        {
            m_Friends.Add(new UserProfile("Ana", "1001", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Bruno", "1002", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Carla", "1003", true, UserState.Online, m_DefaultTexture));
            m_Users.Add(new UserProfile("Diego", "1004", false, UserState.Offline, m_DefaultTexture));
            m_Users.Add(new UserProfile("Eva", "1005", false, UserState.Offline, m_DefaultTexture));
            m_AchievementDescriptions.Add(new AchievementDescription("first-strike", "First strike", m_DefaultTexture,
                "Bowled a strike", "Bowl a strike", false, 10));
            m_AchievementDescriptions.Add(new AchievementDescription("turkey", "Turkey", m_DefaultTexture,
                "Bowled three strikes in a row", "Bowl three strikes in a row", false, 20));
            m_AchievementDescriptions.Add(new AchievementDescription("clean-game", "Clean game", m_DefaultTexture,
                "Bowled a game without an open frame", "Bowl a game without an open frame", false, 15));
            Leaderboard board = new Leaderboard();
            board.SetTitle("Best games");
            board.id = "best-games";
            DateTime yesterday = DateTime.Now.AddDays(-1);
            board.SetScores(new Score[] {
                new Score("best-games", 300, "1001", yesterday, "300 pins", 1),
                new Score("best-games", 255, "1002", yesterday, "255 pins", 2),
                new Score("best-games", 55, "1003", yesterday, "55 pins", 3),
                new Score("best-games", 10, "1004", yesterday, "10 pins", 4),
            });
            m_Leaderboards.Add(board);
        }
    }
}
