// An arriving remote call runs its script's method only on a thread the scripting runtime knows.
#include <gtest/gtest.h>

#include <thread>

#include "Platform/TransportKit/BitStream.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Network/BitStreamPacker.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

// On a thread the runtime was never told of, the call is refused with the error before anything
// managed is made or run; on the main thread the same call runs.
TEST(RpcInvoke, AThreadNotAttachedToTheRuntimeRunsNoCall)
{
    GameObject* lane = CreateTestGameObject("Lane");
    NetworkView* view = static_cast<NetworkView*>(AddComponentUnchecked(*lane, NetworkView::kClassID, nullptr));
    AddScript(*lane, CreateTestScript("RpcReceiver"));
    lane->Activate();
    TakeCalls();
    TransportKit::BitStream stream;
    {
        BitStreamPacker writer(stream, false);
        SInt32 pins = 7;
        writer.Serialize(pins);
    }
    const size_t start = stream.GetReadOffset();
    NetworkMessageInfo info;

    TestLogCapture log;
    bool ran = true;
    std::thread other([&] { ran = InvokeRPC(*lane, "Knock", stream, info, view); });
    other.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Count("Thread is not attached to scripting runtime"), 1);
    EXPECT_EQ(TakeCalls(), "");

    stream.SetReadOffset(start);
    EXPECT_TRUE(InvokeRPC(*lane, "Knock", stream, info, view));
    EXPECT_EQ(TakeCalls(), "Knock(7)");
    EXPECT_EQ(log.Count("Thread is not attached to scripting runtime"), 1);
    DestroyObjectImmediate(lane);
}
