#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/KorvaViewController.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"

namespace
{
using Calls = std::vector<std::string>;

// A forced layout after the engine started: rendering finished, then the main view turns.
const char kFinish[] = "PlatformFinishRendering";
// A new surface size: the surface is remade with a frame that does not present, then one
// frame presents.
const Calls kNewSurfaceFrames = {"PlatformPlayerLoopStep", "PlatformFinishRendering", "PlatformPlayerLoopStep"};

Calls Join(std::initializer_list<Calls> parts)
{
    Calls joined;
    for (const Calls& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

class ShellOrientationTest : public ShellTest
{
protected:
    void StartPortrait()
    {
        Start();
        ASSERT_EQ(GetCurrentOrientation(), 1);
        GetFakeEngine().calls.clear();
    }
    KorvaDefaultViewController& Root()
    {
        return static_cast<KorvaDefaultViewController&>(*m_Controller->rootViewController());
    }
    ShellSize SurfacePixels() { return ShellSize{float(Main().surface.systemW), float(Main().surface.systemH)}; }
};
}

TEST_F(ShellOrientationTest, OrientationStepTable)
{
    struct Case
    {
        const char* name;
        int requested;
        unsigned allowed;
        int device;           // the device's orientation before the step (turned while portrait was requested)
        bool allowedChanged;  // the engine changed its allowed rotations
        int pending;          // reported by the movie view controller
        Calls calls;
        int current;          // afterwards
        ShellSize surface;    // pixels afterwards
    };
    const ShellSize portrait{640, 960}, landscape{960, 640};
    const Case cases[] = {
        {"fixed request already in place", 1, 15, 1, false, 0, {}, 1, portrait},
        {"fixed landscape is forced", 3, 15, 1, false, 0,
         Join({{kFinish, "PlatformSetScreenOrientation 3"}, kNewSurfaceFrames}), 3, landscape},
        {"upside down keeps the surface", 2, 15, 1, false, 0, {kFinish, "PlatformSetScreenOrientation 2"}, 2, portrait},
        {"automatic rotation without a change waits for the device", 5, 15, 3, false, 0, {}, 1, portrait},
        {"a changed allowed set rotates to the device", 5, 15, 3, true, 0,
         Join({{"PlatformSetScreenOrientation 3"}, kNewSurfaceFrames}), 3, landscape},
        {"the device's orientation is not allowed", 5, 1 | 2, 3, true, 0, {}, 1, portrait},
        {"a pending orientation is forced under automatic rotation", 5, 15, 1, false, 4,
         Join({{kFinish, "PlatformSetScreenOrientation 4"}, kNewSurfaceFrames}), 4, landscape},
        {"a pending orientation equal to the current one is dropped, the request waits", 3, 15, 1, false, 1, {}, 1,
         portrait},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartPortrait();
        FakeEngine& engine = GetFakeEngine();
        ShellSetDeviceOrientation(c.device);
        engine.requestedOrientation = c.requested;
        engine.allowedOrientations = c.allowed;
        if (c.allowedChanged)
            MarkAutorotationChanged();
        SetPendingOrientation(c.pending);

        OrientationStep();
        EXPECT_EQ(engine.calls, c.calls);
        EXPECT_EQ(GetCurrentOrientation(), c.current);
        EXPECT_EQ(m_Controller->korvaView()->currentOrientation(), c.current);
        EXPECT_EQ(SurfacePixels(), c.surface);
        EXPECT_EQ(ShellStatusBarOrientation(), c.current);
        EXPECT_EQ(Root().interfaceOrientation(), c.current);
        EXPECT_EQ(GetPendingOrientation(), 0) << "the step takes a pending orientation";
        EXPECT_FALSE(TakeAutorotationChanged()) << "the step clears the flag under automatic rotation";
        Close();
        ResetShellOrientation();
        ResetFakeEngine();
    }
}

TEST_F(ShellOrientationTest, FixedRequestIsForcedAgainAfterThePlatformRotatesAway)
{
    StartPortrait();
    FakeEngine& engine = GetFakeEngine();
    engine.requestedOrientation = 3;
    OrientationStep();
    ASSERT_EQ(GetCurrentOrientation(), 3);
    const ShellView& root = *m_Controller->rootView();
    EXPECT_FLOAT_EQ(root.rotation(), std::numbers::pi_v<float> / 2);
    EXPECT_EQ(root.bounds().size(), (ShellSize{480, 320}));

    // A platform that turns the controller to 4 although it was not asked to.
    Root().willRotateToInterfaceOrientation(4, 0.3);
    Root().didRotateFromInterfaceOrientation(3);
    EXPECT_EQ(GetCurrentOrientation(), 4);
    engine.calls.clear();
    m_Controller->repaintDisplayLink();
    EXPECT_EQ(engine.calls, (Calls{kFinish, "PlatformSetScreenOrientation 3", "PlatformInputStep",
                                   "PlatformPlayerLoopStep"}))
        << "the next frame forces 3 again; the size did not change";
    EXPECT_EQ(GetCurrentOrientation(), 3);
    EXPECT_FLOAT_EQ(root.rotation(), std::numbers::pi_v<float> / 2);
}

TEST_F(ShellOrientationTest, PlatformRotationIsReportedInOrder)
{
    StartPortrait();
    FakeEngine& engine = GetFakeEngine();
    engine.requestedOrientation = 5;
    engine.allowedOrientations = 15;
    ShellNotificationCenter& center = ShellNotificationCenter::defaultCenter();
    const void* posted[2] = {};
    const int will = center.addObserver(kKorvaViewWillRotate, [&](const void* object) {
        engine.calls.push_back(std::string(kKorvaViewWillRotate) + " in " +
                               std::to_string(int(m_Controller->rootView()->bounds().width)));
        posted[0] = object;
    });
    const int did = center.addObserver(kKorvaViewDidRotate, [&](const void* object) {
        engine.calls.push_back(std::string(kKorvaViewDidRotate) + " in " +
                               std::to_string(int(m_Controller->rootView()->bounds().width)));
        posted[1] = object;
    });

    ShellSetDeviceOrientation(4);
    center.removeObserver(will);
    center.removeObserver(did);

    // The main view turns and the observers hear it before the new bounds; after them the
    // did-rotate notice, then the surface for the new size and its presented frame.
    const Calls expected = Join({{"PlatformSetScreenOrientation 4", "kKorvaViewWillRotate in 320",
                                  "kKorvaViewDidRotate in 480"},
                                 kNewSurfaceFrames});
    EXPECT_EQ(engine.calls, expected);
    EXPECT_EQ(posted[0], &Root());
    EXPECT_EQ(posted[1], &Root());
    EXPECT_EQ(GetCurrentOrientation(), 4);
    EXPECT_EQ(ShellStatusBarOrientation(), 4);
    EXPECT_EQ(SurfacePixels(), (ShellSize{960, 640}));
    EXPECT_FLOAT_EQ(m_Controller->rootView()->rotation(), -std::numbers::pi_v<float> / 2);

    engine.calls.clear();
    ShellSetDeviceOrientation(4);
    EXPECT_TRUE(engine.calls.empty()) << "already there";
    engine.requestedOrientation = 4;
    ShellSetDeviceOrientation(1);
    EXPECT_TRUE(engine.calls.empty()) << "a fixed request does not autorotate";
    EXPECT_EQ(GetCurrentOrientation(), 4);
}

TEST_F(ShellOrientationTest, ForcedLayoutTakesTheKeyboardOffAndPutsItBack)
{
    StartPortrait();
    KeyboardShow(0, true, true, false, false, "notes", "");
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    keyboard.showUI();
    ASSERT_TRUE(keyboard.isToolbarShown());
    ASSERT_TRUE(keyboard.isTextViewShown());
    std::vector<bool> shownDuringLayout;
    GetFakeEngine().screenOrientationObserver = [&](int) {
        shownDuringLayout = {keyboard.isToolbarShown(), keyboard.isTextViewShown()};
    };

    ApplyForcedOrientation(3);
    EXPECT_EQ(shownDuringLayout, (std::vector<bool>{false, false}));
    EXPECT_TRUE(keyboard.isToolbarShown());
    EXPECT_TRUE(keyboard.isTextViewShown());
    EXPECT_TRUE(keyboard.isInputFirstResponder());
    EXPECT_TRUE(keyboard.isActive());
    EXPECT_EQ(keyboard.getText(), "notes");
}

TEST(ShellViewControllerTests, RotationAnswers)
{
    struct Case
    {
        int requested;
        unsigned allowed;
        bool shouldAutorotateTo[4];  // platform orientations 1 .. 4
        unsigned supported;
        bool shouldAutorotate;
    };
    const Case cases[] = {
        {5, 1 | 4, {true, false, true, false}, 2 | 8, true},
        {5, 15, {true, true, true, true}, 30, true},
        {5, 0, {false, false, false, false}, 0, true},
        {3, 15, {false, false, true, false}, 8, false},
        {4, 1, {false, false, false, true}, 16, false},
        {2, 15, {false, true, false, false}, 4, false},
        {0, 15, {false, false, false, false}, 2, false},
        {9, 15, {false, false, false, false}, 2, false},
    };
    ResetFakeEngine();
    KorvaDefaultViewController controller;
    for (const Case& c : cases)
    {
        GetFakeEngine().requestedOrientation = c.requested;
        GetFakeEngine().allowedOrientations = c.allowed;
        for (int orientation = 1; orientation <= 4; ++orientation)
            EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(orientation),
                      c.shouldAutorotateTo[orientation - 1])
                << "requested " << c.requested << " allowed " << c.allowed << " orientation " << orientation;
        EXPECT_EQ(controller.supportedInterfaceOrientations(), c.supported) << c.requested << " " << c.allowed;
        EXPECT_EQ(controller.shouldAutorotate(), c.shouldAutorotate) << c.requested;
    }
    ResetFakeEngine();

    EXPECT_TRUE(controller.prefersStatusBarHidden()) << "no property list: the key is missing";
    EXPECT_TRUE(KorvaDefaultViewController::StatusBarHiddenFromInfo(true));
    EXPECT_FALSE(KorvaDefaultViewController::StatusBarHiddenFromInfo(false));
    EXPECT_EQ(controller.preferredStatusBarStyle(), 0);
    EXPECT_EQ(KorvaDefaultViewController::StatusBarStyleFromInfo("UIStatusBarStyleBlackOpaque"), 1);
    EXPECT_EQ(KorvaDefaultViewController::StatusBarStyleFromInfo("UIStatusBarStyleBlackTranslucent"), 1);
    EXPECT_EQ(KorvaDefaultViewController::StatusBarStyleFromInfo("UIStatusBarStyleDefault"), 0);
}
