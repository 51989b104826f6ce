/*
 * Clears a surface or flips it vertically in place, row by row. ClearSurface turns the colour into
 * one pixel value and a mask of bits to keep, then runs the row filler for the pixel size.
 * FlipSurfaceVertically swaps rows from both ends towards the middle. Both choose their row
 * function once, before the loop, and leave the pixels alone when the format is not one they
 * handle.
 */
#include "Runtime/Graphics/Image/ImageClearFlip.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// C++ leaves shifting a 32-bit value by 32 or more undefined, so such shifts get a result of 0
// here.
inline uint32_t ShiftLeft(uint32_t value, int bits)
{
    return bits >= 32 ? 0 : value << bits;
}
inline uint32_t ShiftRight(uint32_t value, int bits)
{
    return bits >= 32 ? 0 : value >> bits;
}
int Top(uint32_t mask)
{
    return HighestBit(mask);
}

// The fillers combine value and keep with OR, so the two must have no bits in common; ClearSurface
// masks value beforehand.
void FillRowMasked8(uint8_t* row, int count, uint32_t value, uint32_t keep)
{
    for (int i = 0; i < count; ++i)
        row[i] = uint8_t(value | (row[i] & keep));
}
void FillRowMasked16(uint8_t* row, int count, uint32_t value, uint32_t keep)
{
    for (int i = 0; i < count; ++i, row += 2)
    {
        uint16_t pixel;
        std::memcpy(&pixel, row, 2);
        pixel = uint16_t(value | (pixel & keep));
        std::memcpy(row, &pixel, 2);
    }
}
void FillRowMasked24(uint8_t* row, int count, uint32_t value, uint32_t keep)
{
    for (int i = 0; i < count; ++i, row += 3)
    {
        const uint32_t pixel = value | ((uint32_t(row[0]) | uint32_t(row[1]) << 8 | uint32_t(row[2]) << 16) & keep);
        row[0] = uint8_t(pixel);
        row[1] = uint8_t(pixel >> 8);
        row[2] = uint8_t(pixel >> 16);
    }
}
void FillRowMasked32(uint8_t* row, int count, uint32_t value, uint32_t keep)
{
    for (int i = 0; i < count; ++i, row += 4)
    {
        uint32_t pixel;
        std::memcpy(&pixel, row, 4);
        pixel = value | (pixel & keep);
        std::memcpy(row, &pixel, 4);
    }
}

// The colour's channel under sourceMask moved into the surface's mask d.
uint32_t MoveChannel(uint32_t color, uint32_t sourceMask, uint32_t d)
{
    if (d == 0)
        return 0;
    // Aligns the top bits, so a narrower channel loses its low bits: red 0xAB into mask 0xF800
    // moves right by 8 and becomes 0xA800. A wider one has its low bits left at 0. The source mask
    // moves along to strip the neighbouring channels.
    const int shift = Top(d) - Top(sourceMask);
    const int left = std::max(shift, 0);
    const int right = std::max(-shift, 0);
    return d & ShiftLeft(ShiftRight(sourceMask, right), left) & ShiftLeft(ShiftRight(color, right), left);
}

template <int UnitBytes>
void SwapRowUnits(uint8_t* a, uint8_t* b, int count)
{
    uint8_t temporary[UnitBytes];
    for (int i = 0; i < count; ++i, a += UnitBytes, b += UnitBytes)
    {
        std::memcpy(temporary, a, UnitBytes);
        std::memcpy(a, b, UnitBytes);
        std::memcpy(b, temporary, UnitBytes);
    }
}
}

void ClearSurface(const BlitSurface& surface, uint32_t color, uint32_t clearFlags)
{
    const PixelFormatDescriptor& format = surface.format;
    if (!format.HasFlag(kPixelFormatInteger))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    void (*fill)(uint8_t*, int, uint32_t, uint32_t) = nullptr;
    switch (format.GetBytesPerPixel())
    {
        case 1: fill = &FillRowMasked8; break;
        case 2: fill = &FillRowMasked16; break;
        case 3: fill = &FillRowMasked24; break;
        case 4: fill = &FillRowMasked32; break;
        default: return;
    }
    GetLuminanceWeights();
    uint32_t writeMask = 0;
    uint32_t value = 0;
    const uint32_t alphaPart = MoveChannel(color, 0xFF000000u, format.alphaMask);
    if (format.IsLuminance())
    {
        const uint32_t d = format.GetLuminanceMask();
        writeMask = ((clearFlags & kClearColor) ? d : 0) | ((clearFlags & kClearAlpha) ? format.alphaMask : 0);
        const uint32_t l = LuminanceOf((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
        uint32_t luminancePart = 0;
        if (d != 0)
        {
            // The luminance is a plain 8-bit value rather than a channel in its place within
            // color, so it is aligned from bit 7 here instead of by MoveChannel.
            const int left = std::max(Top(d) - 7, 0);
            const int right = std::max(7 - Top(d), 0);
            luminancePart = d & ShiftLeft(ShiftRight(0xFF, right), left) & ShiftLeft(ShiftRight(l, right), left);
        }
        value = luminancePart | alphaPart;
    }
    else
    {
        writeMask = ((clearFlags & kClearColor) ? (format.redMask | format.greenMask | format.blueMask) : 0) |
                    ((clearFlags & kClearAlpha) ? format.alphaMask : 0);
        value = MoveChannel(color, 0xFF0000, format.redMask) | MoveChannel(color, 0xFF00, format.greenMask) |
                MoveChannel(color, 0xFF, format.blueMask) | alphaPart;
    }
    // Channels that are not being cleared must drop out of value, or they would be ORed into the
    // kept bits. The complement below also preserves bits that belong to no channel.
    value &= writeMask;
    const uint32_t keep = ~writeMask;
    for (int y = 0; y < surface.height; ++y)
        fill(surface.data + ptrdiff_t(y) * surface.rowBytes, surface.width, value, keep);
}

void FlipSurfaceVertically(const BlitSurface& surface)
{
    // A single row gives a product of 0 and returns here. A negative row size is turned away too,
    // as the loop needs last to start above first.
    if (surface.width == 0 || surface.height == 0 || surface.data == nullptr ||
        int64_t(surface.rowBytes) * (surface.height - 1) < 1)
        return;
    const PixelFormatDescriptor& format = surface.format;
    const int bytes = format.GetBytesPerPixel();
    void (*swap)(uint8_t*, uint8_t*, int) = nullptr;
    int count = 0;
    if (format.HasFlag(kPixelFormatShortUnits))
    {
        swap = &SwapRowUnits<2>;
        // Counts 2-byte units, not pixels: 10 pixels of 8 bytes make 40.
        count = bytes * surface.width / 2;
    }
    else if (format.HasFlag(kPixelFormatFloat))
    {
        swap = &SwapRowUnits<4>;
        count = bytes * surface.width / 4;
    }
    else if (format.HasFlag(kPixelFormatInteger))
    {
        count = surface.width;
        switch (bytes)
        {
            case 1: swap = &SwapRowUnits<1>; break;
            case 2: swap = &SwapRowUnits<2>; break;
            case 3: swap = &SwapRowUnits<3>; break;
            case 4: swap = &SwapRowUnits<4>; break;
            default: return;
        }
    }
    else
        return;
    uint8_t* first = surface.data;
    uint8_t* last = surface.data + ptrdiff_t(surface.rowBytes) * (surface.height - 1);
    // With an odd height the pointers meet on the middle row, which stays: of 5 rows, 0 swaps with
    // 4 and 1 with 3. count covers only the pixels, so padding at the row ends is not moved.
    while (first < last)
    {
        swap(first, last, count);
        first += surface.rowBytes;
        last -= surface.rowBytes;
    }
}
