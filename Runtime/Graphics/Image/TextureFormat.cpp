/*
 * Answers questions about texture formats from their numbers: which group a format belongs to and
 * how many bytes a pixel, a level or a mip chain takes. CalculateImageSize is the base of the
 * chain sizes, which add it up level by level; for formats without a rule of their own it falls
 * back on GetBytesPerPixel. The mip count and the level search rest on HighestBit, a whole-number
 * log2.
 */
#include "Runtime/Graphics/Image/TextureFormat.h"

#include <algorithm>

namespace
{
// BGRA32 (37) is answered by GetBytesPerPixel itself.
const int kBytesPerPixel[kTexFormatCount] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2};
}

bool IsValidTextureFormat(int format)
{
    return (format >= 1 && format <= 13) || (format >= 30 && format <= 47);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) || (format >= 38 && format <= 47);
}

bool IsImageFormat(int format)
{
    return (format >= 1 && format <= 8) || format == kTexFormatRGBA4444 || format == kTexFormatBGRA32;
}

int GetTextureSizeMultiple(int format)
{
    if ((format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
        (format >= kTexFormatETC_RGB4 && format <= kTexFormatATC_RGBA8) || (format >= 41 && format <= 47))
        return 4;
    return 1;
}

int GetMinimumDecodeSize(int format)
{
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return GetTextureSizeMultiple(format);
}

int GetBytesPerPixel(int format)
{
    if (format == kTexFormatBGRA32)
        return 4;
    // The range test comes before the table read, so negative and too large numbers give 0.
    if (format < 0 || format >= int(sizeof(kBytesPerPixel) / sizeof(kBytesPerPixel[0])))
        return 0;
    return kBytesPerPixel[format];
}

int GetRowBytesFromWidthAndFormat(int width, int format)
{
    return width * GetBytesPerPixel(format);
}

size_t CalculateImageSize(int width, int height, int format)
{
    const size_t w = size_t(std::max(width, 0));
    const size_t h = size_t(std::max(height, 0));
    // Partial blocks count as whole ones: 5 x 5 texels need 2 x 2 blocks, which is 32 bytes in
    // DXT1.
    const size_t blocks = ((h + 3) / 4) * ((w + 3) / 4);
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4: return blocks * 8;
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8: return blocks * 16;
        case kTexFormatPVRTC_RGB4:
        // Small levels are sized as if they had the smallest allowed sides: a 4 x 4 level at 4
        // bits counts as 8 x 8, (8 * 4 * 8 + 7) / 8 = 32 bytes.
        case kTexFormatPVRTC_RGBA4: return (std::max<size_t>(w, 8) * 4 * std::max<size_t>(h, 8) + 7) / 8;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2: return (std::max<size_t>(w, 16) * 2 * std::max<size_t>(h, 8) + 7) / 8;
        case kTexFormatETC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1: return (std::max<size_t>(w, 4) * 4 * std::max<size_t>(h, 4) + 7) / 8;
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8: return (std::max<size_t>(w, 4) * 8 * std::max<size_t>(h, 4) + 7) / 8;
        case kTexFormatOpaque38:
        case kTexFormatOpaque39:
        case kTexFormatOpaque40: return 0;
        default: return h * w * size_t(GetBytesPerPixel(format));
    }
}

int HighestBit(uint32_t value)
{
    int bit = -1;
    while (value != 0)
    {
        value >>= 1;
        ++bit;
    }
    return bit;
}

int CalculateMipLevelCount(int width, int height, int depth)
{
    // The 0 in the list keeps negative sides from becoming huge unsigned values. 256 x 64 gives
    // bit 8, so 9 levels.
    const uint32_t largest = uint32_t(std::max({width, height, depth, 0}));
    return HighestBit(largest) + 1;
}

size_t CalculateMipChainSize(int width, int height, int format, int levelCount)
{
    if (width == 0 || height == 0 || levelCount <= 0)
        return 0;
    size_t total = 0;
    for (int level = 0; level < levelCount; ++level)
    {
        // Shifting an int by 32 or more is undefined, hence the cap. Sides stop shrinking at 1: 4
        // x 2 in RGBA32 with 3 levels takes 32 + 8 + 4 = 44 bytes.
        const int shift = std::min(level, 31);
        total += CalculateImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return total;
}

size_t CalculateImageMipMapSize(int width, int height, int format)
{
    return CalculateMipChainSize(width, height, format, CalculateMipLevelCount(width, height, 1));
}

int FindMipLevelForSize(int width, int height, int wantedWidth, int wantedHeight)
{
    const int byWidth = HighestBit(uint32_t(width)) - HighestBit(uint32_t(wantedWidth));
    const int byHeight = HighestBit(uint32_t(height)) - HighestBit(uint32_t(wantedHeight));
    // The side that has to shrink more decides, and a wanted size above the texture's gives level
    // 0. 1024 x 512 for 256 x 256: max(10 - 8, 9 - 8) = 2.
    return std::max(0, std::max(byWidth, byHeight));
}
