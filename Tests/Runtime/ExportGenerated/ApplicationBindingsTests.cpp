// Application as scripts see it: platform facts, levels that are not in the build, external
// calls and log handlers.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>

#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The string object itself goes into the argument array, because Mono takes reference types as the
// object pointer and value types by the address of their storage, as Register does with its flag.
void CallWithString(const char* method, const char* text)
{
    MonoString* managed = CreateManagedString(text);
    void* arguments[] = {managed};
    CallProbe("ApplicationProbe", method, arguments);
}

void Register(bool threaded)
{
    MonoBoolean flag = threaded ? 1 : 0;
    void* arguments[] = {&flag};
    CallProbe("ApplicationProbe", "RegisterRecording", arguments);
}

// Log handlers are process-wide: each test removes its own.
class ApplicationLogHandlerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Unregistering comes first, so nothing logged in between can add to the text that Take
        // fetches.
        CallProbe("ApplicationProbe", "Unregister");
        CallProbeString("ApplicationProbe", "Take");
    }
};
}

TEST(ApplicationBindings, ThePlatformFactsOfThisDevice)
{
    // No build settings here: the level count is 0.
    EXPECT_EQ(CallProbeString("ApplicationProbe", "Facts"), "8 4.2.1f4 False False True True 0 0 0 1 False False [] True True");
}

TEST(ApplicationBindings, ALevelOutsideTheBuildIsReportedAndEveryFormAnswersNull)
{
    TestLogCapture log;
    EXPECT_EQ(CallProbeString("ApplicationProbe", "LoadMissing"), "null");
    // A level asked for by name is reported with index -1, and one asked for by index, below, with
    // an empty name.
    EXPECT_EQ(log.Count("Level 'Missing' (-1) couldn't be loaded because it has not been added to the build "
                        "settings.\nTo add a level to the build settings use the menu File->Build Settings..."),
              2);
    EXPECT_EQ(log.Count("Level '' (7) couldn't be loaded"), 1);
}

TEST(ApplicationBindings, ExternalCallsAreOnlyLogged)
{
    TestLogCapture log;
    CallWithString("ExternalEval", "showScore()");
    CallWithString("ExternalEval", "");
    CallWithString("ExternalEval", "done;");
    CallProbe("ApplicationProbe", "ExternalCall");
    // A missing semicolon is added, so showScore() is logged with one, while the text that already
    // ends in a semicolon is logged as given.
    EXPECT_EQ(log.Count("External Call: showScore();"), 1);
    EXPECT_EQ(log.Count("External Call: done;"), 1);
    EXPECT_EQ(log.Count("External Call: setScore(\"ten \\\"pins\\\"\",9,1.5,null,[1,2]);"), 1);
    // Count also matches part of a message and would find this prefix in every external call, so
    // whole messages are compared to pick out the empty one.
    const std::vector<std::string> messages = log.GetMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "External Call: "), 1) << "the empty text stays empty";
}

TEST_F(ApplicationLogHandlerTest, APlainHandlerHearsTheMainThreadAndAThreadedOneTheOthersToo)
{
    Register(false);
    CallWithString("ScriptLog", "from a script");
    ErrorString("from the engine");
    std::thread worker([] { LogString("from a worker"); });
    worker.join();
    const std::string plain = CallProbeString("ApplicationProbe", "Take");
    // A record ends in the log type: 3 for a message from LogString or the script's log, 0 for one
    // from ErrorString.
    EXPECT_NE(plain.find("from a script||3"), std::string::npos) << plain;
    EXPECT_NE(plain.find("from the engine||0"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("from a worker"), std::string::npos) << plain;

    Register(true);
    // The domain is read on this thread, since a new thread has no current domain until it is
    // attached.
    MonoDomain* domain = mono_domain_get();
    std::thread attached([domain] {
        // Managed code may only run on a thread the runtime knows, so the worker attaches before
        // it logs and detaches before it ends.
        MonoThread* thread = mono_thread_attach(domain);
        LogString("from an attached worker");
        mono_thread_detach(thread);
    });
    attached.join();
    EXPECT_NE(CallProbeString("ApplicationProbe", "Take").find("from an attached worker||3"), std::string::npos);
}

TEST_F(ApplicationLogHandlerTest, AHandlerThatLogsDoesNotRecurseAndOneThatThrowsIsReportedOnce)
{
    CallProbe("ApplicationProbe", "RegisterLogging");
    LogString("first");
    EXPECT_EQ(CallProbeString("ApplicationProbe", "Take"), "first||3");

    CallProbe("ApplicationProbe", "RegisterThrowing");
    ConsoleCapture console;
    LogString("one");
    LogString("two");
    // Both messages are recorded, so the handler is still called after its first exception; only
    // the reporting stops.
    EXPECT_EQ(CallProbeString("ApplicationProbe", "Take"), "one||3\ntwo||3");
    const std::string text = console.Text();
    const std::string report = "The log handler threw an exception (later ones are not reported):";
    // This has to be an ASSERT: without a match, npos + 1 wraps to 0 and the search below would
    // start over and pass.
    ASSERT_NE(text.find(report), std::string::npos) << text;
    EXPECT_EQ(text.find(report, text.find(report) + 1), std::string::npos) << text;
    EXPECT_NE(text.find("handler failed on one"), std::string::npos) << text;
    EXPECT_EQ(text.find("handler failed on two"), std::string::npos) << text;
}
