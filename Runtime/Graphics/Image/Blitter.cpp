/*
 * Moves pixels between two surfaces one row at a time. BlitSurfaces compares formats and sizes,
 * copies equal layouts directly, and otherwise has BuildBlitter fill a Blitter with channel
 * shifts, masks and a row function chosen once per blit. That row function then runs for each
 * destination row on a BlitRow holding the row pointers and the 16.16 sampling positions. Shifts
 * and masks must come from the parameter function that belongs to the chosen row function, because
 * conversion and bilinear filtering read the same BlitChannel fields differently. The luminance
 * weights and known layouts are statics, built on first use and only read afterwards.
 */
#include "Runtime/Graphics/Image/Blitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Runtime/Utilities/Log.h"

namespace
{
// C++ leaves a shift of a 32-bit value by 32 or more undefined, so both helpers return 0 there.
// ComputeBilinearParameters relies on this: it gives an absent channel a right shift of 32.
inline uint32_t ShiftLeft(uint32_t value, uint32_t bits)
{
    return bits >= 32 ? 0 : value << bits;
}
inline uint32_t ShiftRight(uint32_t value, uint32_t bits)
{
    return bits >= 32 ? 0 : value >> bits;
}
// Without branches, so that the row loops vectorise: a channel whose shift would be 32 or more
// has an empty mask, which the masked shift leaves empty.
inline uint32_t Apply(const BlitChannel& channel, uint32_t pixel)
{
    return ((pixel >> (channel.right & 31)) << (channel.left & 31)) & channel.mask;
}
// Index of the highest set bit; the masks given here are never 0.
inline int Top(uint32_t mask)
{
    // For example 0xF800 gives 15 and 0x1F gives 4. A mask of 0 would give 0, the same as mask 1,
    // so callers test for 0 first.
    int bit = 31;
    while (bit > 0 && (mask & (1u << bit)) == 0)
        --bit;
    return bit;
}

// The 2 and 3 byte forms put the first byte in the low bits, and the 4 byte form takes the
// machine's own order, which agrees with them on a little-endian machine. The memcpy lets p have
// any alignment.
template <int Bytes>
inline uint32_t ReadPixel(const uint8_t* p)
{
    if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    else if constexpr (Bytes == 3)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    else
    {
        uint32_t value;
        std::memcpy(&value, p, 4);
        return value;
    }
}

// Stores exactly Bytes bytes and drops the higher bits of value. A 3 byte pixel therefore never
// touches a fourth byte, which would belong to the next pixel or lie past the end of the row.
template <int Bytes>
inline void WritePixel(uint8_t* p, uint32_t value)
{
    if constexpr (Bytes == 4)
        std::memcpy(p, &value, 4);
    else
    {
        p[0] = uint8_t(value);
        if constexpr (Bytes >= 2)
            p[1] = uint8_t(value >> 8);
        if constexpr (Bytes >= 3)
            p[2] = uint8_t(value >> 16);
    }
}

// Each product is truncated on its own, so 255 gives 29, 149 and 76, which add up to 254. A sum of
// three weights thus fits in 8 bits, which the luminance channel's shifts count on.
struct LuminanceTable
{
    uint8_t weights[256][4];
    LuminanceTable()
    {
        for (int i = 0; i < 256; ++i)
        {
            const float value = float(i);
            weights[i][0] = uint8_t(value * 0.114f);
            weights[i][1] = uint8_t(value * 0.587f);
            weights[i][2] = uint8_t(value * 0.299f);
            weights[i][3] = 0;
        }
    }
};

// The values index KnownLayouts::layouts, so a new layout goes before kLayoutCount and needs its
// own InitColor line. SelectBilinear has no case for kLayoutRGB332 or kLayoutUnknown; both take
// its generic path by byte count.
enum KnownLayout
{
    kLayoutRGB332 = 0,
    kLayoutRGB565,
    kLayoutRGB888,
    kLayoutARGB1555,
    kLayoutARGB4444,
    kLayoutARGB8888,
    kLayoutCount,
    kLayoutUnknown = -1
};

// The masks must stay in step with the kFields tables, since a match here makes SelectBilinear
// pick a row function that uses those fixed bit positions and ignores the blitter's channels.
struct KnownLayouts
{
    PixelFormatDescriptor layouts[kLayoutCount];
    KnownLayouts()
    {
        layouts[kLayoutRGB332].InitColor(8, 0xE0, 0x1C, 0x3, 0, kPixelFormatInteger);
        layouts[kLayoutRGB565].InitColor(16, 0xF800, 0x7E0, 0x1F, 0, kPixelFormatInteger);
        layouts[kLayoutRGB888].InitColor(24, 0xFF0000, 0xFF00, 0xFF, 0, kPixelFormatInteger);
        layouts[kLayoutARGB1555].InitColor(16, 0x7C00, 0x3E0, 0x1F, 0x8000, kPixelFormatInteger);
        layouts[kLayoutARGB4444].InitColor(16, 0xF00, 0xF0, 0xF, 0xF000, kPixelFormatInteger);
        layouts[kLayoutARGB8888].InitColor(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, kPixelFormatInteger);
    }
};

// Function-local statics: built once, safely when two threads blit first together.
const KnownLayouts& GetKnownLayouts()
{
    static const KnownLayouts layouts;
    return layouts;
}

int FindKnownLayout(const PixelFormatDescriptor& format)
{
    const KnownLayouts& known = GetKnownLayouts();
    for (int i = 0; i < kLayoutCount; ++i)
    {
        if (PixelFormatDescriptor::Equals(known.layouts[i], format))
            return i;
    }
    return kLayoutUnknown;
}

// The source column of destination pixel k.
template <bool Point>
inline uint32_t SourceColumn(const BlitRow& row, int k)
{
    if constexpr (Point)
        return (row.xStart + uint32_t(k) * row.xStep) >> 16;
    else
        return uint32_t(k);
}

// Used for scaling between equal formats only, so a pixel moves as raw bytes and the blitter is
// not needed. The constant size lets the compiler turn memcpy into a plain load and store.
template <int Bytes>
void PointCopyRow(const Blitter&, const BlitRow& row)
{
    for (int k = 0; k < row.count; ++k)
        std::memcpy(row.destination + k * Bytes, row.source + SourceColumn<true>(row, k) * Bytes, Bytes);
}

// The alpha of the specialised pairs that replicate it (ARGB1555 to ARGB4444 or ARGB8888,
// ARGB4444 to ARGB8888) instead of filling the low bits with 0.
inline uint32_t ReplicatedAlpha(const Blitter& blitter, uint32_t pixel)
{
    // One bit becomes the whole destination alpha mask or 0. Four bits are multiplied by 0x11 to
    // repeat the nibble: 0xA becomes 0xAA, and 0xF becomes 0xFF where a plain shift would give
    // 0xF0. The fixed shift by 24 fits because the four-bit case is set only for an ARGB8888
    // destination.
    const uint32_t destinationAlpha = blitter.destinationFormat.alphaMask;
    if (blitter.replicatedAlphaBits == 1)
        return (pixel & 0x8000) != 0 ? destinationAlpha : 0;
    return ((pixel >> 12) & 0xF) * 0x11u << 24;
}

// Point selects between stepping through the source by xStep and reading it column by column. Each
// channel is shifted into place and masked on its own, so the results can be joined with OR
// without disturbing each other.
template <int SourceBytes, int DestinationBytes, bool Point>
void ConvertColorRow(const Blitter& blitter, const BlitRow& row)
{
    const BlitChannel red = blitter.channels[kBlitRed];
    const BlitChannel green = blitter.channels[kBlitGreen];
    const BlitChannel blue = blitter.channels[kBlitBlue];
    const BlitChannel alpha = blitter.channels[kBlitAlpha];
    const uint32_t fill = blitter.alphaFill;
    uint8_t* destination = row.destination;
    if (blitter.replicatedAlphaBits == 0)
    {
        // Locals: the byte writes could alias the row record and would reload it every pixel.
        const BlitRow local = row;
        for (int k = 0; k < local.count; ++k, destination += DestinationBytes)
        {
            const uint32_t p = ReadPixel<SourceBytes>(local.source + SourceColumn<Point>(local, k) * SourceBytes);
            WritePixel<DestinationBytes>(destination,
                                         fill | Apply(red, p) | Apply(green, p) | Apply(blue, p) | Apply(alpha, p));
        }
        return;
    }
    // ReplicatedAlpha stands in for both the alpha channel and the fill here. Adding Apply(alpha,
    // p) would change nothing, as its bits are part of the replicated value, and the fill is 0
    // because these sources have an alpha mask.
    for (int k = 0; k < row.count; ++k, destination += DestinationBytes)
    {
        const uint32_t p = ReadPixel<SourceBytes>(row.source + SourceColumn<Point>(row, k) * SourceBytes);
        WritePixel<DestinationBytes>(destination,
                                     Apply(red, p) | Apply(green, p) | Apply(blue, p) | ReplicatedAlpha(blitter, p));
    }
}

// The colour channels must come from EightBitChannel: its masks stay within 0xFF, which keeps the
// indices inside the 256 table rows. The weights' sum is then moved by the luminance channel to
// the destination's bits.
template <int SourceBytes, int DestinationBytes, bool Point>
void ConvertLuminanceRow(const Blitter& blitter, const BlitRow& row)
{
    const uint8_t(&weights)[256][4] = GetLuminanceWeights();
    const BlitChannel red = blitter.channels[kBlitRed];
    const BlitChannel green = blitter.channels[kBlitGreen];
    const BlitChannel blue = blitter.channels[kBlitBlue];
    const BlitChannel alpha = blitter.channels[kBlitAlpha];
    const BlitChannel luminance = blitter.channels[kBlitLuminance];
    const uint32_t fill = blitter.alphaFill;
    uint8_t* destination = row.destination;
    for (int k = 0; k < row.count; ++k, destination += DestinationBytes)
    {
        const uint32_t p = ReadPixel<SourceBytes>(row.source + SourceColumn<Point>(row, k) * SourceBytes);
        const uint32_t l = uint32_t(weights[Apply(red, p)][2]) + weights[Apply(green, p)][1] + weights[Apply(blue, p)][0];
        WritePixel<DestinationBytes>(destination, Apply(luminance, l) | Apply(alpha, p) | fill);
    }
}

// Generic filter for formats without a fixed field table; source and destination share one format.
// It expects the channels of ComputeBilinearParameters, where right and left bring a field to 8
// bits and the same shifts in reverse put the result back.
template <int Bytes>
void BilinearRow(const Blitter& blitter, const BlitRow& row)
{
    const int slotCount = blitter.destinationFormat.IsLuminance() ? 2 : 4;
    const int slots[4] = {blitter.destinationFormat.IsLuminance() ? kBlitLuminance : kBlitRed,
                          blitter.destinationFormat.IsLuminance() ? kBlitAlpha : kBlitGreen, kBlitBlue, kBlitAlpha};
    const uint32_t fy = row.yFraction;
    uint8_t* destination = row.destination;
    for (int k = 0; k < row.count; ++k, destination += Bytes)
    {
        const uint32_t x = row.xStart + uint32_t(k) * row.xStep;
        const uint32_t i = x >> 16;
        const uint32_t fx = x & 0xFFFF;
        const uint32_t a0 = ReadPixel<Bytes>(row.source + i * Bytes);
        const uint32_t b0 = ReadPixel<Bytes>(row.nextSource + i * Bytes);
        // fx is 0 at the last column, whose right neighbour is itself.
        const uint32_t next = fx != 0 ? i + 1 : i;
        const uint32_t a1 = ReadPixel<Bytes>(row.source + next * Bytes);
        const uint32_t b1 = ReadPixel<Bytes>(row.nextSource + next * Bytes);
        uint32_t out = 0;
        for (int s = 0; s < slotCount; ++s)
        {
            const BlitChannel& c = blitter.channels[slots[s]];
            auto bits8 = [&](uint32_t p) { return ShiftLeft(ShiftRight(p, c.right), c.left) & 0xFF; };
            // The two weights add up to 0x10000, so a sum is at most 255 * 0x10000 = 0xFF0000 and
            // fits in 32 bits. The shift by 16 brings it back to 0..255, and the vertical blend
            // below works the same way.
            const uint32_t top = (bits8(a0) * (0x10000 - fx) + bits8(a1) * fx) >> 16;
            const uint32_t bottom = (bits8(b0) * (0x10000 - fx) + bits8(b1) * fx) >> 16;
            const uint32_t v = (bottom * fy + top * (0x10000 - fy)) >> 16;
            out |= ShiftLeft(ShiftRight(v, c.left), c.right) & c.mask;
        }
        WritePixel<Bytes>(destination, out);
    }
}

// Bilinear filtering on the raw bit fields of a known layout, with n-bit weights.
struct BitField
{
    uint32_t shift;
    uint32_t mask; // after the shift
};

// Blends each field in its own precision. Halfway between 10 and 20 in a 5-bit field, fx is 16 of
// 32 and the result is (10 * 16 + 20 * 16) >> 5 = 15. As the weights add up to W, a result never
// exceeds the field's mask and cannot spill into the neighbouring field.
template <int Bytes, int WeightBits, int FieldCount, bool CopyTopBit>
void FieldBilinearRow(const BitField (&fields)[FieldCount], const BlitRow& row)
{
    constexpr uint32_t W = 1u << WeightBits;
    const uint32_t fy = row.yFraction >> (16 - WeightBits);
    uint8_t* destination = row.destination;
    for (int k = 0; k < row.count; ++k, destination += Bytes)
    {
        const uint32_t x = row.xStart + uint32_t(k) * row.xStep;
        const uint32_t i = x >> 16;
        const uint32_t fx = (x >> (16 - WeightBits)) & (W - 1);
        // Tests the full 16-bit fraction, not the shortened fx. At the last column the fraction is
        // 0, so next stays inside the row; a small fraction that shortens to fx = 0 merely reads a
        // neighbour whose weight is 0.
        const uint32_t next = (x & 0xFFFF) != 0 ? i + 1 : i;
        const uint32_t a0 = ReadPixel<Bytes>(row.source + i * Bytes);
        const uint32_t a1 = ReadPixel<Bytes>(row.source + next * Bytes);
        const uint32_t b0 = ReadPixel<Bytes>(row.nextSource + i * Bytes);
        const uint32_t b1 = ReadPixel<Bytes>(row.nextSource + next * Bytes);
        // With CopyTopBit, bit 15 comes unfiltered from the upper left sample, since a one-bit
        // alpha has no values in between.
        uint32_t out = CopyTopBit ? (a0 & 0x8000) : 0;
        for (const BitField& field : fields)
        {
            auto get = [&](uint32_t p) { return (p >> field.shift) & field.mask; };
            const uint32_t top = (get(a0) * (W - fx) + get(a1) * fx) >> WeightBits;
            const uint32_t bottom = (get(b0) * (W - fx) + get(b1) * fx) >> WeightBits;
            const uint32_t v = (top * (W - fy) + bottom * fy) >> WeightBits;
            out |= v << field.shift;
        }
        WritePixel<Bytes>(destination, out);
    }
}

constexpr BitField kFields8888[4] = {{0, 0xFF}, {8, 0xFF}, {16, 0xFF}, {24, 0xFF}};
constexpr BitField kFields888[3] = {{0, 0xFF}, {8, 0xFF}, {16, 0xFF}};
constexpr BitField kFields565[3] = {{0, 0x1F}, {5, 0x3F}, {11, 0x1F}};
// Bit 15 is left out on purpose of this table: Bilinear1555 passes CopyTopBit, which handles it.
// Listing it here as well would OR a second alpha into the pixel.
constexpr BitField kFields1555[3] = {{0, 0x1F}, {5, 0x1F}, {10, 0x1F}};
constexpr BitField kFields4444[4] = {{0, 0xF}, {4, 0xF}, {8, 0xF}, {12, 0xF}};

void Bilinear8888(const Blitter&, const BlitRow& row)
{
    FieldBilinearRow<4, 8, 4, false>(kFields8888, row);
}
void Bilinear888(const Blitter&, const BlitRow& row)
{
    FieldBilinearRow<3, 8, 3, false>(kFields888, row);
}
void Bilinear565(const Blitter&, const BlitRow& row)
{
    FieldBilinearRow<2, 5, 3, false>(kFields565, row);
}
void Bilinear1555(const Blitter&, const BlitRow& row)
{
    FieldBilinearRow<2, 5, 3, true>(kFields1555, row);
}
void Bilinear4444(const Blitter&, const BlitRow& row)
{
    FieldBilinearRow<2, 4, 4, false>(kFields4444, row);
}

// The macros expand to sixteen tests, one for each pairing of 1 to 4 source and destination bytes,
// and so instantiate the row function for each. Other sizes give nullptr, which BlitSurfaces takes
// as nothing to do.
template <bool Point, bool Luminance>
BlitRowFunc SelectConversion(int sourceBytes, int destinationBytes)
{
#define KORVA_BLIT_CASE(S, D)                                                                                      \
    if (sourceBytes == S && destinationBytes == D)                                                               \
        return Luminance ? &ConvertLuminanceRow<S, D, Point> : &ConvertColorRow<S, D, Point>;
#define KORVA_BLIT_ROW(S) KORVA_BLIT_CASE(S, 1) KORVA_BLIT_CASE(S, 2) KORVA_BLIT_CASE(S, 3) KORVA_BLIT_CASE(S, 4)
    KORVA_BLIT_ROW(1) KORVA_BLIT_ROW(2) KORVA_BLIT_ROW(3) KORVA_BLIT_ROW(4)
#undef KORVA_BLIT_ROW
#undef KORVA_BLIT_CASE
    return nullptr;
}

BlitRowFunc SelectPointCopy(int bytes)
{
    switch (bytes)
    {
        case 1: return &PointCopyRow<1>;
        case 2: return &PointCopyRow<2>;
        case 3: return &PointCopyRow<3>;
        case 4: return &PointCopyRow<4>;
        default: return nullptr;
    }
}

// A known layout gets the row function with fixed fields. The rest fall through to BilinearRow by
// byte count, which is why BuildBlitter computes the bilinear channels in either case.
BlitRowFunc SelectBilinear(int layout, int bytes)
{
    switch (layout)
    {
        case kLayoutRGB565: return &Bilinear565;
        case kLayoutRGB888: return &Bilinear888;
        case kLayoutARGB1555: return &Bilinear1555;
        case kLayoutARGB4444: return &Bilinear4444;
        case kLayoutARGB8888: return &Bilinear8888;
        default: break;
    }
    switch (bytes)
    {
        case 1: return &BilinearRow<1>;
        case 2: return &BilinearRow<2>;
        case 3: return &BilinearRow<3>;
        case 4: return &BilinearRow<4>;
        default: return nullptr;
    }
}

// Lines up the top bits of two fields. Red from RGB565 (0xF800) to ARGB8888 (0xFF0000) has tops 15
// and 23, so left is 8 and the mask is 0xFF0000 & 0xF80000 = 0xF80000. In the other direction
// right is 8 and the mask is 0xF800. A channel missing on either side gets an empty mask and adds
// nothing.
BlitChannel ColorChannel(uint32_t sourceMask, uint32_t destinationMask)
{
    if (sourceMask == 0 || destinationMask == 0)
        return BlitChannel();
    const int shift = Top(destinationMask) - Top(sourceMask);
    BlitChannel channel;
    channel.left = uint32_t(std::max(shift, 0));
    channel.right = uint32_t(std::max(-shift, 0));
    channel.mask = destinationMask & ShiftLeft(ShiftRight(sourceMask, channel.right), channel.left);
    return channel;
}

// Brings a source channel to 8 bits whose top bit is bit 7.
BlitChannel EightBitChannel(uint32_t sourceMask)
{
    if (sourceMask == 0)
        return BlitChannel();
    // For RGB565, red has top 15, so right is 8; blue has top 4, so left is 3. Both end with mask
    // 0xF8, which also removes neighbouring channels' bits that the shift brings along.
    const int top = Top(sourceMask);
    BlitChannel channel;
    channel.left = uint32_t(std::max(7 - top, 0));
    channel.right = uint32_t(std::max(top - 7, 0));
    channel.mask = ShiftLeft(ShiftRight(sourceMask, channel.right), channel.left) & 0xFF;
    return channel;
}

void ComputeConversionParameters(Blitter& blitter)
{
    const PixelFormatDescriptor& source = blitter.sourceFormat;
    const PixelFormatDescriptor& destination = blitter.destinationFormat;
    const uint32_t sourceRed = source.IsLuminance() ? source.GetLuminanceMask() : source.redMask;
    const uint32_t sourceGreen = source.IsLuminance() ? source.GetLuminanceMask() : source.greenMask;
    const uint32_t sourceBlue = source.blueMask;
    if (destination.IsLuminance())
    {
        blitter.channels[kBlitRed] = EightBitChannel(sourceRed);
        blitter.channels[kBlitGreen] = EightBitChannel(sourceGreen);
        blitter.channels[kBlitBlue] = EightBitChannel(sourceBlue);
        const uint32_t d = destination.GetLuminanceMask();
        if (d != 0)
        {
            // The input here is the 8-bit weighted sum, not a source pixel, so the shifts start
            // from bit 7. A 4-bit field with mask 0xF gets right 4 and keeps the upper nibble; a
            // 16-bit field gets left 8 and its low byte stays 0.
            BlitChannel& luminance = blitter.channels[kBlitLuminance];
            const int top = Top(d);
            luminance.left = uint32_t(std::max(top - 7, 0));
            luminance.right = uint32_t(std::max(7 - top, 0));
            luminance.mask = d & ShiftLeft(ShiftRight(0xFF, luminance.right), luminance.left);
        }
    }
    else
    {
        blitter.channels[kBlitRed] = ColorChannel(sourceRed, destination.redMask);
        blitter.channels[kBlitGreen] = ColorChannel(sourceGreen, destination.greenMask);
        blitter.channels[kBlitBlue] = ColorChannel(sourceBlue, destination.blueMask);
    }
    blitter.channels[kBlitAlpha] = ColorChannel(source.alphaMask, destination.alphaMask);
    // The row functions OR this into each pixel, so it has to be 0 when the source brings its own
    // alpha; otherwise that alpha would be overwritten with ones.
    blitter.alphaFill = source.alphaMask == 0 ? destination.alphaMask : 0;
}

// Reads only the source format, because filtering is chosen only when both formats are equal. The
// mask is in pixel position, not in 8-bit position: a 10-bit field 0x3FF has right 2 and mask
// 0x3FC, so its two lowest bits come out as 0.
void ComputeBilinearParameters(Blitter& blitter)
{
    const PixelFormatDescriptor& format = blitter.sourceFormat;
    auto slot = [](uint32_t mask) {
        BlitChannel channel;
        if (mask == 0)
        {
            // Makes BilinearRow read an absent channel as 0, while the mask left at 0 keeps it
            // from writing anything.
            channel.right = 32;
            return channel;
        }
        const int top = Top(mask);
        channel.left = uint32_t(std::max(7 - top, 0));
        channel.right = uint32_t(std::max(top - 7, 0));
        channel.mask = mask & ShiftLeft(ShiftRight(0xFF, channel.left), channel.right);
        return channel;
    };
    if (format.IsLuminance())
        blitter.channels[kBlitLuminance] = slot(format.GetLuminanceMask());
    else
    {
        blitter.channels[kBlitRed] = slot(format.redMask);
        blitter.channels[kBlitGreen] = slot(format.greenMask);
        blitter.channels[kBlitBlue] = slot(format.blueMask);
    }
    blitter.channels[kBlitAlpha] = slot(format.alphaMask);
}

// 16.16 steps along one axis.
void ComputeSteps(bool bilinear, int sourceSize, int destinationSize, uint32_t& start, uint32_t& step)
{
    const int64_t source = int64_t(sourceSize) << 16;
    if (!bilinear)
    {
        // Starting half a step in samples the middle of each destination pixel. From 4 to 2 pixels
        // the step is 0x20000 and the start 0x10000, giving columns 1 and 3; from 2 to 4 the
        // columns are 0, 0, 1, 1.
        step = uint32_t(source / destinationSize);
        start = step >> 1;
    }
    else if (destinationSize < sourceSize)
    {
        // Subtracting half a pixel turns pixel centres into positions between columns. From 4 to 2
        // the start is 0x8000, so the samples lie at 0.5 and 2.5 and average columns 0 with 1 and
        // 2 with 3.
        step = uint32_t(source / destinationSize);
        start = (step >> 1) - 0x8000;
    }
    else
    {
        // Spreads the samples from the first column to the last: 3 to 5 pixels gives step 0x8000
        // and positions 0, 0.5, 1, 1.5 and 2. Rounding down keeps the final position from passing
        // the last column, which the right neighbour lookup depends on. The max avoids a division
        // by 0 when one pixel maps to one.
        step = uint32_t((source - 0x10000) / std::max(destinationSize - 1, 1));
        start = 0;
    }
}
}

const uint8_t (&GetLuminanceWeights())[256][4]
{
    static const LuminanceTable table;
    return table.weights;
}

// Only the low 8 bits of each argument count. Using the same table as ConvertLuminanceRow gives
// the same rounding; pure red of 255 yields 76.
uint32_t LuminanceOf(uint32_t red, uint32_t green, uint32_t blue)
{
    const uint8_t(&weights)[256][4] = GetLuminanceWeights();
    return uint32_t(weights[red & 0xFF][2]) + weights[green & 0xFF][1] + weights[blue & 0xFF][0];
}

void BuildBlitter(Blitter& blitter, const PixelFormatDescriptor& destination, const PixelFormatDescriptor& source,
                  uint32_t kind)
{
    // Clears the earlier contents first, so that a return without a match leaves rowFunc null, the
    // sign for BlitSurfaces to stop.
    blitter = Blitter();
    // The bit count is compared without the three low bits, which hold flags. Pixels wider than 32
    // bits do not fit the uint32_t that the row functions work on.
    if ((destination.bitsAndFlags & 0xFFF8) > 32 || (source.bitsAndFlags & 0xFFF8) > 32)
        return;
    blitter.kind = kind;
    blitter.destinationFormat = destination;
    blitter.sourceFormat = source;
    const int sourceLayout = FindKnownLayout(source);
    const int destinationLayout = FindKnownLayout(destination);
    const int sourceBytes = source.GetBytesPerPixel();
    const int destinationBytes = destination.GetBytesPerPixel();
    switch (kind)
    {
        case kBlitScale: blitter.rowFunc = SelectPointCopy(sourceBytes); break;
        case kBlitConvert:
        case kBlitConvert | kBlitScale:
        {
            // The known pairs give the general results, except for the alpha they replicate.
            if (sourceLayout == kLayoutARGB1555 && (destinationLayout == kLayoutARGB4444 || destinationLayout == kLayoutARGB8888))
                blitter.replicatedAlphaBits = 1;
            else if (sourceLayout == kLayoutARGB4444 && destinationLayout == kLayoutARGB8888)
                blitter.replicatedAlphaBits = 4;
            const bool point = (kind & kBlitScale) != 0;
            const bool luminance = destination.IsLuminance();
            blitter.rowFunc = point ? (luminance ? SelectConversion<true, true>(sourceBytes, destinationBytes)
                                                 : SelectConversion<true, false>(sourceBytes, destinationBytes))
                                    : (luminance ? SelectConversion<false, true>(sourceBytes, destinationBytes)
                                                 : SelectConversion<false, false>(sourceBytes, destinationBytes));
            ComputeConversionParameters(blitter);
            break;
        }
        case kBlitScale | kBlitFilter:
            blitter.rowFunc = SelectBilinear(sourceLayout, sourceBytes);
            ComputeBilinearParameters(blitter);
            break;
        // Converting and filtering together has no case and would leave rowFunc null, so the
        // caller has to remove one of them from kind.
        default: break;
    }
}

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int scaleMode)
{
    // The result is dropped; the call just has the table built before the row loops start.
    GetLuminanceWeights();
    if (destination.width == 0 || destination.height == 0 || destination.data == nullptr || source.width == 0 ||
        source.height == 0 || source.data == nullptr)
        return;
    const bool sameFormat = PixelFormatDescriptor::Equals(destination.format, source.format);
    const bool sameSize = destination.width == source.width && destination.height == source.height;
    // A kind of 0 means a plain copy. With kBlitScaleNone a difference in size adds no flag, so
    // only the area common to both surfaces is written, from the first row and column on.
    uint32_t kind = sameFormat ? 0u : uint32_t(kBlitConvert);
    if (scaleMode == kBlitScalePoint && !sameSize)
        kind |= kBlitScale;
    if (scaleMode == kBlitScaleBilinear && !sameSize)
        kind |= kBlitScale | kBlitFilter;

    const int rows = std::min(destination.height, source.height);
    if (kind == 0)
    {
        // This path comes before the check for integer formats, so surfaces of one float format
        // can still be copied unscaled. memmove allows the source and destination bytes of a row
        // to overlap.
        const size_t bytes = size_t(source.format.GetBytesPerPixel()) * size_t(std::min(destination.width, source.width));
        for (int y = 0; y < rows; ++y)
            std::memmove(destination.data + ptrdiff_t(y) * destination.rowBytes,
                         source.data + ptrdiff_t(y) * source.rowBytes, bytes);
        return;
    }
    if (!destination.format.HasFlag(kPixelFormatInteger) || !source.format.HasFlag(kPixelFormatInteger))
    {
        ErrorString("Float blitting is not supported in the standalone player");
        return;
    }
    Blitter blitter;
    // When the formats differ the filter flag is removed, so a bilinear request with conversion
    // samples the nearest pixel instead.
    BuildBlitter(blitter, destination.format, source.format, sameFormat ? kind : (kind & ~uint32_t(kBlitFilter)));
    if (blitter.rowFunc == nullptr)
        return;

    BlitRow row;
    if ((blitter.kind & kBlitScale) == 0)
    {
        row.count = std::min(destination.width, source.width);
        for (int y = 0; y < rows; ++y)
        {
            row.destination = destination.data + ptrdiff_t(y) * destination.rowBytes;
            row.source = source.data + ptrdiff_t(y) * source.rowBytes;
            blitter.rowFunc(blitter, row);
        }
        return;
    }
    // Taken from the blitter's kind, not from scaleMode, as the filter flag may have been removed.
    // The steps have to suit the row function: point sampling starts half a step in, bilinear does
    // not.
    const bool bilinear = (blitter.kind & kBlitFilter) != 0;
    uint32_t yStart = 0, yStep = 0;
    ComputeSteps(bilinear, source.width, destination.width, row.xStart, row.xStep);
    ComputeSteps(bilinear, source.height, destination.height, yStart, yStep);
    row.count = destination.width;
    const uint8_t* lastRow = source.data + ptrdiff_t(source.height - 1) * source.rowBytes;
    uint32_t y = yStart;
    for (int line = 0; line < destination.height; ++line, y += yStep)
    {
        const uint32_t sy = std::min<uint32_t>(y >> 16, uint32_t(source.height - 1));
        row.source = source.data + ptrdiff_t(sy) * source.rowBytes;
        // The last row serves as its own neighbour below, so the vertical blend there returns the
        // row itself.
        row.nextSource = row.source + source.rowBytes > lastRow ? row.source : row.source + source.rowBytes;
        // Point row functions ignore both nextSource and this fraction; they use just the row
        // already chosen by y >> 16.
        row.yFraction = y & 0xFFFF;
        row.destination = destination.data + ptrdiff_t(line) * destination.rowBytes;
        blitter.rowFunc(blitter, row);
    }
}
