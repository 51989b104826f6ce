using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The device's generation, its identifiers and the backup exclusion of files.
    public class iPhone
    {
        public static extern iPhoneGeneration generation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Keeps the file out of the device's backups.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNoBackupFlag(string path);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetNoBackupFlag(string path);

        // Null when the platform has none.
        public static extern string vendorIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Null without the platform's advertising support and while the user limits tracking.
        public static extern string advertisingIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern bool advertisingTrackingEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
