using System;
using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Reminders to come back, scheduled as the platform's local notifications while the game is in
// the background (after one, three, seven, fourteen and twenty-eight days, when the player's
// timer runs out, an hour before the ranking season ends) and cancelled when it returns.
public class PushManager : MonoBehaviour
{
    const string TextKeyPrefix = "Push/Reminder";
    const float Day = 86400f;

    // One reminder: its alert text, its delay from now and which of the seven it is.
    public class PushInfo
    {
        public string text;
        public float delay;
        public int id;

        public PushInfo(string text, float delay, int id)
        {
            this.text = text;
            this.delay = delay;
            this.id = id;
        }
    }

    bool m_Scheduled;

    void OnApplicationPause(bool paused)
    {
        if (paused)
            ScheduleAll();
        else
            CancelIfScheduled();
    }

    // The player's local notification switch, the settings' second (the one that also keeps
    // the lobby's automatic popups); the third is the server's own.
    static bool NotificationsOn()
    {
        GameSettings settings = GameSettings.GetInstance();
        if (settings != null)
            return settings.IsPopupsOn();
        return PlayerPrefs.GetInt(GameSettings.PopupsPreference, 0) == 0;
    }

    public void ScheduleAll()
    {
        if (!NotificationsOn())
            return;
        // A pause while the last set is still scheduled adds a second set on top: the return
        // cancels every one of them at once.
        m_Scheduled = true;
        List<PushInfo> reminders = MakeReminders();
        DateTime now = DateTime.Now;
        foreach (PushInfo reminder in reminders)
            Schedule(now, reminder.delay, reminder.text);
    }

    // The reminders due now, shortest delay first.
    public static List<PushInfo> MakeReminders()
    {
        var reminders = new List<PushInfo>();
        reminders.Add(new PushInfo(Text(0, 4), Day, 0));
        reminders.Add(new PushInfo(Text(1, 2), 3 * Day, 1));
        float timer = PlayerData.GetInstance().GetTimerRemaining();
        if (timer > 0f)
            reminders.Add(new PushInfo(Text(2, 2), timer, 2));
        double seasonEnding = (RankManager.GetInstance().GetSeasonTime((RankingType)0).AddHours(-1) - DateTime.Now).TotalSeconds;
        if (seasonEnding > 0)
            reminders.Add(new PushInfo(Text(3, 2), (float)Math.Min(seasonEnding, float.MaxValue), 3));
        reminders.Add(new PushInfo(Text(4, 2), 7 * Day, 4));
        reminders.Add(new PushInfo(Text(5, 2), 14 * Day, 5));
        reminders.Add(new PushInfo(Text(6, 2), 28 * Day, 6));
        // Stable: equal delays keep their order.
        var ordered = new List<PushInfo>();
        foreach (PushInfo reminder in reminders)
        {
            int at = ordered.FindIndex(other => other.delay > reminder.delay);
            ordered.Insert(at < 0 ? ordered.Count : at, reminder);
        }
        return ordered;
    }

    static string Text(int id, int variants)
    {
        return Localization.instance.Get(TextKeyPrefix + id + "_" + KorvaEngine.Random.Range(0, variants));
    }

    static void Schedule(DateTime now, float delay, string text)
    {
        var notification = new LocalNotification();
        notification.alertBody = text;
        notification.soundName = LocalNotification.defaultSoundName;
        notification.fireDate = now.AddSeconds(delay);
        NotificationServices.ScheduleLocalNotification(notification);
    }

    public void CancelIfScheduled()
    {
        if (!m_Scheduled)
            return;
        NotificationServices.CancelAllLocalNotifications();
        m_Scheduled = false;
    }

    public bool IsScheduled() { return m_Scheduled; }
}
