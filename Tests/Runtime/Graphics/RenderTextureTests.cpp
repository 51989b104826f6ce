/*
 * Tests RenderTexture on the ES 2 device: creation checks, shrinking of large sizes, rendering and
 * screen grabs, viewports, release and memory estimates. Tests take their textures from
 * NewRenderTexture, and the fixture destroys them before the device goes. A texture gets its GL
 * objects only on Create or when first made active, so its shape is set before that. Error paths
 * are checked by capturing the log, pixels by reading the texture back. Two tests replace the
 * device, and do so before making any texture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
class RenderTextureTest : public GraphicsTest
{
protected:
    // The result is awake but not yet created on the device, so a test can still change its size,
    // depth or dimension. The fixture keeps the pointer and destroys the object, so a test must
    // not destroy it itself.
    RenderTexture* NewRenderTexture(int width, int height)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(4);
        m_Textures.push_back(texture);
        return texture;
    }
    void TearDown() override
    {
        // Releasing a texture that is still active logs an error, so the back buffer is made
        // active first. The textures then go while the device still exists, as the base tear-down
        // destroys it.
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : m_Textures)
            DestroyObjectByInstanceID(texture->GetInstanceID());
        GraphicsTest::TearDown();
    }
    std::vector<RenderTexture*> m_Textures;
};

// A device that refuses every render-target configuration, whatever its size.
class RefusingDevice : public GfxDeviceGLES20
{
public:
    // Shrinking the request never helps here, which drives the halving in Create down to its lower
    // limit.
    bool IsRenderTargetConfigValid(int, int) override { return false; }
};
}

TEST_F(RenderTextureTest, CreateChecksTheRequestInOrder)
{
    // With a limit of 64 the 256 x 128 cube is both misshapen and too large; that the shape
    // message is expected shows which check runs first. The 300 x 300 request fails outright,
    // although three halvings would bring it to 37, unlike the power-of-two size in the next test.
    gGraphicsCaps.maxRenderTextureSize = 64;
    struct Case { int width, height, dimension; const char* message; };
    const Case cases[] = {
        {0, 16, kTexDim2D, "RenderTexture.Create failed: width & height must be larger than 0"},
        {256, 128, kTexDimCUBE, "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {300, 300, kTexDim2D, "RenderTexture.Create failed: requested size is too large."},
    };
    for (const Case& c : cases)
    {
        RenderTexture* texture = NewRenderTexture(16, 16);
        texture->SetWidth(c.width); // after the awake step, which makes sizes at least 1
        texture->SetHeight(c.height);
        texture->SetDimension(c.dimension);
        // A new capture for each case, opened after the setters, so only messages from this Create
        // call can match.
        TestLogCapture log;
        EXPECT_FALSE(texture->Create()) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << testing::PrintToString(log.GetMessages());
        EXPECT_FALSE(texture->IsCreated());
    }
}

TEST_F(RenderTextureTest, TooLargeSizesAreHalvedUntilTheDeviceAccepts)
{
    gGraphicsCaps.maxRenderTextureSize = 1024;
    // Only the width is over the limit, yet both sides are halved to keep the proportions: 2048 x
    // 512 becomes 1024 x 256 in one step.
    RenderTexture* texture = NewRenderTexture(2048, 512);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(texture->GetWidth(), 1024);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 1024);
    // The counter matches this one texture because no other is created in the test; Release must
    // bring it back to exactly 0.
    EXPECT_EQ(GetGfxDevice().GetFrameStats().renderTextureBytes, texture->GetExtraMemoryUsage());
    texture->Release();
    EXPECT_EQ(GetGfxDevice().GetFrameStats().renderTextureBytes, 0);
}

TEST_F(RenderTextureTest, HalvingEndsWhenTheDeviceRefusesForAnotherReason)
{
    // The device is exchanged before the texture is made, so the texture never deals with two
    // devices.
    DestroyGfxDevice();
    SetGfxDevice(new RefusingDevice()); // destroyed by the fixture's tear-down
    RenderTexture* texture = NewRenderTexture(64, 64);
    TestLogCapture log;
    EXPECT_FALSE(texture->Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: requested size is too large."));
    // The sizes tried are 64, 32, 16, 8 and 4. The texture keeps the last one even though Create
    // failed.
    EXPECT_EQ(texture->GetWidth(), 4) << "never below 4";
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(RenderTextureTest, RenderedPixelsReadBackFromTheTexture)
{
    RenderTexture* texture = NewRenderTexture(16, 8);
    // Has to precede SetActive, which creates the texture; after that a depth change is refused.
    texture->SetDepthFormat(0);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, color, 1.0f, 0);
    // Ends rendering to the texture before it is read back.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    const std::vector<uint8_t> pixels = ReadTexture(texture->GetTextureID(), 16, 8);
    // Compares whole texels of four bytes. Clear values of 0 and 1 map exactly to 0 and 255, so no
    // tolerance is needed.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4),
                  (std::vector<uint8_t>{0, 255, 0, 255}))
            << "texel " << i / 4;
}

// A grab from the screen takes the part of its rectangle on the screen into the texture's
// corner; a rectangle wholly off the screen copies nothing and leaves GL without an error.
TEST_F(RenderTextureTest, GrabbingClipsTheRectangleToTheScreen)
{
    // The texture is cleared to green and the screen to blue, so a blue texel can only have come
    // from a grab.
    RenderTexture* texture = NewRenderTexture(16, 8);
    texture->SetDepthFormat(0);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, green, 1.0f, 0);
    RenderTexture::SetActive(nullptr);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, blue, 1.0f, 0);
    // GL can hold several error flags and glGetError clears one per call, so it is called until
    // none is left. Otherwise an older error would be blamed on the first grab.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    struct Case { int x, y, width, height; };
    // The first three end left of or below the screen, for example x from -20 to -12 or y from -9
    // to -1. The last two start on the screen but have a negative width or height.
    const Case offScreen[] = {{-20, 0, 8, 8}, {0, -9, 16, 8}, {-3, -3, 2, 2}, {0, 0, -4, 8}, {0, 0, 16, -1}};
    for (const Case& c : offScreen)
    {
        texture->GrabPixels(c.x, c.y, c.width, c.height);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.x << " " << c.y << " " << c.width << " " << c.height;
    }
    // One read after all five grabs is enough, since any of them that copied something would have
    // left blue behind.
    std::vector<uint8_t> pixels = ReadTexture(texture->GetTextureID(), 16, 8);
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4), (std::vector<uint8_t>{0, 255, 0, 255}))
            << "texel " << i / 4 << " changed by a grab that copies nothing";

    // Four columns and two rows lie off the screen: the texture's lower left 8 x 4 turns blue.
    texture->GrabPixels(-4, -2, 12, 6);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    pixels = ReadTexture(texture->GetTextureID(), 16, 8);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 16; ++column)
        {
            // Row 0 is the bottom row, as GL reads it. Column 7 of row 3, the last blue texel,
            // starts at byte (3 * 16 + 7) * 4 = 220.
            const size_t i = size_t(row * 16 + column) * 4;
            const std::vector<uint8_t> expected =
                column < 8 && row < 4 ? std::vector<uint8_t>{0, 0, 255, 255} : std::vector<uint8_t>{0, 255, 0, 255};
            ASSERT_EQ(std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4), expected) << column << ", " << row;
        }
}

// The device's screen figures come from the surface the platform describes, so going back to
// the back buffer restores its whole viewport (not the figures' 64 x 64 defaults).
TEST_F(RenderTextureTest, TheBackBufferGetsTheWholeScreenViewport)
{
    // The size is read when the device is initialised, so the old device goes and the callback is
    // replaced before a new one is made. Unequal sides would show up swapped figures.
    DestroyGfxDevice();
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = 96;
        height = 40;
        return true;
    };
    ASSERT_TRUE(InitializeGfxDevice());
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    EXPECT_EQ(stats.screenWidth, 96);
    EXPECT_EQ(stats.screenHeight, 40);
    // 12 bytes for each pixel, 46080 in all.
    EXPECT_EQ(stats.screenBytes, 96 * 40 * 12);
    EXPECT_EQ(GetGfxDevice().GetSavedFrameStats().screenWidth, 96);
    RenderTexture* texture = NewRenderTexture(16, 8);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    int viewport[4] = {};
    GetGfxDevice().GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{0, 0, 16, 8}));
    RenderTexture::SetActive(nullptr);
    GetGfxDevice().GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{0, 0, 96, 40}));
    // A rotated surface brings its size along.
    GetGfxDevice().SetScreenSize(40, 96);
    // The viewport is checked on returning to the back buffer, so the texture is made active and
    // left once more after the size change.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    RenderTexture::SetActive(nullptr);
    GetGfxDevice().GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{0, 0, 40, 96}));
}

TEST_F(RenderTextureTest, CreatedTexturesRefuseShapeChanges)
{
    RenderTexture* texture = NewRenderTexture(32, 32);
    ASSERT_TRUE(texture->Create());
    TestLogCapture log;
    // A refused change logs a message and leaves the old value: the width stays 32.
    texture->SetWidth(64);
    EXPECT_TRUE(log.Contains("Resizing of render texture that is loaded not supported!"));
    EXPECT_EQ(texture->GetWidth(), 32);
    texture->SetDepthFormat(1);
    EXPECT_TRUE(log.Contains("Setting depth of render texture that is loaded not supported!"));
    // Refused for its value and not for the texture being created, hence a different message.
    texture->SetAntiAliasing(3);
    EXPECT_TRUE(log.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    // The log already holds the three messages above, so silence is checked by its size staying
    // the same.
    const size_t before = log.Size();
    texture->SetAntiAliasing(1);
    texture->SetDimension(kTexDim2D);
    EXPECT_EQ(log.Size(), before) << "the current values are accepted silently";
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureForgetsIt)
{
    // Covers both ways to lose the active texture: ReleaseAll switches to the back buffer first
    // and logs nothing, while Release on the texture itself logs the error. Both must leave no
    // active texture.
    RenderTexture* texture = NewRenderTexture(16, 16);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    {
        TestLogCapture log;
        RenderTexture::ReleaseAll();
        EXPECT_FALSE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"))
            << "the back buffer is made active first";
        EXPECT_FALSE(texture->IsCreated());
        EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    }
    // Activating the released texture creates it again, which sets up the second half. The first
    // capture has ended with its block, so the two logs stay apart.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    TestLogCapture log;
    texture->Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_F(RenderTextureTest, DepthFormatsAreNormalisedOnAwake)
{
    // A width of 30 is not a power of two, and plain ES 2 samples such textures only with clamped
    // wrapping.
    RenderTexture* texture = NewRenderTexture(30, 16);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp) << "non-power-of-two";
    texture->SetColorFormat(kRTFormatDepth);
    texture->SetMipMap(true);
    // The mip map flag is accepted when set and dropped by the awake step, because the colour
    // format is now a depth format.
    texture->AwakeFromLoad(0);
    EXPECT_FALSE(texture->HasMipMap());
    texture->ApplySettings();
    EXPECT_EQ(texture->GetAnisoLevel(), 0);
    // 4 bytes of colour and 4 of depth per pixel make 524288 bytes.
    EXPECT_EQ(EstimateRenderTextureSize(256, 256, 1, kRTFormatARGB32, 2, kTexDim2D, false), 256 * 256 * 8);
    // A cube counts six faces: 16 * 16 * 4 = 1024 bytes each, 6144 in all, with no depth.
    EXPECT_EQ(EstimateRenderTextureSize(16, 16, 1, kRTFormatARGB32, 0, kTexDimCUBE, false), 16 * 16 * 4 * 6);
}

TEST_F(RenderTextureTest, TheMemoryEstimateCountsEverySampleAndSaturates)
{
    struct Case { int size, colorFormat, depthFormat, antiAliasing, bytes; };
    const Case cases[] = {
        // (256 x 256 x 4 colour + 256 x 256 x 4 depth) x 4 samples.
        {256, kRTFormatARGB32, 2, 4, 2097152},
        // 4096 x 4096 x 16 x 8 samples is 2^31, one more than an int holds.
        {4096, kRTFormatARGBFloat, 0, 8, 2147483647},
    };
    for (const Case& c : cases)
    {
        // The texture is never created, so the estimate comes from its settings alone and the 4096
        // case allocates no such memory.
        RenderTexture* texture = NewRenderTexture(c.size, c.size);
        texture->SetColorFormat(c.colorFormat);
        texture->SetDepthFormat(c.depthFormat);
        texture->SetAntiAliasing(c.antiAliasing);
        EXPECT_EQ(texture->GetExtraMemoryUsage(), c.bytes) << c.size;
    }
}
