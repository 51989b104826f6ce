#include "Runtime/Utilities/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Threads/Thread.h"

namespace
{
// Bits that select the log type and the console level, beyond the single named ones.
constexpr int kLogTypeErrorMask = 0x102951;
constexpr int kLogTypeWarningMask = 0x1280;
constexpr int kConsoleLevel3Mask = 0x404;
constexpr int kConsoleLevel2Mask = 0x280;
constexpr int kConsolePrintLinesDefaultMaximum = 1023;
constexpr int kConsolePrintfLevel = 5;

// Hooks are installed on the main thread and read by every thread that logs.
std::atomic<ConsoleHook> g_ConsoleHook{nullptr};
std::atomic<ScriptingLogCallback> g_ScriptingLogCallback{nullptr};
std::atomic<bool> g_ScriptingLogCallbackThreaded{false};
std::atomic<LogPreprocessHook> g_LogPreprocessHook{nullptr};

// Set while this thread is inside WriteLogMessage: a hook or callback that logs is dropped.
thread_local bool t_InsideWriteLogMessage = false;

int LogTypeForMode(int mode)
{
    if (mode & kLogException)
        return kLogTypeException;
    if (mode & kLogTypeErrorMask)
        return kLogTypeError;
    if (mode & kLogAssert)
        return kLogTypeAssert;
    if (mode & kLogTypeWarningMask)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int ConsoleLevelForMode(int mode)
{
    if (mode & kConsoleLevel3Mask)
        return 3;
    if (mode & kConsoleLevel2Mask)
        return 2;
    if (mode & kLogAssert)
        return 1;
    return 0;
}

void ConsoleLevelPrintf(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ConsoleLevelPrintf(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(level, format, args);
    va_end(args);
}
}

int LogMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID,
               int identifier)
{
    std::string scriptStackTrace;
    std::string consoleStackTrace;
    LogPreprocessHook preprocess = g_LogPreprocessHook.load(std::memory_order_acquire);
    if (preprocess)
    {
        std::string fileString(file);
        preprocess(message, scriptStackTrace, consoleStackTrace, errorNum, fileString, line, mode, instanceID);
        WriteLogMessage(message, scriptStackTrace.c_str(), consoleStackTrace.c_str(), errorNum,
                        fileString.c_str(), line, mode, instanceID, identifier);
    }
    else
    {
        WriteLogMessage(message, scriptStackTrace.c_str(), consoleStackTrace.c_str(), errorNum, file, line,
                        mode, instanceID, identifier);
    }
    return 0;
}

void WriteLogMessage(const char* message, const char* scriptStackTrace, const char* consoleStackTrace,
                     int errorNum, const char* file, int line, int mode, int instanceID, int identifier)
{
    int logType = LogTypeForMode(mode);
    if (t_InsideWriteLogMessage)
        return;
    t_InsideWriteLogMessage = true;

    ScriptingLogCallback callback = g_ScriptingLogCallback.load(std::memory_order_acquire);
    if (callback && (g_ScriptingLogCallbackThreaded.load(std::memory_order_acquire) || CurrentThreadIsMainThread()))
        callback(message, scriptStackTrace ? scriptStackTrace : "", logType);

    std::string consoleText(message);
    if (consoleStackTrace)
    {
        consoleText += '\n';
        consoleText += consoleStackTrace;
    }

    int level = ConsoleLevelForMode(mode);
    bool multiLine = consoleText.find('\n') != std::string::npos;
    long errorNumber = errorNum;
    long lineNumber = line;
    if (errorNum != 0 && multiLine)
        ConsoleLevelPrintf(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", consoleText.c_str(), errorNumber, file, lineNumber);
    else if (errorNum != 0)
        ConsoleLevelPrintf(level, "%s (Error: %li Filename: %s Line: %li)\n", consoleText.c_str(), errorNumber, file, lineNumber);
    else if (multiLine)
        ConsoleLevelPrintf(level, "%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), file, lineNumber);
    else
        ConsoleLevelPrintf(level, "%s (Filename: %s Line: %li)\n", consoleText.c_str(), file, lineNumber);

    t_InsideWriteLogMessage = false;
}

void ConsolePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(kConsolePrintfLevel, format, args);
    va_end(args);
}

void ConsoleVPrintf(int level, const char* format, va_list args)
{
    static FILE* const standardOutput = stdout;
    if (!standardOutput)
        return;

    ConsoleHook hook = g_ConsoleHook.load(std::memory_order_acquire);
    if (hook)
    {
        va_list hookArgs;
        va_copy(hookArgs, args);
        hook(level, format, hookArgs);
        va_end(hookArgs);
    }
    vfprintf(standardOutput, format, args);
    fflush(standardOutput);
}

void ConsolePrintLines(const char* text, int maximum)
{
    // Any maximum that could not make progress takes the default.
    size_t pieceLength = maximum > 0 ? static_cast<size_t>(maximum) : kConsolePrintLinesDefaultMaximum;
    const char* const lineBreaks = "\r\n";
    const char* position = text + strspn(text, lineBreaks);
    while (*position)
    {
        size_t length = std::min(strcspn(position, lineBreaks), pieceLength);
        std::string piece(position, length);
        ConsolePrintf("%s\n", piece.c_str());
        position += length;
        position += strspn(position, lineBreaks);
    }
}

void SetConsoleHook(ConsoleHook hook)
{
    g_ConsoleHook.store(hook, std::memory_order_release);
}

ConsoleHook GetConsoleHook()
{
    return g_ConsoleHook.load(std::memory_order_acquire);
}

void SetScriptingLogCallback(ScriptingLogCallback callback, bool threaded)
{
    g_ScriptingLogCallbackThreaded.store(threaded, std::memory_order_release);
    g_ScriptingLogCallback.store(callback, std::memory_order_release);
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    g_LogPreprocessHook.store(hook, std::memory_order_release);
}

std::string GetConsoleLogPath()
{
    return std::string();
}
