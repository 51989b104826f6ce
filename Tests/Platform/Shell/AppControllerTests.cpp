/*
 * Runs the shell's application controller against a fake engine that records the calls it receives
 * as text, and compares those lists to pin the order of launch, frames, pause and end. Some tests
 * run a whole application for a fixed number of frames; others start it through the fixture and
 * fire the display link by hand. Touches and typed text come from script files. The fake engine
 * and the frame capture are shared objects, so a test that cares only about later calls clears the
 * list first.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"

namespace
{
using Calls = std::vector<std::string>;

// One per process: the program and its shuffled run may run at the same time.
std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
}

// A temporary file with the text; its path, or empty when it could not be written.
std::string WriteTempFile(const char* name, const char* text)
{
    const std::string path = TempPath(name);
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return std::string();
    fputs(text, file);
    // Closing flushes the text, so the file is complete before its path is handed to the shell.
    fclose(file);
    return path;
}
}

using ShellControllerTest = ShellTest;

// The interval is the number of screen refreshes per engine frame. The positive rates agree with
// the whole part of 60 / rate, but at least 1: 45 gives 1, 20 gives 3, 15 gives 4, and 100 would
// give 0 and is raised to 1. For zero and negative rates the two functions differ: 2 at the start,
// 1 later.
TEST(DisplayLinkIntervalTests, StartAndLaterRules)
{
    struct Case
    {
        int rate;
        int atStart;
        int later;
    };
    const Case cases[] = {
        {45, 1, 1}, {20, 3, 3}, {0, 2, 1}, {-1, 2, 1}, {30, 2, 2}, {60, 1, 1}, {100, 1, 1}, {120, 1, 1}, {15, 4, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DisplayLinkIntervalAtStart(c.rate), c.atStart) << c.rate;
        EXPECT_EQ(DisplayLinkIntervalForRate(c.rate), c.later) << c.rate;
    }
}

TEST_F(ShellControllerTest, RunStartsTheEngineRunsTheFramesAndTerminates)
{
    FakeEngine& engine = GetFakeEngine();
    const float clearColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    std::copy(clearColor, clearColor + 4, engine.clearColor);
    const std::string screenshot = TempPath("korva_shell_last_frame.png");
    // Capturing has to be on before the application runs, because the pixels are read as frames
    // are presented.
    ShellFrameCapture::instance().enable(screenshot);

    testing::internal::CaptureStdout();
    int status = -1;
    {
        // The option asks for three frames, which are the three pairs of input and loop steps in
        // the list below. The inner scope destroys the controller and then the application before
        // the output and the calls are examined.
        ShellApplication application(ShellTestOptions(3));
        ASSERT_TRUE(application.isReady());
        KorvaAppController controller;
        status = application.run(controller);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);

    // The list is compared whole, so an extra or repeated call fails too. The player loop runs
    // five times for three requested frames: once to fill the remade surface, once as the first
    // frame, and three times from the display link. The input step belongs to the display link's
    // frames alone.
    const Calls expected = {
        "PlatformConfigureDeviceInfo '' '' 2",
        "PlatformConfigureAdvertising '' 0",
        "PlatformInitEngine /tmp/korva-bundle/Data",
        "PlatformUpdateDisplayList",
        // the splash's orientation taken and forced before the first level loads (the engine
        // has not started, so no rendering is finished)
        "PlatformSetScreenOrientation 1",
        "PlatformSetScreenOrientation 1",
        "SetMainScreenScale 2",
        "PlatformLoadFirstLevel",
        // the root view controller's orientation taken as the screen's and forced: rendering
        // finished, the main view turned (the size is unchanged: no new surface)
        "PlatformSetScreenOrientation 1",
        "PlatformFinishRendering",
        "PlatformSetScreenOrientation 1",
        // the surface remade for the started engine, drawn without presenting
        "PlatformPlayerLoopStep",
        "PlatformFinishRendering",
        // the first frame, before the display link exists
        "PlatformPlayerLoopStep",
        "GetDisplayLinkFrameRate",
        "PlatformInputStep", "PlatformPlayerLoopStep",
        "PlatformInputStep", "PlatformPlayerLoopStep",
        "PlatformInputStep", "PlatformPlayerLoopStep",
        "PlatformSetPaused true",
        "PlatformTerminate",
    };
    EXPECT_EQ(engine.calls, expected);

    // The device answers through the shell: its orientation only while it generates
    // orientation notifications.
    const DeviceInputHooks* hooks = engine.deviceInputHooks;
    ASSERT_NE(hooks, nullptr);
    // The shell's orientation outlives the application, so it is reset before these checks and
    // again after them.
    ResetShellOrientation();
    EXPECT_FALSE(hooks->isGeneratingOrientationNotifications());
    EXPECT_EQ(hooks->getDeviceOrientation(), 0);
    hooks->beginGeneratingOrientationNotifications();
    ShellSetDeviceOrientation(3);
    EXPECT_EQ(hooks->getDeviceOrientation(), 3);
    hooks->endGeneratingOrientationNotifications();
    // The device is still turned; with the notifications ended the hook answers 0 all the same.
    EXPECT_EQ(hooks->getDeviceOrientation(), 0);
    ResetShellOrientation();
    // No drawing view is left once the application has ended.
    EXPECT_FALSE(hooks->isMultiTouchEnabled());

    const char* lifeCycle[] = {"-> applicationDidFinishLaunching()\n", "-> applicationDidBecomeActive()\n",
                               "-> applicationWillResignActive()\n", "-> applicationDidEnterBackground()\n",
                               "-> applicationWillTerminate()\n"};
    size_t position = 0;
    for (const char* line : lifeCycle)
    {
        // Each search starts where the previous line was found, so a line printed too early is
        // missed and reported. When one is missing the position stays put, and the remaining lines
        // are still checked.
        const size_t found = output.find(line, position);
        EXPECT_NE(found, std::string::npos) << line << " in order in:\n" << output;
        position = found == std::string::npos ? position : found;
    }
    EXPECT_EQ(output.find("OpenGLES error"), std::string::npos) << output;

    // The last presented frame, read back from the headless surface: 320 x 480 points at
    // scale 2, cleared to the colour (0.2, 0.4, 0.6) = (51, 102, 153) in 8-bit channels.
    const ShellFrameCapture& capture = ShellFrameCapture::instance();
    ASSERT_EQ(capture.width(), 640);
    ASSERT_EQ(capture.height(), 960);
    const std::vector<uint8_t>& pixels = capture.pixels();
    // Every 997th pixel is compared, 617 of the 614400. As 997 is not a multiple of the 640 pixel
    // row, the samples fall on different columns rather than one vertical line.
    for (size_t pixel = 0; pixel < pixels.size(); pixel += 4 * 997)
        ASSERT_EQ((std::vector<int>{pixels[pixel], pixels[pixel + 1], pixels[pixel + 2], pixels[pixel + 3]}),
                  (std::vector<int>{51, 102, 153, 255}))
            << "pixel " << pixel / 4;

    ASSERT_TRUE(ShellFrameCapture::instance().writeFile());
    png_image image = {};
    // libpng needs the version set before reading begins. The format is chosen between the two
    // read calls, and the buffer size is computed from it, so it must be set first; the row stride
    // of 0 means tightly packed rows.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, screenshot.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 960u);
    EXPECT_EQ((std::vector<int>{decoded[0], decoded[1], decoded[2], decoded[3]}), (std::vector<int>{51, 102, 153, 255}));
    std::filesystem::remove(screenshot);
}

TEST_F(ShellControllerTest, PausedApplicationRunsNoFramesAndResumesOnlyWhenPaused)
{
    Start();
    FakeEngine& engine = GetFakeEngine();
    // The launch has filled the list; from here it holds only what the pause and resume cause.
    engine.calls.clear();

    m_Controller->applicationDidBecomeActive(*m_Application);
    EXPECT_TRUE(engine.calls.empty()) << "not paused: nothing to resume";

    m_Controller->applicationWillResignActive(*m_Application);
    m_Controller->repaintDisplayLink();
    EXPECT_EQ(engine.calls, (Calls{"PlatformSetPaused true"})) << "the link fires, the engine does not run";

    // The first resume above was ignored because nothing was paused. This one clears the pause,
    // and the next firing of the link runs a full frame again.
    m_Controller->applicationDidBecomeActive(*m_Application);
    m_Controller->repaintDisplayLink();
    EXPECT_EQ(engine.calls,
              (Calls{"PlatformSetPaused true", "PlatformSetPaused false", "PlatformInputStep", "PlatformPlayerLoopStep"}));
}

TEST_F(ShellControllerTest, TouchScriptAndDeviceSettingsReachTheEngine)
{
    // A touch line gives the frame, the finger, the phase and the position; an accel line has no
    // finger. Two lines for frame 2 check that one frame can carry events of several fingers.
    const std::string scriptPath = WriteTempFile("korva_shell_touches.txt", "0 0 began 160 120\n"
                                                                             "1 accel 1 0 0\n"
                                                                             "2 0 moved 170 110\n"
                                                                             "2 1 began 10 20\n"
                                                                             "3 0 ended 170 110\n");
    ASSERT_FALSE(scriptPath.empty());
    // Four frames, so that the script's last line, for frame 3, is still played.
    ShellOptions options = ShellTestOptions(4);
    options.touchScriptPath = scriptPath;
    options.deviceModel = "iPhone4,1";
    options.language = "pt-BR";
    options.advertisingIdentifier = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    options.advertisingTracking = true;

    testing::internal::CaptureStdout();
    {
        ShellApplication application(options);
        ASSERT_TRUE(application.isReady());
        KorvaAppController controller;
        EXPECT_EQ(application.run(controller), 0);
    }
    testing::internal::GetCapturedStdout();
    std::filesystem::remove(scriptPath);

    Calls calls = GetFakeEngine().calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "PlatformConfigureDeviceInfo 'iPhone4,1' 'pt-BR' 2") << "before the engine starts";
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1], "PlatformConfigureAdvertising '6F9619FF-8B86-D011-B42D-00C04FC964FF' 1");
    // From the display link's first frame on; each frame's events before its input step.
    calls.erase(calls.begin(), std::find(calls.begin(), calls.end(), "GetDisplayLinkFrameRate") + 1);
    // The "from" position is the finger's previous one: the move goes from 160 120 to 170 110, and
    // the end, at an unchanged place, repeats 170 110. The last number counts the touches of the
    // event, which is 2 as soon as both fingers are down.
    const Calls expected = {
        "PlatformReceiveTouches phase 0 at 160 120 from 160 120 in 320 x 480 of 1",
        "PlatformInputStep", "PlatformPlayerLoopStep",
        "PlatformPushAcceleration 1 0 0",
        "PlatformInputStep", "PlatformPlayerLoopStep",
        "PlatformReceiveTouches phase 1 at 170 110 from 160 120 in 320 x 480 of 2",
        "PlatformReceiveTouches phase 0 at 10 20 from 10 20 in 320 x 480 of 2",
        "PlatformInputStep", "PlatformPlayerLoopStep",
        // finger 1 is still down: one of the event's touches
        "PlatformReceiveTouches phase 3 at 170 110 from 170 110 in 320 x 480 of 2",
        "PlatformInputStep", "PlatformPlayerLoopStep",
        "PlatformSetPaused true",
        "PlatformTerminate",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(ShellControllerTest, TouchScriptTypesIntoTheOnScreenKeyboard)
{
    const std::string scriptPath = WriteTempFile("korva_shell_keyboard.txt", "0 keyboard text Bowler 7\n"
                                                                              "1 keyboard done\n"
                                                                              "3 keyboard text Lane 2\n"
                                                                              "4 keyboard cancel\n");
    ASSERT_FALSE(scriptPath.empty());
    ShellOptions options = ShellTestOptions();
    options.touchScriptPath = scriptPath;
    Start(options);
    // The file can go already: the script has been read by the time Start returns.
    std::filesystem::remove(scriptPath);

    // The keyboard must be open before the first frame fires, because the script types into it in
    // frame 0.
    KeyboardShow(0, true, false, false, false, "Player", "Your name");
    struct Frame
    {
        bool active, done, canceled;
        const char* text;
    };
    // One row per firing of the link. Done keeps the typed text. Cancel sets both done and
    // canceled and drops the text, so "Lane 2" is gone in the last row. Frame 2 has no script line
    // and shows the state of a newly opened keyboard.
    const Frame frames[] = {{true, false, false, "Bowler 7"}, {false, true, false, "Bowler 7"},
                            {true, false, false, ""}, {true, false, false, "Lane 2"}, {false, true, true, ""}};
    for (int frame = 0; frame < int(std::size(frames)); ++frame)
    {
        // The keyboard was closed by frame 1; opening it again must clear the done flag and the
        // old text before frame 3 types the next one.
        if (frame == 2)
            KeyboardShow(0, true, false, false, false, nullptr, "");
        m_Controller->repaintDisplayLink();
        EXPECT_EQ(KeyboardIsActive(), frames[frame].active) << "frame " << frame;
        EXPECT_EQ(KeyboardIsDone(), frames[frame].done) << "frame " << frame;
        EXPECT_EQ(KeyboardWasCanceled(), frames[frame].canceled) << "frame " << frame;
        EXPECT_STREQ(KeyboardGetText(), frames[frame].text) << "frame " << frame;
    }
}

TEST_F(ShellControllerTest, FrameIntervalFromTheEngineAndFromScripts)
{
    // The engine is asked for its rate when the display link is made, so the value has to be in
    // place before Start: 60 / 20 = 3.
    GetFakeEngine().displayLinkFrameRate = 20;
    Start();
    ASSERT_NE(m_Controller->displayLink(), nullptr);
    EXPECT_EQ(m_Controller->displayLink()->frameInterval(), 3);
    // A rate of 0 set while running follows the later rule and gives 1; the same rate at the start
    // would have given 2.
    ShellSetTargetFrameRate(0);
    EXPECT_EQ(m_Controller->displayLink()->frameInterval(), 1);
    ShellSetTargetFrameRate(15);
    EXPECT_EQ(m_Controller->displayLink()->frameInterval(), 4);
}

TEST_F(ShellControllerTest, LaunchBuildsTheViewHierarchy)
{
    // Launching builds the views and the window but does not put the view into the window; that is
    // left to showGameUI, called below.
    Launch();
    KorvaView* view = m_Controller->korvaView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_Controller->rootView(), view);
    ASSERT_NE(m_Controller->rootViewController(), nullptr);
    EXPECT_EQ(m_Controller->rootViewController()->view(), view);
    EXPECT_FLOAT_EQ(view->contentScaleFactor(), 2.0f);
    EXPECT_EQ(view->autoresizingMask(), 18u);
    EXPECT_EQ(view->window(), nullptr) << "created without being shown";
    DisplayConnection* main = &Main();
    EXPECT_EQ(main->view.get(), view);
    EXPECT_TRUE(main->window->isKeyWindow());
    EXPECT_EQ(ShellDisplayCount(), 1);
    EXPECT_EQ(ShellDisplayAt(0), &m_Application->mainScreen());
    // An index past the last display yields null, so callers can probe without asking for the
    // count.
    EXPECT_EQ(ShellDisplayAt(1), nullptr);
    EXPECT_EQ(FindGLView(), nullptr) << "the window has no subviews yet";

    m_Controller->showGameUI(*main->window);
    EXPECT_EQ(view->window(), main->window.get());
    // The search goes through the window's subviews, so it finds the view only now that it has
    // been added.
    EXPECT_EQ(FindGLView(), view);
    EXPECT_EQ(main->window->rootViewController(), m_Controller->rootViewController());
}
