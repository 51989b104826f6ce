/*
 * Tests the base screen manager and the iPhone one without a display. The iPhone manager gets
 * hooks that answer from and write to globals in place of the real window, and the base is tested
 * through a subclass that records the calls it receives. Sizes come from three places, the native
 * size, a requested resolution and the orientation that turns them, and the tests check which one
 * wins. In the base, a request is only stored until UpdateScreen passes it to SetResolution.
 */
#include <gtest/gtest.h>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

namespace
{
// Shared by the tests through the hook, so a test that sets it to false has to set it back to
// true.
bool gNonPowerOfTwoTargets = true;
int gWindowRect[4] = {};

ScreenManagerIPhone::Hooks TestHooks()
{
    // The braces zero the structure, so the hooks not assigned below hold no leftover values.
    ScreenManagerIPhone::Hooks hooks{};
    hooks.supportsNonPowerOfTwoRenderTargets = [] { return gNonPowerOfTwoTargets; };
    hooks.setWindowRect = [](int x, int y, int width, int height) {
        gWindowRect[0] = x, gWindowRect[1] = y, gWindowRect[2] = width, gWindowRect[3] = height;
    };
    return hooks;
}
}

TEST(ScreenManagerTest, OrientationSwapsTheNativeSize)
{
    struct Step
    {
        // The steps run on one manager and build on each other. 3 and 4 swap the native size and 1
        // restores it; 5, 0, 6 and -1 are out of range and keep the size of the last valid step.
        int orientation;
        int width, height;
    };
    // Native 640 x 960; each step sets the orientation, the size follows it.
    const Step steps[] = {{3, 960, 640}, {3, 960, 640}, {5, 960, 640}, {0, 960, 640},
                          {1, 640, 960}, {4, 960, 640}, {6, 960, 640}, {-1, 960, 640}};
    ScreenManagerIPhone screen;
    screen.SetHooks(TestHooks());
    screen.SetScreenSize(640, 960);
    ScreenManager& base = screen;
    for (const Step& step : steps)
    {
        base.SetScreenOrientation(step.orientation);
        EXPECT_EQ(base.GetWidth(), step.width) << step.orientation;
        EXPECT_EQ(base.GetHeight(), step.height) << step.orientation;
    }
    EXPECT_EQ(base.GetScreenOrientation(), 4) << "out-of-range orientations are ignored";
    // The window hook received the turned size of the last valid orientation, placed at the
    // origin.
    EXPECT_EQ((std::vector<int>(gWindowRect, gWindowRect + 4)), (std::vector<int>{0, 0, 960, 640}));
    const Resolution current = base.GetCurrentResolution();
    EXPECT_EQ((std::vector<int>{current.width, current.height, current.refreshRate}), (std::vector<int>{960, 640, 60}));

    // UpdateScreen is not called here: the stored request alone makes the next orientation work
    // from 320 x 480 instead of the native 640 x 960.
    base.RequestResolution(320, 480, true, 30);
    base.SetScreenOrientation(2);
    EXPECT_EQ(base.GetWidth(), 320) << "a requested resolution is what the orientation turns";
    EXPECT_EQ(base.GetHeight(), 480);
}

TEST(ScreenManagerTest, NonNativeResolutionNeedsNonPowerOfTwoTargets)
{
    ScreenManagerIPhone screen;
    screen.SetHooks(TestHooks());
    screen.SetScreenSize(640, 960);
    screen.SetScreenOrientation(1);
    gNonPowerOfTwoTargets = false;
    // The refusal is printed to standard output, so the capture must start before the call and be
    // read right after it.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(screen.SetResolution(320, 480, true, 60));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "NPOT RTs are not supported: ignoring SetResolution\n");
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_TRUE(screen.SetResolution(640, 960, true, 60)) << "the native size needs no such targets";
    gNonPowerOfTwoTargets = true;
    // Passed with the larger side first; in orientation 1 the manager has to swap the sides
    // itself.
    EXPECT_TRUE(screen.SetResolution(480, 320, true, 60));
    EXPECT_EQ(screen.GetWidth(), 320) << "portrait: the smaller side is the width";
    EXPECT_EQ(screen.GetHeight(), 480);
}

TEST(ScreenManagerTest, SleepTimeout)
{
    ScreenManagerIPhone screen;
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    // A timeout of 120 is read back as 15, while the -1 above is kept as given.
    screen.SetSleepTimeout(120);
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
}

namespace
{
int gAutorotationChanges = 0;
}

TEST(ScreenManagerTest, AllowedOrientationsTellTheShellOfEveryChange)
{
    ScreenManagerIPhone screen;
    gAutorotationChanges = 0;
    screen.SetAutorotationChangedCallback([] { ++gAutorotationChanges; });
    // The argument is a bit of the mask and not an orientation number: 1 and 8 together give 9.
    screen.SetAllowedOrientation(1, true);
    screen.SetAllowedOrientation(8, true);
    ASSERT_EQ(screen.GetAllowedOrientations(), 9u);
    screen.SetAllowedOrientation(4, true);
    screen.SetAllowedOrientation(4, false);
    EXPECT_EQ(screen.GetAllowedOrientations(), 9u) << "enabling and disabling bit 4 leaves the mask as it was";
    // Four calls so far, for 1, for 8 and twice for 4, each with its own notice. A callback fired
    // only when the final mask differs would miss some.
    EXPECT_EQ(gAutorotationChanges, 4) << "and tells the shell each time";
    EXPECT_TRUE(screen.IsOrientationAllowed(8));
    EXPECT_FALSE(screen.IsOrientationAllowed(4));
    screen.SetAllowedOrientation(1, false);
    EXPECT_EQ(screen.GetAllowedOrientations(), 8u);
}

TEST(ScreenManagerTest, DefaultOrientationBecomesTheRequest)
{
    struct Case
    {
        int defaultScreenOrientation;
        int requested;
    };
    // Not a plain step of one: 2 becomes 4 while 3 stays 3. The values outside 0 to 4, here 5 and
    // -1, become 0.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RequestedOrientationFromDefault(c.defaultScreenOrientation), c.requested) << c.defaultScreenOrientation;
}

namespace
{
// The base with its display calls counted.
class CountingScreen : public ScreenManager
{
public:
    bool SetResolution(int width, int height, bool fullScreen, int refreshRate) override
    {
        // The flag is stored as 1 or 0, so one call fits into one vector of ints.
        calls.push_back({width, height, fullScreen ? 1 : 0, refreshRate});
        // The base compares a full-screen request with this member. If it were not set here, the
        // second RequestSetFullscreen(true) in the test of requests would lead to another call.
        m_FullScreen = fullScreen;
        return true;
    }
    void SetLockCursor(bool lock) override { lockCalls.push_back(lock); }
    void SetShowCursor(bool show) override { showCalls.push_back(show); }

    std::vector<std::vector<int>> calls;
    std::vector<bool> lockCalls;
    std::vector<bool> showCalls;
};
}

TEST(ScreenManagerTest, AFreshBaseManager)
{
    ScreenManager screen;
    EXPECT_EQ(screen.GetWidth(), 0);
    EXPECT_EQ(screen.GetHeight(), 0);
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
    // -1 stands for no request, which is why a request with width -1 is never passed on in the
    // next test.
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_EQ(screen.GetRequestedHeight(), -1);
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_TRUE(screen.GetShowCursor());
    EXPECT_FALSE(screen.GetLockCursor());
    EXPECT_EQ(screen.GetDPI(), 0.0f);
    EXPECT_TRUE(screen.GetResolutions().empty());
    screen.SetScreenSize(320, 480);
    const Resolution current = screen.GetCurrentResolution();
    // The base reports a refresh rate of 0, where the iPhone manager reports 60.
    EXPECT_EQ((std::vector<int>{current.width, current.height, current.refreshRate}), (std::vector<int>{320, 480, 0}));
}

TEST(ScreenManagerTest, RequestsApplyOnceAtTheNextUpdate)
{
    CountingScreen screen;
    screen.RequestResolution(640, 480, true, 60);
    screen.UpdateScreen();
    EXPECT_EQ(screen.calls, (std::vector<std::vector<int>>{{640, 480, 1, 60}}));
    // The first update uses up the request; otherwise the display would be set again at each
    // update.
    screen.UpdateScreen();
    EXPECT_EQ(screen.calls.size(), 1u) << "a second update calls nothing";

    CountingScreen pending;
    pending.RequestResolution(-1, 480, false, 60);
    pending.UpdateScreen();
    EXPECT_TRUE(pending.calls.empty());
    EXPECT_EQ(pending.GetRequestedHeight(), 480) << "a request with width -1 stays pending";

    CountingScreen windowed;
    windowed.SetScreenSize(320, 480);
    // Only the mode is requested, so the call must carry the current size, 320 x 480, and a
    // refresh rate of 0.
    windowed.RequestSetFullscreen(true);
    windowed.UpdateScreen();
    EXPECT_EQ(windowed.calls, (std::vector<std::vector<int>>{{320, 480, 1, 0}}));
    windowed.RequestSetFullscreen(true);
    windowed.UpdateScreen();
    EXPECT_EQ(windowed.calls.size(), 1u) << "already full screen: nothing changes";
}

TEST(ScreenManagerTest, CursorSettingsApplyTheCursorAgain)
{
    CountingScreen screen;
    screen.SetAllowCursorLock(true);
    // Allowing the lock does not touch the cursor, but forbidding it releases the cursor at once.
    EXPECT_TRUE(screen.lockCalls.empty());
    screen.SetAllowCursorLock(false);
    EXPECT_EQ(screen.lockCalls, std::vector<bool>{false});
    EXPECT_FALSE(screen.GetAllowCursorLock());
    // Applies the stored visibility, which is true in a fresh manager, so one call with true is
    // expected.
    screen.SetAllowCursorHide(true);
    EXPECT_TRUE(screen.GetAllowCursorHide());
    EXPECT_EQ(screen.showCalls, std::vector<bool>{true}) << "the cursor's visibility is applied again";
}
