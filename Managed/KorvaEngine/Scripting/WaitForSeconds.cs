using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // Yielded by a coroutine: resume after the given seconds of game time. The engine reads the
    // field in place.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds
    {
#pragma warning disable 414
        float seconds;
#pragma warning restore 414

        public WaitForSeconds(float seconds)
        {
            this.seconds = seconds;
        }
    }
}
