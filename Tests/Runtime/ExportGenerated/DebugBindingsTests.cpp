/*
 * Calls the logging methods of a probe script and checks them at two outlets: the entries the log
 * records and the text that reaches the console. A capture is set up before the probe call it
 * watches, and a test takes one or both depending on which outlet matters. Unhandled exceptions
 * are raised in a child process instead, where the exit code carries the verdict back.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestConsoleCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Matched literally, path and line number included, as the closing line of an entry's console
// text.
const std::string kLocation = "(Filename: Runtime/ExportGenerated/iPhonePlayer-armv7/KorvaEngineDebug Line: 54)";
}

TEST(DebugLog, EachLevelReachesTheLogWithItsTypeAndTheBindingsLocation)
{
    TestLogCapture log;
    ConsoleCapture console;
    CallProbe("DebugProbe", "LogEachLevel");
    const std::vector<std::string> messages = log.GetMessages();
    // The order counts as well as the text. The empty last entry cannot be looked up in the
    // console text below, since a search for an empty string succeeds at position 0.
    const std::vector<std::string> expected = {"plain entry", "warning entry", "error entry", "Null", "level seven", ""};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(log.ErrorCount(), 2);  // the error and level 7
    const std::string text = console.Text();
    for (const char* message : {"plain entry", "warning entry", "error entry", "level seven"})
    {
        const size_t at = text.find(message);
        ASSERT_NE(at, std::string::npos) << message;
        // Multi-line form: the message, its stack trace, then the bindings' file and line.
        const size_t location = text.find(kLocation, at);
        ASSERT_NE(location, std::string::npos) << message;
        // Only the stretch between the message and the next location is searched, so a trace
        // printed before the message cannot satisfy the check.
        EXPECT_NE(text.substr(at, location - at).find("DebugProbe:LogEachLevel()"), std::string::npos) << message;
    }
}

TEST(DebugLog, TheStackTraceStartsAtTheLogCallAndNamesTheScriptFrame)
{
    ConsoleCapture console;
    CallProbe("DebugProbe", "LogFromAScript");
    const std::string text = console.Text();
    // The engine's own frames carry no location; the script's names its file and line.
    EXPECT_NE(text.find("from a script\nKorvaEngine.Debug:Internal_Log(Int32,String,Object)\nKorvaEngine.Debug:Log(Object)\n"
                        "DebugProbe:LogFromAScript() (at /"),
              std::string::npos)
        << text;
    // The check above stops at the first slash, because the folders that follow depend on where
    // the sources lie. This one takes the end of the path and the line of the Log call, so it
    // changes when lines are added above that call in the probe.
    EXPECT_NE(text.find("Scripts/DebugProbe.cs:21)\n"), std::string::npos) << text;
}

TEST(DebugLog, AnExceptionIsLoggedAsAnExceptionEntry)
{
    TestLogCapture log;
    CallProbe("DebugProbe", "LogAnException");
    // Fatal on failure, because the next line reads entry 0.
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_EQ(log.GetMessages()[0], "InvalidOperationException: boom");
    EXPECT_EQ(log.ErrorCount(), 0);  // log type 4, not 0
}

TEST(DebugLog, DrawingBreaksAndTheDeveloperConsoleHaveNoEffect)
{
    TestLogCapture log;
    ConsoleCapture console;
    CallProbe("DebugProbe", "DoNothingVisible");
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(console.Text(), "");
}

TEST(DebugLog, OpeningTheConsoleFileIsRefusedEveryTime)
{
    TestLogCapture log;
    // Called twice to show that the refusal is repeated: a message given once per run would count
    // 1 below.
    CallProbe("DebugProbe", "OpenConsoleFile");
    CallProbe("DebugProbe", "OpenConsoleFile");
    EXPECT_EQ(log.Count("Opening Console File is not supported on this platform."), 2);
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(DebugLog, TheConsoleWriterPrintsTextUnchangedWithoutLogEntries)
{
    TestLogCapture log;
    ConsoleCapture console;
    CallProbe("DebugProbe", "WriteThroughTheConsole");
    EXPECT_EQ(console.Text(), "console text!");
    EXPECT_EQ(log.Size(), 0u);
}

// Each line reaches the device console in one write with its break, a null line as the break.
TEST(DebugLog, AConsoleLineIsOneWriteWithItsBreak)
{
    {
        // Counts single writes, which the joined text further down cannot tell apart. The block
        // ends this capture before the second one starts.
        TestConsoleCapture writes;
        CallProbe("DebugProbe", "WriteLinesThroughTheConsole");
        EXPECT_EQ(writes.Count("first line\n"), 1);
        EXPECT_EQ(writes.Count("last line\n"), 1);
    }
    ConsoleCapture console;
    CallProbe("DebugProbe", "WriteLinesThroughTheConsole");
    EXPECT_EQ(console.Text(), "first line\n\nlast line\n");
}

// In a child process, so that the exception's thread leaves nothing behind in the host.
TEST(UnhandledException, AWorkerThreadsIsLoggedAndTheThreadGoesOn)
{
    const TemporaryFolderForChildren childFolders;
    // This style runs the test program anew for the child instead of only forking, which matters
    // in a process where the script runtime has threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the call returned and the exception was logged exactly once,
    // otherwise with 2. The empty pattern accepts any error output, so the printed line serves
    // only to explain a failure.
    EXPECT_EXIT(
        {
            TestLogCapture log;
            const bool returned = CallProbeString("DebugProbe", "UnhandledOnAWorkerThread") == "returned";
            const bool logged = log.Count("InvalidOperationException: lost on a worker") == 1;
            std::fprintf(stderr, "returned %d, logged once %d\n", returned, logged);
            std::exit(returned && logged ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(UnhandledException, OnTheMainThreadItEndsTheProcessAtOnce)
{
    const TemporaryFolderForChildren childFolders;
    // Set again because googletest restores its flags after each test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The codes are the other way round here: the handler must end the process with 1, and
    // reaching the exit with 0 means that it came back.
    EXPECT_EXIT(
        {
            CallProbeString("DebugProbe", "UnhandledOnTheMainThread");
            std::fprintf(stderr, "the handler returned\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}
