using System;

// Dates of Unix seconds for the screens: no time-zone mark, so callers showing local time convert
// the result as a universal time.
public static class DateUtil
{
    public static DateTime FromUnixSeconds(double seconds)
    {
        return GameUtil.FromUnixSeconds(seconds);
    }

    public static DateTime FromUnixSecondsInt64(long seconds)
    {
        return GameUtil.FromUnixSeconds(seconds);
    }
}
