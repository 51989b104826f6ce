/*
 * Compares what the logging functions write to stdout with what they hand to the console hook and
 * the scripting callback. The fixture installs recording versions of both, which append to global
 * vectors, and then starts a stdout capture. A test logs, calls Output() to end the capture and
 * fetch the text, and checks the text and the records. TearDown removes the hooks again, as they
 * are global and would otherwise stay active in later tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Utilities/Log.h"

using ::testing::HasSubstr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace
{
struct CallbackRecord
{
    std::string message;
    std::string stackTrace;
    int logType;
};

std::vector<int> g_ConsoleLevels;
std::vector<std::string> g_ConsoleHookTexts;
std::vector<CallbackRecord> g_Callbacks;

// Formats the entry at once, since the argument list can't be used after the call returns. Text
// beyond 4095 characters is cut.
void RecordingConsoleHook(int level, const char* format, va_list args)
{
    char text[4096];
    vsnprintf(text, sizeof(text), format, args);
    g_ConsoleLevels.push_back(level);
    g_ConsoleHookTexts.push_back(text);
}

void RecordingScriptingCallback(const char* message, const char* stackTrace, int logType)
{
    // The record holds std::string copies, so it stays valid whatever becomes of the two pointers
    // after the call.
    g_Callbacks.push_back({message, stackTrace, logType});
}

// Logs again from inside the callback: that entry must be dropped.
void ReenteringScriptingCallback(const char* message, const char* stackTrace, int logType)
{
    // Recording comes before logging again, so a nested call that did get through would add
    // further records and break the test's count of two.
    RecordingScriptingCallback(message, stackTrace, logType);
    LogMessage("inner", 0, "", 1, kLogError, 0, 0);
}

// Overwrites the caller's file and line and gives the two traces different texts, so a test can
// tell which trace went to the callback and which to the output.
void TracingPreprocessHook(const std::string& message, std::string& scriptStackTrace, std::string& consoleStackTrace,
                           int errorNum, std::string& file, int& line, int mode, int instanceID)
{
    scriptStackTrace = "script trace";
    consoleStackTrace = "console trace";
    file = "Assets/Bowl.cs";
    line = 99;
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_ConsoleLevels.clear();
        g_ConsoleHookTexts.clear();
        g_Callbacks.clear();
        SetConsoleHook(RecordingConsoleHook);
        SetScriptingLogCallback(RecordingScriptingCallback, false);
        CaptureStdout();
    }

    void TearDown() override
    {
        // Google Test allows one stdout capture at a time. A test that never reached Output() has
        // to end its capture here, or the next SetUp could not start one.
        if (m_Capturing)
            GetCapturedStdout();
        SetConsoleHook(nullptr);
        SetScriptingLogCallback(nullptr, false);
        SetLogPreprocessHook(nullptr);
    }

    std::string Output()
    {
        // Clearing the flag keeps TearDown from ending the same capture twice; for the same reason
        // a test may call this once.
        m_Capturing = false;
        return GetCapturedStdout();
    }

    bool m_Capturing = true;
};

TEST_F(LogTest, LogMessageAlwaysTakesTheMultiLineForms)
{
    LogMessage("Hello", 0, "", 12, kLogError, 0, 0);
    LogMessage("Hello", 5, "", 12, kLogError, 0, 0);

    // The message is followed by a line holding one space, then the location and an empty line. An
    // error number of 0 leaves out the "Error:" part, and the empty file name leaves two spaces
    // before "Line".
    EXPECT_EQ(Output(), "Hello\n \n(Filename:  Line: 12)\n\n"
                        "Hello\n \n(Error: 5 Filename:  Line: 12)\n\n");
    EXPECT_EQ(g_ConsoleLevels, (std::vector<int>{0, 0}));
    ASSERT_EQ(g_Callbacks.size(), 2u);
    EXPECT_EQ(g_Callbacks[0].message, "Hello");
    EXPECT_EQ(g_Callbacks[0].stackTrace, "");
    EXPECT_EQ(g_Callbacks[0].logType, kLogTypeError);
}

TEST_F(LogTest, WriteLogMessageChoosesTheLineFormat)
{
    struct Case
    {
        const char* message;
        const char* consoleStackTrace;
        int errorNum;
        const char* expected;
    };
    // The one-line form needs a message without a line break and no console trace; either of them
    // moves the location to its own line and adds an empty line after it. Any error number other
    // than 0 is shown, negative ones included.
    const Case cases[] = {
        {"Hello", nullptr, 0, "Hello (Filename: Run.cpp Line: 7)\n"},
        {"Hello", nullptr, 5, "Hello (Error: 5 Filename: Run.cpp Line: 7)\n"},
        {"Two\nlines", nullptr, 0, "Two\nlines \n(Filename: Run.cpp Line: 7)\n\n"},
        {"Two\nlines", nullptr, -3, "Two\nlines \n(Error: -3 Filename: Run.cpp Line: 7)\n\n"},
        {"Hello", "at Bowl.Throw()", 0, "Hello\nat Bowl.Throw() \n(Filename: Run.cpp Line: 7)\n\n"},
    };
    // One capture covers all cases, so the expected lines are joined in the same order and
    // compared once.
    std::string expected;
    for (const Case& c : cases)
    {
        WriteLogMessage(c.message, nullptr, c.consoleStackTrace, c.errorNum, "Run.cpp", 7, kLogError, 0, 0);
        expected += c.expected;
    }
    EXPECT_EQ(Output(), expected);
}

TEST_F(LogTest, ModeSelectsLogTypeAndConsoleLevel)
{
    struct Case
    {
        int mode;
        int logType;
        int consoleLevel;
    };
    // Log type and console level are chosen separately when several bits are set. Mode 0x3 takes
    // type 0, as 0x1 alone does, but level 1, as 0x2 alone does. Mode 0x202 takes type 1 from 0x2
    // and level 2 from 0x200.
    const Case cases[] = {
        {0x1, 0, 0},       {0x2, 1, 1},       {0x4, 3, 3},      {0x200, 2, 2},    {0x20104, 4, 3},
        {0x8011, 0, 0},    {0x40001, 0, 0},   {0x804, 0, 3},    {0x80, 2, 2},     {0x1000, 2, 0},
        {0x400, 3, 3},     {0x100000, 0, 0},  {0x2000, 0, 0},   {0x4100, 0, 0},   {0x4200, 2, 2},
        {0x4400, 3, 3},    {0x0, 3, 0},       {0x3, 0, 1},      {0x20002, 4, 1},  {0x202, 1, 2},
    };
    for (const Case& c : cases)
        LogMessage("entry", 0, "", 1, c.mode, 0, 0);
    // The text doesn't matter here; the call ends the capture so that failures reported below
    // reach the real stdout.
    Output();

    // These size checks must stop the test on failure, because the loop indexes both vectors by
    // case number.
    ASSERT_EQ(g_Callbacks.size(), std::size(cases));
    ASSERT_EQ(g_ConsoleLevels.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(g_Callbacks[i].logType, cases[i].logType) << std::hex << "mode 0x" << cases[i].mode;
        EXPECT_EQ(g_ConsoleLevels[i], cases[i].consoleLevel) << std::hex << "mode 0x" << cases[i].mode;
    }
}

TEST_F(LogTest, ConsoleHookSeesWhatIsWrittenAndConsolePrintfUsesLevel5)
{
    ConsolePrintf("score %d of %s", 300, "perfect");
    ErrorString(std::string("from a string"));

    std::string output = Output();
    ASSERT_EQ(g_ConsoleHookTexts.size(), 2u);
    EXPECT_EQ(g_ConsoleLevels[0], 5);
    // The hook received the written text in full and in the same order, so its two entries joined
    // equal the output.
    EXPECT_EQ(g_ConsoleHookTexts[0] + g_ConsoleHookTexts[1], output);
    EXPECT_THAT(output, HasSubstr("score 300 of perfect"));
    // The expected text stops before the line number, which this test leaves open.
    EXPECT_THAT(output, HasSubstr("from a string\n \n(Filename:  Line: "));
}

TEST_F(LogTest, LoggingFromInsideTheCallbackIsDropped)
{
    SetScriptingLogCallback(ReenteringScriptingCallback, false);
    LogMessage("outer", 0, "", 3, kLogError, 0, 0);
    // The guard is cleared afterwards: the next entry is written again.
    LogMessage("next", 0, "", 4, kLogError, 0, 0);

    // "inner" appears in neither the output nor the records: a nested entry is dropped whole, not
    // merely kept from the callback.
    EXPECT_EQ(Output(), "outer\n \n(Filename:  Line: 3)\n\n"
                        "next\n \n(Filename:  Line: 4)\n\n");
    ASSERT_EQ(g_Callbacks.size(), 2u);
    EXPECT_EQ(g_Callbacks[1].message, "next");
}

TEST_F(LogTest, CallbackRunsOffTheMainThreadOnlyWhenThreaded)
{
    // Joining before the callback is set again ensures that the first entry is logged under the
    // unthreaded setting. Its text is still written; just the callback is left out.
    std::thread([] { LogMessage("unthreaded", 0, "", 1, kLogWarning, 0, 0); }).join();
    SetScriptingLogCallback(RecordingScriptingCallback, true);
    std::thread([] { LogMessage("threaded", 0, "", 2, kLogWarning, 0, 0); }).join();

    EXPECT_EQ(Output(), "unthreaded\n \n(Filename:  Line: 1)\n\n"
                        "threaded\n \n(Filename:  Line: 2)\n\n");
    ASSERT_EQ(g_Callbacks.size(), 1u);
    EXPECT_EQ(g_Callbacks[0].message, "threaded");
    EXPECT_EQ(g_Callbacks[0].logType, kLogTypeWarning);
}

TEST_F(LogTest, PreprocessHookSuppliesStackTracesFileAndLine)
{
    SetLogPreprocessHook(TracingPreprocessHook);
    LogMessage("NullReferenceException", 0, "", 12, kLogScriptException, 0, 0);

    EXPECT_EQ(Output(), "NullReferenceException\nconsole trace \n(Filename: Assets/Bowl.cs Line: 99)\n\n");
    ASSERT_EQ(g_Callbacks.size(), 1u);
    EXPECT_EQ(g_Callbacks[0].stackTrace, "script trace");
    EXPECT_EQ(g_Callbacks[0].logType, kLogTypeException);
}

TEST_F(LogTest, ConsolePrintLinesPrintsEachNonEmptyLine)
{
    struct Case
    {
        const char* text;
        int maximum;
        const char* expected;
    };
    // Carriage returns and line feeds both end a line, and empty lines print nothing. With a
    // maximum of 4, the ten letters come out as pieces of 4, 4 and 2, each on its own line.
    const Case cases[] = {
        {"first\r\n\r\nsecond", -1, "first\nsecond\n"},
        {"\n\r\nlead\n", -1, "lead\n"},
        {"abcdefghij\nxy", 4, "abcd\nefgh\nij\nxy\n"},
        {"", -1, ""},
    };
    std::string expected;
    for (const Case& c : cases)
    {
        ConsolePrintLines(c.text, c.maximum);
        expected += c.expected;
    }
    EXPECT_EQ(Output(), expected);
}

TEST_F(LogTest, ConsolePrintLinesCutsAt1023ByDefault)
{
    // 1500 characters split into a full piece of 1023 and a rest of 477; nothing is lost at the
    // cut.
    std::string line(1500, 'x');
    ConsolePrintLines(line.c_str(), -1);
    EXPECT_EQ(Output(), std::string(1023, 'x') + "\n" + std::string(477, 'x') + "\n");
}
}
