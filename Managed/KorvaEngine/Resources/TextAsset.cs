using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A text or binary asset: one byte string.
    public class TextAsset : Object
    {
        // The content as UTF-8 text, up to its first zero byte.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The whole content.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
