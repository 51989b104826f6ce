using System;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // A managed object over a native pointer without an instance identifier. A reference whose
    // native object is gone (pointer zero) equals null.
    [StructLayout(LayoutKind.Sequential)]
    public class NativePointerReference
    {
        internal IntPtr m_Ptr;

        public static bool operator ==(NativePointerReference x, NativePointerReference y)
        {
            bool xNull = (object)x == null;
            bool yNull = (object)y == null;
            if (xNull && yNull)
                return true;
            if (xNull)
                return y.m_Ptr == IntPtr.Zero;
            if (yNull)
                return x.m_Ptr == IntPtr.Zero;
            return x.m_Ptr == y.m_Ptr;
        }

        public static bool operator !=(NativePointerReference x, NativePointerReference y)
        {
            return !(x == y);
        }

        public override bool Equals(object other)
        {
            return this == (other as NativePointerReference);
        }

        public override int GetHashCode()
        {
            // The low 32 bits: a 64-bit address does not fit an int.
            return unchecked((int)m_Ptr.ToInt64());
        }
    }
}
