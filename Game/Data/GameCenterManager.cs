using KorvaEngine;
using KorvaEngine.SocialPlatforms;

// The platform's game service: sign-in, the main leaderboard's score, the platform achievements
// and their screens. A refused sign-in is not asked again at the next start.
public class GameCenterManager
{
    public const string SignInFailedPreference = "GameServiceSignInFailed";
    public const string MainLeaderboard = "korva.bowling.score";

    // The platform achievement identifiers; index by index their kind in AchievementTypes.
    public static readonly string[] AchievementIds =
    {
        "korva.strike.1", "korva.strike.10", "korva.strike.50", "korva.strike.100", "korva.strike.500",
        "korva.strike.1000", "korva.strike.5000", "korva.strike.10000",
        "korva.spare.1", "korva.spare.10", "korva.spare.100", "korva.spare.500", "korva.spare.1000", "korva.spare.5000",
        "korva.win.1", "korva.win.5", "korva.win.10", "korva.win.25", "korva.win.50", "korva.win.100",
        "korva.win.250", "korva.win.500", "korva.win.1000", "korva.win.2500", "korva.win.5000",
    };

    static GameCenterManager s_Instance;

    public int strikeTotal;
    public int spareTotal;

    public static GameCenterManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new GameCenterManager();
        return s_Instance;
    }

    // The achievement kind of the identifier at that index: 0 to 7 strikes, 8 to 13 spares, then wins.
    public static CommonDefine.AchievementType AchievementTypeOf(int index)
    {
        return (CommonDefine.AchievementType)(index <= 7 ? 0 : index <= 13 ? 1 : 2);
    }

    public void Authenticate()
    {
        strikeTotal = spareTotal = 0;
        if (PlayerPrefs.GetInt(SignInFailedPreference, 0) == 1)
            return;
        Social.localUser.Authenticate(OnAuthenticated);
        strikeTotal = PlayRecord.GetInstance().strikeTotal;
        spareTotal = PlayRecord.GetInstance().spareTotal;
    }

    public void OnAuthenticated(bool ok)
    {
        PlayerPrefs.SetInt(SignInFailedPreference, ok ? 0 : 1);
    }

    public void EnsureAuthenticated()
    {
        if (!IsAuthenticated())
            Authenticate();
    }

    public bool IsAuthenticated() { return Social.localUser.authenticated; }

    public void ReportMainScore(long score)
    {
        if (IsAuthenticated())
            ReportScore(MainLeaderboard, score);
    }

    public void ReportScore(string leaderboardId, long score)
    {
        Social.ReportScore(score, leaderboardId, ok => { });
    }

    public void ReportAchievement(string id)
    {
        Social.ReportProgress(id, 100.0, ok => { });
    }

    public void ShowLeaderboards() { Social.ShowLeaderboardUI(); }
    public void ShowAchievements() { Social.ShowAchievementsUI(); }
}
