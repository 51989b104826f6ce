using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // The test host's handle on where crash reports are read from.
    static class CrashReportFolder
    {
        // "" for the device's own folder.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Use(string path);
    }
}
