#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Services/CaptureSession.h"

// A running session delivers frame after frame at its rate and none once stopped. Also run under
// a faked clock (Services.CaptureUnderFakedClock), which moves the steady clock the pacing reads.
TEST(CaptureSession, DeliversFramesWhileRunningAndNoneOnceStopped)
{
    CaptureSession session(CaptureDeviceInfo{"Back Camera", false, 192});
    session.setPreset(192, 144);
    session.setFrameRate(100);
    std::atomic<int> handled{0};
    session.setFrameHandler([&](const uint8_t*, int width, int height, int rowBytes) {
        EXPECT_EQ(width, 192);
        EXPECT_EQ(height, 144);
        EXPECT_EQ(rowBytes, 192 * 4);
        handled.fetch_add(1);
    });
    session.startRunning();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (session.framesDelivered() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    session.stopRunning();
    ASSERT_GE(session.framesDelivered(), 5u) << "frames stopped coming after the first";
    const uint64_t stopped = session.framesDelivered();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(session.framesDelivered(), stopped);
    EXPECT_EQ(uint64_t(handled.load()), stopped);
}
