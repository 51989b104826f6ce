/*
 * Uploads small images, and checks both the GL calls that carried them and the pixels that
 * arrived. Uploads either reach GL in their own format, are converted or decoded to RGBA first, or
 * are refused before any image is sent. Several tests change gGraphicsCaps before uploading to
 * choose one of these paths. The other direction is covered too: reading the framebuffer back into
 * images of several formats, with checks on the destination.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/TestConsoleCapture.h"

class TextureUploadTest : public GLES20DeviceTest
{
protected:
    // Reads the texture's level 0 through a framebuffer of its own.
    std::vector<uint8_t> ReadTexture(TextureID texture, int width, int height)
    {
        // OpenGL ES has no call that reads a texture directly, so the texture is attached to a
        // temporary framebuffer and read from there.
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               GLuint(m_Device->GetNativeTexturePointer(texture)), 0);
        // Four bytes per pixel keep each row a multiple of four bytes, so GL's default pack
        // alignment adds no padding. The first row read is the first row uploaded.
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Leaves framebuffer 0 bound, not the one that was bound before the call.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }
};

TEST_F(TextureUploadTest, RGBA32TextureWithMipmapsIsSent)
{
    // 2 x 2 level then the 1 x 1 level; a negative skip count (a script's texture limit) skips none.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9, 7, 7, 7, 7};
    for (const int skip : {0, -1})
    {
        const TextureID texture = m_Device->CreateTextureID();
        GLCallRecorder gl;
        m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), int(pixels.size()), 2, 2, kTexFormatRGBA32, 2, 0,
                                  skip, 0, 0);
        const std::vector<GLCallRecorder::Call> levels = gl.Find("glTexImage2D");
        // The 20 bytes hold 16 for the 2 x 2 level and 4 for the 1 x 1 level.
        ASSERT_EQ(levels.size(), 2u) << skip;
        // In glTexImage2D, argument 1 is the level, 2 the internal format and 3 the width.
        EXPECT_EQ(levels[0].args[1], 0) << skip;
        EXPECT_EQ(levels[1].args[1], 1) << skip;
        EXPECT_EQ(levels[1].args[3], 1) << "the second level is 1 x 1";
        EXPECT_EQ(ReadTexture(texture, 2, 2), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 16)) << skip;
        m_Device->DeleteTexture(texture);
        // Deleting the texture must also remove its identifier from the map.
        EXPECT_EQ(TextureIDMap::Find(texture), nullptr);
    }
}

// A texture already bound on unit 0 while a draw left another unit active: its new pixels must
// reach it, not the texture of the active unit.
TEST_F(TextureUploadTest, AnUploadReachesItsTextureWhicheverUnitIsActive)
{
    const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const std::vector<uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const TextureID first = m_Device->CreateTextureID(), second = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(first, kTexDim2D, red.data(), 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    m_Device->UploadTexture2D(second, kTexDim2D, green.data(), 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    m_Device->SetTexture(0, 0, 0, first, kTexDim2D, 0.0f);
    // Binding the second texture last leaves unit 1 active, so the upload below cannot rely on the
    // first texture being bound there.
    m_Device->SetTexture(0, 1, 1, second, kTexDim2D, 0.0f);

    m_Device->UploadTexture2D(first, kTexDim2D, blue.data(), 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_EQ(ReadTexture(first, 2, 2), blue);
    // Green must survive: an upload to the active unit would have turned this texture blue.
    EXPECT_EQ(ReadTexture(second, 2, 2), green);
}

TEST_F(TextureUploadTest, SkippedAndTooLargeLevelsAreLeftOut)
{
    // Lowers the limit so that small images can be too large.
    gGraphicsCaps.maxTextureSize = 4;
    // One byte per pixel makes the top level 256 bytes. The chain needs 256 + 64 + 16 + 4 + 1 =
    // 341, so 512 is enough.
    std::vector<uint8_t> pixels(CalculateImageSize(16, 16, kTexFormatAlpha8) * 2, 0);
    const TextureID texture = m_Device->CreateTextureID();
    GLCallRecorder gl;
    // Levels 16, 8, 4, 2, 1: skip one, 8 is too large; 4, 2, 1 become GL levels 0, 1, 2.
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), int(pixels.size()), 16, 16, kTexFormatAlpha8, 5, 0, 1,
                              0, 0);
    const std::vector<GLCallRecorder::Call> levels = gl.Find("glTexImage2D");
    ASSERT_EQ(levels.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        // GL levels must start at 0 without gaps, so the first level that fits is renumbered and
        // does not keep its place in the source.
        EXPECT_EQ(levels[i].args[1], i);
        EXPECT_EQ(levels[i].args[3], 4 >> i);
    }
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadTest, RequestsThatCannotBeMetAreRefused)
{
    struct Case { int format; int dataSize; TextureDimension dimension; const char* message; };
    // A 2 x 2 RGBA32 image needs 16 bytes, so 15 is one short. The 64 bytes of the 3D case are
    // enough, which leaves the dimension as the reason for the refusal.
    const Case cases[] = {
        {kTexFormatOpaque38, 4096, kTexDim2D, "cannot be decompressed"},
        {kTexFormatRGBA32, 15, kTexDim2D, "smaller than"},
        {kTexFormatRGBA32, 64, kTexDim3D, "Incorrect texture dimension! (dimension = 3)"},
        {kTexFormatCount, 64, kTexDim2D, "out of range"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data(size_t(c.dataSize), 0);
        const TextureID texture = m_Device->CreateTextureID();
        TestLogCapture log;
        GLCallRecorder gl;
        m_Device->UploadTexture2D(texture, c.dimension, data.data(), c.dataSize, 2, 2, c.format, 1, 0, 0, 0, 0);
        EXPECT_TRUE(log.Contains(c.message)) << c.format << ": " << testing::PrintToString(log.GetMessages());
        EXPECT_EQ(gl.Count("glTexImage2D") + gl.Count("glCompressedTexImage2D"), 0) << c.format;
        // A refused upload must not leave an entry behind, or the identifier would look like a
        // texture that exists.
        EXPECT_EQ(TextureIDMap::Find(texture), nullptr) << c.format;
    }

    // A new capture, because those in the loop ended with their case.
    TestLogCapture log;
    m_Device->UploadTexture3D(m_Device->CreateTextureID(), nullptr, 0, 2, 2, 2, kTexFormatRGBA32, 1, 0);
    EXPECT_TRUE(log.Contains("3D textures are not supported by OpenGLES!"));
}

TEST_F(TextureUploadTest, SupportedCompressedFormatIsSentCompressed)
{
    // The driver has to support DXT1 itself, since the block is handed to it undecoded.
    ASSERT_TRUE(gGraphicsCaps.supportsTextureFormat[kTexFormatDXT1]);
    const std::vector<uint8_t> block(8, 0);
    const TextureID texture = m_Device->CreateTextureID();
    GLCallRecorder gl;
    m_Device->UploadTexture2D(texture, kTexDim2D, block.data(), 8, 4, 4, kTexFormatDXT1, 1, 0, 0, 0, 0);
    const std::vector<GLCallRecorder::Call> sent = gl.Find("glCompressedTexImage2D");
    ASSERT_EQ(sent.size(), 1u);
    // In glCompressedTexImage2D, argument 2 is the internal format and 6 the size in bytes. A DXT1
    // block covers 4 x 4 pixels in 8 bytes.
    EXPECT_EQ(sent[0].args[2], GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
    EXPECT_EQ(sent[0].args[6], 8) << "one 4 x 4 block";
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadTest, ReadbackFillsImagesOfEachFormat)
{
    ClearTo(1.0f, 0.0f, 1.0f, 0.0f); // magenta, alpha 0
    struct Case { int format; std::vector<uint8_t> pixel; };
    // The bytes are in memory order. ARGB32 starts with alpha, which is 0 here. RGB565 has red and
    // blue at 31: 31 << 11 | 31 = 0xF81F, stored low byte first as 0x1F, 0xF8.
    const Case cases[] = {
        {kTexFormatRGBA32, {255, 0, 255, 0}}, {kTexFormatARGB32, {0, 255, 0, 255}}, {kTexFormatRGB24, {255, 0, 255}},
        {kTexFormatAlpha8, {0}}, {kTexFormatRGB565, {0x1F, 0xF8}},
    };
    for (const Case& c : cases)
    {
        const int bytesPerPixel = int(c.pixel.size());
        // A 4 x 3 image with a marker; the 2 x 2 read goes to (1, 1).
        std::vector<uint8_t> data(size_t(4 * 3 * bytesPerPixel), 0xEE);
        ImageReference image{c.format, 4, 3, 4 * bytesPerPixel, data.data()};
        ASSERT_TRUE(m_Device->ReadbackImage(image, 10, 10, 2, 2, 1, 1)) << c.format;
        for (int y = 0; y < 3; ++y)
        {
            for (int x = 0; x < 4; ++x)
            {
                const uint8_t* pixel = data.data() + (y * 4 + x) * bytesPerPixel;
                // Columns 1 to 2 and rows 1 to 2 receive the read. The marker must survive
                // elsewhere, which shows that the row stride and the offset are respected.
                const bool written = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                const std::vector<uint8_t> expected = written ? c.pixel : std::vector<uint8_t>(bytesPerPixel, 0xEE);
                EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + bytesPerPixel), expected)
                    << "format " << c.format << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(TextureUploadTest, ReadbackDestinationsAreChecked)
{
    TestLogCapture log;
    std::vector<uint8_t> data(4 * 4 * 4);
    ImageReference image{kTexFormatRGBA32, 4, 4, 16, data.data()};
    // Starting at column 1, four columns would end at 5 in an image 4 wide. The next case does the
    // same for rows: 3 + 2 = 5.
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, 4, 4, 1, 0)) << "one column too far right";
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, 2, 2, 0, 3)) << "one row too far down";
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, 2, 2, -1, 0));
    ImageReference empty{kTexFormatRGBA32, 4, 4, 16, nullptr};
    // The size would fit here; the missing pixel pointer is the reason for the refusal.
    EXPECT_FALSE(m_Device->ReadbackImage(empty, 0, 0, 1, 1, 0, 0));
    ImageReference compressed{kTexFormatDXT1, 4, 4, 8, data.data()};
    EXPECT_FALSE(m_Device->ReadbackImage(compressed, 0, 0, 1, 1, 0, 0)) << "unsupported image format";

    // At four bytes per pixel a 2 x 2 capture needs 16 bytes and is refused, while 1 x 3 needs
    // exactly these 12 and passes.
    uint8_t small[4 * 3];
    EXPECT_FALSE(m_Device->CaptureScreenshot(0, 0, 2, 2, small, sizeof(small)));
    EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, 1, 3, small, sizeof(small)));
    // Six requests above are refused but five errors are counted, so a refusal does not always log
    // exactly one error.
    EXPECT_EQ(log.ErrorCount(), 5);
}

TEST_F(TextureUploadTest, FormatsWithoutAGLFormatAreConvertedBeforeUpload)
{
    // ARGB32 bytes A, R, G, B reach GL as RGBA32.
    const std::vector<uint8_t> argb = {255, 10, 20, 30, 128, 40, 50, 60};
    const TextureID texture = m_Device->CreateTextureID();
    GLCallRecorder gl;
    m_Device->UploadTexture2D(texture, kTexDim2D, argb.data(), int(argb.size()), 2, 1, kTexFormatARGB32, 1, 0, 0, 0, 0);
    ASSERT_EQ(gl.Find("glTexImage2D").size(), 1u);
    EXPECT_EQ(gl.Find("glTexImage2D")[0].args[2], GL_RGBA);
    // Alpha moves from the front of each pixel to its end: 255, 10, 20, 30 becomes 10, 20, 30,
    // 255.
    EXPECT_EQ(ReadTexture(texture, 2, 1), (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadTest, DXTWithoutGPUSupportIsDecodedInSoftware)
{
    // Clearing the flag is enough to send the upload through the decoder, even if the driver could
    // take DXT1.
    gGraphicsCaps.supportsTextureFormat[kTexFormatDXT1] = false;
    // One DXT1 block: colour 0 pure red (0xF800), colour 1 pure blue (0x001F), indices 0 on row 0,
    // 1 on row 1, 2 on row 2, 3 on row 3 (four-colour mode: 2/3 and 1/3 mixes).
    const std::vector<uint8_t> block = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    const TextureID texture = m_Device->CreateTextureID();
    GLCallRecorder gl;
    m_Device->UploadTexture2D(texture, kTexDim2D, block.data(), 8, 4, 4, kTexFormatDXT1, 1, 0, 0, 0, 0);
    EXPECT_EQ(gl.Count("glCompressedTexImage2D"), 0);
    const std::vector<uint8_t> pixels = ReadTexture(texture, 4, 4);
    // Rows 2 and 3 are the mixes: 255 * 2 / 3 = 170 and 255 / 3 = 85, so row 2 is mostly red and
    // row 3 mostly blue. Colour 0 being the larger 16-bit value selects the four-colour mode.
    const uint8_t expected[4][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}};
    // A row is 4 pixels of 4 bytes, hence the step of 16. The first pixel of each row is compared.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + row * 16, pixels.begin() + row * 16 + 4),
                  std::vector<uint8_t>(expected[row], expected[row] + 4))
            << "row " << row;
    m_Device->DeleteTexture(texture);
}

TEST_F(TextureUploadTest, CompressedFormatsWithoutSupportAreSentDecoded)
{
    struct Case { int format; int width; int height; int mipCount; const char* warning; };
    const Case cases[] = {
        {kTexFormatPVRTC_RGBA4, 8, 8, 4, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {kTexFormatDXT5, 8, 8, 4, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatETC_RGB4, 8, 8, 4, "WARNING: ETC texture format is not supported, decompressing texture\n"},
    };
    for (const Case& c : cases)
    {
        // Support is looked up per format, so each case switches off its own.
        gGraphicsCaps.supportsTextureFormat[c.format] = false;
        // Opaque white blocks: PVRTC colours 0xFFFF, DXT5 alpha 255 with white endpoints, ETC1
        // base colour white; the levels decode to white whatever their modulation.
        std::vector<uint8_t> data(CalculateMipChainSize(c.width, c.height, c.format, c.mipCount), 0);
        // A DXT5 block is an 8 byte alpha half followed by an 8 byte colour half; the other two
        // formats use 8 bytes in total.
        const size_t blockBytes = c.format == kTexFormatDXT5 ? 16 : 8;
        for (size_t at = 0; at + blockBytes <= data.size(); at += blockBytes)
        {
            // Bytes left at zero matter too. In DXT5 index 0 picks the first endpoint, which is
            // white or fully opaque. In ETC1 index 0 adds a small step to the base colour, which
            // is clamped at 255.
            uint8_t* block = data.data() + at;
            if (c.format == kTexFormatPVRTC_RGBA4)
                block[4] = block[5] = block[6] = block[7] = 0xFF;
            else if (c.format == kTexFormatDXT5)
                block[0] = block[1] = block[8] = block[9] = block[10] = block[11] = 0xFF;
            else
                block[0] = block[1] = block[2] = 0xFF, block[3] = 0x00;
        }
        const TextureID texture = m_Device->CreateTextureID();
        TestConsoleCapture console;
        GLCallRecorder gl;
        m_Device->UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), c.width, c.height, c.format,
                                  c.mipCount, 0, 0, 0, 0);
        EXPECT_EQ(gl.Count("glCompressedTexImage2D"), 0) << c.format;
        const std::vector<GLCallRecorder::Call> levels = gl.Find("glTexImage2D");
        // An 8 x 8 image with 4 levels goes down to 1 x 1 (8, 4, 2, 1), and each level must arrive
        // as its own decoded image.
        ASSERT_EQ(levels.size(), size_t(c.mipCount)) << c.format;
        EXPECT_EQ(levels[0].args[2], GL_RGBA);
        EXPECT_EQ(levels[0].args[7], GL_UNSIGNED_BYTE);
        // The upload has four levels but warns once, so the warning must not sit in the work done
        // per level.
        EXPECT_EQ(console.Count(c.warning), 1) << c.format << ": once per upload";
        EXPECT_EQ(console.Count("swapping"), 0);
        EXPECT_EQ(ReadTexture(texture, c.width, c.height), std::vector<uint8_t>(size_t(c.width) * c.height * 4, 255))
            << c.format;
        m_Device->DeleteTexture(texture);
    }
}

TEST_F(TextureUploadTest, ATCWithoutSupportIsSentCleared)
{
    gGraphicsCaps.supportsTextureFormat[kTexFormatATC_RGBA8] = false;
    // Every source byte is 0xFF, so the zeros read back below cannot come from the block.
    const std::vector<uint8_t> block(16, 0xFF);
    const TextureID texture = m_Device->CreateTextureID();
    TestLogCapture log;
    TestConsoleCapture console;
    m_Device->UploadTexture2D(texture, kTexDim2D, block.data(), 16, 4, 4, kTexFormatATC_RGBA8, 1, 0, 0, 0, 0);
    EXPECT_EQ(console.Count("WARNING: ATC texture format is not supported, decompressing texture\n"), 1);
    // The console warning is the same kind as for the decodable formats; the error comes on top of
    // it for ATC.
    EXPECT_EQ(log.ErrorCount(), 1);
    // The upload still creates a usable texture: 4 x 4 pixels of 4 bytes, all zero, instead of
    // none at all.
    EXPECT_EQ(ReadTexture(texture, 4, 4), std::vector<uint8_t>(64, 0));
    m_Device->DeleteTexture(texture);
}
