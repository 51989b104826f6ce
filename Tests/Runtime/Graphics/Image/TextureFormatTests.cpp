/*
 * Checks the arithmetic and the classification of texture formats against tables: bytes per level,
 * mip counts, chain sizes and the groups a format belongs to. The functions are called with plain
 * numbers, including zero sizes and unknown formats, and need no device.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Image/TextureFormat.h"

TEST(TextureFormatTest, LevelSizesFollowEachFormatsRule)
{
    struct Case { int width, height, format; size_t bytes; };
    // ETC goes by bits, rounded up: 5 * 5 * 4 = 100 bits take 13 bytes. DXT5 goes by whole blocks:
    // 6 x 6 needs 2 x 2 blocks of 16 bytes, 64 in all.
    const Case cases[] = {
        {1, 1, kTexFormatDXT1, 8},          {2, 2, kTexFormatPVRTC_RGB4, 32}, {2, 2, kTexFormatPVRTC_RGB2, 32},
        {5, 5, kTexFormatETC_RGB4, 13},     {4, 4, kTexFormatETC2_RGBA8, 16}, {8, 8, kTexFormatOpaque38, 0},
        {6, 6, kTexFormatDXT5, 64},         {3, 2, kTexFormatRGB24, 18},      {2, 2, kTexFormatARGBFloat, 64},
        // PVRTC by the extension's formula: (max(w, 8) * max(h, 8) * 4 + 7) / 8, (max(w, 16) * max(h, 8) * 2 + 7) / 8.
        {32, 16, kTexFormatPVRTC_RGBA4, 256}, {1, 64, kTexFormatPVRTC_RGBA2, 256}, {100, 3, kTexFormatPVRTC_RGB4, 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes) << c.width << "x" << c.height << " format " << c.format;
}

TEST(TextureFormatTest, MipChainsAndPixelSizes)
{
    EXPECT_EQ(CalculateMipLevelCount(1, 1, 1), 1);
    // The longer side decides: 256 halves eight times before reaching 1, which gives nine levels.
    EXPECT_EQ(CalculateMipLevelCount(256, 2, 1), 9);
    EXPECT_EQ(CalculateMipLevelCount(0, 0, 0), 0);
    // 64 + 16 + 4 bytes for the 4 x 4, 2 x 2 and 1 x 1 levels.
    EXPECT_EQ(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3), 84u);
    EXPECT_EQ(CalculateMipChainSize(0, 4, kTexFormatRGBA32, 3), 0u);
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32), 84u);
    // A 16384 x 16384 ARGBFloat chain needs more than 32 bits.
    EXPECT_GT(CalculateImageMipMapSize(16384, 16384, kTexFormatARGBFloat), size_t(1) << 32);
    EXPECT_EQ(GetBytesPerPixel(kTexFormatBGRA32), 4);
    EXPECT_EQ(GetBytesPerPixel(kTexFormatAlpha16), 2);
    EXPECT_EQ(GetBytesPerPixel(kTexFormatDXT1), 0);
    // An unknown format number yields 0, just as a compressed format does.
    EXPECT_EQ(GetBytesPerPixel(200), 0);
    // Level 1 is 128 x 32 and still too wide; level 2, 64 x 16, is the first to fit.
    EXPECT_EQ(FindMipLevelForSize(256, 64, 64, 64), 2);
    EXPECT_EQ(FindMipLevelForSize(8, 8, 16, 16), 0);
}

TEST(TextureFormatTest, FormatSets)
{
    struct Case { int format; bool valid, compressed, image; int multiple, decode; };
    // Being valid does not put a format in either group: 9 is neither compressed nor an image
    // format.
    const Case cases[] = {
        {0, false, false, false, 1, 1},  {1, true, false, true, 1, 1},    {9, true, false, false, 1, 1},
        {10, true, true, false, 4, 4},   {14, false, false, false, 1, 1}, {30, true, true, false, 1, 16},
        {33, true, true, false, 1, 8},   {34, true, true, false, 4, 4},   {37, true, false, true, 1, 1},
        {38, true, true, false, 1, 1},   {47, true, true, false, 4, 4},   {48, false, false, false, 1, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsValidTextureFormat(c.format), c.valid) << c.format;
        EXPECT_EQ(IsCompressedTextureFormat(c.format), c.compressed) << c.format;
        EXPECT_EQ(IsImageFormat(c.format), c.image) << c.format;
        EXPECT_EQ(GetTextureSizeMultiple(c.format), c.multiple) << c.format;
        EXPECT_EQ(GetMinimumDecodeSize(c.format), c.decode) << c.format;
    }
}
