namespace KorvaNet
{
    // The variable-length signed integer coding of every count and length on the wire: seven
    // value bits per byte, lowest group first, bit 7 set on all but the last byte; the last byte
    // carries six value bits and the sign in bit 6, a negative value being sent as the
    // complement of its magnitude minus one. At most 10 bytes.
    public static class ScalarCoder
    {
        public const int MaxEncodedLength = 10;

        public static byte[] EncodeScalar(long value)
        {
            var scratch = new byte[MaxEncodedLength];
            int length = EncodeScalar(value, scratch);
            var bytes = new byte[length];
            System.Array.Copy(scratch, bytes, length);
            return bytes;
        }

        // Writes the coding of value into output (room for MaxEncodedLength bytes) and returns
        // the number of bytes written.
        public static int EncodeScalar(long value, byte[] output)
        {
            bool negative = value < 0;
            ulong magnitude = (ulong)(negative ? ~value : value);
            int length = 0;
            int group;
            while (true)
            {
                group = (int)(magnitude & 0x7F);
                magnitude >>= 7;
                if (magnitude == 0)
                    break;
                output[length++] = (byte)(0x80 | group);
            }
            if ((group & 0x40) != 0)
            {
                // Bit 6 is needed for the sign: the group goes out on its own and an empty last
                // byte follows.
                output[length++] = (byte)(0x80 | group);
                group = 0;
            }
            if (negative)
                group |= 0x40;
            output[length++] = (byte)group;
            return length;
        }

        // Reads one scalar from source[offset ..], never at or past limit. Fails on a sequence
        // that needs an 11th byte or that runs into the limit before its last byte.
        public static bool DecodeScalar(byte[] source, int offset, int limit, out long value, out int consumed)
        {
            value = 0;
            consumed = 0;
            if (source == null || offset < 0)
                return false;
            if (limit > source.Length)
                limit = source.Length;
            long result = 0;
            int shift = 0;
            for (int used = 0; used < MaxEncodedLength; used++)
            {
                if ((long)offset + used >= limit)
                    return false;
                byte b = source[offset + used];
                if ((b & 0x80) != 0)
                {
                    result |= (long)(b & 0x7F) << (shift % 64);
                    shift += 7;
                    continue;
                }
                result |= (long)(b & 0x3F) << (shift % 64);
                if ((b & 0x40) != 0)
                    result = ~result;
                value = result;
                consumed = used + 1;
                return true;
            }
            return false;
        }
    }
}
