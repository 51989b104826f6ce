using System.Runtime.CompilerServices;

namespace KorvaEngineInternal
{
    // A development-build call; this build raises KorvaException from it.
    public sealed class Reproduction
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot();
    }
}
