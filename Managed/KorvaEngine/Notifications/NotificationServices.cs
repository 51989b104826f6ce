using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The notifications that reached the game, scheduling local ones and registering for push.
    public sealed class NotificationServices
    {
        public static extern int localNotificationCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern LocalNotification GetLocalNotification(int index);

        public static LocalNotification[] localNotifications
        {
            get { return IndexedList.ToArray<LocalNotification>(localNotificationCount, GetLocalNotification); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ScheduleLocalNotification(LocalNotification notification);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PresentLocalNotificationNow(LocalNotification notification);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CancelLocalNotification(LocalNotification notification);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CancelAllLocalNotifications();

        public static extern LocalNotification[] scheduledLocalNotifications
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern int remoteNotificationCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern RemoteNotification GetRemoteNotification(int index);

        public static RemoteNotification[] remoteNotifications
        {
            get { return IndexedList.ToArray<RemoteNotification>(remoteNotificationCount, GetRemoteNotification); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearLocalNotifications();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearRemoteNotifications();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RegisterForRemoteNotificationTypes(RemoteNotificationType notificationTypes);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnregisterForRemoteNotifications();

        public static extern RemoteNotificationType enabledRemoteNotificationTypes
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern byte[] deviceToken
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string registrationError
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
