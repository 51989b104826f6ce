using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    static class CursorState
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Current(out int textureInstanceID, out float hotspotX, out float hotspotY);
    }
}
