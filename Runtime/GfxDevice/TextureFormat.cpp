/*
 * Classifies texture format numbers and turns a format and an image size into a byte count. The
 * count comes from whole blocks for compressed formats and from single pixels for the rest, so a
 * format known to neither group gives 0.
 */
#include "Runtime/GfxDevice/TextureFormat.h"

#include <algorithm>

bool IsCompressedTextureFormat(int format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) || (format >= 38 && format <= 47);
}

int GetBytesFromTextureFormat(int format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatARGB4444:
        case kTexFormatRGB565:
        case kTexFormatRGBA4444: return 2;
        case kTexFormatRGB24: return 3;
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGRA32: return 4;
        case 6: return 8; // four half floats
        default: return 0;
    }
}

size_t CalculateImageSize(int width, int height, int format)
{
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge values.
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    // PVRTC must be tested before the general block branch, which accepts these formats too. A 4 x
    // 4 level still takes 2 * 16 * 8 / 8 = 32 bytes.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return (2 * std::max<size_t>(w, 16) * std::max<size_t>(h, 8) + 7) / 8;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return (4 * std::max<size_t>(w, 8) * std::max<size_t>(h, 8) + 7) / 8;
    if (IsCompressedTextureFormat(format))
    {
        // Partial blocks count as whole ones: 5 x 5 texels give 2 * 2 = 4 blocks, 32 bytes in DXT1
        // and 64 in DXT5.
        const size_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
        const bool eightByteBlocks = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 ||
                                     format == kTexFormatATC_RGB4 || format == 41 || format == 42 ||
                                     format == 45 || format == 46;
        return blocks * (eightByteBlocks ? 8 : 16);
    }
    return w * h * static_cast<size_t>(GetBytesFromTextureFormat(format));
}
