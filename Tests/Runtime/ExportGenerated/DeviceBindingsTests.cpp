/*
 * Drives the keyboard, location, orientation, touch and vibration calls of a probe script and
 * compares the line of state it returns with what the native side holds. Script calls go in
 * through the Ask helpers, while the user's part comes from the other side, as touch script lines
 * given to Replay. A test typically alternates the two and then asks for the state. The native
 * state is shared by the whole process, so the fixture resets it around each test.
 */
#include <string>

#include <gtest/gtest.h>

#include "Classes/MotionSensors.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"

namespace
{
// The argument is the address of a value, or the managed object itself for a reference type such
// as a string. Null means a method without parameters, so this form cannot pass a null reference.
std::string Ask(const char* method, void* argument = nullptr)
{
    void* arguments[] = {argument};
    return ManagedStringToUtf8(
        reinterpret_cast<MonoString*>(CallProbe("DeviceProbe", method, argument != nullptr ? arguments : nullptr)));
}

std::string Ask(const char* method, int number, const char* text)
{
    // The number goes by address and the string as the object itself. Both are used before the
    // call returns, so the local may go out of scope afterwards.
    void* arguments[] = {&number, CreateManagedStringFromStd(text)};
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("DeviceProbe", method, arguments)));
}

std::string AskText(const char* method, const char* text)
{
    return Ask(method, CreateManagedStringFromStd(text));
}

// The shell's keyboard and sensors without an application: the platform keyboard never comes
// up (no screen), so keyboards cover no area here.
class DeviceFromScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeyboardDelegate::Shutdown();
        InstallKeyboardHooks();
        InstallSensorHooks();
        StartMotionSensors();
        ResetTouches();
    }

    void TearDown() override
    {
        // Each state is reset while its hooks are still installed, and only then are the hooks
        // taken out.
        KeyboardDelegate::Shutdown();
        SetKeyboardHooks(nullptr);
        ResetMotionSensors();
        SetSensorHooks(nullptr);
        GetScreenManager().SetRequestedOrientation(1);
        ResetTouches();
    }

    // What the user types, as the player's touch script gives it.
    static void Replay(const char* lines)
    {
        TouchScript script;
        // A failed parse leaves only this function; the calling test goes on.
        ASSERT_TRUE(script.Parse(lines));
        script.setKeyboardHandler(&ApplyScriptedKeyboardEvent);
        // The tests' lines all carry frame 0, and this single replay up to frame 1000 takes them
        // in their written order, as with a text followed by a cancel. The handler must be set
        // before it.
        script.ReplayFrame(1000, 320, 480, 1.0);
    }
};
}

TEST_F(DeviceFromScripts, AKeyboardThroughTheTouchScriptsLines)
{
    EXPECT_EQ(Ask("Open", 1, "Bowler"), "'Bowler' active True done False canceled False visible True area 0 0 0 0");
    EXPECT_EQ(KeyboardDelegate::Instance().placeholder(), "") << "Open(text): no placeholder";
    Replay("0 keyboard text Bowler 7\n");
    EXPECT_EQ(Ask("Keyboard"), "'Bowler 7' active True done False canceled False visible True area 0 0 0 0");
    Replay("0 keyboard done\n");
    EXPECT_EQ(Ask("Keyboard"), "'Bowler 7' active False done True canceled False visible False area 0 0 0 0");

    // Cancel brings the text given to Open back.
    EXPECT_EQ(Ask("Open", 7, "lane@example.org"),
              "'lane@example.org' active True done False canceled False visible True area 0 0 0 0");
    EXPECT_EQ(KeyboardDelegate::Instance().placeholder(), "Mail");
    Replay("0 keyboard text changed\n0 keyboard cancel\n");
    // A cancel sets done as well as canceled, so a script that waits for done alone also sees the
    // keyboard finish.
    EXPECT_EQ(Ask("Keyboard"), "'lane@example.org' active False done True canceled True visible False area 0 0 0 0");

    // Shown again with the object's settings and no new text.
    bool on = true;
    EXPECT_EQ(Ask("SetActive", &on), "'' active True done False canceled False visible True area 0 0 0 0");
    EXPECT_EQ(AskText("SetText", "typed"), "'typed' active True done False canceled False visible True area 0 0 0 0");
    EXPECT_EQ(Ask("Second"), "shared shared") << "one platform keyboard";
    bool off = false;
    // Hiding from the script gives the same flags as the user's cancel: done and canceled both
    // True.
    EXPECT_EQ(Ask("SetActive", &off), "'shared' active False done True canceled False visible False area 0 0 0 0");
}

TEST_F(DeviceFromScripts, HiddenInputOnlyForKeyboardsWithAReturnKey)
{
    // The setting is made before Open, and the toolbar is read after each Open, since the outcome
    // depends on the keyboard type: 1 goes without a toolbar, 2 keeps it even with hidden input.
    bool hidden = true;
    EXPECT_EQ(Ask("HideInput", &hidden), "True");
    Ask("Open", 1, "");
    EXPECT_FALSE(KeyboardDelegate::Instance().isToolbarShown()) << "the default keyboard's own return key finishes";
    EXPECT_TRUE(KeyboardDelegate::Instance().returnKeyIsDone());
    Ask("Open", 2, "");
    EXPECT_TRUE(KeyboardDelegate::Instance().isToolbarShown()) << "the number pad has no return key";
    hidden = false;
    EXPECT_EQ(Ask("HideInput", &hidden), "False");
}

TEST_F(DeviceFromScripts, ADestroyedKeyboardAnswersEmpty)
{
    Ask("Open", 1, "Bowler");
    // The destroyed object answers with an empty text and False flags, yet visible stays True
    // because the platform keyboard opened above is still up.
    EXPECT_EQ(Ask("Destroyed"), "'' active False done False canceled False visible True area 0 0 0 0");
    EXPECT_EQ(KeyboardGetText(), std::string("Bowler")) << "a destroyed object changes nothing";
}

TEST_F(DeviceFromScripts, TheOlderKeyboardClass)
{
    EXPECT_EQ(AskText("OldKeyboard", "korva.example"),
              "'korva.example' active True done False visible True hide False area 0");
    EXPECT_EQ(KeyboardDelegate::Instance().placeholder(), "Where");
    Replay("0 keyboard text korva.example/lane\n0 keyboard done\n");
    EXPECT_EQ(Ask("OldKeyboardState"), "'korva.example/lane' active False done True");
}

TEST_F(DeviceFromScripts, HandheldAndTheOlderUtilities)
{
    // The fixture does not reset this counter, so the test compares with its value beforehand. The
    // probe call adds two. Of its answer only the first 11 characters, the length of "False
    // False", are compared.
    const int vibrations = GetVibrationCount();
    // No movie ever starts in this player: both calls say so.
    EXPECT_EQ(Ask("Handheld_").substr(0, 11), "False False");
    EXPECT_EQ(GetVibrationCount(), vibrations + 2);
}

TEST_F(DeviceFromScripts, TheOlderSettingsAskTheScreenManager)
{
    // This sets the orientation the screen has now; the one a script asks for is kept apart and
    // read with GetRequestedOrientation below.
    GetScreenManager().SetScreenOrientation(1);
    EXPECT_EQ(Ask("Orientation"), "Portrait True");
    GetScreenManager().SetScreenOrientation(2);
    EXPECT_EQ(Ask("Orientation"), "PortraitUpsideDown False") << "vertical only in portrait";
    bool vertical = false;
    // The temporary array lives until the end of the full expression, and so through the call.
    CallProbe("DeviceProbe", "SetVertical", std::array<void*, 1>{&vertical}.data());
    EXPECT_EQ(GetScreenManager().GetRequestedOrientation(), 3) << "landscape left, not right";
    vertical = true;
    CallProbe("DeviceProbe", "SetVertical", std::array<void*, 1>{&vertical}.data());
    EXPECT_EQ(GetScreenManager().GetRequestedOrientation(), 1);
    int automatic = 5;
    CallProbe("DeviceProbe", "SetScreenOrientation", std::array<void*, 1>{&automatic}.data());
    EXPECT_EQ(GetScreenManager().GetRequestedOrientation(), 5);
    // TearDown sets only the requested orientation, so the current one is put back here.
    GetScreenManager().SetScreenOrientation(1);

    // Reachability depends on the host, so the expected text takes it from the native side.
    EXPECT_EQ(Ask("Settings"), "True False True True True " + std::to_string(GetInternetReachability()));
}

TEST_F(DeviceFromScripts, GenerationAndIdentifiers)
{
    // An empty vendor identifier is expected to reach the script as null, which the probe prints
    // as a word.
    const std::string vendor = GetVendorIdentifier().empty() ? "null" : GetVendorIdentifier();
    EXPECT_EQ(Ask("Device"), std::to_string(GetDeviceGeneration()) + " " + std::to_string(GetDeviceGeneration()) + " " +
                                 vendor + " null False " + GetDeviceUniqueIdentifier() + " True");
}

TEST_F(DeviceFromScripts, TheOlderLocationCalls)
{
    int arguments = 0;
    {
        // Captures the first query only, made while the service is still initializing and has no
        // fix to give.
        ConsoleCapture console;
        EXPECT_EQ(Ask("OldLocation", &arguments), "Initializing True 0");
        EXPECT_NE(console.Text().find("Location service updates are not enabled."), std::string::npos);
    }
    // The first fix moves the service from Initializing to Running, and its latitude, 12.5, is
    // what the script reads next. The stop at the end works because this fix has come.
    Replay("0 location 12.5 45 0 10 10\n");
    arguments = 2;
    EXPECT_EQ(Ask("OldLocation", &arguments), "Running True 12.5");
    EXPECT_EQ(Ask("StopOldLocation"), "Stopped");
}

TEST_F(DeviceFromScripts, TheOlderInputReadsTheSameTouchesAndSamples)
{
    // Only the addresses matter: two distinct ones stand for two fingers. They are static so that
    // they stay valid after the test body, until TearDown resets the touches.
    static const int fingers[2] = {};
    const PlatformTouch touches[] = {{&fingers[0], 0, 10, 10, 10, 10, 320, 480, 1, 1.0},
                                     {&fingers[1], 0, 50, 60, 50, 60, 320, 480, 2, 1.0}};
    const void* all[] = {&fingers[0], &fingers[1]};
    ReceiveTouches(touches, 2, all, 2);
    Replay("0 accel 0.25 -0.5 1\n");
    // Brings the received touches into the slots that scripts read, so it stands between receiving
    // them and asking the probe.
    UpdateTouchSlots();
    EXPECT_EQ(Ask("OldInput"), "2 True True True Index out of bounds. 1 1 -0.5 True -0.5 0 True");
}
