#pragma once
// The engine's one reporting path: errors, warnings and plain messages become one console
// line each, and are offered to the scripting runtime's log callback on the way.
#include <cstdarg>
#include <string>

// Mode bits of a log entry. The log type and the console level are derived from them;
// every other bit passes through unchanged.
enum LogMode
{
    kLogError = 0x1,
    kLogAssert = 0x2,
    kLogPlain = 0x4,
    kLogWarning = 0x200,
    kLogException = 0x20000,                // marks a managed exception: log type 4
    kLogMemoryError = 0x8011,               // error reports of the memory system
    kLogScriptException = 0x20104,          // managed exceptions written by the scripting runtime
};

// Values of KorvaEngine.LogType, as handed to the scripting log callback.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

// Fills the stack traces (scripts, console) and may replace file and line of an entry.
using LogPreprocessHook = void (*)(const std::string& message, std::string& scriptStackTrace,
                                   std::string& consoleStackTrace, int errorNum, std::string& file,
                                   int& line, int mode, int instanceID);
// The scripting runtime's log callback; logType is a LogType value.
using ScriptingLogCallback = void (*)(const char* message, const char* stackTrace, int logType);
// Sees every console write before it reaches the standard output.
using ConsoleHook = void (*)(int level, const char* format, va_list args);

// The central entry point, callable from any thread; returns 0.
int LogMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID,
               int identifier);
// Formats and emits one entry. A null stack trace means none was given (single-line console form).
// An entry logged while the same thread is already in here is dropped.
void WriteLogMessage(const char* message, const char* scriptStackTrace, const char* consoleStackTrace,
                     int errorNum, const char* file, int line, int mode, int instanceID, int identifier);

// printf-style text to the console at level 5, flushed.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsoleVPrintf(int level, const char* format, va_list args);
// Prints each non-empty line of text on its own, cut into pieces of at most maximum characters
// (1023 when maximum is -1).
void ConsolePrintLines(const char* text, int maximum);

// Null removes a hook.
void SetConsoleHook(ConsoleHook hook);
ConsoleHook GetConsoleHook();
// threaded: the callback may be called from any thread, not only the main thread.
void SetScriptingLogCallback(ScriptingLogCallback callback, bool threaded);
void SetLogPreprocessHook(LogPreprocessHook hook);

// There is no console log file here: always empty.
std::string GetConsoleLogPath();

// Call-site helpers: the message may be a C string or a std::string.
inline const char* LogMessageText(const char* message) { return message; }
inline const char* LogMessageText(const std::string& message) { return message.c_str(); }

#define ErrorString(msg) LogMessage(LogMessageText(msg), 0, "", __LINE__, kLogError, 0, 0)
#define WarningString(msg) LogMessage(LogMessageText(msg), 0, "", __LINE__, kLogWarning, 0, 0)
#define LogString(msg) LogMessage(LogMessageText(msg), 0, "", __LINE__, kLogPlain, 0, 0)
#define ErrorStringObject(msg, instanceID) \
    LogMessage(LogMessageText(msg), 0, "", __LINE__, kLogError, (instanceID), 0)
#define WarningStringObject(msg, instanceID) \
    LogMessage(LogMessageText(msg), 0, "", __LINE__, kLogWarning, (instanceID), 0)
