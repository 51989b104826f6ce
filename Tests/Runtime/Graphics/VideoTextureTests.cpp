#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/VideoTexture.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
// A video texture whose frames are a counter's value in every texel.
class CountingVideoTexture : public BaseVideoTexture
{
public:
    CountingVideoTexture() : BaseVideoTexture(kMemTexture, kCreateObjectDefault) {}
    void UpdateVideoFrame() override
    {
        ++frames;
        if (GetImageBuffer() == nullptr)
            return;
        for (int i = 0; i < GetBufferWidth() * GetBufferHeight(); ++i)
            GetImageBuffer()[i] = 0xFF000000u | uint32_t(frames);
        UploadTextureData();
    }
    int frames = 0;
};

class VideoTextureTest : public GraphicsTest
{
};
}

TEST_F(VideoTextureTest, PowerOfTwoDevicesGetAPaddedBufferAndAUVScale)
{
    gGraphicsCaps.npot = 0;
    CountingVideoTexture video;
    video.InitVideoMemory(640, 480);
    EXPECT_EQ(video.GetTextureWidth(), 1024);
    EXPECT_EQ(video.GetTextureHeight(), 512);
    EXPECT_EQ(video.GetBufferWidth(), 641);
    EXPECT_EQ(video.GetBufferHeight(), 481);
    EXPECT_FLOAT_EQ(video.GetUVScaleX(), 0.625f);
    EXPECT_FLOAT_EQ(video.GetUVScaleY(), 0.9375f);

    // The last column and row are copied into the padding before the upload.
    video.GetImageBuffer()[639] = 7;
    video.GetImageBuffer()[479 * 641 + 3] = 9;
    video.UploadTextureData();
    EXPECT_EQ(video.GetImageBuffer()[640], 7u);
    EXPECT_EQ(video.GetImageBuffer()[480 * 641 + 3], 9u);
    EXPECT_TRUE(video.DidUpdateThisFrame());
}

// A frame size the buffer cannot hold is refused and leaves no buffer: the last frame's, kept
// under the new sizes, was written past its end by the next frame.
TEST_F(VideoTextureTest, ARefusedFrameSizeLeavesNoBuffer)
{
    gGraphicsCaps.npot = 2;
    struct Case { int width, height; };
    const Case cases[] = {{0, 0}, {-4, 16}, {40000, 40000}};
    for (const Case& c : cases)
    {
        CountingVideoTexture video;
        video.InitVideoMemory(64, 64);
        ASSERT_NE(video.GetImageBuffer(), nullptr);
        video.InitVideoMemory(c.width, c.height);
        EXPECT_EQ(video.GetImageBuffer(), nullptr) << c.width << " x " << c.height;
        video.UpdateVideoFrame();
        video.UploadTextureData();
    }
}

TEST_F(VideoTextureTest, FullNonPowerOfTwoSupportNeedsNoPadding)
{
    gGraphicsCaps.npot = 2;
    CountingVideoTexture video;
    video.InitVideoMemory(640, 480);
    EXPECT_EQ(video.GetTextureWidth(), 640);
    EXPECT_EQ(video.GetBufferWidth(), 640);
    EXPECT_EQ(video.GetBufferHeight(), 480);
    EXPECT_FLOAT_EQ(video.GetUVScaleX(), 1.0f);
}

TEST_F(VideoTextureTest, OnlyPlayingTexturesAreAskedForFramesAndTheyReachTheDevice)
{
    CountingVideoTexture video;
    video.InitVideoMemory(4, 4);
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(video.frames, 0);
    EXPECT_FALSE(video.DidUpdateThisFrame());
    video.Play();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(video.frames, 1);
    EXPECT_TRUE(video.DidUpdateThisFrame());
    // ARGB32 texels 0xFF000001 are bytes 01 00 00 FF: alpha 1, red 0, green 0, blue 255.
    const std::vector<uint8_t> pixels = ReadTexture(video.GetTextureID(), 4, 4);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{0, 0, 255, 1}));
    BaseVideoTexture::PauseVideoTextures();
    EXPECT_FALSE(video.IsPlaying());

    video.SetReadable(false);
    EXPECT_TRUE(video.IsReadable()) << "the base refuses to turn readability off";
}
