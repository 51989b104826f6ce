using System;

namespace KorvaNet
{
    // The library's clock: whole milliseconds since its first reading in this process. It
    // follows the local wall clock, so a change of the device's clock moves it too.
    public class NetClock
    {
        static readonly object s_Lock = new object();
        static long s_BaseTicks;

        public static long GetTimeMs()
        {
            lock (s_Lock)
            {
                long now = DateTime.Now.Ticks;
                if (s_BaseTicks == 0)
                    s_BaseTicks = now;
                return (now - s_BaseTicks) / TimeSpan.TicksPerMillisecond;
            }
        }
    }
}
