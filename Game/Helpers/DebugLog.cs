using KorvaEngine;

// The game's debug output, passed on unchanged to the engine's.
public static class DebugLog
{
    public static void Log(object message) { Debug.Log(message); }
    public static void Log(object message, Object context) { Debug.Log(message, context); }
    public static void LogWarning(object message) { Debug.LogWarning(message); }
    public static void LogWarning(object message, Object context) { Debug.LogWarning(message, context); }
    public static void LogError(object message) { Debug.LogError(message); }
    public static void LogError(object message, Object context) { Debug.LogError(message, context); }
    public static void Break() { Debug.Break(); }
    public static void DrawLine(Vector3 start, Vector3 end) { Debug.DrawLine(start, end); }
    public static void DrawLine(Vector3 start, Vector3 end, Color colour) { Debug.DrawLine(start, end, colour); }
    public static void DrawLine(Vector3 start, Vector3 end, Color colour, float duration) { Debug.DrawLine(start, end, colour, duration); }
    public static void DrawLine(Vector3 start, Vector3 end, Color colour, float duration, bool depthTest) { Debug.DrawLine(start, end, colour, duration, depthTest); }
}
