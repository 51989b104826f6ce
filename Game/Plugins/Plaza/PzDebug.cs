using KorvaEngine;

// The social module's logger: to the hosting page's log functions in a web player, else to the
// engine log. Info writes only in a debug build.
public static class PzDebug
{
    const string kPageInfo = "korvaPlazaInfo";
    const string kPageLog = "korvaPlazaLog";
    const string kPageWarn = "korvaPlazaWarn";
    const string kPageError = "korvaPlazaError";

    public static void Info(string message)
    {
        if (!Debug.isDebugBuild)
            return;
        if (Application.isWebPlayer)
            Application.ExternalCall(kPageInfo, message);
        else
            Debug.Log(message);
    }

    public static void Log(string message)
    {
        if (Application.isWebPlayer)
            Application.ExternalCall(kPageLog, message);
        else
            Debug.Log(message);
    }

    public static void Warn(string message)
    {
        if (Application.isWebPlayer)
            Application.ExternalCall(kPageWarn, message);
        else
            Debug.LogWarning(message);
    }

    public static void Error(string message)
    {
        if (Application.isWebPlayer)
            Application.ExternalCall(kPageError, message);
        else
            Debug.LogError(message);
    }
}
