using System;
using System.Runtime.InteropServices;

namespace KorvaNet
{
    // zlib's one-call compress and uncompress (RFC 1950 format) over array ranges.
    static class Zlib
    {
        const string Library = "libz.so.1";
        public const int Ok = 0;

        [DllImport(Library)] static extern int compress(IntPtr dest, ref UIntPtr destLength, IntPtr source, UIntPtr sourceLength);
        [DllImport(Library)] static extern int uncompress(IntPtr dest, ref UIntPtr destLength, IntPtr source, UIntPtr sourceLength);

        // The largest output of compress for n input bytes.
        public static int Bound(int n)
        {
            return n + (n >> 12) + (n >> 14) + (n >> 25) + 13;
        }

        // outputLength: on entry the room in output, on return the bytes written.
        public static int Compress(byte[] source, int offset, int count, byte[] output, ref int outputLength)
        {
            return Call(true, source, offset, count, output, ref outputLength);
        }

        public static int Uncompress(byte[] source, int offset, int count, byte[] output, ref int outputLength)
        {
            return Call(false, source, offset, count, output, ref outputLength);
        }

        const int StreamError = -2;

        static int Call(bool deflate, byte[] source, int offset, int count, byte[] output, ref int outputLength)
        {
            if (offset < 0 || count < 0 || (long)offset + count > (source == null ? 0 : source.Length)
                || outputLength < 0 || outputLength > (output == null ? 0 : output.Length))
                return StreamError;
            // zlib takes pointers: pin both arrays (an empty one becomes a one-byte stand-in).
            byte[] sourceArray = source != null && source.Length > 0 ? source : new byte[1];
            byte[] outputArray = output != null && output.Length > 0 ? output : new byte[1];
            GCHandle sourceHandle = GCHandle.Alloc(sourceArray, GCHandleType.Pinned);
            GCHandle outputHandle = GCHandle.Alloc(outputArray, GCHandleType.Pinned);
            try
            {
                var length = (UIntPtr)outputLength;
                IntPtr sourcePointer = sourceHandle.AddrOfPinnedObject() + offset;
                IntPtr outputPointer = outputHandle.AddrOfPinnedObject();
                int result = deflate
                    ? compress(outputPointer, ref length, sourcePointer, (UIntPtr)count)
                    : uncompress(outputPointer, ref length, sourcePointer, (UIntPtr)count);
                outputLength = (int)length.ToUInt32();
                return result;
            }
            finally
            {
                sourceHandle.Free();
                outputHandle.Free();
            }
        }
    }
}
