using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace KorvaEngine.SocialPlatforms.GameCenter
{
    // The social platform over the device's game service. Requests are internal calls; the engine
    // answers later, on the main thread, by calling the static entry points below by name. Every
    // request keeps its own callback until its answer: answers of one kind come in the order of
    // their requests, so each takes the oldest waiting callback of its kind.
    public class GameCenterPlatform : ISocialPlatform
    {
        // Callbacks waiting for their answers, oldest first, one list per kind of request.
        class Pending<T>
        {
            readonly List<T> m_Waiting = new List<T>();

            public void Add(T callback) { m_Waiting.Add(callback); }

            // False when no request of this kind waits.
            public bool Take(out T callback)
            {
                callback = default(T);
                if (m_Waiting.Count == 0)
                    return false;
                callback = m_Waiting[0];
                m_Waiting.RemoveAt(0);
                return true;
            }
        }

        // A leaderboard load waiting for its answer.
        struct LeaderboardLoad
        {
            public GcLeaderboard request;
            public Action<bool> callback;
        }

        static LocalUser s_LocalUser;
        static Pending<Action<bool>> s_AuthenticateCallbacks = new Pending<Action<bool>>();
        static Pending<Action<bool>> s_FriendsCallbacks = new Pending<Action<bool>>();
        static Pending<Action<IAchievementDescription[]>> s_DescriptionCallbacks = new Pending<Action<IAchievementDescription[]>>();
        static Pending<Action<IAchievement[]>> s_AchievementCallbacks = new Pending<Action<IAchievement[]>>();
        static Pending<Action<bool>> s_ProgressCallbacks = new Pending<Action<bool>>();
        static Pending<Action<bool>> s_ScoreCallbacks = new Pending<Action<bool>>();
        static Pending<Action<IScore[]>> s_ScoreLoaderCallbacks = new Pending<Action<IScore[]>>();
        static Pending<Action<IUserProfile[]>> s_UsersCallbacks = new Pending<Action<IUserProfile[]>>();
        static Pending<Action<bool>> s_ResetCallbacks = new Pending<Action<bool>>();
        static AchievementDescription[] s_AchievementDescriptions = new AchievementDescription[0];
        static UserProfile[] s_Friends = new UserProfile[0];
        static UserProfile[] s_Users = new UserProfile[0];
        // Only loads still waiting for their answer: an answered load leaves the list.
        static List<LeaderboardLoad> s_LeaderboardLoads = new List<LeaderboardLoad>();

        public ILocalUser localUser
        {
            get
            {
                if (s_LocalUser == null)
                    s_LocalUser = new LocalUser();
                if (Internal_Authenticated() && s_LocalUser.id == UserProfile.kPlaceholderID)
                    PopulateLocalUser();
                return s_LocalUser;
            }
        }

        static void PopulateLocalUser()
        {
            if (s_LocalUser == null)
                s_LocalUser = new LocalUser();
            s_LocalUser.SetAuthenticated(Internal_Authenticated());
            s_LocalUser.SetUserName(Internal_UserName());
            s_LocalUser.SetUserID(Internal_UserID());
            s_LocalUser.SetUnderage(Internal_Underage());
            s_LocalUser.SetImage(Internal_UserImage());
        }

        // Whether the local user has signed in; a refused request logs why.
        bool VerifyAuthentication()
        {
            if (localUser.authenticated)
                return true;
            Debug.Log("Not authenticated to the game service: sign in with Social.localUser.Authenticate first.");
            return false;
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!VerifyAuthentication())
            {
                Answer(callback, new IUserProfile[0]);
                return;
            }
            s_UsersCallbacks.Add(callback);
            Internal_LoadUsers(userIDs);
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                Answer(callback, false);
                return;
            }
            s_ProgressCallbacks.Add(callback);
            Internal_ReportProgress(id, progress);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyAuthentication())
            {
                Answer(callback, new IAchievementDescription[0]);
                return;
            }
            s_DescriptionCallbacks.Add(callback);
            Internal_LoadAchievementDescriptions();
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyAuthentication())
            {
                Answer(callback, new IAchievement[0]);
                return;
            }
            s_AchievementCallbacks.Add(callback);
            Internal_LoadAchievements();
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                Answer(callback, false);
                return;
            }
            s_ScoreCallbacks.Add(callback);
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string category, Action<IScore[]> callback)
        {
            if (!VerifyAuthentication())
            {
                Answer(callback, new IScore[0]);
                return;
            }
            s_ScoreLoaderCallbacks.Add(callback);
            Internal_LoadScores(category);
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public void ShowAchievementsUI()
        {
            Internal_ShowAchievementsUI();
        }

        public void ShowLeaderboardUI()
        {
            Internal_ShowLeaderboardUI();
        }

        public void Authenticate(ILocalUser user, Action<bool> callback)
        {
            s_AuthenticateCallbacks.Add(callback);
            Internal_Authenticate();
        }

        public void LoadFriends(ILocalUser user, Action<bool> callback)
        {
            s_FriendsCallbacks.Add(callback);
            Internal_LoadFriends();
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                Answer(callback, false);
                return;
            }
            Leaderboard generic = (Leaderboard)board;
            GcLeaderboard request = new GcLeaderboard(generic);
            s_LeaderboardLoads.Add(new LeaderboardLoad {request = request, callback = callback});
            string[] filter = generic.GetUserFilter();
            if (filter != null && filter.Length > 0)
                request.Internal_LoadScoresWithUsers(board.id, (int)generic.timeScope, filter);
            else
                request.Internal_LoadScores(board.id, generic.range.from, generic.range.count, (int)generic.userScope,
                                            (int)generic.timeScope);
        }

        public bool GetLoading(ILeaderboard board)
        {
            if (!VerifyAuthentication())
                return false;
            foreach (LeaderboardLoad load in s_LeaderboardLoads)
            {
                if (load.request.Contains((Leaderboard)board))
                    return load.request.IsLoading();
            }
            return false;
        }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            s_ResetCallbacks.Add(callback);
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementCompletionBanner(bool value)
        {
            Internal_ShowDefaultAchievementBanner(value);
        }

        public static void ShowLeaderboardUI(string leaderboardID, TimeScope timeScope)
        {
            Internal_ShowSpecificLeaderboardUI(leaderboardID, (int)timeScope);
        }

        static void Answer<T>(Action<T> callback, T value)
        {
            if (callback != null)
                callback(value);
        }

        // The entry points the engine calls by name.

        static void AuthenticateCallbackWrapper(int result)
        {
            Action<bool> callback;
            if (!s_AuthenticateCallbacks.Take(out callback))
                return;
            PopulateLocalUser();
            Answer(callback, result == 1);
        }

        // The engine's answer to a friends request made while signed out.
        static void FriendsCallbackWrapper(int result)
        {
            TriggerFriendsCallbackWrapper(result);
        }

        static void ClearFriends(int size)
        {
            SafeClearArray(ref s_Friends, size);
        }

        static void SetFriends(GcUserProfileData data, int number)
        {
            data.AddToArray(ref s_Friends, number);
        }

        static void SetFriendImage(Texture2D image, int number)
        {
            SetProfileImage(s_Friends, image, number);
        }

        static void TriggerFriendsCallbackWrapper(int result)
        {
            if (s_Friends != null)
                localUserImpl().SetFriends(s_Friends);
            Action<bool> callback;
            if (s_FriendsCallbacks.Take(out callback))
                Answer(callback, result == 1);
        }

        static void ClearUsers(int size)
        {
            SafeClearArray(ref s_Users, size);
        }

        static void SetUser(GcUserProfileData data, int number)
        {
            data.AddToArray(ref s_Users, number);
        }

        static void SetUserImage(Texture2D image, int number)
        {
            SetProfileImage(s_Users, image, number);
        }

        static void TriggerUsersCallbackWrapper()
        {
            Action<IUserProfile[]> callback;
            if (s_UsersCallbacks.Take(out callback))
                Answer(callback, (IUserProfile[])s_Users);
        }

        static void ClearAchievementDescriptions(int size)
        {
            if (s_AchievementDescriptions == null || s_AchievementDescriptions.Length != size)
                s_AchievementDescriptions = new AchievementDescription[size];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            s_AchievementDescriptions[number] = data.ToAchievementDescription();
        }

        static void SetAchievementDescriptionImage(Texture2D image, int number)
        {
            if (s_AchievementDescriptions == null || number < 0 || number >= s_AchievementDescriptions.Length ||
                s_AchievementDescriptions[number] == null)
            {
                Debug.Log("Achievement description number out of bounds when setting its image");
                return;
            }
            s_AchievementDescriptions[number].SetImage(image);
        }

        static void TriggerAchievementDescriptionCallback()
        {
            Action<IAchievementDescription[]> callback;
            if (!s_DescriptionCallbacks.Take(out callback) || s_AchievementDescriptions == null)
                return;
            if (s_AchievementDescriptions.Length == 0)
                Debug.Log("No achievement descriptions returned");
            Answer(callback, (IAchievementDescription[])s_AchievementDescriptions);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            Action<IAchievement[]> callback;
            if (!s_AchievementCallbacks.Take(out callback))
                return;
            if (result.Length == 0)
                Debug.Log("No achievements returned");
            Achievement[] achievements = new Achievement[result.Length];
            for (int i = 0; i < result.Length; ++i)
                achievements[i] = result[i].ToAchievement();
            Answer(callback, (IAchievement[])achievements);
        }

        static void ProgressCallbackWrapper(bool success)
        {
            Action<bool> callback;
            if (s_ProgressCallbacks.Take(out callback))
                Answer(callback, success);
        }

        static void ScoreCallbackWrapper(bool success)
        {
            Action<bool> callback;
            if (s_ScoreCallbacks.Take(out callback))
                Answer(callback, success);
        }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            Action<IScore[]> callback;
            if (!s_ScoreLoaderCallbacks.Take(out callback))
                return;
            Score[] scores = new Score[result.Length];
            for (int i = 0; i < result.Length; ++i)
                scores[i] = result[i].ToScore();
            Answer(callback, (IScore[])scores);
        }

        static void LeaderboardCallbackWrapper(bool success)
        {
            if (s_LeaderboardLoads.Count == 0)
                return;
            LeaderboardLoad load = s_LeaderboardLoads[0];
            s_LeaderboardLoads.RemoveAt(0);
            load.request.Dispose();
            Answer(load.callback, success);
        }

        static void TriggerResetAchievementCallback(bool success)
        {
            Action<bool> callback;
            if (s_ResetCallbacks.Take(out callback))
                Answer(callback, success);
        }

        static LocalUser localUserImpl()
        {
            if (s_LocalUser == null)
                s_LocalUser = new LocalUser();
            return s_LocalUser;
        }

        static void SetProfileImage(UserProfile[] profiles, Texture2D image, int number)
        {
            if (profiles == null || number < 0 || number >= profiles.Length || profiles[number] == null)
            {
                Debug.Log("Index number out of bounds when setting user image");
                return;
            }
            profiles[number].SetImage(image);
        }

        // A new array of that size, unless the array already has exactly that length.
        static void SafeClearArray(ref UserProfile[] array, int size)
        {
            if (array == null || array.Length != size)
                array = new UserProfile[size];
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_Authenticate();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Authenticated();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserName();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserID();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Underage();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Texture2D Internal_UserImage();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadFriends();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievementDescriptions();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievements();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportProgress(string id, double progress);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportScore(long score, string category);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadScores(string category);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowAchievementsUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowLeaderboardUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadUsers(string[] userIds);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ResetAllAchievements();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowDefaultAchievementBanner(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);
    }
}
