using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // The platform services' stand-ins, configured as ServiceSettings.txt would, and the shell's
    // per-frame steps that deliver what they answer.
    static class ServiceHost
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Configure(string settings);

        // One display-link frame of the services: their due answers, then the advertising's.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetContentScale(float scale);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsPlayerPaused();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPlayerPaused(bool paused);

        // The ad plugin's banner view: none made yet, hidden or shown.
        public enum Banner { None, Hidden, Shown }

        public static Banner BannerState() { return (Banner)BannerCode(); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int BannerCode();
    }
}
