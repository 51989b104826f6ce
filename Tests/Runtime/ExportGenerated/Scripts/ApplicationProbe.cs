using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// Application as scripts use it; log handlers record "<text>|<stack trace>|<type>" lines.
public static class ApplicationProbe
{
    static readonly List<string> s_Entries = new List<string>();

    static void Record(string text, string stackTrace, LogType type)
    {
        lock (s_Entries)
            s_Entries.Add(text + "|" + stackTrace + "|" + (int)type);
    }

    public static void RegisterRecording(bool threaded)
    {
        if (threaded)
            Application.RegisterLogCallbackThreaded(Record);
        else
            Application.RegisterLogCallback(Record);
    }

    public static void RegisterThrowing()
    {
        Application.RegisterLogCallback((text, stackTrace, type) =>
        {
            Record(text, stackTrace, type);
            throw new InvalidOperationException("handler failed on " + text);
        });
    }

    public static void RegisterLogging()
    {
        Application.RegisterLogCallback((text, stackTrace, type) =>
        {
            Record(text, stackTrace, type);
            Debug.Log("from the handler");
        });
    }

    public static void Unregister()
    {
        Application.RegisterLogCallback(null);
    }

    public static string Take()
    {
        lock (s_Entries)
        {
            string lines = string.Join("\n", s_Entries.ToArray());
            s_Entries.Clear();
            return lines;
        }
    }

    public static void ScriptLog(string text)
    {
        Debug.Log(text);
    }

    public static void ExternalEval(string script)
    {
        Application.ExternalEval(script);
    }

    public static void ExternalCall()
    {
        Application.ExternalCall("setScore", "ten \"pins\"", 9, 1.5f, null, new int[] { 1, 2 });
    }

    public static string Facts()
    {
        return string.Join(" ", new string[] {
            ((int)Application.platform).ToString(), Application.korvaVersion, Application.isEditor.ToString(),
            Application.isWebPlayer.ToString(), Application.isPlaying.ToString(), Application.isPlayerBuild.ToString(),
            Application.streamedBytes.ToString(),
            Application.GetStreamProgressForLevel(-1).ToString(CultureInfo.InvariantCulture),
            Application.GetStreamProgressForLevel(Application.levelCount).ToString(CultureInfo.InvariantCulture),
            Application.GetStreamProgressForLevel("anything").ToString(CultureInfo.InvariantCulture),
            Application.CanStreamedLevelBeLoaded(Application.levelCount).ToString(),
            Application.webSecurityEnabled.ToString(), "[" + Application.webSecurityHostUrl + "]",
            Application.dataPath.EndsWith("/Data").ToString(), Application.streamingAssetsPath.EndsWith("/Data/Raw").ToString(),
        });
    }

    public static string LoadMissing()
    {
        Application.LoadLevel("Missing");
        return Application.LoadLevelAsync("Missing") == null && Application.LoadLevelAdditiveAsync(7) == null ? "null" : "operation";
    }
}
