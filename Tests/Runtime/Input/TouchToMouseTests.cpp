/*
 * Checks how touches are turned into mouse input: held buttons and a pointer position in the input
 * manager, and events posted to a sink. Touch reports one change to the intake, and Frame runs the
 * update that produces the mouse input. The posted events are collected in a global list that
 * Frame empties first, so it holds those of the latest frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/TouchToMouse.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Tests/Runtime/Input/InputTestSupport.h"

namespace
{
std::vector<EmulatedMouseEvent> gPosted;
// The sink is registered by address and has no context argument, hence the global list.
void Record(const EmulatedMouseEvent& event) { gPosted.push_back(event); }
const char kFingers[3] = {};

class TouchToMouse : public ::testing::Test, public InputManagerFixtureBase
{
protected:
    void SetUp() override
    {
        GetScreenManager().SetScreenSize(640, 960);
        ResetTouches();
        SetEmulatedMouseEventSink(&Record);
        gPosted.clear();
    }
    void TearDown() override { SetEmulatedMouseEventSink(nullptr); }

    // View 320 x 480 points on the 640 x 960 screen.
    void Touch(int finger, int phase, float x, float y, float px, float py)
    {
        const PlatformTouch touch{&kFingers[finger], phase, x, y, px, py, 320, 480, 1, 1.0};
        // Lists all three fingers as present every time, so that a finger without a change in this
        // call is not dropped as stale.
        const void* all[3] = {&kFingers[0], &kFingers[1], &kFingers[2]};
        ReceiveTouches(&touch, 1, all, 3);
    }
    void Frame()
    {
        // Clears the press and release marks of the last frame, so that keysDown and keysUp below
        // describe this one.
        input().EndFrame();
        gPosted.clear();
        UpdateTouchSlots();
    }
};
}

TEST_F(TouchToMouse, OneFingerPressesDragsAndReleasesButtonZero)
{
    Touch(0, kTouchBegan, 100, 100, 100, 100);
    Frame();
    EXPECT_TRUE(input().keysDown.Test(kMouseButton0Key));
    EXPECT_EQ(input().mousePosition[0], 200.0f);
    EXPECT_EQ(input().mousePosition[1], 760.0f);
    ASSERT_FALSE(gPosted.empty());
    // Takes the last event because others may precede the press.
    EXPECT_EQ(gPosted.back().type, kEmulatedMouseDown);
    EXPECT_EQ(gPosted.back().button, 0);
    EXPECT_EQ(gPosted.back().position[1], 200.0f);  // GUI origin top-left: 960 - 760

    Touch(0, kTouchMoved, 110, 100, 100, 100);
    Frame();
    ASSERT_EQ(gPosted.size(), 1u);
    EXPECT_EQ(gPosted[0].type, kEmulatedMouseDrag);
    EXPECT_EQ(gPosted[0].button, 0);
    // Ten points at two pixels each.
    EXPECT_EQ(gPosted[0].delta[0], 20.0f);

    Touch(0, kTouchEnded, 110, 100, 110, 100);
    Frame();
    EXPECT_TRUE(input().keysUp.Test(kMouseButton0Key));
    // A release posts two events: one for the button itself, then one far outside the screen.
    ASSERT_EQ(gPosted.size(), 2u);
    EXPECT_EQ(gPosted[0].type, kEmulatedMouseUp);
    EXPECT_EQ(gPosted[1].type, kEmulatedMouseUp);
    EXPECT_EQ(gPosted[1].position[0], std::numeric_limits<float>::max());
    EXPECT_EQ(gPosted[1].position[1], std::numeric_limits<float>::max());
    // The pointer leaves every control without a movement, a press or a click of its own.
    EXPECT_EQ(gPosted[1].button, 0);
    EXPECT_EQ(gPosted[1].delta[0], 0.0f);
    EXPECT_EQ(gPosted[1].delta[1], 0.0f);
    EXPECT_EQ(gPosted[1].pressure, 0.0f);
    EXPECT_EQ(gPosted[1].clickCount, 0);
}

TEST_F(TouchToMouse, TwoFingersHoldTwoButtonsAtTheirMidpoint)
{
    Touch(0, kTouchBegan, 100, 100, 100, 100);
    Touch(1, kTouchBegan, 200, 100, 200, 100);
    Frame();
    EXPECT_TRUE(input().keysHeld.Test(kMouseButton0Key));
    EXPECT_TRUE(input().keysHeld.Test(kMouseButton0Key + 1));
    EXPECT_FALSE(input().keysHeld.Test(kMouseButton0Key + 2));
    // The fingers are at 200 and 400 pixels, so the pointer is at (200 + 400) / 2 = 300.
    EXPECT_EQ(input().mousePosition[0], 300.0f);
    Touch(0, kTouchMoved, 110, 100, 100, 100);
    Frame();
    ASSERT_FALSE(gPosted.empty());
    EXPECT_EQ(gPosted[0].type, kEmulatedMouseDrag);
    EXPECT_EQ(gPosted[0].button & 1, 1);
    // A third finger holds button 2 but posts no button event.
    Touch(2, kTouchBegan, 300, 100, 300, 100);
    Frame();
    EXPECT_TRUE(input().keysDown.Test(kMouseButton0Key + 2));
    // Relies on the press and release types not lying above kEmulatedMouseUp, so that a greater
    // type is no button event.
    for (const EmulatedMouseEvent& event : gPosted)
        EXPECT_GT(event.type, kEmulatedMouseUp);
}
