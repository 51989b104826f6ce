#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <random>
#include <vector>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
using TextureDecompressionTest = GraphicsTest;

constexpr GLenum kCompressedRGBAS3TCDXT1 = 0x83F1;
constexpr GLenum kCompressedRGBAS3TCDXT3 = 0x83F2;
constexpr GLenum kCompressedRGBAS3TCDXT5 = 0x83F3;
constexpr GLenum kETC1RGB8 = 0x8D64;

// Whether an ETC1 differential block's base colour plus its difference leaves 0 .. 31 in some
// channel: such words are not ETC1 (ETC2 gives them modes of its own).
bool ETC1DifferenceOverflows(const std::vector<uint8_t>& block)
{
    if ((block[3] & 2) == 0)
        return false;
    for (int channel = 0; channel < 3; ++channel)
    {
        const int base = block[size_t(channel)] >> 3, difference = int8_t(uint8_t(block[size_t(channel)] << 5)) >> 5;
        if (base + difference < 0 || base + difference > 31)
            return true;
    }
    return false;
}

// Random blocks: colour endpoints in both orders (DXT1's three-colour mode with its transparent
// texel), DXT5 alpha endpoints in both orders, ETC1 individual and differential blocks.
std::vector<std::vector<uint8_t>> MakeBlocks(int format, int blockBytes)
{
    std::mt19937 random(static_cast<unsigned>(format));
    std::vector<std::vector<uint8_t>> blocks;
    while (blocks.size() < 24)
    {
        std::vector<uint8_t> block(static_cast<size_t>(blockBytes));
        for (uint8_t& byte : block)
            byte = uint8_t(random());
        if (format != kTexFormatETC_RGB4 || !ETC1DifferenceOverflows(block))
            blocks.push_back(block);
    }
    return blocks;
}
}

TEST_F(TextureDecompressionTest, BlockFormatsDecodeAsMesaDecodesThem)
{
    // S3TC leaves the rounding of mixed palette entries to the decoder: one step either way.
    struct Case { int format; GLenum internalFormat; int blockBytes; const char* extension; int tolerance; };
    const Case cases[] = {
        {kTexFormatDXT1, kCompressedRGBAS3TCDXT1, 8, "GL_EXT_texture_compression_s3tc", 1},
        {kTexFormatDXT3, kCompressedRGBAS3TCDXT3, 16, "GL_EXT_texture_compression_s3tc", 1},
        {kTexFormatDXT5, kCompressedRGBAS3TCDXT5, 16, "GL_EXT_texture_compression_s3tc", 1},
        {kTexFormatETC_RGB4, kETC1RGB8, 8, "GL_OES_compressed_ETC1_RGB8_texture", 0},
    };
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    for (const Case& c : cases)
    {
        ASSERT_NE(extensions.find(c.extension), std::string::npos) << c.extension;
        for (const std::vector<uint8_t>& block : MakeBlocks(c.format, c.blockBytes))
        {
            std::vector<uint8_t> decoded(4 * 4 * 4, 0xEE);
            ASSERT_TRUE(DecompressNativeTextureFormat(c.format, 4, 4, block.size(), block.data(), 4, 4, decoded.data()));
            const std::vector<uint8_t> mesa = DecodeBlockOnMesa(block, c.internalFormat);
            for (size_t i = 0; i < mesa.size(); ++i)
                ASSERT_NEAR(int(decoded[i]), int(mesa[i]), c.tolerance)
                    << "format " << c.format << " texel " << i / 4 << " channel " << i % 4 << " block "
                    << testing::PrintToString(block);
        }
    }
}

TEST_F(TextureDecompressionTest, ShortDataIsRefusedBeforeDecoding)
{
    struct Case { int format; int width; int height; size_t bytes; };
    const Case cases[] = {
        {kTexFormatDXT1, 8, 8, 31},   // four blocks of 8 bytes
        {kTexFormatDXT5, 6, 4, 16},   // a 6-wide level is two blocks across
        {kTexFormatETC_RGB4, 5, 5, 13}, // 2 x 2 blocks
        {kTexFormatPVRTC_RGBA4, 4, 4, 31}, // the 2 x 2 block minimum
        {kTexFormatPVRTC_RGB2, 16, 8, 31},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        std::vector<uint8_t> source(c.bytes, 0x11);
        std::vector<uint8_t> destination(size_t(c.width) * c.height * 4, 0xEE);
        EXPECT_FALSE(DecompressNativeTextureFormat(c.format, c.width, c.height, source.size(), source.data(), c.width,
                                                   c.height, destination.data()))
            << c.format;
        EXPECT_EQ(log.ErrorCount(), 1) << c.format;
        EXPECT_EQ(destination, std::vector<uint8_t>(destination.size(), 0xEE)) << c.format;
    }
    std::vector<uint8_t> block(16, 0), destination(64, 0xEE);
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatATC_RGB4, 4, 4, 16, block.data(), 4, 4, destination.data()))
        << "ATC is not decoded";
    EXPECT_EQ(destination, std::vector<uint8_t>(64, 0xEE));
}
