/*
 * Exercises what surrounds drawing: frame begin and end, presenting, clears on tile-based GPUs,
 * loss of the GL context, frame statistics, and the life of the global device. The platform hooks
 * are shared by the whole process, so a test that changes them holds a PlatformHooksScope. The
 * hook functions report through file-level variables, which a test sets before it relies on them.
 * FrameTest uses the fixture's device, while the global test makes its own context and goes
 * through InitializeGfxDevice and DestroyGfxDevice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
int gPresentCount = 0;
void CountPresent()
{
    ++gPresentCount;
}

int gContextApiVersion = 2;
// Reports a 64 x 64 context, the size the global test creates, with an API version that the test
// can vary.
bool DescribeTestContext(int& apiVersion, int& width, int& height)
{
    apiVersion = gContextApiVersion;
    width = height = 64;
    return true;
}

std::vector<std::string> gReloadOrder;

// Restores the platform hooks a test changes.
struct PlatformHooksScope
{
    // The hooks are copied when the scope is constructed, so it has to be declared before the
    // first change. The destructor puts them back even when a failed ASSERT leaves the test early.
    GfxDevicePlatform saved = GetGfxDevicePlatform();
    GfxResourceReloadHooks savedReload = GetGfxResourceReloadHooks();
    ~PlatformHooksScope()
    {
        GetGfxDevicePlatform() = saved;
        GetGfxResourceReloadHooks() = savedReload;
    }
};
}

class FrameTest : public GLES20DeviceTest
{
};

TEST_F(FrameTest, BeginEndAndPresent)
{
    PlatformHooksScope scope;
    GetGfxDevicePlatform().presentDisplayFrame = CountPresent;
    gPresentCount = 0;
    EXPECT_FALSE(m_Device->IsInsideFrame());
    m_Device->BeginFrame();
    EXPECT_TRUE(m_Device->IsInsideFrame());
    m_Device->EndFrame();
    EXPECT_FALSE(m_Device->IsInsideFrame());
    m_Device->PresentFrame();
    EXPECT_EQ(gPresentCount, 1);
    EXPECT_TRUE(m_Device->IsValidState());
    EXPECT_TRUE(m_Device->HandleInvalidState());
    EXPECT_TRUE(m_Device->ResetsStatsAtFrameEnd());
}

TEST_F(FrameTest, TileBasedGPUClearsTheDisplayAtFrameStart)
{
    ClearTo(1, 0, 0, 1);
    m_Device->BeginFrame();
    m_Device->EndFrame();
    EXPECT_EQ(ReadPixel(1, 1), (Pixel{255, 0, 0, 255})) << "other GPUs keep the contents";

    GLOverrides overrides;
    // The override has to be in place before RecreateDevice, so that the new device is set up
    // under this renderer name.
    overrides.SetString(GL_RENDERER, "PowerVR SGX 543");
    RecreateDevice();
    ClearTo(1, 0, 0, 1);
    m_Device->BeginFrame();
    // Read before EndFrame: BeginFrame itself has to have replaced the red with opaque black.
    EXPECT_EQ(ReadPixel(1, 1), (Pixel{0, 0, 0, 255}));
    m_Device->EndFrame();
}

TEST_F(FrameTest, TileBasedGPUClearsDiscardedTargetsWhenEntered)
{
    GLOverrides overrides;
    overrides.SetString(GL_RENDERER, "Mali-400 MP");
    RecreateDevice();
    RenderSurfaceHandle color =
        m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, kDepthFormat16, 0);
    m_Device->SetRenderTargets(1, &color, depth, 0, 0);
    ClearTo(0, 1, 0, 1);
    // The clear is expected on entry, so the test leaves the target and sets it again; by then the
    // green has to be opaque black.
    m_Device->DiscardContents(color);
    RenderSurfaceHandle none;
    m_Device->SetRenderTargets(1, &none, RenderSurfaceHandle(), -1, 0);
    m_Device->SetRenderTargets(1, &color, depth, 0, 0);
    EXPECT_EQ(ReadPixel(4, 4), (Pixel{0, 0, 0, 255}));
    // Leave the surfaces before destroying them, so that no bound target is destroyed.
    m_Device->SetRenderTargets(1, &none, RenderSurfaceHandle(), -1, 0);
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(FrameTest, FramebufferDepthFormatFromTheDepthBits)
{
    struct Case { GLint bits; int format; };
    const Case cases[] = {{0, 0}, {16, 1}, {24, 2}, {32, 2}};
    for (const Case& c : cases)
    {
        // The override lasts for one round of the loop, and the format is queried anew under it.
        GLOverrides overrides;
        overrides.SetInteger(GL_DEPTH_BITS, c.bits);
        m_Device->QueryFramebufferDepthFormat();
        EXPECT_EQ(m_Device->GetFramebufferDepthFormat(), c.format) << c.bits;
    }
}

TEST_F(FrameTest, LostContextDropsGLObjectsAndRenderingGoesOn)
{
    PlatformHooksScope scope;
    GfxResourceReloadHooks& hooks = GetGfxResourceReloadHooks();
    hooks.reloadTextures = [] { gReloadOrder.push_back("textures"); };
    hooks.reloadShaders = [] { gReloadOrder.push_back("shaders"); };
    hooks.releaseRenderTextures = [] { gReloadOrder.push_back("render textures"); };
    gReloadOrder.clear();

    RasterState noCulling;
    noCulling.cullMode = kCullOff;
    auto drawFullScreenQuad = [this] {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateVertex(-1, -1, 0);
        m_Device->ImmediateVertex(1, -1, 0);
        m_Device->ImmediateVertex(1, 1, 0);
        m_Device->ImmediateVertex(-1, 1, 0);
        m_Device->ImmediateEnd();
    };
    m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
    // This draw makes the device build GL objects in the first context, among them the quad index
    // buffer, so there is something to lose.
    drawFullScreenQuad();

    // The context is lost; the shell makes a new one and tells the device.
    glDeleteProgram(m_Program);
    // The old name means nothing in the next context. The program is deleted while its own context
    // still exists and is built again once the new one is current.
    m_Program = 0;
    m_Context.Destroy();
    ASSERT_TRUE(m_Context.Create(kSize, kSize));
    m_Program = CreateColorProgram();
    {
        GLCallRecorder gl;
        // The new context is already current. GL names count only in the context that made them,
        // so deleting the old ones here could hit new objects that happen to have the same
        // numbers.
        m_Device->ReleaseAllResources();
        EXPECT_EQ(gl.Count("glDeleteBuffers"), 0) << "names of the lost context are forgotten, not deleted";
        EXPECT_EQ(gl.Count("glDeleteFramebuffers"), 0);
    }
    EXPECT_EQ(gReloadOrder, (std::vector<std::string>{"textures", "shaders", "render textures"}));
    EXPECT_EQ(m_Device->GetRenderSurfaces().GetCachedFramebufferCount(), 0u);

    // A new context starts from GL's default state, so program, viewport and raster state have to
    // be sent again. The raster state is also created anew instead of reusing the earlier one.
    m_Device->UseGLProgram(m_Program);
    m_Device->SetViewport(0, 0, kSize, kSize);
    m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
    ClearTo(0, 0, 0, 1);
    m_Device->ImmediateColor(0, 1, 0, 1);
    drawFullScreenQuad();
    EXPECT_EQ(ReadPixel(30, 30), (Pixel{0, 255, 0, 255})) << "the quad index buffer was made again";

    // Render targets have to work after the loss too: the framebuffer cache is empty, so the
    // framebuffer for this pair is built from scratch.
    RenderSurfaceHandle color =
        m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, kDepthFormat16, 0);
    m_Device->SetRenderTargets(1, &color, depth, 0, 0);
    ClearTo(0, 0, 1, 1);
    EXPECT_EQ(ReadPixel(2, 2), (Pixel{0, 0, 255, 255}));
    RenderSurfaceHandle none;
    m_Device->SetRenderTargets(1, &none, RenderSurfaceHandle(), -1, 0);
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(FrameTest, FrameStatistics)
{
    // A reference, so the checks below see what resetting and restoring do to the device's own
    // figures.
    GfxDeviceStats& stats = m_Device->GetFrameStats();
    stats.counters.drawCalls = 7;
    stats.counters.triangles = 70;
    m_Device->SaveFrameStats();
    m_Device->ResetFrameStats();
    EXPECT_EQ(stats.counters.drawCalls, 0);
    EXPECT_EQ(stats.screenWidth, 64) << "screen figures are not counters";
    m_Device->RestoreFrameStats();
    EXPECT_EQ(stats.counters.drawCalls, 7);
    EXPECT_EQ(stats.counters.triangles, 70);

    m_Device->BeginFrameStats();
    EXPECT_TRUE(stats.intervalRunning);
    m_Device->EndFrameStats();
    const double first = stats.intervalTotal;
    // Ending twice does not move the start. With ends at t1 and t2 after it, the total is t1 + t2,
    // and as t2 >= t1 that is at least 2 * t1.
    m_Device->EndFrameStats();
    EXPECT_FALSE(stats.intervalRunning);
    EXPECT_GE(stats.intervalTotal, 2 * first) << "the second interval is measured from the same start";
}

TEST(GfxDeviceGlobalTests, InitializeMakesTheOneDevice)
{
    // Declared before the context, so the hooks are restored last, after the context is gone.
    PlatformHooksScope scope;
    EGLTestContext context;
    ASSERT_TRUE(context.Create(64, 64));
    GfxDevicePlatform& platform = GetGfxDevicePlatform();

    platform.describeContext = nullptr;
    EXPECT_FALSE(InitializeGfxDevice()) << "no shell context";
    platform.describeContext = DescribeTestContext;
    // A version other than 2 is refused, and the failed attempt must not leave a device behind.
    gContextApiVersion = 3;
    EXPECT_FALSE(InitializeGfxDevice());
    EXPECT_FALSE(IsGfxDeviceCreated());

    gContextApiVersion = 2;
    ASSERT_TRUE(InitializeGfxDevice());
    ASSERT_TRUE(IsGfxDeviceCreated());
    GfxDevice& device = GetGfxDevice();
    EXPECT_EQ(device.GetRenderer(), kGfxRendererOpenGLES20);
    EXPECT_TRUE(device.UsesOpenGLTextureCoords());
    EXPECT_FALSE(device.UsesHalfTexelOffset());

    {
        AutoGfxDeviceBeginEndFrame frame;
        EXPECT_TRUE(frame.GetSuccess());
        EXPECT_TRUE(device.IsInsideFrame());
        {
            AutoGfxDeviceBeginEndFrame nested;
            EXPECT_TRUE(device.IsInsideFrame());
        }
        EXPECT_TRUE(device.IsInsideFrame()) << "only the guard that began the frame ends it";
    }
    EXPECT_FALSE(device.IsInsideFrame());

    const TextureID first = device.CreateTextureID();
    EXPECT_GT(first, 0);
    EXPECT_EQ(device.CreateTextureID(), first + 1);

    Matrix4x4f projection;
    projection.SetPerspective(60, 1.5f, 0.3f, 100);
    const Matrix4x4f gpu = GetGPUProjectionMatrix(device, projection, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gpu[i], projection[i]) << "OpenGL texture coordinates need no change";
    // The context lives until the end of the test, so it is still there while the device is
    // destroyed.
    DestroyGfxDevice();
    EXPECT_FALSE(IsGfxDeviceCreated());
}

TEST(GfxDeviceGlobalTests, DepthFormatFromBits)
{
    struct Case { int bits; int format; };
    // The edges matter here: negative counts act like 0, 1 to 16 bits give format 1, and 17 is the
    // first count to give format 2.
    const Case cases[] = {{-4, 0}, {0, 0}, {1, 1}, {16, 1}, {17, 2}, {24, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(DepthBufferFormatFromBits(c.bits), c.format) << c.bits;
}
