using System;
using System.Globalization;
using KorvaEngine;

// Number and text forms the screens share.
public static class DisplayUtil
{
    public const string BillionsFormatKey = "AmountBillions";
    public const string MillionsFormatKey = "AmountMillions";
    public const string ThousandsFormatKey = "AmountThousands";
    public const string PlainFormatKey = "AmountPlain";
    // The shipped English formats, used when the language file lacks a key or its text does
    // not format: the amount is still shown, never the key's name.
    const string BillionsFallback = "{0:0.#}B";
    const string MillionsFallback = "{0:0.#}M";
    const string ThousandsFallback = "{0:0.#}K";
    const string PlainFallback = "{0:0}";
    public const string UserCodeFormat = "#{0}";
    public const int BuildNumber = 10008;
    const string BuildSuffix = " (Korva)";

    // Billions, millions and, from 10,000 on, thousands; below that the plain number. The
    // language file gives the form; the digits are the same on every device, whatever its locale.
    public static string FormatAmount(long value, bool floor)
    {
        string key, fallback;
        float shown;
        if (value >= 1000000000L)
        {
            key = BillionsFormatKey;
            fallback = BillionsFallback;
            shown = value / 1e9f;
        }
        else if (value >= 1000000L)
        {
            key = MillionsFormatKey;
            fallback = MillionsFallback;
            shown = value / 1e6f;
        }
        else if (value >= 10000L)
        {
            key = ThousandsFormatKey;
            fallback = ThousandsFallback;
            shown = value / 1000f;
        }
        else
        {
            key = PlainFormatKey;
            fallback = PlainFallback;
            shown = value;
        }
        if (floor)
            shown = Mathf.Floor(shown);
        string format = Localization.instance.Get(key);
        if (!string.IsNullOrEmpty(format) && format != key)
        {
            try
            {
                return string.Format(CultureInfo.InvariantCulture, format, shown);
            }
            catch (FormatException e)
            {
                Debug.LogWarning("The amount format '" + key + "' cannot be used: " + e.Message);
            }
        }
        return string.Format(CultureInfo.InvariantCulture, fallback, shown);
    }

    public static string FormatAmount(long value)
    {
        return FormatAmount(value, false);
    }

    public static string FormatUserCode(int id)
    {
        return string.Format(CultureInfo.InvariantCulture, UserCodeFormat, id + 9999);
    }

    // Whether a comma-separated list holds the number 1.
    public static bool ListHasOne(string text)
    {
        foreach (string part in (text ?? "").Split(new[] { ',' }, StringSplitOptions.RemoveEmptyEntries))
        {
            int value;
            if (int.TryParse(part.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out value) && value == 1)
                return true;
        }
        return false;
    }

    public static int GetBuildNumber() { return BuildNumber; }

    public static string GetBuildText() { return BuildNumber.ToString(CultureInfo.InvariantCulture) + BuildSuffix; }
}
