/*
 * Checks the main display's drawing surface with real EGL and OpenGL ES contexts: how its size,
 * formats and API level follow from the fake engine's answers, when its buffers are remade, and
 * what a present does. The later tests fill the fake engine's frame record, present through the
 * graphics device's hook and check the sums and log lines kept by ShellFrameStatistics. That
 * object is shared by the process, so each test that uses it ends with a reset. Settings that
 * affect the first surface must be made before Start.
 */
#include <gtest/gtest.h>
#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Shell/GLESContext.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Framebuffer attachment queries of OpenGL ES 3.0, which Mesa's contexts offer.
constexpr GLenum kAttachmentRedSize = 0x8212;
constexpr GLenum kAttachmentGreenSize = 0x8213;

EGLint ConfigAttribute(EGLConfig config, EGLint name)
{
    // EGL leaves the value alone when the query fails, so a failure reads as -1, which no buffer
    // size can equal.
    EGLint value = -1;
    eglGetConfigAttrib(ShellEGL::display(), config, name, &value);
    return value;
}
}

using DrawingSurfaceTest = ShellTest;

TEST_F(DrawingSurfaceTest, RenderingSizeFromTheTargetResolution)
{
    // The main screen is 640 x 960 pixels.
    struct Case
    {
        int targetResolution;
        int generation;
        int width, height;
    };
    // Values 3 and 4 depend on the device generation. For 3 the screen is scaled by 0.6, 0.5 or
    // 0.75 on generations 8, 7 and 1: 640 x 0.6 = 384. For 4 the factors are 0.8, 0.75 and 1: 960
    // x 0.8 = 768. Value 5 halves both sides, and 7 gives a fixed 768 x 1024 that ignores the
    // screen's shape.
    const Case cases[] = {
        {0, 0, 640, 960}, {5, 0, 320, 480}, {6, 0, 640, 960}, {7, 0, 768, 1024}, {3, 8, 384, 576},
        {3, 7, 320, 480}, {3, 1, 480, 720}, {4, 8, 512, 768}, {4, 7, 480, 720}, {4, 1, 640, 960},
        {2, 8, 640, 960},
    };
    // Launch alone is enough here, since the test makes the context itself.
    Launch();
    for (const Case& c : cases)
    {
        GetFakeEngine().targetResolution = c.targetResolution;
        GetFakeEngine().deviceGeneration = c.generation;
        int width = 0, height = 0, apiLevel = 0;
        // The engine's choices are read anew at each call, so one launch serves all the cases.
        ASSERT_TRUE(MakeMainDisplayContext(&width, &height, &apiLevel));
        EXPECT_EQ(width, c.width) << c.targetResolution << " on generation " << c.generation;
        EXPECT_EQ(height, c.height) << c.targetResolution << " on generation " << c.generation;
        EXPECT_EQ(apiLevel, 2);
    }
    EXPECT_TRUE(MainContextIsGLES2());
}

TEST_F(DrawingSurfaceTest, ContextFallsBackToOpenGLES1)
{
    struct Case
    {
        bool allow2, allow1;
        bool made;
        int apiLevel;
    };
    // Version 2 is tried first, and 1 only when 2 is refused. With both refused the call fails and
    // the API level stays 0.
    const Case cases[] = {{true, true, true, 2}, {false, true, true, 1}, {false, false, false, 0}};
    for (const Case& c : cases)
    {
        // The reset puts the permissions back to their defaults, so it must come before they are
        // set, and both before the launch.
        ResetFakeEngine();
        GetFakeEngine().allowGLES2 = c.allow2;
        GetFakeEngine().allowGLES1 = c.allow1;
        Launch();
        int width = 0, height = 0, apiLevel = 0;
        EXPECT_EQ(MakeMainDisplayContext(&width, &height, &apiLevel), c.made) << c.allow2 << c.allow1;
        EXPECT_EQ(apiLevel, c.apiLevel);
        // Each case needs a context made from nothing, so the shell is closed before the next
        // launch.
        Close();
    }
}

TEST_F(DrawingSurfaceTest, SameRequestRemakesNothingAndNewChoicesRemakeTheDrawable)
{
    Start();
    FakeEngine& engine = GetFakeEngine();
    KorvaRenderingSurface& surface = Main().surface;
    EXPECT_EQ(surface.systemW, 640u);
    EXPECT_EQ(surface.targetW, 640u);
    EXPECT_EQ(surface.targetFB, 0u) << "rendering at the layer's size needs no target";
    EXPECT_EQ(surface.colorFormat, 0x8058u);
    EXPECT_EQ(surface.depthFormat, 0x88F0u) << "24-bit depth with the packed stencil Mesa offers";
    EXPECT_EQ(ConfigAttribute(surface.layer->drawableConfig(), EGL_DEPTH_SIZE), 24);
    EXPECT_EQ(ConfigAttribute(surface.layer->drawableConfig(), EGL_STENCIL_SIZE), 8);
    EXPECT_NE(surface.korvaColorBuffer, nullptr);
    EXPECT_NE(surface.korvaDepthBuffer, nullptr);

    const EGLSurface drawable = surface.layer->drawable();
    // The count of colour records made so far is the witness for a remake: it must stand still for
    // an unchanged request and rise by one for a real change.
    const int colorRecords = engine.colorSurfacesMade;
    engine.calls.clear();
    // The same surface is asked for in two ways, through the view and directly with the size it
    // already has; neither may touch the drawable or run a frame.
    m_Controller->korvaView()->recreateGLESSurfaceIfNeeded();
    Main().recreateSurface(true, true, 4, 640, 960);
    EXPECT_TRUE(engine.calls.empty()) << "no frame for an unchanged surface";
    EXPECT_EQ(surface.layer->drawable(), drawable);
    EXPECT_EQ(engine.colorSurfacesMade, colorRecords);
    EXPECT_EQ(surface.msaaSamples, 0) << "no multisampled display here";

    // Only the depth choice changes, yet the whole drawable is remade, because its depth size is
    // part of the EGL config it was created with.
    engine.use24BitDepthBuffer = false;
    m_Controller->korvaView()->recreateGLESSurfaceIfNeeded();
    EXPECT_EQ(surface.depthFormat, 0x81A5u);
    EXPECT_EQ(ConfigAttribute(surface.layer->drawableConfig(), EGL_DEPTH_SIZE), 16);
    EXPECT_EQ(engine.colorSurfacesMade, colorRecords + 1) << "the engine's records follow the new buffers";
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"PlatformPlayerLoopStep", "PlatformFinishRendering"}))
        << "the started engine draws into the new surface";
    EXPECT_EQ(engine.liveSurfaceRecords, 2) << "records are updated, not made anew";
}

TEST_F(DrawingSurfaceTest, LowerResolutionTargetIsDrawnOverTheScreenAtPresent)
{
    // Both choices go in before Start, so the very first surface is made with them: half the size
    // of the screen, and 16-bit colour.
    GetFakeEngine().targetResolution = 5;
    GetFakeEngine().use32BitDisplayBuffer = false;
    Start();
    const KorvaRenderingSurface& surface = Main().surface;
    EXPECT_EQ(surface.systemW, 640u);
    EXPECT_EQ(surface.systemH, 960u);
    EXPECT_EQ(surface.targetW, 320u);
    EXPECT_EQ(surface.targetH, 480u);
    // The rendering size differs from the layer's, so the surface gets a framebuffer of its own
    // with a colour texture and a depth renderbuffer.
    ASSERT_NE(surface.targetFB, 0u);
    ASSERT_NE(surface.targetColorRT, 0u);
    EXPECT_NE(surface.depthRB, 0u);

    // 16-bit colour: 5-6-5 in the layer and in the target texture.
    EXPECT_EQ(surface.colorFormat, 0x8D62u);
    EXPECT_EQ(ConfigAttribute(surface.layer->drawableConfig(), EGL_RED_SIZE), 5);
    EXPECT_EQ(ConfigAttribute(surface.layer->drawableConfig(), EGL_GREEN_SIZE), 6);
    // The status and the attachment queries below act on the bound framebuffer, so the target has
    // to be bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    GLint red = 0, green = 0;
    // The driver is asked for the bits it really allotted. The green size tells 5-6-5 apart from
    // formats with five bits in each colour.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, kAttachmentRedSize, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, kAttachmentGreenSize, &green);
    EXPECT_EQ(red, 5);
    EXPECT_EQ(green, 6);

    const std::vector<FakeEngine::Blit>& blits = GetFakeEngine().blits;
    // The present copies the 320 x 480 texture over the 640 x 960 surface, once per presented
    // frame.
    ASSERT_EQ(blits.size(), 1u) << "the first frame's present";
    EXPECT_EQ(blits[0].texture, surface.targetColorRT);
    EXPECT_EQ(blits[0].width, 320);
    EXPECT_EQ(blits[0].height, 480);
    EXPECT_EQ(blits[0].surfaceWidth, 640);
    EXPECT_EQ(blits[0].surfaceHeight, 960);
}

TEST_F(DrawingSurfaceTest, FullSizeRenderingPresentsWithoutABlit)
{
    Start();
    // The launch has presented already; this further present makes sure that a later frame needs
    // no copy either.
    PresentMainDisplayIfActive();
    EXPECT_TRUE(GetFakeEngine().blits.empty());
    EXPECT_EQ(Main().surface.targetColorRT, 0u);
}

// A lost context takes the main surface's records with it: the engine's cameras let go of them
// first, while they are still alive; the records made again are new ones.
TEST_F(DrawingSurfaceTest, AReplacedContextReleasesTheDisplaysCamerasBeforeItsRecordsGo)
{
    Start();
    FakeEngine& engine = GetFakeEngine();
    void* color = Main().surface.korvaColorBuffer;
    void* depth = Main().surface.korvaDepthBuffer;
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    // The number of live records before the loss is compared twice: with the number seen while the
    // cameras were released, which shows that no record had been destroyed by then, and with the
    // number after the replacement, which shows that the same number is alive again.
    const int live = engine.liveSurfaceRecords;
    ASSERT_TRUE(engine.cameraReleases.empty());
    ASSERT_TRUE(Main().replaceContext());
    ASSERT_EQ(engine.cameraReleases.size(), 1u);
    EXPECT_EQ(engine.cameraReleases[0].color, color);
    EXPECT_EQ(engine.cameraReleases[0].depth, depth);
    EXPECT_EQ(engine.cameraReleases[0].liveSurfaceRecords, live);
    EXPECT_EQ(engine.liveSurfaceRecords, live);
}

TEST_F(DrawingSurfaceTest, PausedOrRemakingDisplayIsNotPresented)
{
    Start();
    // A request for another size, taken after the next present: counted by the records made.
    FakeEngine& engine = GetFakeEngine();
    // The request only marks the surface; the remake waits for a present that is carried out. The
    // flag therefore shows whether each present below went through: it stays set while paused and
    // while remaking, and is cleared by the third.
    Main().requestRenderingResolution(320.0f, 480.0f);
    m_Controller->applicationWillResignActive(*m_Application);
    PresentMainDisplayIfActive();
    EXPECT_TRUE(Main().needRecreateSurface) << "paused: no present";
    m_Controller->applicationDidBecomeActive(*m_Application);
    // The pause is lifted first, so that the remaking flag alone holds back the next present.
    m_Controller->setRecreatingSurface(true);
    PresentMainDisplayIfActive();
    EXPECT_TRUE(Main().needRecreateSurface) << "remaking: no present";
    m_Controller->setRecreatingSurface(false);
    PresentMainDisplayIfActive();
    EXPECT_FALSE(Main().needRecreateSurface);
    EXPECT_EQ(Main().surface.targetW, 320u);
    EXPECT_EQ(Main().requestedRenderingSize, (ShellSize{320.0f, 480.0f})) << "the size actually used";
    EXPECT_EQ(engine.blits.size(), 0u) << "the new target is drawn over the screen from the next present";
}

namespace
{
// A file that cannot be opened reads as empty text, so the comparison in the test fails and shows
// what was expected.
std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
}

// --frame-stats: the device's present hook goes through the engine's present step, whose record
// the shell sums (a negative count as none) before it presents; the file lists the sums.
TEST_F(DrawingSurfaceTest, PresentedFrameRecordsAreSummedAndWrittenAtTheEnd)
{
    Start();
    const TemporaryFolder folder("korva-shell-frame-stats");
    const std::string path = folder.File("stats.txt");
    ShellFrameStatistics& statistics = ShellFrameStatistics::instance();
    // Summing is switched on after Start, so the frames of the launch are not in the totals and
    // exactly two are counted.
    statistics.enable(path);
    // This refers to the fake engine's own record, so a field set here is what the next present
    // delivers. Fields left alone between the two presents are delivered twice: a behaviourUpdate
    // of 20 sums to 40.
    PlatformFrameRecord& record = GetFakeEngine().frameRecord;
    record = PlatformFrameRecord{};
    record.physicsFixedStep = 1500;
    record.physicsFixedStepCpu = 700;
    record.behaviourUpdate = 20;
    record.behaviourUpdateCpu = 15;
    // One such time still fits in 32 unsigned bits, two together do not.
    record.rendering = 4000000000ull;
    record.fixedUpdateCount = 2;
    record.drawCalls = 7;
    GetGfxDevicePlatform().presentDisplayFrame();
    record.physicsFixedStep = 500;
    record.physicsFixedStepCpu = 300;
    // A negative count adds nothing, so the total stays at 2 rather than dropping to 1.
    record.fixedUpdateCount = -1;
    record.drawCalls = 5;
    record.batches = 1;
    GetGfxDevicePlatform().presentDisplayFrame();
    EXPECT_EQ(statistics.totals().frames, 2u);
    EXPECT_EQ(statistics.totals().fixedUpdates, 2u);
    EXPECT_EQ(statistics.totals().physicsFixedStep, 2000u);
    EXPECT_EQ(statistics.totals().rendering, 8000000000ull) << "sums past 32 bits";
    ASSERT_TRUE(statistics.writeFile());
    // maxFrameScripts is 15 and its index 0 because both frames spend 15 on scripts and the first
    // of equals is kept. The CPU time of the physics is 700 + 300 = 1000.
    EXPECT_EQ(FileText(path), "frames 2\nfixedUpdates 2\nfixedBehaviourUpdate 0\nphysicsFixedStep 2000\nbehaviourUpdate 40\n"
                          "delayedCalls 0\nskinning 0\nanimation 0\nrendering 8000000000\ndrawCalls 12\ntriangles 0\n"
                          "vertices 0\nbatches 1\nmaxFrameScripts 15\nmaxFrameScriptsBefore 0\nmaxFrameScriptsIndex 0\n"
                          "fixedBehaviourUpdateCpu 0\nphysicsFixedStepCpu 1000\nbehaviourUpdateCpu 30\n");
    std::filesystem::remove(path);

    // The reset also switches the summing off, so the present that follows must leave the totals
    // at zero.
    statistics.reset();
    GetGfxDevicePlatform().presentDisplayFrame();
    EXPECT_EQ(statistics.totals().frames, 0u) << "nothing is summed unless asked for";
    // A path that cannot be written is noticed only when the file is written at the end.
    statistics.enable("/nonexistent-folder/stats.txt");
    EXPECT_FALSE(statistics.writeFile());
    statistics.reset();
}

// --frame-log: each presented record is one line under the column names, in the file as it
// comes, with or without the totals; a log that cannot be made is refused.
TEST_F(DrawingSurfaceTest, PresentedFrameRecordsAreLoggedOneLineEach)
{
    Start();
    const TemporaryFolder folder("korva-shell-frame-log");
    const std::string path = folder.File("frames.txt");
    ShellFrameStatistics& statistics = ShellFrameStatistics::instance();
    // The log is opened at once, unlike the totals' file, so failure is known here, before any
    // frame is presented.
    ASSERT_TRUE(statistics.enableLog(path));
    PlatformFrameRecord& record = GetFakeEngine().frameRecord;
    record = PlatformFrameRecord{};
    record.physicsFixedStep = 1500;
    record.rendering = 5000000000ull;
    record.fixedUpdateCount = 2;
    record.drawCalls = 7;
    GetGfxDevicePlatform().presentDisplayFrame();
    // On disk before the log is closed: the game runs' driver reads its growth as the player
    // still drawing, frame by frame.
    EXPECT_EQ(FileText(path), "frame fixedUpdates fixedBehaviourUpdate physicsFixedStep behaviourUpdate delayedCalls skinning "
                          "animation rendering drawCalls triangles vertices batches fixedBehaviourUpdateCpu physicsFixedStepCpu "
                          "behaviourUpdateCpu\n"
                          "0 2 0 1500 0 0 0 0 5000000000 7 0 0 0 0 0 0\n");
    // The whole record is cleared, so that the second line shows only the four values set below.
    record = PlatformFrameRecord{};
    record.behaviourUpdate = 20;
    record.behaviourUpdateCpu = 9;
    record.fixedUpdateCount = -1;
    record.batches = 3;
    GetGfxDevicePlatform().presentDisplayFrame();
    EXPECT_EQ(statistics.totals().frames, 0u) << "the log alone sums nothing";
    ASSERT_TRUE(statistics.closeLog());
    // The log keeps the engine's numbers as they came: the count of -1 is written as it is, though
    // the totals would take it as none. The first column is the frame's index, counted from 0.
    EXPECT_EQ(FileText(path), "frame fixedUpdates fixedBehaviourUpdate physicsFixedStep behaviourUpdate delayedCalls skinning "
                          "animation rendering drawCalls triangles vertices batches fixedBehaviourUpdateCpu physicsFixedStepCpu "
                          "behaviourUpdateCpu\n"
                          "0 2 0 1500 0 0 0 0 5000000000 7 0 0 0 0 0 0\n"
                          "1 -1 0 0 20 0 0 0 0 0 0 0 3 0 0 9\n");
    EXPECT_FALSE(statistics.enableLog("/nonexistent-folder/frames.txt"));
    statistics.reset();
}

// The slowest frame's scripts (fixed and per-frame behaviours together) by the main thread's CPU
// time, as the totals' shares are counted, are kept with the frame before it: a method's first
// call, compiled then, shows as their difference. A frame the thread was taken off the core in
// (its wall time longer) is not the slowest for that.
TEST_F(DrawingSurfaceTest, TheSlowestScriptFrameIsKeptWithTheFrameBeforeIt)
{
    Start();
    const TemporaryFolder folder("korva-shell-frame-max");
    ASSERT_FALSE(folder.Path().empty());
    ShellFrameStatistics& statistics = ShellFrameStatistics::instance();
    statistics.enable(folder.File("stats.txt"));
    PlatformFrameRecord& record = GetFakeEngine().frameRecord;
    // {fixed behaviours, behaviours} of CPU time per frame; the third is the slowest, the last
    // only ties it; the fourth's wall time is the longest.
    const std::pair<uint64_t, uint64_t> frames[] = {{4, 6}, {0, 12}, {100, 400}, {30, 0}, {250, 250}};
    // The script times per frame are 10, 12, 500, 30 and 500.
    for (const auto& [fixed, update] : frames)
    {
        record = PlatformFrameRecord{};
        record.fixedBehaviourUpdateCpu = fixed;
        record.behaviourUpdateCpu = update;
        record.fixedBehaviourUpdate = fixed;
        // The fourth frame gets a wall time of 900 against 30 of CPU time. If wall time decided,
        // its 30 + 900 = 930 would beat the third frame's 500.
        record.behaviourUpdate = fixed == 30 ? 900 : update;
        GetGfxDevicePlatform().presentDisplayFrame();
    }
    // The third frame, index 2, wins with 100 + 400 = 500 and keeps the 12 of the frame before it.
    // The last frame's 250 + 250 only equals it, so the comparison has to be a strict one.
    EXPECT_EQ(statistics.totals().maxFrameScripts, 500u);
    EXPECT_EQ(statistics.totals().maxFrameScriptsBefore, 12u);
    EXPECT_EQ(statistics.totals().maxFrameScriptsIndex, 2u) << "the first of equal frames";
    // The plain sum still uses wall time: 6 + 12 + 400 + 900 + 250 = 1568.
    EXPECT_EQ(statistics.totals().behaviourUpdate, 1568u);

    // Enabling again without a reset must start from nothing: a maximum of 500 left over would
    // hide the 7 of the new run, and the last frame's 500 would show up as the frame before.
    statistics.enable(folder.File("stats.txt"));
    record = PlatformFrameRecord{};
    record.behaviourUpdateCpu = 7;
    record.behaviourUpdate = 7;
    GetGfxDevicePlatform().presentDisplayFrame();
    EXPECT_EQ(statistics.totals().maxFrameScripts, 7u);
    EXPECT_EQ(statistics.totals().maxFrameScriptsBefore, 0u) << "a new run starts with no frame before";
    statistics.reset();
}
