using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A notification the system shows at a given time, also while the game does not run.
    public sealed class LocalNotification
    {
        IntPtr m_Ptr;
        // The platform's reference date, 2001-01-01 00:00:00 UTC.
        static long referenceDateTicks;

        static LocalNotification()
        {
            referenceDateTicks = new DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind.Utc).Ticks;
        }

        public LocalNotification()
        {
            InitWrapper();
        }

        ~LocalNotification()
        {
            Destroy();
        }

        // In universal time, marked so: setting the value read back stores the same instant.
        public DateTime fireDate
        {
            get { return new DateTime(referenceDateTicks + (long)(GetFireDate() * 10000000), DateTimeKind.Utc); }
            set { SetFireDate((value.ToUniversalTime().Ticks - referenceDateTicks) / 10000000.0); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern double GetFireDate();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetFireDate(double seconds);

        public extern string timeZone
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern CalendarUnit repeatInterval
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern CalendarIdentifier repeatCalendar
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern string alertBody
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern string alertAction
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool hasAction
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern string alertLaunchImage
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int applicationIconBadgeNumber
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern string soundName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern string defaultSoundName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern IDictionary userInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWrapper();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();
    }
}
