using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace KorvaEngine
{
    // Stack traces as the engine logs them. Frames read "Namespace.Type:Method(ParameterTypes)",
    // with " (at file:line)" when the runtime has file information. The engine resolves these
    // methods by name and gives it the data folder at start-up.
    public static class StackTraceUtility
    {
        static string projectFolderPrefix = String.Empty;

        // Prefixes of frames of the base library and the runtime, as the runtime prints them.
        static readonly string[] s_RuntimeFramePrefixes =
            {"at System.", "at Mono.", "at (wrapper ", "System.", "Mono.", "(wrapper "};

        internal static void SetProjectFolder(string folder)
        {
            projectFolderPrefix = folder ?? String.Empty;
        }

        // The calling thread's stack without this method's frame.
        public static string ExtractStackTrace()
        {
            return FormatStackFrames(new StackTrace(1, true));
        }

        internal static string ExceptionToString(Exception exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + "\n" + stackTrace;
        }

        // message: "Type: message" of the innermost exception. stackTrace: the exceptions' own
        // traces, innermost first, each outer one introduced by its description, then the stack of
        // the calling thread.
        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with a null exception");
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");

            StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string trace = "";
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                string own = current.StackTrace ?? "";
                trace = trace.Length == 0 ? own : own + "\n" + trace;
                string description = current.GetType().Name;
                if (current.Message != null && current.Message.Trim().Length != 0)
                    description += ": " + current.Message;
                message = description;
                if (current.InnerException != null)
                    trace = "Rethrow as " + description + "\n" + trace;
            }
            builder.Append(trace + "\n");
            builder.Append(FormatStackFrames(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        // Rewrites the runtime's frame lines ("at N.T.M (System.String s) [0x0001c] in /f.cs:12")
        // as "N.T.M (System.String s) (at /f.cs:12)". Stripping also stops at the engine's
        // invocation of managed code and folds runs of base-library frames into their last one.
        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder result = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = lines[i].Trim();
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith("at (wrapper managed-to-native)", StringComparison.Ordinal))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith("at (wrapper runtime-invoke)", StringComparison.Ordinal))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsRuntimeFrameLine(line))
                {
                    if (IsRuntimeFrameLine(lines[i + 1]))
                        continue;
                    int offset = line.IndexOf(" [0x", StringComparison.Ordinal);
                    if (offset != -1)
                        line = line.Substring(0, offset);
                }
                if (line.IndexOf("KorvaEngine.StackTraceUtility", StringComparison.Ordinal) != -1 ||
                    line.IndexOf("System.Diagnostics.StackTrace", StringComparison.Ordinal) != -1 ||
                    line.IndexOf("System.Environment.get_StackTrace", StringComparison.Ordinal) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith("at KorvaEngine.Debug.", StringComparison.Ordinal) &&
                    line.EndsWith(">:0", StringComparison.Ordinal))
                    continue;
                if (line.StartsWith("at ", StringComparison.Ordinal))
                    line = line.Substring(3);
                int open = line.IndexOf(" [0x", StringComparison.Ordinal);
                int close = open == -1 ? -1 : line.IndexOf("]", open, StringComparison.Ordinal);
                if (open != -1 && close != -1)
                    line = line.Remove(open, close - open + 1);
                line = line.Replace("(wrapper delegate-invoke) ", "").Replace("(wrapper remoting-invoke-with-check) ", "");
                line = line.Replace('\\', '/');
                int location = line.LastIndexOf(" in ", StringComparison.Ordinal);
                if (location != -1)
                {
                    // "<module id>:0" is the runtime's text for a frame without file information.
                    string file = line.Substring(location + 4);
                    line = line.Substring(0, location);
                    if (!file.StartsWith("<", StringComparison.Ordinal))
                        line += " (at " + file + ")";
                }
                result.Append(line);
                result.Append("\n");
            }
            return result.ToString();
        }

        // One line per frame that has a method with a declaring type.
        internal static string FormatStackFrames(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; ++i)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;
                string nameSpace = type.Namespace;
                if (!String.IsNullOrEmpty(nameSpace))
                {
                    builder.Append(nameSpace);
                    builder.Append(".");
                }
                builder.Append(type.Name);
                builder.Append(":");
                builder.Append(method.Name);
                builder.Append("(");
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; ++p)
                {
                    if (p != 0)
                        builder.Append(",");
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(")");
                string file = frame.GetFileName();
                // The log calls' own frames are the same for every entry: no location.
                if (file != null && !(type.Name == "Debug" && type.Namespace == "KorvaEngine"))
                {
                    builder.Append(" (at ");
                    if (projectFolderPrefix.Length != 0 && file.StartsWith(projectFolderPrefix, StringComparison.Ordinal))
                        file = file.Substring(projectFolderPrefix.Length);
                    builder.Append(file);
                    builder.Append(":");
                    builder.Append(frame.GetFileLineNumber().ToString());
                    builder.Append(")");
                }
                builder.Append("\n");
            }
            return builder.ToString();
        }

        internal static bool IsRuntimeFrameLine(object line)
        {
            string text = (string)line;
            foreach (string prefix in s_RuntimeFramePrefixes)
            {
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            }
            return false;
        }
    }
}
