using System;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The season's remaining time on the ranking screens: the ranking tab shows hours or, in the last
// hour, minutes; the league pages and panels add whole days. A label is redrawn only when the time
// went down and a unit it shows changed, so a label ticks once a minute or an hour, not every frame.
public static class RankingTimeText
{
    public const long TicksPerDay = 864000000000L;
    public const long TicksPerHour = 36000000000L;
    public const string RankingMinutesKey = "RankingTimeMinutes";
    public const string RankingHoursKey = "RankingTimeHours";
    public const string LeagueMinutesKey = "LeagueTimeMinutes";
    public const string LeagueHoursKey = "LeagueTimeHours";
    public const string LeagueDaysKey = "LeagueTimeDays";

    // The season end of the type minus the game's local time.
    public static TimeSpan Remaining(RankingType type)
    {
        return RankManager.GetInstance().GetSeasonTime(type) - GameUtil.Now;
    }

    // The localization key and its values for the ranking tab's label.
    public static object[] RankingUnits(TimeSpan left, out string key)
    {
        if (left.Ticks / TicksPerHour < 1)
        {
            key = RankingMinutesKey;
            return new object[] { left.Minutes };
        }
        key = RankingHoursKey;
        return new object[] { left.Hours };
    }

    // The same for the league pages and panels: whole days and hours from one day on.
    public static object[] LeagueUnits(TimeSpan left, out string key)
    {
        if (left.Ticks / TicksPerHour < 1)
        {
            key = LeagueMinutesKey;
            return new object[] { left.Minutes };
        }
        if (left.Ticks / TicksPerDay < 1)
        {
            key = LeagueHoursKey;
            return new object[] { left.Hours };
        }
        key = LeagueDaysKey;
        return new object[] { (int)(left.Ticks / TicksPerDay), left.Hours };
    }

    public static string RankingText(TimeSpan left)
    {
        string key;
        object[] units = RankingUnits(left, out key);
        return Localization.instance.Format(key, units);
    }

    public static string LeagueText(TimeSpan left)
    {
        string key;
        object[] units = LeagueUnits(left, out key);
        return Localization.instance.Format(key, units);
    }

    static bool Counting(TimeSpan left, TimeSpan shown)
    {
        return left.TotalMilliseconds >= 0 && left < shown;
    }

    public static bool RankingChanged(TimeSpan left, TimeSpan shown)
    {
        return Counting(left, shown) && (left.Hours != shown.Hours || left.Minutes != shown.Minutes);
    }

    // withMinutes: the league panel also follows the minutes below one hour.
    public static bool LeagueChanged(TimeSpan left, TimeSpan shown, bool withMinutes)
    {
        if (!Counting(left, shown))
            return false;
        if (left.Ticks / TicksPerDay != shown.Ticks / TicksPerDay || left.Hours != shown.Hours)
            return true;
        return withMinutes && left.Ticks / TicksPerHour < 1 && left.Minutes != shown.Minutes;
    }
}
