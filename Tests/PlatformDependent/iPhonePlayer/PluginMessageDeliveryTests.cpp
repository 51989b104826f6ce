/*
 * Posts plugin messages through PlatformSendMessage, or as ready-made arguments straight into the
 * PluginMessageQueue, then runs a frame and compares the text the receiver scripts recorded with
 * the expected calls. Posting by itself calls no script; delivery happens in the pass inside
 * Frame, so a test posts first and reads the records afterwards. Messages without a matching
 * object or method leave no record and are looked for in the captured console.
 */
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Scripting/DelayedScriptCallFixture.h"
#include "Tests/Support/TestConsoleCapture.h"

namespace
{
constexpr double kFrame = 0.01;

class PluginMessageDeliveryTest : public DelayedScriptCallTest
{
protected:
    void SetUp() override
    {
        // The queue outlives a test, so a message left by an earlier one would show up in this
        // test's first frame.
        PluginMessageQueue::Get().Drain([](const PluginMessage&) {});
        StartProbe("PluginReceiver", kLongFixedStep);
    }
};

// Wraps the integer from the inside out: each turn puts a copy of the value so far into a new
// one-element array. Nested(0) is the plain 42, Nested(2) is [[42]].
PluginMessageArgument Nested(int depth)
{
    PluginMessageArgument argument;
    argument.kind = PluginMessageArgument::kInteger;
    argument.integerValue = 42;
    for (int i = 0; i < depth; ++i)
    {
        PluginMessageArgument array;
        array.kind = PluginMessageArgument::kArray;
        array.arrayValue.push_back(argument);
        argument = array;
    }
    return argument;
}
}

TEST_F(PluginMessageDeliveryTest, AThousandMessagesFromANativeThreadArriveInOrderInTheNextFrame)
{
    constexpr int kCount = 1000;
    std::atomic<int> posted{0};
    std::thread plugin([&] {
        for (int i = 0; i < kCount; ++i)
        {
            PlatformSendMessage("Probe", "OnPluginEvent", std::string(1, 'm').append(std::to_string(i)).c_str());
            // Counted after the post returns, so the count never runs ahead of the queue. Counting
            // first would let the check in frame expect a message that is not there yet.
            posted.fetch_add(1);
            if (i % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::string> received;
    auto frame = [&] {
        // Everything posted before the pass starts arrives in it.
        const int postedBefore = posted.load();
        std::istringstream records(Frame(kFrame));
        for (std::string record; records >> record;)
            received.push_back(record);
        EXPECT_GE(static_cast<int>(received.size()), postedBefore);
    };
    while (posted.load() < kCount)
        frame();
    plugin.join();
    // The loop can end on messages posted after its last pass had begun. Once the thread is joined
    // nothing more comes, so one further frame collects the rest.
    frame();
    ASSERT_EQ(received.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(received[i], "event:m" + std::to_string(i));
}

TEST_F(PluginMessageDeliveryTest, DeliveryKeepsTheOrderAndReachesEveryScriptWithTheMethod)
{
    AddScript(*gameObject, CreateTestScript("SecondPluginReceiver"));
    TakeCalls();
    PlatformSendMessage("Probe", "OnPluginEvent", "one");
    PlatformSendMessage("Probe", "OnPluginEvent", "");
    PlatformSendMessage("Probe", "OnPluginEvent", nullptr);
    EXPECT_EQ(TakeCalls(), "");
    // Both scripts get one message before the next is delivered. The empty text and the null
    // pointer give the same record, a call with an empty string.
    EXPECT_EQ(Frame(kFrame), "event:one second:one event: second: event: second:");
    EXPECT_EQ(Frame(kFrame), "");
}

TEST_F(PluginMessageDeliveryTest, ATextThatIsNoValidUTF8ArrivesWithReplacementCharacters)
{
    TestConsoleCapture console;
    // In UTF-8 the byte e9 opens a three-byte sequence, but a space follows, so that one byte is
    // replaced and the space survives. The second text is properly encoded and must arrive
    // unchanged and unreported.
    PlatformSendMessage("Probe", "OnPluginEvent", "caf\xe9 ok");
    PlatformSendMessage("Probe", "OnPluginEvent", "caf\xc3\xa9");
    // U+FFFD in UTF-8 (Python: "\ufffd".encode()).
    EXPECT_EQ(Frame(kFrame), "event:caf\xef\xbf\xbd ok event:caf\xc3\xa9");
    EXPECT_EQ(console.Count("SendMessage: a plugin message's text is not valid UTF-8; its invalid bytes arrive as U+FFFD."), 1);
}

TEST_F(PluginMessageDeliveryTest, MissingObjectsAndReceiversAreReportedAndDropped)
{
    TestConsoleCapture console;
    GameObject* inactive = CreateTestGameObject("Sleeping");
    AddScript(*inactive, CreateTestScript("PluginReceiver"));
    PlatformSendMessage("Nobody", "OnPluginEvent", "lost");
    PlatformSendMessage("Sleeping", "OnPluginEvent", "lost");
    PlatformSendMessage("Probe", "NoSuchMethod", "lost");
    EXPECT_EQ(Frame(kFrame), "");
    EXPECT_EQ(console.Count("SendMessage: object Nobody not found!\n"), 1);
    EXPECT_EQ(console.Count("SendMessage: object Sleeping not found!\n"), 1);
    EXPECT_EQ(console.Count("SendMessage: object Probe does not have receiver for function NoSuchMethod!\n"), 1);
    // Not kept for a later pass either.
    inactive->Activate();
    EXPECT_EQ(Frame(kFrame), "");
    DestroyObjectImmediate(inactive);
}

TEST_F(PluginMessageDeliveryTest, AnAnswerQueuedByAHandlerArrivesInTheSamePassAfterTheOthers)
{
    PlatformSendMessage("Probe", "OnEcho", "ping");
    PlatformSendMessage("Probe", "OnPluginEvent", "queued before");
    // OnEcho posts its answer while the pass is running. The answer goes behind the message
    // already waiting, and the pass goes on until it has delivered that too.
    EXPECT_EQ(Frame(kFrame), "echo:ping event:queued before event:answer to ping");
}

TEST_F(PluginMessageDeliveryTest, AHandlerThatDestroysItsObjectEndsDeliveryToIt)
{
    AddScript(*gameObject, CreateTestScript("SecondPluginReceiver"));
    PlatformSendMessage("Probe", "OnDestroyMe", "");
    PlatformSendMessage("Probe", "OnPluginEvent", "after");
    TestConsoleCapture console;
    EXPECT_EQ(Frame(kFrame), "destroying");
    EXPECT_EQ(console.Count("SendMessage: object Probe not found!\n"), 1);
    // The handler destroyed the object, so the fixture must not keep a dangling pointer to it.
    gameObject = nullptr;
}

TEST_F(PluginMessageDeliveryTest, ArgumentsConvertByKindAndTheEleventhLevelOfNestingIsNull)
{
    PluginMessageArgument floating;
    floating.kind = PluginMessageArgument::kFloat;
    floating.floatValue = 2.5f;
    // A null value cannot be the argument itself (a null argument calls no one-parameter
    // handler): an unknown kind is shown as an array's element.
    PluginMessageArgument unknown;
    unknown.kind = PluginMessageArgument::kArray;
    unknown.arrayValue.resize(1);
    unknown.arrayValue[0].kind = 7;
    struct Case
    {
        PluginMessageArgument argument;
        const char* calls;
    };
    // The number in the expected text is how many arrays were unwrapped before the element was
    // reached: 0 for a bare value, 9 for Nested(9).
    const Case cases[] = {
        {Nested(0), "value:0:Int32=42"},
        {floating, "value:0:Single=2.5"},
        {unknown, "value:1:null"},
        // Ten levels convert; the eleventh (the integer inside ten arrays) is null.
        {Nested(9), "value:9:Int32=42"},
        {Nested(10), "value:10:null"},
    };
    for (const Case& c : cases)
    {
        PluginMessage message;
        message.objectName = "Probe";
        message.methodName = "OnValue";
        message.argument = c.argument;
        PluginMessageQueue::Get().Enqueue(message);
        EXPECT_EQ(Frame(kFrame), c.calls);
    }
}
