#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "Classes/MotionSensors.h"
#include "Platform/Shell/MotionServices.h"
#include "Platform/Shell/Orientation.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"

namespace
{
// Stable identities for the platform's touch objects.
const int kFingers[2] = {};

std::string Ask(const char* method, const std::string& form, const std::string& name)
{
    void* arguments[] = {CreateManagedStringFromStd(form), CreateManagedStringFromStd(name)};
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("InputProbe", method, arguments)));
}

std::string Ask(const char* method, const std::string& form, int value)
{
    void* arguments[] = {CreateManagedStringFromStd(form), &value};
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("InputProbe", method, arguments)));
}

std::string AskOne(const char* method, void* argument)
{
    void* arguments[] = {argument};
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("InputProbe", method, argument ? arguments : nullptr)));
}

// An input manager with the default axes in its slot, a 640 x 960 screen under a 320 x 480 point
// view, empty touch slots, and a game object with the InputProbe script past its first frame.
class InputFromScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InputManager::InitializeClass();
        m_Input = NewObjectWithLabel<InputManager>(kMemManager, kMemManager, kCreateObjectDefault);
        m_Input->MakeDefaultAxes();
        SetManagerByIndex(kInputManagerSlot, m_Input);
        GetScreenManager().SetScreenSize(640, 960);
        ResetTouches();
        // The shell's real sensors, fed by touch scripts.
        InstallSensorHooks();
        StartMotionSensors();

        m_GameObject = CreateProbeObject("InputProbe");
        RunScriptApiFrame(0.02);
        CallProbe("InputProbe", "TakeFrames");
    }

    void TearDown() override
    {
        DestroyObjectImmediate(m_GameObject);
        ResetMotionSensors();
        ResetShellMotionServices();
        ResetShellOrientation();
        SetSensorHooks(nullptr);
        ResetGyroscopeValues();
        ResetTouches();
        // The manager leaves its slot as it goes.
        DeleteObjectWithLabel(m_Input, kMemManager);
    }

    struct Event
    {
        int finger, phase;
        float x, y, previousX, previousY;
        double time;
    };

    // One batch from the shell; every finger of `down` is part of the event.
    static void Send(const std::vector<Event>& events, const std::vector<int>& down)
    {
        std::vector<PlatformTouch> touches;
        for (const Event& e : events)
            touches.push_back(PlatformTouch{&kFingers[e.finger], e.phase, e.x, e.y, e.previousX, e.previousY, 320, 480, 1, e.time});
        std::vector<const void*> all;
        for (int finger : down)
            all.push_back(&kFingers[finger]);
        ReceiveTouches(touches.data(), int(touches.size()), all.data(), int(all.size()));
    }

    // The input step, then one player-loop frame: the script's line for it.
    static std::string Frame()
    {
        ReadMotionSensors();
        UpdateTouchSlots();
        RunScriptApiFrame(0.02);
        return CallProbeString("InputProbe", "TakeFrames");
    }

    // The native table's view of the frame, in the script's line format.
    static std::string NativeLine()
    {
        std::string line = std::to_string(CountVisibleTouches());
        Touch touch{};
        for (int i = 0; CopyVisibleTouch(i, touch); ++i)
        {
            char text[200];
            std::snprintf(text, sizeof(text), " %d %d %.9g %.9g %.9g %.9g %.9g %d", touch.fingerId, touch.phase, touch.position[0],
                          touch.position[1], touch.deltaPosition[0], touch.deltaPosition[1], touch.deltaTime, touch.tapCount);
            line += text;
        }
        return line + "\n";
    }

    InputManager* m_Input = nullptr;
    GameObject* m_GameObject = nullptr;
};

std::vector<double> Numbers(const std::string& line)
{
    std::istringstream fields(line);
    std::vector<double> numbers;
    for (double value = 0; fields >> value;)
        numbers.push_back(value);
    return numbers;
}

// The lines hold the same numbers, up to the float rounding of the pixel and time arithmetic.
void ExpectSameNumbers(const std::string& actual, const std::string& expected, int frame)
{
    const std::vector<double> got = Numbers(actual), want = Numbers(expected);
    ASSERT_EQ(got.size(), want.size()) << "frame " << frame << ": " << actual;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-3) << "frame " << frame << " field " << i << ": " << actual;
}
}

TEST_F(InputFromScripts, AScriptReadsTwoFingersFrameByFrame)
{
    // View points (x, y from the top) become pixels (2x, 960 - 2y). Fields: count, then per touch
    // finger, phase, position, delta, delta time, taps.
    struct Step
    {
        std::vector<Event> events;
        std::vector<int> down;
        const char* expected;
    };
    const Step steps[] = {
        {{{0, kTouchBegan, 10, 10, 10, 10, 1.0}}, {0}, "1 0 0 20 940 0 0 0 1\n"},
        {{{0, kTouchMoved, 20, 15, 10, 10, 1.1}, {1, kTouchBegan, 100, 200, 100, 200, 1.1}},
         {0, 1},
         "2 0 1 40 930 20 -10 0.1 1 1 0 200 560 0 0 0 1\n"},
        {{{0, kTouchEnded, 20, 15, 20, 15, 1.2}, {1, kTouchMoved, 110, 190, 100, 200, 1.2}},
         {0, 1},
         "2 0 3 40 930 0 0 0.1 1 1 1 220 580 20 20 0.1 1\n"},
        {{{1, kTouchEnded, 110, 190, 110, 190, 1.3}}, {1}, "1 1 3 220 580 0 0 0.1 1\n"},
        {{}, {}, "0\n"},
    };
    int frame = 0;
    for (const Step& step : steps)
    {
        ++frame;
        if (!step.events.empty())
            Send(step.events, step.down);
        const std::string line = Frame();
        EXPECT_EQ(line.find("disagree"), std::string::npos) << line;
        ExpectSameNumbers(line, step.expected, frame);
        ExpectSameNumbers(line, NativeLine(), frame);
    }
}

TEST_F(InputFromScripts, TouchIndexOutsideTheFrameIsRefused)
{
    Send({{0, kTouchBegan, 10, 10, 10, 10, 1.0}}, {0});
    UpdateTouchSlots();
    int index = 0;
    EXPECT_EQ(AskOne("TouchAt", &index), "0");
    for (int outside : {1, -1, 16})
    {
        index = outside;
        EXPECT_EQ(AskOne("TouchAt", &index), "Index out of bounds.") << outside;
    }
}

TEST_F(InputFromScripts, KeysByNameAndCode)
{
    // Space goes down and up within the frame: it counts as held for that frame.
    m_Input->SetKeyState('a', true);
    m_Input->SetKeyState(' ', true);
    m_Input->SetKeyState(' ', false);
    struct Case
    {
        const char* form;
        const char* name;
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {"key", "a", 97, "True"},
        {"down", "a", 97, "True"},
        {"up", "a", 97, "False"},
        {"key", "space", 32, "True"},
        {"down", "space", 32, "True"},
        {"up", "space", 32, "True"},
        {"key", "b", 98, "False"},
        {"key", "joystick 11 button 19", 569, "False"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Ask("Key", c.form, c.name), c.expected) << c.form << " " << c.name;
        EXPECT_EQ(Ask("KeyCode", c.form, c.code), c.expected) << c.form << " " << c.code;
    }
    for (const char* form : {"key", "down", "up"})
    {
        EXPECT_EQ(Ask("KeyCode", form, 0), "False");
        EXPECT_EQ(Ask("KeyCode", form, 570), "Invalid KeyCode enum.");
        EXPECT_EQ(Ask("KeyCode", form, -1), "Invalid KeyCode enum.");
        EXPECT_EQ(Ask("Key", form, "A"), "Input Key named: A is unknown");
        EXPECT_EQ(Ask("Key", form, ""), "Input Key named:  is unknown");
        EXPECT_EQ(Ask("Key", form, "no such key"), "Input Key named: no such key is unknown");
    }
}

// The refusal unwinds past the native call: a copy of the name it still held would be lost at
// every call, as a script asking for a misspelt key each frame would lose one a frame. The
// engine's operator new takes its blocks from the C heap, which counts them.
TEST_F(InputFromScripts, AnUnknownKeyNameLeavesNoCopyOfItBehind)
{
    const std::string name(300, 'q');
    const std::string expected = "Input Key named: " + name + " is unknown";
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(Ask("Key", "key", name), expected);
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(Ask("Key", "down", name), expected);
    const size_t after = mallinfo2().uordblks;
    // 2000 lost copies would be 600 KB and more.
    EXPECT_LT(after, before + 128 * 1024) << "grew by " << after - before << " bytes";
}

TEST_F(InputFromScripts, AxesAndButtonsByName)
{
    m_Input->SetKeyState(275, true);  // right arrow
    m_Input->SetKeyState(' ', true);
    m_Input->UpdateAxes(0.1f);
    // A key axis moves toward its key by sensitivity (3) x 0.1 s; the raw value jumps.
    EXPECT_EQ(AskOne("Axes", CreateManagedStringFromStd("Horizontal")), "0.3 1");
    EXPECT_EQ(AskOne("Axes", CreateManagedStringFromStd("Vertical")), "0 0");
    // An axis nobody set up reads 0 and a button false, without an error.
    EXPECT_EQ(AskOne("Axes", CreateManagedStringFromStd("Nothing")), "0 0");
    EXPECT_EQ(Ask("Button", "button", "Jump"), "True");
    EXPECT_EQ(Ask("Button", "down", "Jump"), "True");
    EXPECT_EQ(Ask("Button", "up", "Jump"), "False");
    EXPECT_EQ(Ask("Button", "button", "Fire1"), "False");
    EXPECT_EQ(Ask("Button", "button", "Nothing"), "False");
    EXPECT_EQ(Ask("Button", "down", ""), "False");
}

TEST_F(InputFromScripts, MouseButtonsAreKeysFrom323AndOthersAreFalse)
{
    m_Input->SetKeyState(323, true);
    m_Input->SetKeyState(325, true);
    m_Input->SetKeyState(325, false);
    m_Input->SetKeyState('a', true);
    m_Input->mousePosition[0] = 12.5f;
    m_Input->mousePosition[1] = 40.0f;
    EXPECT_EQ(Ask("MouseButton", "button", 0), "True");
    EXPECT_EQ(Ask("MouseButton", "down", 0), "True");
    EXPECT_EQ(Ask("MouseButton", "up", 0), "False");
    EXPECT_EQ(Ask("MouseButton", "button", 1), "False");
    EXPECT_EQ(Ask("MouseButton", "button", 2), "True");  // down and up within the frame
    EXPECT_EQ(Ask("MouseButton", "up", 2), "True");
    // A negative button reads the key 323 + n like any code inside the table ('a' is 97).
    EXPECT_EQ(Ask("MouseButton", "button", 97 - 323), "True");
    // Buttons whose key lies outside 1 .. 569 are false and read nothing.
    for (int outside : {246, 247, 100000, 2147483647, -323, -324, -2147483647 - 1})
        for (const char* form : {"button", "down", "up"})
            EXPECT_EQ(Ask("MouseButton", form, outside), "False") << form << " " << outside;
    EXPECT_EQ(AskOne("Pointer", nullptr), "12.5 40 0 True True True");
}

TEST_F(InputFromScripts, AccelerationIsTheLatestSample)
{
    EXPECT_EQ(AskOne("Acceleration", nullptr), "0 0 0");
    PushAccelerationEvent(0.25f, -1.0f, 0.5f, 10.0);
    PushAccelerationEvent(0.5f, -0.75f, 0.125f, 10.1);
    EXPECT_EQ(AskOne("Acceleration", nullptr), "0.5 -0.75 0.125");
}

TEST_F(InputFromScripts, ATouchScriptsTwoFingersReachTheScriptAsTheTableHasThem)
{
    TouchScript script;
    ASSERT_TRUE(script.Parse("0 0 began 10 10\n"
                             "1 0 moved 20 15\n"
                             "1 1 began 100 200\n"
                             "2 0 ended 20 15\n"
                             "2 1 moved 110 190\n"
                             "3 1 ended 110 190\n"));
    const char* expected[] = {
        "1 0 0 20 940 0 0 0 1\n",
        "2 0 1 40 930 20 -10 0.1 1 1 0 200 560 0 0 0 1\n",
        "2 0 3 40 930 0 0 0.1 1 1 1 220 580 20 20 0.1 1\n",
        "1 1 3 220 580 0 0 0.1 1\n",
        "0\n",
    };
    for (int frame = 0; frame < 5; ++frame)
    {
        script.ReplayFrame(frame, 320, 480, 1.0 + frame * 0.1);
        const std::string line = Frame();
        EXPECT_EQ(line.find("disagree"), std::string::npos) << line;
        ExpectSameNumbers(line, expected[frame], frame);
        ExpectSameNumbers(line, NativeLine(), frame);
    }
}

TEST_F(InputFromScripts, AccelerationEventsFollowTheScriptTurnedToTheScreen)
{
    TouchScript script;
    ASSERT_TRUE(script.Parse("1 accel 1 0 0\n"
                             "1 accel 0.5 -1 0.25\n"
                             "2 accel 0 0 -1\n"));
    EXPECT_EQ(AskOne("AccelerationEvents", nullptr), "0: latest 0 0 0");
    // Landscape with the home button right: (x, y, z) reaches scripts as (-y, x, z).
    SetCurrentOrientation(3);
    script.ReplayFrame(1, 320, 480, 1.0);
    EXPECT_EQ(AskOne("AccelerationEvents", nullptr), "2: 0 1 0 0; 1 0.5 0.25 0; latest 1 0.5 0.25")
        << "the script's samples of one frame share its time";
    for (int outside : {2, -1})
        EXPECT_EQ(AskOne("AccelerationEventAt", &outside), "Index out of bounds.") << outside;
    Frame();
    bool off = false;
    EXPECT_EQ(AskOne("Compensate", &off), "False");
    script.ReplayFrame(2, 320, 480, 1.5);
    EXPECT_EQ(AskOne("AccelerationEvents", nullptr), "1: 0 0 -1 0.5; latest 0 0 -1")
        << "a new frame's first sample empties the queue";
}

TEST_F(InputFromScripts, TheGyroscopeOfAPlayerWhoseSwitchIsOff)
{
    // No gyroscope on this host; the attitude follows the screen (upside down here).
    SetCurrentOrientation(2);
    Frame();
    float interval = 0.001f;
    EXPECT_EQ(AskOne("Gyro", &interval), "same available False enabled False interval 0.0166666675 rate 0 0 0 "
                                         "unbiased 0 0 0 gravity 0 0 0 user 0 0 0 attitude 0 0 1 0");
    interval = 5.0f;
    EXPECT_NE(AskOne("Gyro", &interval).find("interval 1 "), std::string::npos);
    ShellMotionManager::declareGyroscope();
    EXPECT_NE(AskOne("Gyro", &interval).find("available True enabled False"), std::string::npos);
}

TEST_F(InputFromScripts, LocationAndCompassFromTheScript)
{
    {
        ConsoleCapture console;
        EXPECT_EQ(AskOne("Location", nullptr), "True Stopped 0 0 0 0 0 False");
        EXPECT_EQ(console.Text(), "Location service updates are not enabled. Check Handheld.locationServiceStatus "
                                  "before querying last location.\n");
    }
    int arguments = 0;
    EXPECT_EQ(AskOne("StartLocation", &arguments), "same Initializing");
    EXPECT_EQ(AskOne("StopLocation", nullptr), "Initializing") << "no stop before the first fix";
    TouchScript script;
    ASSERT_TRUE(script.Parse("1 location 37.5 127.25 40 5 3\n"
                             "1 heading 10 12 1 2 3\n"));
    EXPECT_EQ(AskOne("Compass", &arguments), "same False 0 0 0 0 0 False");
    bool enable = true;
    AskOne("Compass", &enable);
    SetCurrentOrientation(4);
    script.ReplayFrame(1, 320, 480, 1.0);
    {
        ConsoleCapture console;
        EXPECT_EQ(AskOne("Location", nullptr), "True Running 37.5 127.25 40 5 3 True");
        EXPECT_EQ(console.Text(), "");
    }
    EXPECT_EQ(AskOne("Compass", &enable), "same True 280 282 2 -1 3 True");
    EXPECT_EQ(AskOne("StopLocation", nullptr), "Stopped");
    arguments = 1;
    EXPECT_EQ(AskOne("StartLocation", &arguments), "same Initializing");
}

TEST_F(InputFromScripts, StoredAndFixedAnswers)
{
    EXPECT_EQ(AskOne("Settings", nullptr), "On 3.5 -2 False False 0 '' False 0 1 0 0 0 Unknown");
    EXPECT_EQ(m_Input->imeCompositionMode, 0);
    EXPECT_TRUE(m_Input->eatKeyPressOnTextFieldFocus);
}
