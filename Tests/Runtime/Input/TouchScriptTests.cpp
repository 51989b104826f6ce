#include <gtest/gtest.h>

#include "Classes/MotionSensors.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Tests/Runtime/Input/InputTestSupport.h"

namespace
{
class TouchScriptReplay : public ::testing::Test, public InputManagerFixtureBase
{
protected:
    void SetUp() override
    {
        GetScreenManager().SetScreenSize(640, 960);
        ResetTouches();
        // The accelerometer samples go through the shell's motion sensors.
        InstallSensorHooks();
        StartMotionSensors();
    }

    void TearDown() override
    {
        ResetMotionSensors();
        SetSensorHooks(nullptr);
        ResetTouches();
    }
};
}

TEST_F(TouchScriptReplay, ScriptedFramesReachTheTouchTable)
{
    TouchScript script;
    EXPECT_FALSE(script.Parse("# a tap and a drag\n"
                              "1 0 began 160 120\n"
                              "1 accel 1 0 0\n"
                              "2 0 moved 170 120\n"
                              "2 0 jumped 1 1\n"      // unknown phase: reported, skipped
                              "3 16 began 1 1\n"      // finger out of range
                              "3 4294967295 began 1 1\n"  // too large for an int: no wrap to -1
                              "3 0 ended 170 120 9\n"  // trailing field
                              "4 0 ended 170 120\n"));
    ASSERT_EQ(script.events().size(), 4u);
    struct Expected { int count; int phase; float x, y, deltaX; };
    const Expected frames[] = {
        {1, kTouchBegan, 320, 720, 0}, {1, kTouchMoved, 340, 720, 20}, {1, kTouchStationary, 340, 720, 0},
        {1, kTouchEnded, 340, 720, 0}, {0, 0, 0, 0, 0}};
    for (int frame = 1; frame <= 5; ++frame)
    {
        input().EndFrame();
        script.ReplayFrame(frame, 320, 480, frame * 0.1);
        if (frame == 1)
        {
            EXPECT_EQ(CountAccelerationEvents(), 1);
        }
        UpdateTouchSlots();
        const Expected& want = frames[frame - 1];
        ASSERT_EQ(CountVisibleTouches(), want.count) << "frame " << frame;
        Touch touch{};
        if (want.count == 0)
            continue;
        ASSERT_TRUE(CopyVisibleTouch(0, touch));
        EXPECT_EQ(touch.phase, want.phase) << "frame " << frame;
        EXPECT_EQ(touch.position[0], want.x) << "frame " << frame;
        EXPECT_EQ(touch.position[1], want.y) << "frame " << frame;
        EXPECT_EQ(touch.deltaPosition[0], want.deltaX) << "frame " << frame;
    }
}

TEST(TouchScriptParse, IndentedCommentsAreComments)
{
    TouchScript script;
    EXPECT_TRUE(script.Parse("  # indented\n\t# after a tab\n1 0 began 1 1\n"));
    EXPECT_EQ(script.events().size(), 1u);
}

TEST(TouchScriptParse, KeyboardLines)
{
    TouchScript script;
    EXPECT_FALSE(script.Parse("3 keyboard text Bowler  7 \n"
                              "4 keyboard text\n"
                              "5 keyboard done\n"
                              "6 keyboard cancel\n"
                              "7 keyboard done now\n"  // trailing field
                              "7 keyboard type x\n"));  // unknown action
    struct Expected { int frame; TouchScriptEventKind kind; const char* text; };
    const Expected expected[] = {{3, TouchScriptEventKind::kKeyboardText, "Bowler  7 "},
                                 {4, TouchScriptEventKind::kKeyboardText, ""},
                                 {5, TouchScriptEventKind::kKeyboardDone, ""},
                                 {6, TouchScriptEventKind::kKeyboardCancel, ""}};
    ASSERT_EQ(script.events().size(), std::size(expected));
    std::vector<std::string> replayed;
    script.setKeyboardHandler([&](const TouchScriptEvent& event) { replayed.push_back(event.text); });
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(script.events()[i].frame, expected[i].frame);
        EXPECT_EQ(script.events()[i].kind, expected[i].kind);
        EXPECT_EQ(script.events()[i].text, expected[i].text);
    }
    script.ReplayFrame(4, 320, 480, 0.0);
    EXPECT_EQ(replayed, (std::vector<std::string>{"Bowler  7 ", ""})) << "frames up to 4, in order";
}
