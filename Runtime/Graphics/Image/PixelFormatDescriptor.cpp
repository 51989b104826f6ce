/*
 * Turns a format number into a description of one pixel: its size, its kind and a mask per
 * channel. GetPixelFormatDescriptor picks the constants and hands them to one of the two Init
 * methods, which store the masks and let AnalyzeChannelMask derive bit counts and top bits. Those
 * derived values follow from the kind and the masks, so Equals can leave them out.
 */
#include "Runtime/Graphics/Image/PixelFormatDescriptor.h"

#include "Runtime/Graphics/Image/TextureFormat.h"

void AnalyzeChannelMask(uint32_t mask, uint8_t& count, uint8_t& top)
{
    if (mask == 0)
    {
        count = 0;
        top = 255;
        return;
    }
    // The early return for 0 is what lets both searches end: they stop only at a set bit.
    int highest = 31;
    while ((mask & (1u << highest)) == 0)
        --highest;
    int lowest = 0;
    while ((mask & (1u << lowest)) == 0)
        ++lowest;
    top = uint8_t(highest);
    // This is the span from lowest to highest set bit, so a gap inside a mask would be counted
    // too. 0x7E0 has bits 5 to 10 set: top 10, count 6.
    count = uint8_t(highest - lowest + 1);
}

void PixelFormatDescriptor::InitColor(uint32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                                      uint32_t alpha, uint32_t flags)
{
    bitsAndFlags = bitsPerPixel | flags | kPixelFormatColor;
    redMask = red;
    greenMask = green;
    blueMask = blue;
    alphaMask = alpha;
    AnalyzeChannelMask(blue, bitCounts[kSlotBlue], topBits[kSlotBlue]);
    AnalyzeChannelMask(green, bitCounts[kSlotGreen], topBits[kSlotGreen]);
    AnalyzeChannelMask(red, bitCounts[kSlotRed], topBits[kSlotRed]);
    AnalyzeChannelMask(alpha, bitCounts[kSlotAlpha], topBits[kSlotAlpha]);
}

void PixelFormatDescriptor::InitLuminanceAlpha(uint32_t bitsPerPixel, uint32_t luminanceMask, uint32_t alpha,
                                               uint32_t flags)
{
    bitsAndFlags = bitsPerPixel | flags | kPixelFormatLuminance;
    redMask = 0;
    greenMask = 0;
    blueMask = luminanceMask;
    alphaMask = alpha;
    // Red and green are not analysed here, so the slots are cleared first; that also resets a
    // descriptor that was initialised before.
    for (int i = 0; i < 4; ++i)
        bitCounts[i] = topBits[i] = 0;
    AnalyzeChannelMask(luminanceMask, bitCounts[kSlotBlue], topBits[kSlotBlue]);
    AnalyzeChannelMask(alpha, bitCounts[kSlotAlpha], topBits[kSlotAlpha]);
}

bool PixelFormatDescriptor::Equals(const PixelFormatDescriptor& a, const PixelFormatDescriptor& b)
{
    return a.bitsAndFlags == b.bitsAndFlags && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}

PixelFormatDescriptor GetPixelFormatDescriptor(int format)
{
    PixelFormatDescriptor d;
    switch (format)
    {
        case kTexFormatAlpha8: d.InitLuminanceAlpha(8, 0, 0xFF, kPixelFormatInteger); break;
        case kTexFormatARGB4444: d.InitColor(16, 0xF00, 0xF0, 0xF, 0xF000, kPixelFormatInteger); break;
        case kTexFormatRGB24:
        case kTexFormatRGB24Alt: d.InitColor(24, 0xFF, 0xFF00, 0xFF0000, 0, kPixelFormatInteger); break;
        case kTexFormatRGBA32: d.InitColor(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, kPixelFormatInteger); break;
        case kTexFormatARGB32: d.InitColor(32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF, kPixelFormatInteger); break;
        // The float tags pass through the same analysis: red's 2 gives count 1 and top 1, which
        // describes the tag and not a 32-bit channel.
        case kTexFormatARGBFloat: d.InitColor(128, 2, 4, 8, 1, kPixelFormatFloat); break;
        case kTexFormatRGB565: d.InitColor(16, 0xF800, 0x7E0, 0x1F, 0, kPixelFormatInteger); break;
        case kTexFormatRGBA4444: d.InitColor(16, 0xF000, 0xF00, 0xF0, 0xF, kPixelFormatInteger); break;
        case kTexFormatBGRA32: d.InitColor(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, kPixelFormatInteger); break;
        default: break;
    }
    return d;
}
