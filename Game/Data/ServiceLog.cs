using KorvaEngine;

// The service classes' log: off unless switched on.
public static class ServiceLog
{
    public static bool enabled = false;

    public static void Log(string text)
    {
        if (enabled)
            Debug.Log(text);
    }
}
