using System;

namespace KorvaEngine
{
    // One colour or depth buffer: the render texture that owns it (0 for the screen) and the
    // device's surface.
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_BufferPtr;
    }
}
