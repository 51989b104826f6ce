using System;

namespace KorvaEngine.Tests
{
    // The 32-bit pattern of a float read as a signed integer, from its bytes.
    static class FloatBits
    {
        public static int Of(float value)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(value), 0);
        }
    }
}
