using System;
using System.Globalization;

// A float's text with four decimals, exactly as float.ToString("F4") writes it in the current
// culture, without the runtime's general path (a 41-digit printf of every number, about 4,000
// instructions; the count prints 30 of them in one frame). That path rounds the exact binary value
// half up to the float's 7 significant digits, then those half up to four decimals, and drops the
// sign of what rounds to zero; this does the same in integers.
public static class FourDecimals
{
    public static string Format(float value)
    {
        int bits = BitConverter.SingleToInt32Bits(value);
        int biased = (bits >> 23) & 0xFF;
        // Infinities, NaN and magnitudes of 2^23 and more go the general way.
        if (biased >= 150)
            return value.ToString("F4");
        long scaled = 0;    // the text's digits, value * 10^4 rounded
        if (biased != 0)
        {
            // |value| = mantissa / 2^shift exactly; below 1e-5 it prints as zero.
            ulong mantissa = (ulong)(bits & 0x7FFFFF) | 0x800000UL;
            int shift = 150 - biased;
            ulong whole = shift < 64 ? (mantissa * 1000000000000UL) >> shift : 0;   // |value| * 10^12
            if (whole >= 10000000UL)
            {
                int digits = 8;
                ulong power = 10000000UL;
                while (whole / 10 >= power)
                {
                    power *= 10;
                    ++digits;
                }
                ulong eight = whole / (power / 10000000UL);
                ulong seven = eight / 10 + (eight % 10 >= 5 ? 1UL : 0UL);
                int scale = digits - 12;    // digits before the point
                if (seven == 10000000UL)
                {
                    seven = 1000000UL;
                    ++scale;
                }
                int kept = scale + 4;       // of the 7 digits, those down to the fourth decimal
                if (kept >= 7)
                    scaled = (long)seven * Pow10(kept - 7);
                else if (kept >= 0)
                {
                    long dropped = Pow10(7 - kept);
                    scaled = (long)seven / dropped + ((long)seven / (dropped / 10) % 10 >= 5 ? 1 : 0);
                }
            }
        }
        // The text from what the lane's scripts have run by their first count (the integers'
        // text, Substring, Concat): a string made from a char array would compile the runtime's
        // CreateString in the physics step of the first knock, about 500,000 instructions.
        NumberFormatInfo format = NumberFormatInfo.CurrentInfo;
        string sign = scaled != 0 && bits < 0 ? format.NegativeSign : "";
        int units = (int)(scaled / 10000);
        string decimals = ((int)(scaled % 10000) + 10000).ToString().Substring(1);
        return string.Concat(sign, units.ToString(), format.NumberDecimalSeparator, decimals);
    }

    static long Pow10(int exponent)
    {
        long result = 1;
        for (int i = 0; i < exponent; ++i)
            result *= 10;
        return result;
    }
}
