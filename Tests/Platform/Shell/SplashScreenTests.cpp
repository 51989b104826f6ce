// The splash screen and the activity indicator on the launched shell. Launch images are PNG
// files that Python writes by hand (zlib and struct); the splash's drawing is checked by the
// pixels Mesa reads back.
#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/ActivityIndicatorEntryPoints.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
using Pixel = std::array<int, 3>;

// A 2 x 2 image: red, green on the top row; blue, white below.
void WriteQuadrantPNG(const std::string& path)
{
    // Escapes written with two backslashes reach Python as escapes, while a single \n ends a line
    // of the script. The path arrives as sys.argv[1] inside single quotes, so it must not contain
    // a single quote itself.
    const ProcessRun run = RunProcess(
        "python3 -c \"import struct, zlib, sys\n"
        "rows = [bytes([0, 255, 0, 0, 0, 255, 0]), bytes([0, 0, 0, 255, 255, 255, 255])]\n"
        "def chunk(kind, data):\n"
        "    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
        "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 2, 2, 8, 2, 0, 0, 0))\n"
        "png += chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b'')\n"
        "open(sys.argv[1], 'wb').write(png)\" '" +
        path + "'");
    ASSERT_EQ(run.status, 0) << run.output;
}

// Reads from the framebuffer bound at the moment, with y counted from the bottom, and drops alpha.
// The caller has to bind the surface first.
Pixel ReadPixel(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Pixel{rgba[0], rgba[1], rgba[2]};
}

// Gives each test its own temporary bundle with a Data folder, so launch images and a settings
// file can be written before the launch that looks for them.
class SplashScreenTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        std::string folder = TemporaryPattern("korva-splash");
        // mkdtemp fills in the pattern in place, so it needs a writable string, and the folder's
        // name is known after the call and not before.
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_Folder = folder;
        ASSERT_TRUE(CreateDirectoryRecursive(m_Folder + "/Data"));
        m_Options = ShellTestOptions();
        m_Options.bundlePath = m_Folder;
        m_Options.dataPath = m_Folder + "/Data";
    }

    void TearDown() override
    {
        // The indicator and the splash go while the application still exists. The supported
        // orientations are static and would carry over into the next test, so they are emptied.
        // The folder is deleted last, after the shell that was using it has closed.
        HideActivityIndicator();
        RemoveSplashScreen();
        SplashScreenController::SetSupportedOrientations({});
        ShellTest::TearDown();
        DeleteRecursive(m_Folder);
    }

    // Launches with a settings file whose property list supports portrait and landscape left.
    void LaunchSupportingPortraitAndLandscapeLeft()
    {
        const std::string settings = "UISupportedInterfaceOrientations = UIInterfaceOrientationPortrait, "
                                     "UIInterfaceOrientationLandscapeLeft\n";
        // The order matters: the file must exist before LoadShellSettings reads it, and the
        // options must be filled in before Launch passes them on. A failed assertion leaves just
        // this helper, which is why its callers check HasFatalFailure.
        ASSERT_TRUE(WriteBytesToFile(settings.data(), int(settings.size()), m_Options.dataPath + "/ShellSettings.txt"));
        ASSERT_TRUE(LoadShellSettings(m_Options));
        Launch(m_Options);
    }

    std::string m_Folder;
    ShellOptions m_Options;
};
}

TEST(LaunchImageNameTest, FollowsDeviceKindScreenAndOrientation)
{
    SplashOrientationSupport portraitOnly;
    portraitOnly.portrait = true;
    SplashOrientationSupport landscapeOnly;
    landscapeOnly.landscapeLeft = landscapeOnly.landscapeRight = true;
    SplashOrientationSupport all = portraitOnly;
    all.portraitUpsideDown = all.landscapeLeft = all.landscapeRight = true;
    SplashOrientationSupport upsideDownAndRight;
    upsideDownAndRight.portraitUpsideDown = upsideDownAndRight.landscapeRight = true;
    const SplashOrientationSupport none;
    // On a phone the height of 568 adds "-568h" and the orientation does not count. On a tablet
    // orientations 1 and 2 ask for portrait and 3 and 4 for landscape, but the supported set wins:
    // portraitOnly with 3 still gives "Default-Portrait", and landscapeOnly with 1 gives
    // "Default-Landscape". With none supported the name is the landscape one, and a height of 568
    // adds nothing there. A scale of 2 appends "@2x" in both groups.
    struct Case
    {
        bool tablet;
        // Refers to the objects declared above, which must outlive the table.
        const SplashOrientationSupport& support;
        int orientation;
        float height, scale;
        const char* name;
    } cases[] = {
        {false, all, 1, 568, 2, "Default-568h@2x"},
        {false, all, 3, 568, 1, "Default-568h"},
        {false, portraitOnly, 1, 480, 1, "Default"},
        {false, landscapeOnly, 4, 480, 2, "Default@2x"},
        {true, all, 3, 1024, 1, "Default-Landscape"},
        {true, all, 4, 1024, 2, "Default-Landscape@2x"},
        {true, all, 1, 1024, 2, "Default-Portrait@2x"},
        {true, all, 2, 1024, 1, "Default-Portrait"},
        {true, portraitOnly, 3, 1024, 1, "Default-Portrait"},
        {true, upsideDownAndRight, 4, 1024, 1, "Default-Landscape"},
        {true, landscapeOnly, 1, 1024, 1, "Default-Landscape"},
        {true, none, 1, 568, 2, "Default-Landscape@2x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaunchImageName(c.tablet, c.support, c.orientation, c.height, c.scale), c.name);
    }
}

TEST(SplashScreenControllerTest, RotationAnswersFollowTheSupportedList)
{
    SplashScreenController controller;
    SplashScreenController::SetSupportedOrientations({"UIInterfaceOrientationPortrait"});
    EXPECT_FALSE(controller.shouldAutorotate());
    // Each orientation sets the bit of its own number: portrait is 1, so the mask is 1 << 1 = 2. A
    // single supported orientation leaves nothing to rotate to, hence the false above.
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 2u);
    SplashScreenController::SetSupportedOrientations(
        {"UIInterfaceOrientationPortraitUpsideDown", "UIInterfaceOrientationLandscapeLeft", "Unknown"});
    EXPECT_TRUE(controller.shouldAutorotate());
    // Upside down is 2 and landscape left is 4, which gives 4 | 16 = 20. The unknown name adds no
    // bit.
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 4u | 16u);
    // Indexed by orientation. The ends, 0 and 5, lie outside the four real orientations and must
    // be refused too.
    const bool answers[] = {false, false, true, false, true, false};
    for (int orientation = 0; orientation <= 5; ++orientation)
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(orientation), answers[orientation]) << orientation;
    // Setting a list replaces the earlier one, so no bits remain.
    SplashScreenController::SetSupportedOrientations({});
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 0u);
}

TEST(ActivityIndicatorStyleTest, InformationValueOrNone)
{
    // The value -1 stands for no indicator. A missing entry gives it, and so does text that is not
    // wholly a number: "1x" is not read as 1.
    EXPECT_EQ(ActivityIndicatorStyleFromInfo(nullptr), -1);
    EXPECT_EQ(ActivityIndicatorStyleFromInfo("0"), 0);
    EXPECT_EQ(ActivityIndicatorStyleFromInfo("2"), 2);
    EXPECT_EQ(ActivityIndicatorStyleFromInfo("-1"), -1);
    EXPECT_EQ(ActivityIndicatorStyleFromInfo(""), -1);
    EXPECT_EQ(ActivityIndicatorStyleFromInfo("1x"), -1);
}

TEST_F(SplashScreenTest, ShowsTheLaunchImageFromTheDataFolderUntilTheEngineHasStarted)
{
    // 320 x 480 points at scale 2: a phone's retina image.
    WriteQuadrantPNG(m_Options.dataPath + "/Default@2x.png");
    // With both files present, the check shows that the image was chosen for the scale, not merely
    // because it was the one to be found.
    WriteQuadrantPNG(m_Options.dataPath + "/Default.png");
    Launch(m_Options);
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->imagePath(), m_Options.dataPath + "/Default@2x.png");
    EXPECT_EQ(splash->imageWidth(), 2);
    EXPECT_EQ(splash->imageHeight(), 2);
    EXPECT_EQ(splash->splashImageOrient(), 1);
    // While the splash is up its controller is the window's root; startKorva has to hand that
    // place to the application's own root controller.
    EXPECT_EQ(Main().window->rootViewController(), SplashScreenController::Instance());
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr) << "no loading style in the information list";

    m_Controller->startKorva();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreenController::Instance(), nullptr);
    EXPECT_EQ(Main().window->rootViewController(), m_Controller->rootViewController());
    // A cleared instance pointer alone would not prove that the splash is gone, so the window's
    // subviews are searched as well.
    for (const ShellView* view : Main().window->subviews())
        EXPECT_EQ(dynamic_cast<const SplashScreen*>(view), nullptr);
}

TEST_F(SplashScreenTest, TheSupportedOrientationsComeFromTheSettingsFile)
{
    LaunchSupportingPortraitAndLandscapeLeft();
    if (HasFatalFailure())
        return;
    SplashScreenController* controller = SplashScreenController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->shouldAutorotate());
    // Portrait is bit 1 and landscape left is bit 4, so the mask is 2 | 16 = 18. Landscape right,
    // orientation 3, was not in the file and is refused below.
    EXPECT_EQ(controller->supportedInterfaceOrientations(), 2u | 16u);
    EXPECT_TRUE(controller->shouldAutorotateToInterfaceOrientation(4));
    EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(3));
}

// The game's own data folder says what the game supports: upright portrait alone, so its splash
// neither turns nor reports an empty mask.
TEST_F(SplashScreenTest, TheGamesDataFolderSupportsPortraitAlone)
{
    // Just the data folder is replaced; the bundle path still points to the temporary folder.
    m_Options.dataPath = KORVA_GAME_DATA_DIR;
    ASSERT_TRUE(LoadShellSettings(m_Options));
    Launch(m_Options);
    SplashScreenController* controller = SplashScreenController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->shouldAutorotate());
    EXPECT_EQ(controller->supportedInterfaceOrientations(), 2u);
    EXPECT_TRUE(controller->shouldAutorotateToInterfaceOrientation(1));
    for (int other : {2, 3, 4})
        EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(other)) << other;
}

// The engine takes the splash's orientation before its first level loads, so the level starts
// on a screen turned as the splash was; the device reports its orientation from launch on.
TEST_F(SplashScreenTest, TheFirstLevelLoadsInTheSplashsOrientation)
{
    LaunchSupportingPortraitAndLandscapeLeft();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(ShellIsGeneratingDeviceOrientationNotifications());
    const int landscapeLeft = 4;
    // Landscape left is in the list written above, so the splash may turn to it. The next checks
    // expect the controller to have followed by the time this call returns.
    ShellSetDeviceOrientation(landscapeLeft);
    ASSERT_NE(SplashScreenController::Instance(), nullptr);
    ASSERT_EQ(SplashScreenController::Instance()->interfaceOrientation(), landscapeLeft);
    EXPECT_EQ(ShellGetDeviceOrientation(), landscapeLeft);

    FakeEngine& engine = GetFakeEngine();
    // Drops what the launch recorded, so that the search below sees calls made by startKorva
    // alone.
    engine.calls.clear();
    m_Controller->startKorva();
    const std::vector<std::string>& calls = engine.calls;
    const auto load = std::find(calls.begin(), calls.end(), "PlatformLoadFirstLevel");
    // Without this check a missing load would make the range below cover all the calls, and the
    // order would no longer be tested.
    ASSERT_NE(load, calls.end());
    // The fake engine records a call as its name, a space and the argument. The argument uses the
    // engine's own numbering, so the platform's 4 is converted before the text is compared.
    const std::string turned = "PlatformSetScreenOrientation " + std::to_string(PlatformToEngineOrientation(landscapeLeft));
    // The search stops at the load, so finding nothing returns load itself. An orientation set
    // after the level had loaded would therefore fail the test.
    EXPECT_NE(std::find(calls.begin(), load, turned), load) << "before the first level: " << turned;
}

TEST_F(SplashScreenTest, TheLoadingIndicatorStyleComesFromTheSettingsFile)
{
    struct Case { const char* line; int style; };
    // The word "large" is no number, yet the settings still load; it ends like -1, with no
    // indicator.
    const Case cases[] = {{"Korva_LoadingActivityIndicatorStyle = 2\n", 2},
                          {"Korva_LoadingActivityIndicatorStyle = -1\n", -1},
                          {"Korva_LoadingActivityIndicatorStyle = large\n", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // A copy for each case keeps one case's style from carrying over into the next.
        ShellOptions options = m_Options;
        ASSERT_TRUE(WriteBytesToFile(c.line, int(std::strlen(c.line)), options.dataPath + "/ShellSettings.txt"));
        ASSERT_TRUE(LoadShellSettings(options));
        Launch(options);
        const ActivityIndicator* indicator = ActivityIndicator::Instance();
        // No indicator is counted as -1, so one comparison covers both outcomes.
        EXPECT_EQ(indicator != nullptr ? indicator->style() : -1, c.style);
        // An indicator already on show is kept when another is asked for, so one left over here
        // would hide the next case's style. Both views go before Close destroys the application.
        HideActivityIndicator();
        RemoveSplashScreen();
        Close();
    }
}

TEST_F(SplashScreenTest, DrawsTheImageOverTheWholeSurface)
{
    WriteQuadrantPNG(m_Options.dataPath + "/Default@2x.png");
    // Drawing needs the graphics device, so this test uses Start and not Launch. Start also takes
    // the launch splash away, which is why a separate one is made below.
    Start(m_Options);
    SplashScreen splash(ShellScreen::mainScreen().bounds());
    // The new splash is given its orientation before it is asked for an image.
    splash.updateOrientation(1);
    ASSERT_TRUE(splash.hasImage());
    const KorvaRenderingSurface& surface = MainDisplaySurface();
    BindSurfaceDrawFramebuffer(surface);
    // The size must be that of the framebuffer just bound: the target's when the surface has one
    // of its own, the system's otherwise.
    const int width = int(surface.targetFB != 0 ? surface.targetW : surface.systemW);
    const int height = int(surface.targetFB != 0 ? surface.targetH : surface.systemH);
    ASSERT_GT(width, 0);
    // A clear colour that is easy to recognise, read back after the drawing.
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    splash.draw(width, height);
    // Window coordinates start at the bottom: the image's top row is at the top.
    EXPECT_EQ(ReadPixel(width / 4, height * 3 / 4), (Pixel{255, 0, 0}));
    // The samples lie in the middle of each quadrant, away from the edges between colours. On a
    // surface of 640 x 960, for example, this one is at (480, 720), the upper right.
    EXPECT_EQ(ReadPixel(width * 3 / 4, height * 3 / 4), (Pixel{0, 255, 0}));
    EXPECT_EQ(ReadPixel(width / 4, height / 4), (Pixel{0, 0, 255}));
    EXPECT_EQ(ReadPixel(width * 3 / 4, height / 4), (Pixel{255, 255, 255}));
    // Opposite corners show that the image reaches the very edges, with no border left round it.
    EXPECT_EQ(ReadPixel(0, 0), (Pixel{0, 0, 255}));
    EXPECT_EQ(ReadPixel(width - 1, height - 1), (Pixel{0, 255, 0}));
    float clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.5f) << "the engine's GL state is put back";
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(SplashScreenTest, AMissingOrDamagedImageLeavesTheSplashWithoutOne)
{
    // No image has been written yet, so the splash is made without one.
    Launch(m_Options);
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_FALSE(SplashScreen::Instance()->hasImage());
    // The 16 bytes are the eight of the PNG signature, the seven of " broken" and the string's
    // closing zero. The file therefore starts like a PNG and fails after that.
    ASSERT_TRUE(WriteBytesToFile("\x89PNG\r\n\x1a\n broken", 16, m_Options.dataPath + "/Default@2x.png"));
    // Setting the orientation again gives the splash a chance to pick up the file that was just
    // written under the name it looks for.
    SplashScreen::Instance()->updateOrientation(1);
    EXPECT_FALSE(SplashScreen::Instance()->hasImage());
}

TEST_F(SplashScreenTest, ScriptsShowAndHideTheIndicatorOnTheMainViewWithItsStyle)
{
    Start(m_Options);
    // The test calls the functions that the shell registered with the engine, so it takes the same
    // way in as a script.
    const ActivityIndicatorHooks* hooks = GetFakeEngine().activityIndicatorHooks;
    ASSERT_NE(hooks, nullptr);
    hooks->show(-1);
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr) << "a negative style shows none";
    hooks->show(1);
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->style(), 1);
    EXPECT_TRUE(indicator->isAnimating());
    // The parent is the main display's view, not the window that held the splash.
    EXPECT_EQ(indicator->superview(), Main().view.get());
    EXPECT_FLOAT_EQ(indicator->contentScaleFactor(), 2.0f);
    // Centred in the 320 x 480 point view.
    const ShellRect frame = indicator->frame();
    // The check adds half the indicator's size to its origin, so it holds whatever that size is.
    EXPECT_FLOAT_EQ(frame.x + frame.width / 2, 160.0f);
    EXPECT_FLOAT_EQ(frame.y + frame.height / 2, 240.0f);
    // Asking again while one is on show neither replaces it nor changes its style: it stays the
    // same object with style 1.
    hooks->show(0);
    EXPECT_EQ(ActivityIndicator::Instance(), indicator) << "the first one stays";
    EXPECT_EQ(indicator->style(), 1);
    hooks->hide();
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    for (const ShellView* view : Main().view->subviews())
        EXPECT_EQ(dynamic_cast<const ActivityIndicator*>(view), nullptr);
    // Hiding with none on show does nothing harmful, and the next show makes a new indicator that
    // takes its own style, 0.
    hooks->hide();
    hooks->show(0);
    ASSERT_NE(ActivityIndicator::Instance(), nullptr);
    EXPECT_EQ(ActivityIndicator::Instance()->style(), 0);
}
