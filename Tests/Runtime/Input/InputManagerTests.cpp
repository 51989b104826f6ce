#include <gtest/gtest.h>

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Input/InputTestSupport.h"

namespace
{
class InputManagerTest : public ::testing::Test, public InputManagerFixtureBase
{
protected:
    InputAxis& AddAxis(const char* name)
    {
        InputAxis& axis = input().m_Axes.emplace_back();
        axis.m_Name = name;
        return axis;
    }
};
}

TEST_F(InputManagerTest, KeyNameTable)
{
    struct Case { int code; const char* name; };
    const Case cases[] = {
        {8, "backspace"}, {13, "return"}, {32, "space"}, {33, "!"}, {34, "\""}, {64, "@"}, {92, "\\"},
        {97, "a"}, {122, "z"}, {127, "delete"}, {160, "world 0"}, {255, "world 95"}, {256, "[0]"},
        {266, "[.]"}, {271, "enter"}, {272, "equals"}, {273, "up"}, {281, "page down"}, {282, "f1"},
        {296, "f15"}, {300, "numlock"}, {306, "left ctrl"}, {322, "undo"}, {323, "mouse 0"}, {329, "mouse 6"},
        {330, "joystick button 0"}, {349, "joystick button 19"}, {350, "joystick 1 button 0"},
        {569, "joystick 11 button 19"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(KeyCodeToName(c.code), c.name) << c.code;
        EXPECT_EQ(KeyNameToCode(c.name), c.code) << c.name;
    }
    for (int unnamed : {1, 7, 10, 37, 65, 90, 123, 159, 297, 299})
        EXPECT_EQ(KeyCodeToName(unnamed), "") << unnamed;
    EXPECT_EQ(KeyNameToCode("Space"), 0);  // names are case-sensitive
    EXPECT_EQ(KeyNameToCode(""), 0);
    int named = 0;
    for (int code = 1; code < kKeyCodeCount; ++code)
        named += KeyCodeToName(code).empty() ? 0 : 1;
    EXPECT_EQ(named, 478);
}

TEST_F(InputManagerTest, KeyPressedAndReleasedWithinOneFrame)
{
    input().SetKeyState(KeyNameToCode("space"), true);
    input().SetKeyState(KeyNameToCode("space"), false);
    EXPECT_TRUE(input().GetButtonDown("Jump"));
    EXPECT_TRUE(input().GetButtonUp("Jump"));
    EXPECT_TRUE(input().GetButton("Jump"));
    input().EndFrame();
    EXPECT_FALSE(input().GetButtonDown("Jump"));
    EXPECT_FALSE(input().GetButtonUp("Jump"));
    EXPECT_FALSE(input().GetButton("Jump"));
    // A repeated down without an up does not go down again.
    input().SetKeyState(KeyNameToCode("a"), true);
    input().EndFrame();
    input().SetKeyState(KeyNameToCode("a"), true);
    EXPECT_FALSE(input().IsAnyKeyDown());
    EXPECT_TRUE(input().IsAnyKeyHeld());
}

TEST_F(InputManagerTest, KeyAxisMathsOverFrames)
{
    input().m_Axes.clear();
    InputAxis& axis = AddAxis("Test");
    axis.SetupKeyPair(KeyNameToCode("right"), KeyNameToCode("left"), 0, 0);  // sensitivity 3, gravity 3, snap
    const int right = KeyNameToCode("right"), left = KeyNameToCode("left");
    struct Frame { bool right, left; float value, raw; };
    const Frame frames[] = {
        {true, false, 0.3f, 1},    // +3 x 0.1
        {true, false, 0.6f, 1},
        {true, true, 0.6f, 0},     // both held: unchanged, raw 0
        {false, false, 0.3f, 0},   // gravity 3 x 0.1
        {false, false, 0.0f, 0},
        {false, false, 0.0f, 0},   // stops exactly at 0
        {false, true, -0.3f, -1},
        {true, false, 0.0f, 1},    // snap: the opposite key jumps to 0
        {true, false, 0.3f, 1},
    };
    int index = 0;
    for (const Frame& f : frames)
    {
        input().SetKeyState(right, f.right);
        input().SetKeyState(left, f.left);
        input().UpdateAxes(0.1f);
        EXPECT_NEAR(input().GetAxis("Test"), f.value, 1e-5f) << "frame " << index;
        EXPECT_EQ(input().GetAxisRaw("Test"), f.raw) << "frame " << index;
        input().EndFrame();
        ++index;
    }
}

TEST_F(InputManagerTest, JoystickDeadZoneAndScaling)
{
    input().m_Axes.clear();
    AddAxis("Stick").SetupJoystickAxis(0);  // dead 0.19, sensitivity 1
    struct Case { float input; float expected; };
    const Case cases[] = {{0.1f, 0.0f}, {0.595f, 0.5f}, {-0.595f, -0.5f}, {-1.2f, -1.0f}, {1.5f, 1.0f}};
    for (const Case& c : cases)
    {
        input().SetJoystickAxisValue(3, 0, c.input);  // folded into row 0 by the update
        input().UpdateAxes(0.02f);
        EXPECT_NEAR(input().GetAxis("Stick"), c.expected, 1e-5f) << c.input;
        EXPECT_EQ(input().GetAxisRaw("Stick"), input().GetAxis("Stick"));
    }
    EXPECT_EQ(input().GetJoystickAxisValue(12, 0), 0.0f);
    EXPECT_EQ(input().GetJoystickAxisValue(0, 20), 0.0f);
}

TEST_F(InputManagerTest, DefaultAxesCombineKeyboardAndJoystick)
{
    ASSERT_EQ(input().m_Axes.size(), 15u);
    // Keyboard axis and joystick axis at equal magnitude: the keyboard (first) wins.
    input().SetKeyState(KeyNameToCode("left"), true);
    input().SetJoystickAxisValue(1, 0, 1.0f);
    input().UpdateAxes(1.0f);
    EXPECT_EQ(input().GetAxis("Horizontal"), -1.0f);
    // The inverted default vertical stick: pushing up reads negative.
    input().SetJoystickAxisValue(1, 1, 1.0f);
    input().UpdateAxes(0.1f);
    EXPECT_EQ(input().GetAxis("Vertical"), -1.0f);
    input().ClearInputState();
    EXPECT_EQ(input().GetAxis("Vertical"), 0.0f);
    // Fire1 is held by "mouse 0", the touch-to-mouse key.
    input().SetKeyState(kMouseButton0Key, true);
    EXPECT_TRUE(input().GetButtonDown("Fire1"));
    input().UpdateAxes(0.016f);
    EXPECT_EQ(input().GetAxis("Fire1"), 1.0f);  // sensitivity 1000 reaches 1 in one frame
}

TEST_F(InputManagerTest, MouseXIsATenthOfTheMotion)
{
    input().mouseDelta[0] = 20.0f;
    input().UpdateAxes(0.016f);
    EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Mouse X"), 2.0f);  // raw of a non-key axis is its value
    input().EndFrame();
    input().UpdateAxes(0.016f);
    EXPECT_EQ(input().GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputManagerTest, AxesSurviveTheBinaryWriteAndRead)
{
    input().MakeDefaultAxes();
    InputAxis& tilt = AddAxis("Tilt");
    tilt.descriptiveName = "Lean";
    tilt.descriptiveNegativeName = "Lean back";
    tilt.positiveButton = KeyNameToCode("joystick 3 button 4");
    tilt.altPositiveButton = kMouseButton0Key + 2;
    tilt.negativeButton = 1;  // a code without a name: stored as "" and read back as no key
    tilt.type = InputAxis::kJoystickAxis;
    tilt.axis = 7;
    tilt.joyNum = 3;
    tilt.gravity = 2.5f;
    tilt.dead = 0.2f;
    tilt.sensitivity = 1.5f;
    tilt.snap = true;
    tilt.invert = true;

    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(input(), bytes, kReadWriteFromSerializedFile);
    const std::string stream(bytes.begin(), bytes.end());
    EXPECT_NE(stream.find("joystick 3 button 4"), std::string::npos) << "keys are stored by name";
    EXPECT_NE(stream.find("mouse 2"), std::string::npos);

    InputManager* restored = NewObjectWithLabel<InputManager>(kMemManager, kMemManager, kCreateObjectDefault);
    ReadObjectFromVector(*restored, bytes, kReadWriteFromSerializedFile);
    ASSERT_EQ(restored->m_Axes.size(), input().m_Axes.size());
    for (size_t i = 0; i < restored->m_Axes.size(); ++i)
    {
        const InputAxis& expected = input().m_Axes[i];
        const InputAxis& read = restored->m_Axes[i];
        EXPECT_EQ(read.m_Name, expected.m_Name);
        EXPECT_EQ(read.descriptiveName, expected.descriptiveName) << expected.m_Name;
        EXPECT_EQ(read.descriptiveNegativeName, expected.descriptiveNegativeName) << expected.m_Name;
        EXPECT_EQ(read.positiveButton, expected.positiveButton) << expected.m_Name;
        EXPECT_EQ(read.negativeButton, &expected == &tilt ? 0 : expected.negativeButton) << expected.m_Name;
        EXPECT_EQ(read.altPositiveButton, expected.altPositiveButton) << expected.m_Name;
        EXPECT_EQ(read.altNegativeButton, expected.altNegativeButton) << expected.m_Name;
        EXPECT_EQ(read.type, expected.type) << expected.m_Name;
        EXPECT_EQ(read.axis, expected.axis) << expected.m_Name;
        EXPECT_EQ(read.joyNum, expected.joyNum) << expected.m_Name;
        EXPECT_EQ(read.gravity, expected.gravity) << expected.m_Name;
        EXPECT_EQ(read.dead, expected.dead) << expected.m_Name;
        EXPECT_EQ(read.sensitivity, expected.sensitivity) << expected.m_Name;
        EXPECT_EQ(read.snap, expected.snap) << expected.m_Name;
        EXPECT_EQ(read.invert, expected.invert) << expected.m_Name;
    }
    EXPECT_EQ(restored->m_Axes.back().positiveButton, 330 + 3 * 20 + 4) << "joystick n button b is 330 + 20n + b";

    TestLogCapture log;
    bytes.resize(bytes.size() - 3);
    ReadObjectFromVector(*restored, bytes, kReadWriteFromSerializedFile);
    EXPECT_EQ(log.Count("Error while reading serialized data."), 1) << "a cut stream is reported";
    DeleteObjectWithLabel(restored, kMemManager);
}
