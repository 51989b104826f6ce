using System;
using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Schedules, reads and converts notifications as a game's script would, and describes what it saw.
public static class NotificationProbe
{
    static string Describe(object value)
    {
        if (value == null)
            return "null";
        if (value is Hashtable)
        {
            Hashtable table = (Hashtable)value;
            List<string> keys = new List<string>();
            foreach (object key in table.Keys)
                keys.Add((string)key);
            keys.Sort(StringComparer.Ordinal);
            List<string> parts = new List<string>();
            foreach (string key in keys)
                parts.Add(key + "=" + Describe(table[key]));
            return "{" + string.Join(",", parts.ToArray()) + "}";
        }
        if (value is ArrayList)
        {
            List<string> parts = new List<string>();
            foreach (object item in (ArrayList)value)
                parts.Add(Describe(item));
            return "[" + string.Join(",", parts.ToArray()) + "]";
        }
        if (value is DateTime)
            return "DateTime:" + ((DateTime)value).Ticks + ":" + ((DateTime)value).Kind;
        return value.GetType().Name + ":" + value;
    }

    public static string ScheduleListAndCancel()
    {
        LocalNotification notification = new LocalNotification();
        notification.alertBody = "Your lane is ready";
        notification.applicationIconBadgeNumber = 2;
        notification.fireDate = new DateTime(2030, 1, 2, 3, 4, 5, DateTimeKind.Utc);
        Hashtable info = new Hashtable();
        info["lane"] = 7;
        notification.userInfo = info;
        NotificationServices.ScheduleLocalNotification(notification);
        LocalNotification[] scheduled = NotificationServices.scheduledLocalNotifications;
        string listed = scheduled.Length + " " + scheduled[0].alertBody + " " + scheduled[0].applicationIconBadgeNumber + " " +
                        scheduled[0].fireDate.ToString("yyyy-MM-dd HH:mm:ss") + " " + Describe(scheduled[0].userInfo);
        NotificationServices.CancelLocalNotification(scheduled[0]);
        return listed + " after cancel " + NotificationServices.scheduledLocalNotifications.Length;
    }

    public static string DatesRoundTrip()
    {
        LocalNotification notification = new LocalNotification();
        string reference = notification.fireDate.Ticks + ":" + notification.fireDate.Kind;
        DateTime local = new DateTime(2030, 6, 1, 12, 0, 0, DateTimeKind.Local);
        notification.fireDate = local;
        DateTime first = notification.fireDate;
        notification.fireDate = first;
        DateTime second = notification.fireDate;
        return reference + " " + first.Kind + " " + (first == local.ToUniversalTime()) + " " + (second == first);
    }

    public static string Properties()
    {
        LocalNotification notification = new LocalNotification();
        string fresh = Describe(notification.alertBody) + " " + notification.hasAction + " " + notification.repeatCalendar + " " +
                       Describe(notification.userInfo);
        notification.timeZone = "Europe/Lisbon";
        string zone = notification.timeZone;
        notification.timeZone = "Nowhere/Atlantis";
        string unknown = Describe(notification.timeZone);
        notification.repeatCalendar = CalendarIdentifier.JapaneseCalendar;
        notification.repeatCalendar = (CalendarIdentifier)11;
        notification.repeatInterval = CalendarUnit.Week;
        notification.alertBody = "x";
        notification.alertBody = null;
        return fresh + " | " + zone + " " + unknown + " " + notification.repeatCalendar + " " + notification.repeatInterval +
               " " + Describe(notification.alertBody) + " " + LocalNotification.defaultSoundName;
    }

    public static string UserInfoRoundTrip()
    {
        LocalNotification notification = new LocalNotification();
        Hashtable nested = new Hashtable();
        nested["deep"] = "yes";
        Hashtable info = new Hashtable();
        info["k"] = new int[] {1, 2};
        info["b"] = new byte[] {1, 255};
        info["d"] = new DateTime(2001, 1, 1, 0, 0, 1, DateTimeKind.Utc);
        info["s"] = "text";
        info["f"] = 1.5f;
        info["r"] = 2.25;
        info["l"] = 5000000000L;
        info["t"] = true;
        info["n"] = nested;
        notification.userInfo = info;
        return Describe(notification.userInfo);
    }

    public static string Refusals()
    {
        List<string> seen = new List<string>();
        LocalNotification notification = new LocalNotification();
        Hashtable badKey = new Hashtable();
        badKey[1] = "one";
        Hashtable badValue = new Hashtable();
        badValue["v"] = new object();
        foreach (Hashtable table in new Hashtable[] {badKey, badValue})
        {
            try { notification.userInfo = table; seen.Add("stored"); }
            catch (KorvaException e) { seen.Add("KorvaException:" + e.Message); }
        }
        Hashtable self = new Hashtable();
        self["self"] = self;
        try { notification.userInfo = self; seen.Add("stored"); }
        catch (KorvaException e) { seen.Add("KorvaException:" + e.Message); }
        try { NotificationServices.GetLocalNotification(NotificationServices.localNotificationCount); seen.Add("got"); }
        catch (KorvaException e) { seen.Add("KorvaException:" + e.Message); }
        try { NotificationServices.ScheduleLocalNotification(null); seen.Add("scheduled"); }
        catch (NullReferenceException e) { seen.Add("NullReferenceException:" + e.Message); }
        return string.Join(" ", seen.ToArray());
    }

    public static void PresentNow(string body)
    {
        LocalNotification notification = new LocalNotification();
        notification.alertBody = body;
        NotificationServices.PresentLocalNotificationNow(notification);
    }

    public static string Received()
    {
        List<string> parts = new List<string>();
        foreach (LocalNotification local in NotificationServices.localNotifications)
            parts.Add("local:" + local.alertBody);
        foreach (RemoteNotification remote in NotificationServices.remoteNotifications)
            parts.Add("remote:" + remote.alertBody + "|" + remote.hasAction + "|" + remote.applicationIconBadgeNumber + "|" +
                      remote.soundName + "|" + Describe(remote.userInfo));
        return string.Join(" ", parts.ToArray());
    }

    public static void Clear()
    {
        NotificationServices.ClearLocalNotifications();
        NotificationServices.ClearRemoteNotifications();
    }

    public static void Register()
    {
        NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert | RemoteNotificationType.Badge);
    }

    public static string Registration()
    {
        byte[] token = NotificationServices.deviceToken;
        string hex = token == null ? "null" : BitConverter.ToString(token).Replace("-", "").ToLowerInvariant();
        return hex + " " + Describe(NotificationServices.registrationError) + " " + (int)NotificationServices.enabledRemoteNotificationTypes;
    }
}
