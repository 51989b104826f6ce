using System.Globalization;

// The client's version text: the build number the title sends in its version check, followed by
// the release suffix.
public static class GameVersion
{
    public const string Suffix = " release";

    public static string GetText()
    {
        return TitlePhase.ClientVersion.ToString(CultureInfo.InvariantCulture) + Suffix;
    }
}
