#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

using namespace TransportKit;

// A tester that takes the connection and the NAT test's request and never answers it: the test
// gives up a minute after it started on the tester's own clock, gives the error for that frame
// only and then the waiting value again, and the next call starts a new test.
TEST(ConnectionTester, ATestUnansweredForAMinuteTimesOutAndTheResultWaitsAgain)
{
    TransportPeer silent;
    ASSERT_TRUE(silent.Startup(4, 0, "127.0.0.1"));
    silent.SetMaximumIncomingConnections(2);
    RegisterNetworkTestClasses();
    NetworkManager* manager = static_cast<NetworkManager*>(
        Object::CreateInstanceOfClass(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(manager, nullptr);
    manager->ResetToDefaults();
    SystemAddress address;
    ASSERT_TRUE(address.FromString("127.0.0.1"));
    address.port = silent.GetInternalAddress().port;
    ConnectionTester tester(address);
    uint64_t now = 5000;
    tester.GetPeer().SetClock([&] { return now; });
    TestLogCapture log;

    ASSERT_EQ(tester.RunTest(*manager, true), kTesterUndetermined);
    // The request reaches the tester (real time: loopback delivery), which answers nothing.
    bool requested = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!requested && std::chrono::steady_clock::now() < deadline)
    {
        ASSERT_EQ(tester.Update(*manager), kTesterUndetermined);
        while (std::unique_ptr<Packet> packet = silent.Receive())
            requested = requested || (!packet->data.empty() && packet->data[0] == ID_NAT_TYPE_DETECTION_REQUEST);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(requested);
    EXPECT_FALSE(log.Contains("Timeout during connection test"));

    now = 5000 + 60000;
    EXPECT_EQ(tester.Update(*manager), kTesterError);
    EXPECT_EQ(log.Count("Timeout during connection test"), 1);
    EXPECT_EQ(tester.Update(*manager), kTesterUndetermined) << "the error is the time-out frame's alone";
    EXPECT_EQ(tester.RunTest(*manager, true), kTesterUndetermined) << "a new test starts";
    EXPECT_EQ(tester.Update(*manager), kTesterUndetermined);
    EXPECT_EQ(log.Count("Timeout during connection test"), 1) << "the new test's minute starts now";
    DeleteObject(manager);
}
