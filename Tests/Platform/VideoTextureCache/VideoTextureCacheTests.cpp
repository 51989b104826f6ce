#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Platform/VideoTextureCache/VideoTextureCache.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
using Texel = std::array<uint8_t, 4>;

// A BGRA frame whose every pixel differs: (x, y) holds blue x*16+1, green y*16+2, red seed, alpha 255.
std::vector<uint8_t> MakeFrame(int width, int height, uint8_t seed, int bytesPerRow = 0)
{
    const int stride = bytesPerRow != 0 ? bytesPerRow : width * 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = pixels.data() + y * stride + x * 4;
            p[0] = static_cast<uint8_t>(x * 16 + 1);
            p[1] = static_cast<uint8_t>(y * 16 + 2);
            p[2] = seed;
            p[3] = 255;
        }
    return pixels;
}

// The texture's pixels as RGBA, read back through a framebuffer, rows in upload order.
std::vector<Texel> ReadTexture(unsigned texture, int width, int height)
{
    unsigned framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<unsigned>(GL_FRAMEBUFFER_COMPLETE));
    std::vector<Texel> texels(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return texels;
}

// What the frame's BGRA pixels are in RGBA order.
std::vector<Texel> Expected(const std::vector<uint8_t>& bgra, int width, int height, int bytesPerRow = 0)
{
    const int stride = bytesPerRow != 0 ? bytesPerRow : width * 4;
    std::vector<Texel> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = bgra.data() + y * stride + x * 4;
            texels.push_back({p[2], p[1], p[0], p[3]});
        }
    return texels;
}

class VideoTextureCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Context.Create(16, 16))
            GTEST_SKIP() << "no EGL context";
        int status = 1;
        m_Cache = VideoTextureCache::Create(status);
        ASSERT_NE(m_Cache, nullptr);
        EXPECT_EQ(status, kVideoTextureSuccess);
    }

    std::unique_ptr<VideoTexture> Upload(const std::vector<uint8_t>& pixels, int width, int height, int& status,
                                         int bytesPerRow = 0)
    {
        const VideoImageBuffer image{pixels.data(), width, height, bytesPerRow};
        return m_Cache->CreateTextureFromImage(image, width, height, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, status);
    }

    EGLTestContext m_Context;
    std::unique_ptr<VideoTextureCache> m_Cache;
};

TEST_F(VideoTextureCacheTest, FramesOfOneSizeReuseTheirTextureAndAnotherSizeGetsItsOwnUntilAFlush)
{
    int status = 1;
    const std::vector<uint8_t> first = MakeFrame(4, 3, 10);
    std::unique_ptr<VideoTexture> texture = Upload(first, 4, 3, status);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(status, kVideoTextureSuccess);
    EXPECT_EQ(texture->Target(), static_cast<unsigned>(GL_TEXTURE_2D));
    const unsigned name = texture->Name();
    EXPECT_NE(name, 0u);
    EXPECT_EQ(ReadTexture(name, 4, 3), Expected(first, 4, 3));

    // The player's order: release, flush, next frame.
    texture.reset();
    m_Cache->Flush();
    const std::vector<uint8_t> second = MakeFrame(4, 3, 200);
    texture = Upload(second, 4, 3, status);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), name) << "a frame of the same size reuses the texture";
    EXPECT_EQ(ReadTexture(name, 4, 3), Expected(second, 4, 3));

    // Another size: a texture of its own, while the first size's stays until a flush drops it.
    texture.reset();
    m_Cache->Flush();
    const std::vector<uint8_t> wide = MakeFrame(6, 2, 77);
    texture = Upload(wide, 6, 2, status);
    ASSERT_NE(texture, nullptr);
    const unsigned wideName = texture->Name();
    EXPECT_NE(wideName, name);
    EXPECT_EQ(ReadTexture(wideName, 6, 2), Expected(wide, 6, 2));
    EXPECT_TRUE(glIsTexture(name));

    texture.reset();
    m_Cache->Flush();
    EXPECT_FALSE(glIsTexture(name)) << "the size the video left is deleted";
    EXPECT_TRUE(glIsTexture(wideName)) << "the size still in use is kept";
    texture = Upload(wide, 6, 2, status);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), wideName);
}

TEST_F(VideoTextureCacheTest, PaddedRowsAndPartOfTheImageAreRead)
{
    int status = 1;
    const std::vector<uint8_t> padded = MakeFrame(3, 2, 40, 16);
    const VideoImageBuffer image{padded.data(), 3, 2, 16};
    std::unique_ptr<VideoTexture> texture =
        m_Cache->CreateTextureFromImage(image, 2, 2, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, status);
    ASSERT_NE(texture, nullptr);
    const std::vector<Texel> all = Expected(padded, 3, 2, 16);
    EXPECT_EQ(ReadTexture(texture->Name(), 2, 2), (std::vector<Texel>{all[0], all[1], all[3], all[4]}));
}

TEST_F(VideoTextureCacheTest, BadRequestsGiveNoTextureAndTheirStatus)
{
    const std::vector<uint8_t> frame = MakeFrame(4, 4, 1);
    struct Case
    {
        const uint8_t* pixels;
        int width, height, bytesPerRow;
        unsigned format, internalFormat, type;
        int status;
    } cases[] = {
        {nullptr, 4, 4, 0, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, kVideoTextureInvalidArgument},
        {frame.data(), 5, 4, 0, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, kVideoTextureInvalidArgument},
        {frame.data(), 4, 0, 0, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, kVideoTextureInvalidArgument},
        {frame.data(), 4, 4, 8, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, kVideoTextureInvalidArgument},
        {frame.data(), 4, 4, 0, GL_RGB, GL_RGBA, GL_UNSIGNED_BYTE, kVideoTextureUnsupportedFormat},
        {frame.data(), 4, 4, 0, GL_BGRA_EXT, GL_LUMINANCE, GL_UNSIGNED_BYTE, kVideoTextureUnsupportedFormat},
        {frame.data(), 4, 4, 0, GL_BGRA_EXT, GL_RGBA, GL_FLOAT, kVideoTextureUnsupportedFormat},
    };
    for (const Case& c : cases)
    {
        int status = 0;
        const VideoImageBuffer image{c.pixels, 4, 4, c.bytesPerRow};
        EXPECT_EQ(m_Cache->CreateTextureFromImage(image, c.width, c.height, c.format, c.internalFormat, c.type, status),
                  nullptr);
        EXPECT_EQ(status, c.status) << c.width << "x" << c.height << " format 0x" << std::hex << c.format;
    }
}

TEST_F(VideoTextureCacheTest, ACacheServesOnlyTheContextItWasMadeFor)
{
    EGLTestContext other;
    ASSERT_TRUE(other.Create(8, 8));
    int status = 0;
    const std::vector<uint8_t> frame = MakeFrame(2, 2, 5);
    EXPECT_EQ(Upload(frame, 2, 2, status), nullptr);
    EXPECT_EQ(status, kVideoTextureWrongContext);
    other.Destroy();

    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EXPECT_EQ(VideoTextureCache::Create(status), nullptr);
    EXPECT_EQ(status, kVideoTextureNoContext);
    ASSERT_TRUE(m_Context.MakeCurrent());
    EXPECT_NE(Upload(frame, 2, 2, status), nullptr);

    EGLTestContext gles1;
    ASSERT_TRUE(gles1.Create(8, 8, 24, 1));
    EXPECT_EQ(VideoTextureCache::Create(status), nullptr);
    EXPECT_EQ(status, kVideoTextureUnsupportedContext);
    gles1.Destroy();
    ASSERT_TRUE(m_Context.MakeCurrent());
}
}
