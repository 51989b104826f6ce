using System;
using System.Reflection;
using KorvaEngine;

// Writes to the engine log the ways scripts do.
public static class DebugProbe
{
    public static void LogEachLevel()
    {
        KorvaEngine.Debug.Log("plain entry");
        KorvaEngine.Debug.LogWarning("warning entry");
        KorvaEngine.Debug.LogError("error entry");
        KorvaEngine.Debug.Log(null);
        MethodInfo internalLog = typeof(KorvaEngine.Debug).GetMethod("Internal_Log", BindingFlags.Static | BindingFlags.NonPublic);
        internalLog.Invoke(null, new object[] {7, "level seven", null});
        internalLog.Invoke(null, new object[] {0, null, null});
    }

    public static void LogFromAScript()
    {
        KorvaEngine.Debug.Log("from a script");
    }

    public static void LogAnException()
    {
        try
        {
            throw new InvalidOperationException("boom");
        }
        catch (Exception exception)
        {
            KorvaEngine.Debug.LogException(exception);
        }
    }

    public static void DoNothingVisible()
    {
        KorvaEngine.Debug.DrawLine(Vector3.zero, Vector3.one);
        KorvaEngine.Debug.DrawRay(Vector3.zero, Vector3.up, Color.red, 1f, false);
        KorvaEngine.Debug.Break();
        KorvaEngine.Debug.DebugBreak();
        KorvaEngine.Debug.ClearDeveloperConsole();
        KorvaEngine.Debug.developerConsoleVisible = true;
    }

    public static void OpenConsoleFile()
    {
        typeof(KorvaEngine.Debug).GetMethod("OpenConsoleFile", BindingFlags.Static | BindingFlags.NonPublic).Invoke(null, null);
    }

    public static void WriteThroughTheConsole()
    {
        KorvaLogWriter.Init();
        Console.Write("console text");
        Console.Write('!');
        KorvaLogWriter.WriteStringToKorvaLog(null);
    }

    public static void WriteLinesThroughTheConsole()
    {
        KorvaLogWriter.Init();
        Console.WriteLine("first line");
        Console.WriteLine((string)null);
        Console.WriteLine("last line");
    }

    public static void RefusedValues()
    {
        Time.timeScale = 101f;
        Quaternion.LookRotation(Vector3.zero);
        Quaternion.LookRotation(Vector3.up);
    }

    // The handlers the engine put on the domain's event for exceptions that nothing caught,
    // called as the runtime calls them.
    static void RaiseUnhandled(string message)
    {
        FieldInfo field = typeof(AppDomain).GetField("UnhandledException", BindingFlags.Instance | BindingFlags.NonPublic);
        Delegate handlers = (Delegate)field.GetValue(AppDomain.CurrentDomain);
        if (handlers == null)
            return;
        UnhandledExceptionEventArgs arguments = new UnhandledExceptionEventArgs(new InvalidOperationException(message), true);
        foreach (Delegate handler in handlers.GetInvocationList())
            handler.DynamicInvoke(AppDomain.CurrentDomain, arguments);
    }

    public static string UnhandledOnAWorkerThread()
    {
        string outcome = "not run";
        System.Threading.Thread worker = new System.Threading.Thread(() => {
            RaiseUnhandled("lost on a worker");
            outcome = "returned";
        });
        worker.Start();
        worker.Join();
        return outcome;
    }

    public static string UnhandledOnTheMainThread()
    {
        RaiseUnhandled("lost on the main thread");
        return "returned";
    }
}
