using System.Diagnostics;

namespace KorvaNet
{
    // The library's clock: whole milliseconds since its first reading in this process. It is
    // monotonic, so a change of the device's wall clock never fires or starves a timer.
    public class NetClock
    {
        static readonly Stopwatch s_Watch = Stopwatch.StartNew();

        public static long GetTimeMs()
        {
            return s_Watch.ElapsedMilliseconds;
        }
    }
}
