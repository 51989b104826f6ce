// The two-letter code the push server is told for the engine's system-language value (0 to 39).
public static class LanguageCodes
{
    public const string DefaultCode = "en";

    // Indexed by the system-language value; null entries take the default.
    static readonly string[] sCodes = {
        "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl",
        null, "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",
        "id", "it", "ja", "ko", "lv", "lt", "no", null, null, "ro",
        "ru", "sh", null, null, "es", "sv", "th", "tr", "uk", "vi",
    };

    public static string FromSystemLanguage(int value)
    {
        if (value < 0 || value >= sCodes.Length || sCodes[value] == null)
            return DefaultCode;
        return sCodes[value];
    }
}
