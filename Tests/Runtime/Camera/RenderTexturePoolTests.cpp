/*
 * Borrows textures from a render texture pool on a headless OpenGL ES device and checks which
 * texture a request gets, what a reused one keeps, when idle ones are destroyed and which requests
 * give null. Tests borrow mostly through the fixture's Get and give back through
 * ReleaseTempBuffer, after which UpdateFrame ages the texture. Each test has its own device and
 * pool, and the process-wide colour space is put back afterwards.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorSpace.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
class RenderTexturePoolTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test asks the pool for a
    // texture without a device. TearDown still runs.
    void SetUp() override { ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context"; }
    void TearDown() override
    {
        m_Pool.ReleaseAll();
        SetActiveColorSpace(m_SavedColorSpace);
    }

    // Two calls with the same arguments are equal requests, which reuse depends on; a test passes
    // just the arguments it is about.
    RenderTexture* Get(int width = 64, int height = 64, int options = 0, int readWrite = 0, int antiAliasing = 1)
    {
        return m_Pool.GetTempBuffer(width, height, 0, kRTFormatDefault, options, readWrite, antiAliasing);
    }

    // Declared before the pool, so the device is constructed first and destroyed last, and
    // outlives the pool's textures.
    MesaDevice m_Device{64, 64};
    RenderTexturePool m_Pool;
    int m_SavedColorSpace = GetActiveColorSpace();
};
}

TEST_F(RenderTexturePoolTest, TexturesAreNamedInOrderAndReusedOldestFirst)
{
    RenderTexture* first = Get();
    RenderTexture* second = Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(std::string(first->GetName()), "TempBuffer 1");
    EXPECT_EQ(std::string(second->GetName()), "TempBuffer 2");

    // Moves four sampling settings off the values expected below, so the checks after reuse prove
    // that the pool resets them.
    first->SetFilterMode(kTexFilterNearest);
    first->SetAnisoLevel(5);
    first->SetMipMapBias(2.0f);
    first->SetWrapMode(kTexWrapRepeat);
    m_Pool.ReleaseTempBuffer(first);
    m_Pool.ReleaseTempBuffer(second);
    RenderTexture* again = Get();
    EXPECT_EQ(again, first) << "the texture released first comes back first";
    EXPECT_EQ(again->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(again->GetAnisoLevel(), 1);
    EXPECT_EQ(again->GetMipMapBias(), 0.0f);
    EXPECT_EQ(again->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(Get(), second);
    EXPECT_NE(Get(32, 64), nullptr);
    // The 32 x 64 texture of the line above is still lent out, so this call makes another one: 1
    // and 2 are the 64 x 64 pair, 3 and 4 the 32 x 64 pair.
    EXPECT_EQ(std::string(Get(32, 64)->GetName()), "TempBuffer 4") << "another size makes new textures";
}

TEST_F(RenderTexturePoolTest, GivenBackTexturesLiveFifteenFrameUpdates)
{
    RenderTexture* texture = Get();
    // The ID is taken while the texture lives; looking it up later tells whether it was destroyed
    // without touching a dangling pointer.
    const int instanceID = texture->GetInstanceID();
    m_Pool.ReleaseTempBuffer(texture);
    for (int frame = 0; frame < RenderTexturePool::kUnusedFramesBeforeDestroy; ++frame)
        m_Pool.UpdateFrame();
    EXPECT_NE(Object::IDToPointer(instanceID), nullptr);
    m_Pool.UpdateFrame();
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr) << "destroyed by the 16th update";

    RenderTexture* taken = Get();
    const int takenID = taken->GetInstanceID();
    // 20 updates are more than the 16 that destroyed the returned texture above.
    for (int frame = 0; frame < 20; ++frame)
        m_Pool.UpdateFrame();
    EXPECT_NE(Object::IDToPointer(takenID), nullptr) << "a texture lent out is never aged";
}

TEST_F(RenderTexturePoolTest, RequestsThatCannotBeMetGiveNone)
{
    struct Case { int width; int height; int options; int antiAliasing; };
    // In turn: a cubemap that is not square, one of side 48 (side 64 works below), sample counts
    // 3, 16 and 0, and a cubemap of width -1.
    const Case cases[] = {
        {64, 32, kTempBufferCubemap, 1}, {48, 48, kTempBufferCubemap, 1}, {64, 64, 0, 3},
        {64, 64, 0, 16},                 {64, 64, 0, 0},                  {-1, 64, kTempBufferCubemap, 1},
    };
    TestLogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.width, c.height, c.options, 0, c.antiAliasing), nullptr)
            << c.width << " x " << c.height << " options " << c.options << " aa " << c.antiAliasing;
    EXPECT_EQ(Get(-1, 100), nullptr) << "no current camera";
    // The refusals are silent: callers learn of them from the null result, not from the log.
    EXPECT_EQ(log.ErrorCount(), 0);
    RenderTexture* cube = Get(64, 64, kTempBufferCubemap);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), kTexDimCUBE);
}

TEST_F(RenderTexturePoolTest, MinusOneTakesTheCurrentCamerasSize)
{
    GameObject* object = NewGameObject("camera", {Camera::kClassID});
    RenderManager& manager = GetRenderManager();
    const Rectf savedWindow = manager.GetWindowRect();
    manager.SetWindowRect(Rectf(0, 0, 320, 480));
    manager.SetCurrentCamera(object->QueryComponent<Camera>());
    RenderTexture* texture = Get(-1, 100);
    // Undone before the checks, because a failing ASSERT_NE leaves the test at once and would skip
    // the cleanup. The camera stops being current before its object is destroyed.
    manager.SetCurrentCamera(nullptr);
    manager.SetWindowRect(savedWindow);
    DestroyGameObject(object);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 320);
    // Only the side given as -1 follows the camera: the width becomes 320, while the height stays
    // 100 although the window is 480 high.
    EXPECT_EQ(texture->GetHeight(), 100);
}

TEST_F(RenderTexturePoolTest, OnlyLentTexturesCanBeGivenBack)
{
    RenderTexture* texture = Get();
    m_Pool.ReleaseTempBuffer(texture);
    TestLogCapture log;
    m_Pool.ReleaseTempBuffer(texture);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
    m_Pool.ReleaseTempBuffer(nullptr);
    // Still the one error of the double release: giving back null logs nothing.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(Get(), texture) << "the double release changed nothing";
}

TEST_F(RenderTexturePoolTest, SRGBRequestsMatchWhatTheTextureStores)
{
    // In gamma space no render texture is sRGB, so sRGB requests share textures.
    SetActiveColorSpace(kGammaColorSpace);
    RenderTexture* gamma = Get(64, 64, 0, 2);
    EXPECT_FALSE(gamma->GetSRGBReadWrite());
    m_Pool.ReleaseTempBuffer(gamma);
    // The request says 2 but the texture stores false. Reuse works only if the pool compares what
    // a new texture would store, not the raw request.
    EXPECT_EQ(Get(64, 64, 0, 2), gamma);

    SetActiveColorSpace(kLinearColorSpace);
    RenderTexture* linear = Get(64, 64, 0, 0);
    EXPECT_TRUE(linear->GetSRGBReadWrite());
    RenderTexture* hdr = m_Pool.GetTempBuffer(64, 64, 0, kRTFormatDefaultHDR, 0, 0, 1);
    ASSERT_NE(hdr, nullptr);
    EXPECT_FALSE(hdr->GetSRGBReadWrite()) << "the HDR default format is never sRGB";
    EXPECT_FALSE(Get(64, 64, 0, 1)->GetSRGBReadWrite());
}

TEST_F(RenderTexturePoolTest, ReuseTakesTheRequestsDiscardMark)
{
    RenderTexture* texture = Get(64, 64, kTempBufferDiscardContents);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->GetCreatedFromScript()) << "a new texture keeps its default mark";
    struct Case { int options; bool marked; };
    // The texture starts unmarked, so each of the three steps flips the mark (true, false, true)
    // and a reuse that left it alone would fail at once.
    const Case cases[] = {{kTempBufferDiscardContents, true}, {0, false}, {kTempBufferDiscardContents, true}};
    for (const Case& c : cases)
    {
        m_Pool.ReleaseTempBuffer(texture);
        // Stops the test if another texture comes back, as the mark check would then not be about
        // reuse.
        ASSERT_EQ(Get(64, 64, c.options), texture);
        EXPECT_EQ(texture->GetCreatedFromScript(), c.marked) << "options " << c.options;
    }
}
