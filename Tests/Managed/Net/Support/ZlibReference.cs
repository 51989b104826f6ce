using System;
using System.Runtime.InteropServices;

namespace KorvaNet.Tests
{
    // zlib itself, called by the tests as the reference for the checksum and the compressed form.
    static class ZlibReference
    {
        [DllImport("libz.so.1")] static extern UIntPtr crc32(UIntPtr crc, byte[] buffer, uint length);
        [DllImport("libz.so.1")] static extern int compress(byte[] dest, ref UIntPtr destLength, byte[] source, UIntPtr sourceLength);
        [DllImport("libz.so.1")] static extern int uncompress(byte[] dest, ref UIntPtr destLength, byte[] source, UIntPtr sourceLength);

        public static uint Crc32(byte[] data)
        {
            return (uint)crc32(UIntPtr.Zero, data, (uint)data.Length).ToUInt64();
        }

        public static byte[] Compress(byte[] data)
        {
            var output = new byte[data.Length + 64];
            var length = (UIntPtr)output.Length;
            if (compress(output, ref length, data, (UIntPtr)data.Length) != 0)
                throw new InvalidOperationException("zlib compress failed");
            Array.Resize(ref output, (int)length.ToUInt64());
            return output;
        }

        public static byte[] Uncompress(byte[] data, int plainLength)
        {
            var output = new byte[Math.Max(plainLength, 1)];
            var length = (UIntPtr)plainLength;
            if (uncompress(output, ref length, data, (UIntPtr)data.Length) != 0)
                throw new InvalidOperationException("zlib uncompress failed");
            Array.Resize(ref output, (int)length.ToUInt64());
            return output;
        }
    }
}
