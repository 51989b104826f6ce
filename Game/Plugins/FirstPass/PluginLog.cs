using System;
using KorvaEngine;

// Diagnostic lines by reporting level 0 to 5: errors are raised at level 2 and logged at 1 and
// 3 to 5, warnings logged at 4 and 5, information at 5; level 0 reports nothing.
public static class PluginLog
{
    const string ErrorFormat = "Error {0}: {1}";
    const string WarningFormat = "Warning {0}: {1}";
    const string InfoFormat = "{0}: {1}";

    public static void ReportError(int level, object first, object second)
    {
        if (level == 0)
            return;
        string message = string.Format(ErrorFormat, first, second);
        if (level == 2)
            throw new InvalidOperationException(message);
        if (level == 1 || (level >= 3 && level <= 5))
            Debug.LogError(message);
    }

    public static void ReportWarning(int level, object first, object second)
    {
        if (level == 4 || level == 5)
            Debug.LogWarning(string.Format(WarningFormat, first, second));
    }

    public static void ReportInfo(int level, object first, object second)
    {
        if (level == 5)
            Debug.Log(string.Format(InfoFormat, first, second));
    }

    public static int LevelGroup(int level)
    {
        switch (level)
        {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
            case 3:
                return 2;
            default:
                return 3;
        }
    }
}
