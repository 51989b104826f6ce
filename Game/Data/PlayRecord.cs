using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The player's game statistics: the login reply's totals and their updates after each match, the
// day's change of money, the five most recent games and the game in progress, which survives a
// crash and counts as a loss at the next login.
public class PlayRecord
{
    public const string DayPreference = "PlayRecordDay";
    public const string DailyChangePreference = "PlayRecordDailyChange";
    public const string ZeroCountPreference = "PlayRecordZeroCount";
    public const string RecentPreference = "PlayRecordRecent";
    public const string PendingPreference = "PlayRecordPending";
    public const string FlagKey = "flag";
    public const string TextAKey = "a";
    public const string TextBKey = "b";
    public const string ResultKey = "result";
    public const int RecentCount = 5;

    static PlayRecord sInstance;

    public RecentGame pendingGame;
    public Queue<RecentGame> recentGames = new Queue<RecentGame>();
    public int dayNumber;
    public long dailyChange;
    public int dailyZeroCount;
    public float playTimeBase;
    public int strikeTotal;
    public int bestStrikeStreak;
    public int spareTotal;
    public float[] averageScore = new float[3];
    public int[] wins = new int[3];
    public int[] games = new int[3];
    public int[] bestScore = new int[3];
    public int countC;
    public int countB;
    public int bestStreak;
    public int currentStreak;
    public long totalWon;
    public float loginTime;

    public static PlayRecord GetInstance()
    {
        if (sInstance == null)
            sInstance = new PlayRecord();
        return sInstance;
    }

    public static void Discard()
    {
        sInstance = null;
    }

    public void ResetForLogin()
    {
        dayNumber = 0;
        dailyChange = 0;
        dailyZeroCount = 0;
        playTimeBase = 0f;
        strikeTotal = bestStrikeStreak = spareTotal = 0;
        averageScore = new float[3];
        wins = new int[3];
        games = new int[3];
        bestScore = new int[3];
        countC = countB = bestStreak = currentStreak = 0;
        totalWon = 0;
        loginTime = GameBehaviour.GetTime();
        recentGames.Clear();
        pendingGame = null;
        SaveDaily();
        SaveRecent();
        SavePending();
    }

    public void SetFromLogin(float playTime, int strikeTotal, int bestStrikeStreak, int spareTotal, float[] average,
                             int[] wins, int[] games, int[] best, int countB, int countC, int bestStreak, long totalWon)
    {
        playTimeBase = playTime;
        this.strikeTotal = strikeTotal;
        this.bestStrikeStreak = bestStrikeStreak;
        this.spareTotal = spareTotal;
        averageScore = ThreeOf(average);
        this.wins = ThreeOf(wins);
        this.games = ThreeOf(games);
        bestScore = ThreeOf(best);
        this.countB = countB;
        this.countC = countC;
        this.bestStreak = bestStreak;
        this.totalWon = totalWon;
        currentStreak = 0;
        loginTime = GameBehaviour.GetTime();
        LoadDaily();
    }

    static T[] ThreeOf<T>(T[] values)
    {
        var three = new T[3];
        if (values != null)
            Array.Copy(values, three, Math.Min(3, values.Length));
        return three;
    }

    public void SetPending(bool flag, string textA, string textB)
    {
        pendingGame = new RecentGame(flag, textA, textB, -1);
        SavePending();
    }

    // Game groups by the stage's frame count; -1 for a count that has none.
    public static int GroupOf(int frameCount)
    {
        switch (frameCount)
        {
            case 5: return 0;
            case 7: return 1;
            case 10: return 2;
            default: return -1;
        }
    }

    public void RecordMatch(bool countsForAverage, bool flagB, int score, bool isWin, bool isDraw, bool flagC,
                            long winnings, bool flag, string textA, string textB)
    {
        int g = GroupOf(StageSelection.GetInstance().frameCount);
        if (g >= 0)
        {
            games[g] += 1;
            if (countsForAverage)
            {
                int n = Math.Min(games[g], GameConfig.GetInstance().averageWindow);
                if (n > 0)
                    averageScore[g] = (averageScore[g] * (n - 1) + score) / n;
            }
            if (isWin)
                wins[g] += 1;
            bestScore[g] = Math.Max(bestScore[g], score);
        }
        if (isWin)
        {
            ++currentStreak;
            bestStreak = Math.Max(currentStreak, bestStreak);
            totalWon += winnings;
        }
        else
        {
            currentStreak = 0;
        }
        if (flagC)
            ++countC;
        if (flagB)
            ++countB;
        int result = isWin ? 1 : isDraw ? 0 : -1;
        AddRecent(new RecentGame(flag, textA, textB, result));
        pendingGame = null;
        SaveRecent();
    }

    void AddRecent(RecentGame game)
    {
        while (recentGames.Count >= RecentCount)
            recentGames.Dequeue();
        recentGames.Enqueue(game);
    }

    public void AddDailyChange(long delta)
    {
        RefreshDay();
        if (PlayerData.GetInstance().money == 0)
            ++dailyZeroCount;
        dailyChange += delta;
        SaveDaily();
    }

    public void CountStrike(int streak)
    {
        ++strikeTotal;
        bestStrikeStreak = Math.Max(bestStrikeStreak, streak);
    }

    public List<RecentGame> GetRecentGames()
    {
        var newestFirst = new List<RecentGame>(recentGames);
        newestFirst.Reverse();
        return newestFirst;
    }

    public float GetPlayTime()
    {
        return playTimeBase + (GameBehaviour.GetTime() - loginTime);
    }

    public int GetWinTotal() { return wins[0] + wins[1] + wins[2]; }

    public int GetGameTotal() { return games[0] + games[1] + games[2]; }

    public int GetWinRate()
    {
        return GameUtil.WinRate(GetWinTotal(), GetGameTotal());
    }

    public CommonDefine.UserGrade GetGrade()
    {
        return PlayerData.GetInstance().GetGrade();
    }

    void RefreshDay()
    {
        int today = GameUtil.GetDayNumber();
        if (dayNumber != today)
        {
            dailyChange = 0;
            dailyZeroCount = 0;
            dayNumber = today;
        }
    }

    void SaveDaily()
    {
        RefreshDay();
        PlayerPrefs.SetInt(DayPreference, dayNumber);
        PlayerPrefs.SetString(DailyChangePreference, dailyChange.ToString(CultureInfo.InvariantCulture));
        PlayerPrefs.SetInt(ZeroCountPreference, dailyZeroCount);
        PlayerPrefs.Save();
    }

    void LoadDaily()
    {
        dayNumber = PlayerPrefs.GetInt(DayPreference, 0);
        dailyChange = 0;
        dailyZeroCount = 0;
        if (dayNumber == GameUtil.GetDayNumber())
        {
            long stored;
            if (long.TryParse(PlayerPrefs.GetString(DailyChangePreference, "0"), NumberStyles.AllowLeadingSign,
                              CultureInfo.InvariantCulture, out stored))
                dailyChange = stored;
            else
                Debug.LogWarning("The saved daily change is not a number; the day starts from 0");
            dailyZeroCount = PlayerPrefs.GetInt(ZeroCountPreference, 0);
        }
        LoadRecent(PlayerPrefs.GetString(RecentPreference, ""));
        RecentGame abandoned = ReadGame(JsonCodec.Parse(PlayerPrefs.GetString(PendingPreference, "")), false);
        if (abandoned != null)
        {
            abandoned.result = -1;
            AddRecent(abandoned);
        }
        SaveRecent();
    }

    void LoadRecent(string json)
    {
        recentGames.Clear();
        if (json.Length == 0)
            return;
        var list = JsonCodec.Parse(json) as List<object>;
        if (list == null)
        {
            Debug.LogWarning("The saved recent games are not a JSON array; none are loaded");
            return;
        }
        foreach (object entry in list)
        {
            RecentGame game = ReadGame(entry, true);
            if (game != null)
                AddRecent(game);
        }
    }

    // A game from its JSON object; null (reported) for anything else.
    static RecentGame ReadGame(object value, bool withResult)
    {
        if (value == null)
            return null;
        var map = value as Dictionary<string, object>;
        if (map == null)
        {
            Debug.LogWarning("A saved game is not a JSON object; it is dropped");
            return null;
        }
        object flag, a, b, result;
        map.TryGetValue(FlagKey, out flag);
        map.TryGetValue(TextAKey, out a);
        map.TryGetValue(TextBKey, out b);
        map.TryGetValue(ResultKey, out result);
        int resultValue = -1;
        if (withResult && (result is int || result is long))
            resultValue = (int)Math.Max(-1L, Math.Min(1L, Convert.ToInt64(result)));
        return new RecentGame(flag is bool && (bool)flag, a as string, b as string, resultValue);
    }

    static Dictionary<string, object> WriteGame(RecentGame game, bool withResult)
    {
        var map = new Dictionary<string, object>();
        map[FlagKey] = game.opponentFlag;
        map[TextAKey] = game.opponentTextA;
        map[TextBKey] = game.opponentTextB;
        if (withResult)
            map[ResultKey] = game.result;
        return map;
    }

    void SaveRecent()
    {
        var list = new List<object>();
        foreach (RecentGame game in recentGames)
            list.Add(WriteGame(game, true));
        PlayerPrefs.SetString(RecentPreference, JsonCodec.Serialize(list));
        PlayerPrefs.SetString(PendingPreference, "");
        PlayerPrefs.Save();
    }

    // Written through at once, as every save here: the game in progress is what a crash of the
    // player leaves to be counted as a loss at the next login, so it must be on disk before the
    // first throw, not at the next pause or quit.
    void SavePending()
    {
        PlayerPrefs.SetString(PendingPreference, pendingGame == null ? "" : JsonCodec.Serialize(WriteGame(pendingGame, false)));
        PlayerPrefs.Save();
    }
}
