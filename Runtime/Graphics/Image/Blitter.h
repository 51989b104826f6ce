#pragma once
// Copies the pixels of one surface into another: a row copy for equal layouts, a conversion
// between integer layouts, nearest or bilinear scaling when the sizes differ. Every channel
// keeps its most significant bits in line: narrowing truncates, widening fills the new low bits
// with 0, a missing alpha becomes all ones. Scaling is 16.16 fixed point.
#include <cstdint>

#include "Runtime/Graphics/Image/PixelFormatDescriptor.h"

enum BlitScaleMode
{
    kBlitScaleNone = 0,
    kBlitScalePoint = 1,
    kBlitScaleBilinear = 2,
};

enum BlitKind : uint32_t
{
    kBlitScale = 1,
    kBlitConvert = 2,
    kBlitFilter = 4,
};

struct BlitRow
{
    uint8_t* destination = nullptr;
    const uint8_t* source = nullptr;
    const uint8_t* nextSource = nullptr; // the row below, for bilinear filtering
    int count = 0;
    uint32_t xStart = 0; // 16.16: pixel k samples column (xStart + k * xStep) >> 16
    uint32_t xStep = 0;
    uint32_t yFraction = 0; // 0..0xFFFF, the weight of nextSource
};

struct Blitter;
using BlitRowFunc = void (*)(const Blitter& blitter, const BlitRow& row);

struct BlitChannel
{
    uint32_t left = 0;
    uint32_t right = 0;
    uint32_t mask = 0;
};

enum BlitChannelSlot
{
    kBlitRed = 0,
    kBlitGreen,
    kBlitBlue,
    kBlitAlpha,
    kBlitLuminance,
    kBlitChannelCount
};

struct Blitter
{
    BlitChannel channels[kBlitChannelCount];
    uint32_t alphaFill = 0;
    PixelFormatDescriptor destinationFormat;
    PixelFormatDescriptor sourceFormat;
    uint32_t kind = 0;
    BlitRowFunc rowFunc = nullptr;
    // The specialised pairs that replicate a widened alpha: 0 none, 1 one bit, 4 four bits.
    int replicatedAlphaBits = 0;
};

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int scaleMode);
void BuildBlitter(Blitter& blitter, const PixelFormatDescriptor& destination, const PixelFormatDescriptor& source,
                  uint32_t kind);

// Blue, green and red weights of an 8-bit value (the fourth byte is 0); white gives 254.
const uint8_t (&GetLuminanceWeights())[256][4];
uint32_t LuminanceOf(uint32_t red, uint32_t green, uint32_t blue);
