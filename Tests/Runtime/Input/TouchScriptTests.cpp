/*
 * Parses touch scripts and replays them frame by frame, checking both the events a text yields and
 * where they end up. Parse reports a bad line by returning false but keeps the events of the good
 * ones. ReplayFrame then delivers what is due up to the given frame: touches and accelerometer
 * samples to the input code, keyboard and command events to the handlers set on the script. The
 * last fixture skips the script and sends keys through PlatformReceiveKey, following them into the
 * input manager and the GUI queue.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "Classes/MotionSensors.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Scene/TimeManager.h"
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
        // Started after the hooks are installed, so that the sensors run through them; TearDown
        // undoes this in reverse order.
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
    // Four of the eight event lines are bad, so the result is false, yet the other four still
    // become events. One typing error must not cost the rest of a script.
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
    // One row for each frame. The move from 160 to 170 points gives 20 pixels of delta, although a
    // script line holds no previous position: the replay has to supply it. Both lines of frame 3
    // are rejected, so the finger is stationary there. The ended touch is visible in frame 4 and
    // gone in frame 5.
    const Expected frames[] = {
        {1, kTouchBegan, 320, 720, 0}, {1, kTouchMoved, 340, 720, 20}, {1, kTouchStationary, 340, 720, 0},
        {1, kTouchEnded, 340, 720, 0}, {0, 0, 0, 0, 0}};
    for (int frame = 1; frame <= 5; ++frame)
    {
        // Closes the previous frame before new events arrive, so that what is replayed next counts
        // for this one.
        input().EndFrame();
        // The last argument is the time of the events in seconds, here a tenth of a second for
        // each frame.
        script.ReplayFrame(frame, 320, 480, frame * 0.1);
        // Has to be checked before UpdateTouchSlots, which starts a new set of acceleration
        // samples.
        if (frame == 1)
        {
            EXPECT_EQ(CountAccelerationEvents(), 1);
        }
        UpdateTouchSlots();
        const Expected& want = frames[frame - 1];
        ASSERT_EQ(CountVisibleTouches(), want.count) << "frame " << frame;
        Touch touch{};
        // Frame 5 has no touch to copy.
        if (want.count == 0)
            continue;
        ASSERT_TRUE(CopyVisibleTouch(0, touch));
        EXPECT_EQ(touch.phase, want.phase) << "frame " << frame;
        // Exact comparison works because the positions are whole numbers scaled by two, which a
        // float holds without rounding.
        EXPECT_EQ(touch.position[0], want.x) << "frame " << frame;
        EXPECT_EQ(touch.position[1], want.y) << "frame " << frame;
        EXPECT_EQ(touch.deltaPosition[0], want.deltaX) << "frame " << frame;
    }
}

TEST(TouchScriptParse, IndentedCommentsAreComments)
{
    TouchScript script;
    // Blanks and tabs before the # do not turn a comment into a bad line, so the result is true
    // and the one real line remains.
    EXPECT_TRUE(script.Parse("  # indented\n\t# after a tab\n1 0 began 1 1\n"));
    EXPECT_EQ(script.events().size(), 1u);
}

TEST(TouchScriptParse, KeyboardLines)
{
    TouchScript script;
    // The text is the rest of the line after one separator, taken as it stands: the double blank
    // and the trailing blank of "Bowler  7 " survive. No text at all is valid and means an empty
    // string.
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
    // Frame 3 was never replayed on its own. Jumping straight to 4 delivers both text events,
    // while those of frames 5 and 6 stay pending.
    script.ReplayFrame(4, 320, 480, 0.0);
    EXPECT_EQ(replayed, (std::vector<std::string>{"Bowler  7 ", ""})) << "frames up to 4, in order";
}

TEST(TouchScriptParse, KeyScreenshotAndQuitLines)
{
    // Key values from the managed KeyCode enumeration.
    struct Good { const char* line; std::vector<std::tuple<int, TouchScriptEventKind, int, bool, std::string>> events; };
    const auto kKey = TouchScriptEventKind::kKey;
    // A key line without down or up makes two events, a press on its own frame and a release on
    // the next: Escape at 4 gives frames 4 and 5. Back is another name for Escape, 27. Numbered
    // keys count on from a base: Keypad3 is 256 + 3 = 259 and F12 is F1 + 11 = 293. The third
    // column holds the key, or for a background line its count. A wait keeps inner blanks but
    // loses the carriage return.
    const Good good[] = {
        {"4 key Escape", {{4, kKey, 27, true, ""}, {5, kKey, 27, false, ""}}},
        {"4 key Back down", {{4, kKey, 27, true, ""}}},
        {"4 key A up", {{4, kKey, 97, false, ""}}},
        {"0 key Alpha7 down", {{0, kKey, 55, true, ""}}},
        {"2 key Keypad3 down", {{2, kKey, 259, true, ""}}},
        {"2 key F12 down", {{2, kKey, 293, true, ""}}},
        {"2 key F1 down", {{2, kKey, 282, true, ""}}},
        {"2 key LeftArrow   up  ", {{2, kKey, 276, false, ""}}},
        {"2 key Menu down", {{2, kKey, 319, true, ""}}},
        {"9 screenshot out/shot.png", {{9, TouchScriptEventKind::kScreenshot, 0, false, "out/shot.png"}}},
        {"9 quit", {{9, TouchScriptEventKind::kQuit, 0, false, ""}}},
        {"9 wait Probe: ready  now\r", {{9, TouchScriptEventKind::kWait, 0, false, "Probe: ready  now"}}},
        {"9 background 30", {{9, TouchScriptEventKind::kBackground, 30, false, ""}}},
    };
    for (const Good& test : good)
    {
        TouchScript script;
        EXPECT_TRUE(script.Parse(test.line)) << test.line;
        ASSERT_EQ(script.events().size(), test.events.size()) << test.line;
        for (size_t i = 0; i < test.events.size(); ++i)
        {
            const TouchScriptEvent& event = script.events()[i];
            const auto& [frame, kind, key, down, text] = test.events[i];
            EXPECT_EQ(event.frame, frame) << test.line;
            EXPECT_EQ(event.kind, kind) << test.line;
            EXPECT_EQ(event.text, text) << test.line;
            // The expected number means a count for this kind and a key for kKey, so each is
            // compared with its own member.
            if (kind == TouchScriptEventKind::kBackground)
            {
                EXPECT_EQ(event.count, key) << test.line;
            }
            if (kind == kKey)
            {
                EXPECT_EQ(event.key, key) << test.line;
                EXPECT_EQ(event.down, down) << test.line;
            }
        }
    }
    // Names are case-sensitive and limited to keyboard keys, so escape, None, Mouse0 and
    // JoystickButton1 fail. Alpha takes a single digit, and F0 and F16 lie outside the range. A
    // bare key on frame 2147483647 fails because its release would need a frame number beyond int.
    // The background count must be a positive whole number that fits an int.
    const char* const bad[] = {
        "4 key", "4 key escape", "4 key None", "4 key Mouse0", "4 key JoystickButton1", "4 key Alpha10",
        "4 key Alpha01", "4 key F0", "4 key F16", "4 key AB", "4 key Escape pressed", "4 key Escape down now",
        "2147483647 key Escape", "-1 key Escape down", "4 screenshot", "4 screenshot a.png b.png", "4 quit now",
        "4 wait", "4 wait ", "4 background", "4 background 0", "4 background -3", "4 background 2.5", "4 background 3 4",
        "4 background 99999999999",
    };
    for (const char* line : bad)
    {
        TouchScript script;
        EXPECT_FALSE(script.Parse(line)) << line;
        // A rejected line leaves nothing behind, not even the press of a bare key whose release
        // could not be placed.
        EXPECT_TRUE(script.events().empty()) << line;
    }
    // A pressed or released key's optional character (itself or U+ hex) and modifier bits.
    struct Typed { const char* line; int character; int modifiers; };
    // U+ starts a hexadecimal value, while a U alone is the letter itself. The bytes C3 84 decode
    // to (3 << 6) + 4 = 0xC4. A character or modifier that is not given reads as 0.
    const Typed typed[] = {
        {"4 key A down a", 'a', 0},
        {"4 key A down A 1", 'A', 1},
        {"4 key Tab down U+0009", 9, 0},
        {"4 key Tab down U+19 1", 25, 1},
        {"4 key Space up U+0020 127", ' ', 127},
        {"4 key A down \xC3\x84 2", 0xC4, 2},  // a two-byte UTF-8 character
        {"4 key A down U 8", 'U', 8},
        {"4 key A down", 0, 0},
    };
    for (const Typed& test : typed)
    {
        TouchScript script;
        EXPECT_TRUE(script.Parse(test.line)) << test.line;
        ASSERT_EQ(script.events().size(), 1u) << test.line;
        EXPECT_EQ(script.events()[0].character, test.character) << test.line;
        EXPECT_EQ(script.events()[0].modifiers, test.modifiers) << test.line;
    }
    // The modifiers are a plain decimal number from 0 to 127, so 128, -1, 1.5 and 0001 all fail,
    // as does a further field after them.
    const char* const badTyped[] = {
        "4 key A a",              // a character needs down or up
        "4 key A down ab",        // two characters
        "4 key A down U+",        // no digits
        "4 key A down U+12345",   // beyond one UTF-16 unit
        "4 key A down U+00G1",
        "4 key A down \xF0\x9F\x8E\xB3",  // outside the Basic Multilingual Plane: two units
        "4 key A down \xC3",    // broken UTF-8
        "4 key A down a 128", "4 key A down a -1", "4 key A down a 1.5", "4 key A down a 0001",
        "4 key A down a 1 2",
    };
    for (const char* line : badTyped)
    {
        TouchScript script;
        EXPECT_FALSE(script.Parse(line)) << line;
        EXPECT_TRUE(script.events().empty()) << line;
    }
    TouchScript script;
    EXPECT_TRUE(script.Parse("2147483647 key Escape down"));
    EXPECT_EQ(script.events().size(), 1u) << "the last frame can press a key, only a bare key needs the next";
}

TEST(TouchScriptParse, AWaitHoldsTheRestOfTheScriptUntilItEnds)
{
    TouchScript script;
    EXPECT_TRUE(script.Parse("1 key A down\n2 key B down\n2 wait ready\n2 key C down\n3 key D down\n"));
    std::vector<int> keys;
    // The list also shows that the wait itself is not handed to this handler: it would add an
    // entry between 'b' and 'c'.
    script.setCommandHandler([&](const TouchScriptEvent& event) { keys.push_back(event.key); });
    // Order in the script decides, not the frame number: B comes before the wait and is delivered,
    // C shares frame 2 but comes after it and is held.
    script.ReplayFrame(2, 320, 480, 0.0);
    EXPECT_TRUE(script.isWaiting());
    EXPECT_EQ(script.waitText(), "ready");
    // Even a much later frame releases nothing while the wait holds.
    script.ReplayFrame(9, 320, 480, 0.0);
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b'})) << "nothing after the wait while it holds";
    script.endWait();
    // The frame number goes back from 9 to 2, as for a caller whose count stood still during the
    // wait. D therefore stays pending until frame 3 is replayed.
    script.ReplayFrame(2, 320, 480, 0.0);
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 'c'})) << "the rest of the wait's frame";
    script.ReplayFrame(3, 320, 480, 0.0);
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 'c', 'd'}));
}

TEST(TouchScriptParse, BareKeysReleaseOnTheNextFrameInScriptOrder)
{
    TouchScript script;
    EXPECT_TRUE(script.Parse("3 key Return\n3 quit\n4 key Space down\n"));
    std::vector<std::string> replayed;
    // Writes each event as its frame, then the key and direction or quit, so that one list
    // comparison covers both content and order.
    script.setCommandHandler([&](const TouchScriptEvent& event) {
        std::string line = std::to_string(event.frame);
        if (event.kind == TouchScriptEventKind::kQuit)
            line += " quit";
        else
            line.append(1, ' ').append(std::to_string(event.key)).append(event.down ? " down" : " up");
        replayed.push_back(line);
    });
    for (int frame = 0; frame <= 4; ++frame)
        script.ReplayFrame(frame, 320, 480, 0.0);
    // The release of Return is moved to frame 4: it comes after the quit of frame 3 but before
    // Space, which the script names later.
    EXPECT_EQ(replayed, (std::vector<std::string>{"3 13 down", "3 quit", "4 13 up", "4 32 down"}));
}

// The GUI stamps its input events with the time manager's clock.
class KeyEntry : public ::testing::Test, public InputManagerFixtureBase
{
protected:
    void SetUp() override
    {
        // The fixture creates the manager itself and has to delete it; it gets its instance ID and
        // a reset clock before the slot makes it reachable.
        m_Time = NewObjectWithLabel<TimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
        Object::AllocateInstanceID(m_Time);
        m_Time->ResetTime();
        SetManagerByIndex(kTimeManagerSlot, m_Time);
    }
    void TearDown() override
    {
        // The slot is emptied before the object is deleted, so that no lookup can return a dead
        // manager.
        SetManagerByIndex(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
    }
    TimeManager* m_Time = nullptr;
};

TEST_F(KeyEntry, AKeyReachesTheInputManagerAndTheGUIQueue)
{
    GUIManager& gui = GetGUIManager();
    // Counts are compared with this starting value, since the queue may already hold events.
    const size_t queued = gui.GetQueuedEventCount();
    PlatformReceiveKey(27, true, 0, 0);
    EXPECT_TRUE(input().keysDown.Test(27));
    // The key counts as held at once, without an update in between.
    EXPECT_TRUE(input().IsKeyHeldOrDown(27));
    PlatformReceiveKey(27, false, 0, 0);
    EXPECT_TRUE(input().keysUp.Test(27));
    // Mouse buttons and codes beyond the enumeration are not keys.
    PlatformReceiveKey(kMouseButton0Key, true, 0, 0);
    // Zero and kKeyCodeCount are the two ends just outside the range of valid codes.
    PlatformReceiveKey(0, true, 0, 0);
    PlatformReceiveKey(kKeyCodeCount, true, 0, 0);
    EXPECT_FALSE(input().keysDown.Test(kMouseButton0Key));
    // Only the press and release of key 27 were added. The three refused calls queued nothing, so
    // the last event is still that release.
    ASSERT_EQ(gui.GetQueuedEventCount(), queued + 2);
    EXPECT_EQ(gui.GetLastEvent().type, UInt32(kGUIKeyUp));
    EXPECT_EQ(gui.GetLastEvent().keyCode, 27);
    EXPECT_EQ(gui.GetLastEvent().character, 0);
    // A key with its character and modifiers: the GUI's event carries both.
    PlatformReceiveKey('a', true, 0x00C4, 3);
    ASSERT_EQ(gui.GetQueuedEventCount(), queued + 3);
    EXPECT_EQ(gui.GetLastEvent().type, UInt32(kGUIKeyDown));
    EXPECT_EQ(gui.GetLastEvent().keyCode, 'a');
    EXPECT_EQ(gui.GetLastEvent().character, 0x00C4);
    EXPECT_EQ(gui.GetLastEvent().modifiers, 3);
    CleanupGUIManager();
}
