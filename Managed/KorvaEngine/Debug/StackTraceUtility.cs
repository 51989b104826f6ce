using System;
using System.Text;

namespace KorvaEngine
{
    // Stack traces as the engine reports them; the engine gives it the data folder at start-up.
    public static class StackTraceUtility
    {
        static string s_ProjectFolder = "";

        internal static string ProjectFolder
        {
            get { return s_ProjectFolder; }
        }

        internal static void SetProjectFolder(string folder)
        {
            s_ProjectFolder = folder ?? "";
        }

        // The engine's exception log: "<type>: <message>" and the raw stack trace.
        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");
            message = exception.GetType().Name + (string.IsNullOrEmpty(exception.Message) ? "" : ": " + exception.Message);
            stackTrace = exception.StackTrace ?? "";
        }

        // Rewrites the runtime's frames ("  at M () [0x0] in /f.cs:12") as "M () (at f.cs:12)", with
        // paths inside the project folder made relative to it.
        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return "";
            StringBuilder result = new StringBuilder(oldString.Length);
            foreach (string rawLine in oldString.Split('\n'))
            {
                string line = rawLine.Trim();
                if (line.Length == 0)
                    continue;
                if (line.StartsWith("at "))
                    line = line.Substring(3);
                int offset = line.IndexOf(" [0x", StringComparison.Ordinal);
                int location = line.LastIndexOf(" in ", StringComparison.Ordinal);
                string frame = offset >= 0 ? line.Substring(0, offset) : (location >= 0 ? line.Substring(0, location) : line);
                if (location >= 0)
                {
                    string file = line.Substring(location + 4).Replace('\\', '/');
                    if (s_ProjectFolder.Length > 0 && file.StartsWith(s_ProjectFolder, StringComparison.Ordinal))
                        file = file.Substring(s_ProjectFolder.Length);
                    frame += " (at " + file + ")";
                }
                result.Append(frame).Append('\n');
            }
            return result.ToString();
        }
    }
}
