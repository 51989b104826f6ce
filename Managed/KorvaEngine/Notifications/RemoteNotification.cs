using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A push notification that reached the game; made by the engine only.
    public sealed class RemoteNotification
    {
        IntPtr m_Ptr;

        RemoteNotification()
        {
        }

        ~RemoteNotification()
        {
            Destroy();
        }

        public extern string alertBody
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern bool hasAction
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern int applicationIconBadgeNumber
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern string soundName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern IDictionary userInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();
    }
}
