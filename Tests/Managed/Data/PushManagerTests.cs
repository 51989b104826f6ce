using System;
using System.Collections.Generic;
using System.Linq;
using KorvaEngine;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The reminders a pause schedules on the platform's local notifications, read back from the
    // platform's list, and the cancelling on return.
    [TestFixture]
    public class PushManagerTests : GameFixture
    {
        string m_Folder;

        protected override void BeforeEachTest()
        {
            m_Folder = TestPreferences.Use("korva-push-");
            NotificationServices.CancelAllLocalNotifications();
        }

        [TearDown]
        public void ClosePush()
        {
            NotificationServices.CancelAllLocalNotifications();
            DestroyMade();
            TestPreferences.Release(m_Folder);
        }

        // The season of ranking type 0 ends that long from now.
        static void SeasonEndsIn(TimeSpan left)
        {
            RankManager ranks = RankManager.GetInstance();
            RankingSeasonInfo held = ranks.GetSeasonInfo((RankingType)0);
            ranks.OnSeasonInfo(new RankingSeasonInfo
            {
                rankingType = (RankingType)0, seasonNumber = held != null ? held.seasonNumber : 1, remaining = left,
            });
        }

        // The scheduled reminders' delays from the given time, in hours, rounded to a minute.
        static double[] ScheduledHours(DateTime from)
        {
            return NotificationServices.scheduledLocalNotifications
                .Select(n => Math.Round((n.fireDate.ToLocalTime() - from).TotalMinutes) / 60.0).ToArray();
        }

        [Test]
        public void APauseSchedulesTheRemindersByDelayAndTheReturnCancelsThem()
        {
            PushManager push = Make("push", typeof(PushManager)).GetComponent<PushManager>();
            SeasonEndsIn(TimeSpan.FromHours(3));
            DateTime now = DateTime.Now;
            push.gameObject.SendMessage("OnApplicationPause", true);
            CollectionAssert.AreEqual(new[] { 2.0, 24.0, 72.0, 168.0, 336.0, 672.0 }, ScheduledHours(now),
                                      "the season's reminder first, an hour before its end; no timer running");
            foreach (LocalNotification scheduled in NotificationServices.scheduledLocalNotifications)
            {
                Assert.IsFalse(string.IsNullOrEmpty(scheduled.alertBody));
                Assert.AreEqual(LocalNotification.defaultSoundName, scheduled.soundName);
            }
            push.gameObject.SendMessage("OnApplicationPause", true);
            CollectionAssert.AreEqual(new[] { 2.0, 2.0, 24.0, 24.0, 72.0, 72.0, 168.0, 168.0, 336.0, 336.0, 672.0, 672.0 },
                                      ScheduledHours(now).OrderBy(h => h).ToArray(), "a second pause stacks a second set");
            push.gameObject.SendMessage("OnApplicationPause", false);
            Assert.AreEqual(0, NotificationServices.scheduledLocalNotifications.Length);
            Assert.IsFalse(push.IsScheduled());

            // Another application's own notification stays while nothing of ours is scheduled.
            var own = new LocalNotification();
            own.alertBody = "not a reminder";
            own.fireDate = DateTime.Now.AddDays(2);
            NotificationServices.ScheduleLocalNotification(own);
            push.gameObject.SendMessage("OnApplicationPause", false);
            Assert.AreEqual(1, NotificationServices.scheduledLocalNotifications.Length, "a return without a pause cancels nothing");
        }

        [Test]
        public void TheTimersReminderAndASeasonEndingWithinTheHour()
        {
            PushManager push = Make("push", typeof(PushManager)).GetComponent<PushManager>();
            SeasonEndsIn(TimeSpan.FromMinutes(30));
            PlayerData.GetInstance().SetTimerEnd(5400f);
            DateTime now = DateTime.Now;
            push.ScheduleAll();
            CollectionAssert.AreEqual(new[] { 1.5, 24.0, 72.0, 168.0, 336.0, 672.0 }, ScheduledHours(now),
                                      "the timer's reminder; none for a season ending within the hour");
            List<PushManager.PushInfo> reminders = PushManager.MakeReminders();
            CollectionAssert.AreEqual(new[] { 2, 0, 1, 4, 5, 6 }, reminders.Select(r => r.id).ToArray());
        }

        // The reminders go by the settings' second switch (local notifications), not the third
        // (the server's): read from the game settings, or from the preferences in a scene without.
        // (with a settings object, local switch, server switch, reminders scheduled)
        [TestCase(false, false, true, false)]
        [TestCase(false, true, false, true)]
        [TestCase(true, false, true, false)]
        [TestCase(true, true, false, true)]
        public void TheLocalNotificationSwitchAloneLetsTheRemindersThrough(bool withSettings, bool local, bool server, bool scheduled)
        {
            PlayerPrefs.SetInt(GameSettings.PopupsPreference, local ? 0 : 1);
            PlayerPrefs.SetInt(GameSettings.ServerSwitchPreference, server ? 0 : 1);
            if (withSettings)
            {
                // Read from the preferences, then the other way round: the object's state counts.
                GameSettings settings = Make("settings").AddComponent<GameSettings>();
                PlayerPrefs.SetInt(GameSettings.PopupsPreference, local ? 1 : 0);
                Assert.AreEqual(local, settings.IsPopupsOn());
            }
            PushManager push = Make("push", typeof(PushManager)).GetComponent<PushManager>();
            push.gameObject.SendMessage("OnApplicationPause", true);
            Assert.AreEqual(scheduled, NotificationServices.scheduledLocalNotifications.Length >= 5);
            Assert.AreEqual(scheduled ? 1 : 0, System.Math.Sign(NotificationServices.scheduledLocalNotifications.Length));
            Assert.AreEqual(scheduled, push.IsScheduled());
            push.gameObject.SendMessage("OnApplicationPause", false);
            Assert.AreEqual(0, NotificationServices.scheduledLocalNotifications.Length);
        }
    }
}
