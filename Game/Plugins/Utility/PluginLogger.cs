using KorvaEngine;

public static class PluginLogger
{
    const string Prefix = "[KorvaPlugins]";

    public static bool DebugLogging { get; set; }

    public static void LogDebug(string text)
    {
        if (DebugLogging)
            Debug.Log(Prefix + " " + text);
    }

    public static void LogWarning(string text)
    {
        Debug.LogWarning("Warning: " + Prefix + " - " + text);
    }

    // Errors of plugins are warnings of the game.
    public static void LogError(string text)
    {
        Debug.LogWarning("Error: " + Prefix + " !! " + text);
    }

    public static string DescribeBytes(byte[] bytes)
    {
        return bytes == null ? "(no bytes)" : "(" + bytes.Length + " bytes)";
    }
}
