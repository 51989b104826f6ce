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
        // The text is one new string, its digits' pieces from the tables below: each string the
        // runtime makes (an integer's text, a substring) costs some 700 instructions, most of it
        // the allocation, and the count prints 30 numbers in one frame. (A string made from a char
        // array would compile the runtime's CreateString in the physics step of the first knock,
        // about 500,000 instructions: the warm-up does not reach the string constructor.)
        NumberFormatInfo format = NumberFormatInfo.CurrentInfo;
        int units = (int)(scaled / 10000);
        int decimals = (int)(scaled % 10000);
        string unitsText = units < 100 ? s_Units[units] : units.ToString();
        if (scaled != 0 && bits < 0)
            unitsText = string.Concat(format.NegativeSign, unitsText);
        return string.Concat(unitsText, format.NumberDecimalSeparator, s_Pairs[decimals / 100], s_Pairs[decimals % 100]);
    }

    // The numbers below 100 as a whole number's text, and with two digits each (the decimals two
    // at a time): the runtime writes a number's digits in ASCII in every culture. Made once, as
    // the class is first used (the script's load compiles Format, which reads them).
    static readonly string[] s_Units = Numbers(false);
    static readonly string[] s_Pairs = Numbers(true);

    static string[] Numbers(bool twoDigits)
    {
        string[] numbers = new string[100];
        for (int i = 0; i < numbers.Length; ++i)
            numbers[i] = twoDigits ? (i + 100).ToString(CultureInfo.InvariantCulture).Substring(1) : i.ToString(CultureInfo.InvariantCulture);
        return numbers;
    }

    static long Pow10(int exponent)
    {
        long result = 1;
        for (int i = 0; i < exponent; ++i)
            result *= 10;
        return result;
    }
}
