using System;

namespace KorvaNet
{
    // The buffer of every message, frame and socket read.
    public class ByteArray : GrowableArray<byte>
    {
        public ByteArray()
        {
        }

        public ByteArray(byte[] source, int count)
        {
            AddRange(source, count);
        }

        public static ByteArray FromArray(byte[] source)
        {
            if (source == null)
                NetException.ThrowArgument("null source");
            return new ByteArray(source, source.Length);
        }

        // The valid bytes as a new array of exactly Count bytes.
        public byte[] ToArray()
        {
            var bytes = new byte[Count];
            if (Count > 0)
                Array.Copy(Storage, bytes, Count);
            return bytes;
        }

        public new ByteArray Clone()
        {
            var copy = new ByteArray();
            CopyStateTo(copy);
            return copy;
        }
    }
}
