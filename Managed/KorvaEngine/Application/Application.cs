using System;
using System.Collections;
using System.Runtime.CompilerServices;
using System.Text;

namespace KorvaEngine
{
    // The running application: levels, folders, platform facts, quitting, screenshots, frame
    // rate, background loading and a handler of every log entry.
    public sealed class Application
    {
        public delegate void LogCallback(string condition, string stackTrace, LogType type);

        static LogCallback s_LogHandler;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CancelQuit();

        // Opens the URL with the platform (the browser, the store or another application).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenURL(string url);

        // Asks the user for the capture devices of the mode; done once the request is answered.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation RequestUserAuthorization(UserAuthorization mode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasUserAuthorization(UserAuthorization mode);

        // The authorization dialog's answer; whether to remember it is not kept.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ReplyToUserAuthorizationRequest(bool reply, bool remember);

        internal static void ReplyToUserAuthorizationRequest(bool reply)
        {
            ReplyToUserAuthorizationRequest(reply, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetUserAuthorizationRequestMode_Internal();

        // The modes of the pending request (none when nothing is pending).
        internal static UserAuthorization GetUserAuthorizationRequestMode()
        {
            return (UserAuthorization)GetUserAuthorizationRequestMode_Internal();
        }

        // Ends the process for testing crash handling: 1 a fatal error, 2 an abort, 0 at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CommitSuicide(int mode);

        // -1 for a level from an asset bundle.
        public static extern int loadedLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string loadedLevelName
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The level is replaced at the next frame's loading step.
        public static void LoadLevel(int index)
        {
            LoadLevelAsync(null, index, false, true);
        }

        public static void LoadLevel(string name)
        {
            LoadLevelAsync(name, -1, false, true);
        }

        public static AsyncOperation LoadLevelAsync(int index)
        {
            return LoadLevelAsync(null, index, false, false);
        }

        public static AsyncOperation LoadLevelAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, false, false);
        }

        public static void LoadLevelAdditive(int index)
        {
            LoadLevelAsync(null, index, true, true);
        }

        public static void LoadLevelAdditive(string name)
        {
            LoadLevelAsync(name, -1, true, true);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(int index)
        {
            return LoadLevelAsync(null, index, true, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, true, false);
        }

        // Null when the level is not in the build or a loaded asset bundle.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern AsyncOperation LoadLevelAsync(string monoLevelName, int index, bool additive, bool mustCompleteNextFrame);

        public static extern bool isLoadingLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int levelCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetStreamProgressForLevel(int levelIndex);

        public static float GetStreamProgressForLevel(string levelName)
        {
            return GetStreamProgressForLevelByName(levelName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetStreamProgressForLevelByName(string levelName);

        public static extern int streamedBytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CanStreamedLevelBeLoaded(int levelIndex);

        public static bool CanStreamedLevelBeLoaded(string levelName)
        {
            return CanStreamedLevelBeLoadedByName(levelName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CanStreamedLevelBeLoadedByName(string levelName);

        public static extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern bool isEditor
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static bool isPlayerBuild
        {
            get { return !isEditor; }
        }

        public static extern bool isWebPlayer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern RuntimePlatform platform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Written into the documents folder as PNG at the end of the frame; a factor of 2 or
        // more makes the image that many times larger.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot(string filename, int superSize);

        public static void CaptureScreenshot(string filename)
        {
            CaptureScreenshot(filename, 0);
        }

        public static extern bool runInBackground
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object mono);

        public static extern string dataPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string streamingAssetsPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Empty when the folder cannot be made.
        public static extern string persistentDataPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string temporaryCachePath
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string srcValue
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string absoluteURL
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static string absoluteURLAlias
        {
            get { return absoluteURL; }
        }

        // There is no page to run script in: the call is only logged.
        public static void ExternalCall(string functionName, params object[] args)
        {
            Internal_ExternalCall(BuildScriptCall(functionName, args));
        }

        public static void ExternalEval(string script)
        {
            if (script.Length > 0 && script[script.Length - 1] != ';')
                script += ';';
            Internal_ExternalCall(script);
        }

        static string BuildScriptCall(string functionName, object[] args)
        {
            StringBuilder call = new StringBuilder();
            call.Append(functionName);
            call.Append('(');
            int count = args != null ? args.Length : 0;
            for (int i = 0; i < count; i++)
            {
                if (i != 0)
                    call.Append(',');
                call.Append(ArgumentToScriptText(args[i]));
            }
            call.Append(')');
            call.Append(';');
            return call.ToString();
        }

        static string ArgumentToScriptText(object arg)
        {
            if (arg == null)
                return "null";
            if (arg is string || arg is char)
            {
                string text = arg.ToString().Replace("\\", "\\\\").Replace("\"", "\\\"").Replace("\n", "\\n");
                return "\"" + text + "\"";
            }
            if (arg is int || arg is short || arg is uint || arg is ushort || arg is byte || arg is long || arg is ulong || arg is sbyte)
                return arg.ToString();
            if (arg is float)
                return ((float)arg).ToString(System.Globalization.CultureInfo.InvariantCulture);
            if (arg is double)
                return ((double)arg).ToString(System.Globalization.CultureInfo.InvariantCulture);
            if (arg is bool)
                return ((bool)arg) ? "true" : "false";
            IDictionary dictionary = arg as IDictionary;
            if (dictionary != null)
            {
                StringBuilder text = new StringBuilder("{");
                bool first = true;
                foreach (DictionaryEntry entry in dictionary)
                {
                    if (!first)
                        text.Append(',');
                    first = false;
                    text.Append(ArgumentToScriptText(entry.Key.ToString()));
                    text.Append(':');
                    text.Append(ArgumentToScriptText(entry.Value));
                }
                return text.Append('}').ToString();
            }
            IEnumerable list = arg as IEnumerable;
            if (list != null)
            {
                StringBuilder text = new StringBuilder("[");
                bool first = true;
                foreach (object element in list)
                {
                    if (!first)
                        text.Append(',');
                    first = false;
                    text.Append(ArgumentToScriptText(element));
                }
                return text.Append(']').ToString();
            }
            return ArgumentToScriptText(arg.ToString());
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ExternalCall(string script);

        public static extern string korvaVersion
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetBuildKorvaVersion();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetNumericKorvaVersion(string version);

        public static extern bool webSecurityEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern string webSecurityHostUrl
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Frames per second; 0 or less is 30, more than 60 is 60.
        public static extern int targetFrameRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern SystemLanguage systemLanguage
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The handler receives the main thread's log entries.
        public static void RegisterLogCallback(LogCallback handler)
        {
            s_LogHandler = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        // The handler receives the entries of every thread the scripting runtime knows, on that
        // thread.
        public static void RegisterLogCallbackThreaded(LogCallback handler)
        {
            s_LogHandler = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        // Called by the engine for each entry.
        static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
            LogCallback handler = s_LogHandler;
            if (handler != null)
                handler(logString, stackTrace, type);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLogCallbackDefined(bool defined, bool threaded);

        public static extern ThreadPriority backgroundLoadingPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern NetworkReachability internetReachability
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    // The capture devices a script asks the user for.
    [Flags]
    public enum UserAuthorization
    {
        WebCam = 1,
        Microphone = 2,
    }
}
