#pragma once
// The numbered pixel formats of textures and the byte sizes of their pixels, rows, levels and
// mip chains. Sizes are computed in 64 bits: a chain of a large texture does not fit 32.
#include <cstddef>
#include <cstdint>

#include "Runtime/Math/MathUtilities.h"

enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Alt = 8,
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37,
    kTexFormatOpaque38 = 38,
    kTexFormatOpaque39 = 39,
    kTexFormatOpaque40 = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatCount = 48
};

// 1..13 and 30..47: a texture may be created with it.
bool IsValidTextureFormat(int format);
// 10..12, 30..36, 38..47: no per-pixel access, no image views, no mip rebuilding.
bool IsCompressedTextureFormat(int format);
// 1..8, 13, 37: an image view may carry pixels of it.
bool IsImageFormat(int format);
// The multiple a texture's device size is rounded to: 4 for the 4 x 4 block formats, else 1.
int GetTextureSizeMultiple(int format);
// The smallest side of a level decoded to 32-bit colours (PVRTC 16 or 8, block formats 4).
int GetMinimumDecodeSize(int format);

// Bytes of one pixel; 0 for compressed and unknown formats.
int GetBytesPerPixel(int format);
int GetRowBytesFromWidthAndFormat(int width, int format);
// Bytes of one level (compressed formats by their block or bit rules).
size_t CalculateImageSize(int width, int height, int format);
// Index of the highest set bit of the largest side, plus 1; 0 when all are 0.
int CalculateMipLevelCount(int width, int height, int depth);
// Bytes of the first levelCount levels; also the offset of level levelCount in a stored chain.
size_t CalculateMipChainSize(int width, int height, int format, int levelCount);
size_t CalculateImageMipMapSize(int width, int height, int format);
// The level whose size is closest above the wanted size (callers clamp to the stored levels).
int FindMipLevelForSize(int width, int height, int wantedWidth, int wantedHeight);
// Index of the highest set bit; -1 for 0.
int HighestBit(uint32_t value);
