/*
 * Builds the shell for a test and takes it down again, clearing the process-wide engine,
 * orientation, capture and statistics state on both sides so that one test cannot affect the next.
 * SetUp launches nothing: a test calls Launch or Start itself, after preparing its options and
 * files. Close may also be called in the middle of a test, to launch again with other options.
 */
#pragma once
// A headless application with the controller launched on the recording engine. Start also runs
// the deferred engine start, which makes the graphics device and the drawing surface.
#include <gtest/gtest.h>

#include <memory>

#include "Classes/Korva/DisplayManager.h"
#include "Classes/KorvaAppController.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/FrameCapture.h"
#include "Platform/Shell/FrameStatistics.h"
#include "Platform/Shell/Orientation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/Platform/Shell/FakeEngine.h"

inline ShellOptions ShellTestOptions(int frames = 0)
{
    ShellOptions options;
    options.bundlePath = "/tmp/korva-bundle";
    options.dataPath = "/tmp/korva-bundle/Data";
    options.frames = frames;
    return options;
}

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFakeEngine();
        ResetShellOrientation();
        ShellFrameCapture::instance().reset();
        ShellFrameStatistics::instance().reset();
    }

    void TearDown() override
    {
        // Closing comes before the resets, so whatever the shutdown records is cleared as well.
        Close();
        ResetFakeEngine();
        ResetShellOrientation();
        ShellFrameCapture::instance().reset();
        ShellFrameStatistics::instance().reset();
    }

    void Launch(const ShellOptions& options = ShellTestOptions())
    {
        // The application has to exist first, because the controller is launched with it.
        m_Application = std::make_unique<ShellApplication>(options);
        ASSERT_TRUE(m_Application->isReady());
        m_Controller = std::make_unique<KorvaAppController>();
        m_Controller->applicationDidFinishLaunching(*m_Application);
    }

    void Start(const ShellOptions& options = ShellTestOptions())
    {
        Launch(options);
        m_Controller->startKorva();
        ASSERT_TRUE(GetFakeEngine().deviceCreated);
    }

    // May run more than once: the device is destroyed if there is one, and resetting an empty
    // pointer does nothing. TearDown can therefore follow a test's own Close.
    void Close()
    {
        // The device goes while its context still exists.
        if (IsGfxDeviceCreated())
            DestroyGfxDevice();
        m_Controller.reset();
        m_Application.reset();
    }

    // Dereferences the main display unchecked, so one must exist when this is called.
    DisplayConnection& Main() { return *DisplayManager::Instance().mainDisplay(); }

    std::unique_ptr<ShellApplication> m_Application;
    std::unique_ptr<KorvaAppController> m_Controller;
};
