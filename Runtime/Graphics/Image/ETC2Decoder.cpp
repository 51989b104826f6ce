/*
 * Decodes ETC2 and EAC blocks into four-byte RGBA texels, one 4x4 block at a time. Every 8 bytes
 * are read as one big-endian word, so bit positions count from 63, the top bit of the first byte,
 * down to 0. DecodeImage walks the blocks of a picture and hands each to DecodeETC2Block, which
 * picks the colour, alpha or 11-bit decoder by kind. Texel indices are stored column by column,
 * while the results go out row by row. Blocks share nothing but the constant tables, so each
 * decodes on its own.
 */
#include "Runtime/Graphics/Image/ETC2Decoder.h"

#include <algorithm>
#include <cstring>

namespace
{
const int kModifierTables[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// Indices 0 to 3 lower the base value, 4 to 7 raise it or, in one row, leave it as it is. The
// 8-bit alpha and the 11-bit decoder both read this table.
const int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | p[i];
    return value;
}

// The bits from `high` down to `high - count + 1`.
int Bits(uint64_t word, int high, int count)
{
    // count has to stay below 32 for the int result; the callers ask for at most 8 bits.
    // Bits(word, 63, 8) is the block's first byte.
    return int((word >> (high - count + 1)) & ((uint64_t(1) << count) - 1));
}

// Modifiers can push a channel out of the byte range, where a plain cast would wrap: 250 + 17
// would become 11 instead of 255.
int Clamp255(int value)
{
    return std::min(std::max(value, 0), 255);
}
int Extend4(int value)
{
    return value * 17;
}
// Refills the low bits from the top ones to reach the full range: 31 gives 248 | 7 = 255, where
// the shift alone would end at 248.
int Extend5(int value)
{
    return (value << 3) | (value >> 2);
}
int Extend6(int value)
{
    return (value << 2) | (value >> 4);
}
int Extend7(int value)
{
    return (value << 1) | (value >> 6);
}

// A texel's two-bit index; texels run down the columns (i = x * 4 + y).
int PixelIndex(uint64_t word, int x, int y)
{
    const int i = x * 4 + y;
    // The high index bits sit in bits 31 to 16, the low ones in 15 to 0. For x = 1, y = 2, i is 6,
    // so bits 22 and 6 form the index.
    return int(((word >> (16 + i)) & 1) << 1 | ((word >> i) & 1));
}

void SetTexel(uint8_t texels[16][4], int x, int y, int r, int g, int b, int a)
{
    uint8_t* t = texels[y * 4 + x];
    t[0] = uint8_t(Clamp255(r));
    t[1] = uint8_t(Clamp255(g));
    t[2] = uint8_t(Clamp255(b));
    t[3] = uint8_t(a);
}

// Paint colours (T and H modes): each texel's index picks one; with punch-through, index 2 is
// transparent black.
void PaintBlock(uint64_t word, const int paint[4][3], bool punchThrough, uint8_t texels[16][4])
{
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int index = PixelIndex(word, x, y);
            if (punchThrough && index == 2)
                SetTexel(texels, x, y, 0, 0, 0, 0);
            else
                SetTexel(texels, x, y, paint[index][0], paint[index][1], paint[index][2], 255);
        }
}

// T, H and planar have no flag of their own: they show as a differential second colour outside
// 0..31, tested for red, then green, then blue. The first channel out of range decides, so the
// order of the tests must stay. These modes return early; only individual and differential blocks
// reach the loop at the end.
void DecodeColorBlock(uint64_t word, bool alphaMode, uint8_t texels[16][4])
{
    // In the punch-through format the difference bit is the opacity bit and the mode is always
    // differential.
    const bool differential = alphaMode || Bits(word, 33, 1) != 0;
    const bool punchThrough = alphaMode && Bits(word, 33, 1) == 0;
    const bool flip = Bits(word, 32, 1) != 0;
    int base[2][3];
    if (!differential)
    {
        for (int c = 0; c < 3; ++c)
        {
            base[0][c] = Extend4(Bits(word, 63 - 8 * c, 4));
            base[1][c] = Extend4(Bits(word, 59 - 8 * c, 4));
        }
    }
    else
    {
        int first[3], second[3];
        for (int c = 0; c < 3; ++c)
        {
            first[c] = Bits(word, 63 - 8 * c, 5);
            int delta = Bits(word, 58 - 8 * c, 3);
            // The three bits are a two's complement number, so 4 to 7 mean -4 to -1. A first value
            // of 30 with a delta of 3 gives 33, which selects a special mode below.
            if (delta >= 4)
                delta -= 8;
            second[c] = first[c] + delta;
        }
        // Red is rebuilt from bits 60..59 and 57..56, because the other red bits are spent on
        // forcing the sum out of range.
        if (second[0] < 0 || second[0] > 31)
        {
            // T mode.
            const int c1[3] = {Extend4((Bits(word, 60, 2) << 2) | Bits(word, 57, 2)), Extend4(Bits(word, 55, 4)),
                               Extend4(Bits(word, 51, 4))};
            const int c2[3] = {Extend4(Bits(word, 47, 4)), Extend4(Bits(word, 43, 4)), Extend4(Bits(word, 39, 4))};
            const int d = kDistances[(Bits(word, 35, 2) << 1) | Bits(word, 32, 1)];
            const int paint[4][3] = {{c1[0], c1[1], c1[2]},
                                     {c2[0] + d, c2[1] + d, c2[2] + d},
                                     {c2[0], c2[1], c2[2]},
                                     {c2[0] - d, c2[1] - d, c2[2] - d}};
            PaintBlock(word, paint, punchThrough, texels);
            return;
        }
        if (second[1] < 0 || second[1] > 31)
        {
            // H mode.
            const int r1 = Bits(word, 62, 4), g1 = (Bits(word, 58, 3) << 1) | Bits(word, 52, 1),
                      b1 = (Bits(word, 51, 1) << 3) | Bits(word, 49, 3);
            const int r2 = Bits(word, 46, 4), g2 = Bits(word, 42, 4), b2 = Bits(word, 38, 4);
            int distanceIndex = (Bits(word, 34, 1) << 2) | (Bits(word, 32, 1) << 1);
            // The lowest index bit is not stored but follows from the order of the two colours,
            // compared as 12-bit numbers before extension; equal colours give 1.
            if (((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2))
                distanceIndex |= 1;
            const int d = kDistances[distanceIndex];
            const int c1[3] = {Extend4(r1), Extend4(g1), Extend4(b1)};
            const int c2[3] = {Extend4(r2), Extend4(g2), Extend4(b2)};
            const int paint[4][3] = {{c1[0] + d, c1[1] + d, c1[2] + d},
                                     {c1[0] - d, c1[1] - d, c1[2] - d},
                                     {c2[0] + d, c2[1] + d, c2[2] + d},
                                     {c2[0] - d, c2[1] - d, c2[2] - d}};
            PaintBlock(word, paint, punchThrough, texels);
            return;
        }
        if (second[2] < 0 || second[2] > 31)
        {
            // Planar mode: a colour at the origin, at the right and at the bottom, interpolated.
            const int o[3] = {Extend6(Bits(word, 62, 6)), Extend7((Bits(word, 56, 1) << 6) | Bits(word, 54, 6)),
                              Extend6((Bits(word, 48, 1) << 5) | (Bits(word, 44, 2) << 3) | Bits(word, 41, 3))};
            // h and v are the colours at x = 4 and y = 4, one step beyond the block, hence the
            // division by 4 below.
            const int h[3] = {Extend6((Bits(word, 38, 5) << 1) | Bits(word, 32, 1)), Extend7(Bits(word, 31, 7)),
                              Extend6(Bits(word, 24, 6))};
            const int v[3] = {Extend6(Bits(word, 18, 6)), Extend7(Bits(word, 12, 7)), Extend6(Bits(word, 5, 6))};
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y)
                {
                    // With o = 0, h = 255 and v = 0, the texel at x = 3 gets (765 + 2) >> 2 = 191.
                    // The sum can also leave 0..255, which SetTexel clamps.
                    int rgb[3];
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = (x * (h[c] - o[c]) + y * (v[c] - o[c]) + 4 * o[c] + 2) >> 2;
                    // Planar blocks have no texel indices, so they are opaque even when the
                    // opacity bit is clear.
                    SetTexel(texels, x, y, rgb[0], rgb[1], rgb[2], 255);
                }
            return;
        }
        for (int c = 0; c < 3; ++c)
        {
            base[0][c] = Extend5(first[c]);
            base[1][c] = Extend5(second[c]);
        }
    }
    const int tables[2] = {Bits(word, 39, 3), Bits(word, 36, 3)};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            // With flip the halves are rows 0..1 and 2..3, without it columns 0..1 and 2..3. Each
            // half has its own base colour and modifier table.
            const int subblock = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int index = PixelIndex(word, x, y);
            const int* table = kModifierTables[tables[subblock]];
            if (punchThrough && index == 2)
            {
                SetTexel(texels, x, y, 0, 0, 0, 0);
                continue;
            }
            // Indices 0 and 1 add the small and large modifier, 2 and 3 subtract them; with
            // punch-through, index 0 keeps the base colour.
            int modifier = (index & 1) ? table[1] : table[0];
            if (index & 2)
                modifier = -modifier;
            if (punchThrough && index == 0)
                modifier = 0;
            const int* colour = base[subblock];
            SetTexel(texels, x, y, colour[0] + modifier, colour[1] + modifier, colour[2] + modifier, 255);
        }
}

// Touches only the fourth byte of each texel. A base of 100, multiplier 2, table 0 and index 3
// give 100 - 15 * 2 = 70; a multiplier of 0 leaves the base everywhere.
void DecodeAlphaBlock(uint64_t word, uint8_t texels[16][4])
{
    const int baseAlpha = Bits(word, 63, 8);
    const int multiplier = Bits(word, 55, 4);
    const int* table = kAlphaModifiers[Bits(word, 51, 4)];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int i = x * 4 + y;
            const int index = Bits(word, 47 - 3 * i, 3);
            texels[y * 4 + x][3] = uint8_t(Clamp255(baseAlpha + table[index] * multiplier));
        }
}

// One 11-bit channel's values into channel c of the texels, rounded to 8 bits (signed: biased
// to 0..1 first).
void StoreEAC11Channel(const uint8_t* block, bool isSigned, int channel, uint8_t texels[16][4])
{
    int values[16];
    DecodeEAC11Block(block, isSigned, values);
    // Half the divisor is added to round to nearest: signed 0 gives (1023 * 255 + 1023) / 2046 =
    // 128, and -1023 and 1023 give 0 and 255.
    for (int i = 0; i < 16; ++i)
        texels[i][channel] = uint8_t(isSigned ? ((values[i] + 1023) * 255 + 1023) / 2046 : (values[i] * 255 + 1023) / 2047);
}

int GetBlockBytes(ETC2BlockKind kind)
{
    return kind == kETC2BlockRGBA8 || kind == kEACBlockRG11 || kind == kEACBlockSignedRG11 ? 16 : 8;
}

// Expects the blocks without gaps, row after row, with those at the edges stored whole: a 5 x 5
// picture has 2 x 2 blocks. Decoding into a local array first lets the copy stop at the edge
// instead of writing past the destination.
void DecodeImage(uint8_t* destination, const uint8_t* source, int width, int height, ETC2BlockKind kind)
{
    const int blockBytes = GetBlockBytes(kind);
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx, source += blockBytes)
        {
            uint8_t texels[16][4];
            DecodeETC2Block(source, kind, texels);
            for (int y = 0; y < 4 && by * 4 + y < height; ++y)
                for (int x = 0; x < 4 && bx * 4 + x < width; ++x)
                    std::memcpy(destination + (size_t(by * 4 + y) * width + bx * 4 + x) * 4, texels[y * 4 + x], 4);
        }
}
}

void DecodeEAC11Block(const uint8_t* block, bool isSigned, int values[16])
{
    const uint64_t word = ReadBigEndian64(block);
    const int code = Bits(word, 63, 8);
    const int multiplier = Bits(word, 55, 4);
    const int* table = kAlphaModifiers[Bits(word, 51, 4)];
    // -128 reads as -127, so the signed range stays symmetric.
    const int base = isSigned ? std::max(int(int8_t(uint8_t(code))), -127) : code;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int modifier = table[Bits(word, 47 - 3 * (x * 4 + y), 3)];
            // A multiplier of 0 stands for 1/8.
            const int step = multiplier == 0 ? modifier : modifier * multiplier * 8;
            // The 8-bit base is scaled to 11 bits, and the unsigned form adds 4 to sit in the
            // middle of its step of 8. Code 128, multiplier 2 and modifier 5 give 1024 + 4 + 80 =
            // 1108.
            values[y * 4 + x] = isSigned ? std::min(std::max(base * 8 + step, -1023), 1023)
                                         : std::min(std::max(base * 8 + 4 + step, 0), 2047);
        }
}

void DecodeETC2Block(const uint8_t* block, ETC2BlockKind kind, uint8_t texels[16][4])
{
    // Relies on the EAC kinds standing last in ETC2BlockKind; a kind added after them would be
    // decoded as 11-bit data.
    if (kind >= kEACBlockR11)
    {
        const bool isSigned = kind == kEACBlockSignedR11 || kind == kEACBlockSignedRG11;
        for (int i = 0; i < 16; ++i)
        {
            texels[i][1] = texels[i][2] = 0;
            texels[i][3] = 255;
        }
        StoreEAC11Channel(block, isSigned, 0, texels);
        if (kind == kEACBlockRG11 || kind == kEACBlockSignedRG11)
            StoreEAC11Channel(block + 8, isSigned, 1, texels);
        return;
    }
    if (kind == kETC2BlockRGBA8)
    {
        // The alpha half comes first in the data but is decoded second, because the colour decoder
        // writes 255 into every alpha.
        DecodeColorBlock(ReadBigEndian64(block + 8), false, texels);
        DecodeAlphaBlock(ReadBigEndian64(block), texels);
        return;
    }
    DecodeColorBlock(ReadBigEndian64(block), kind == kETC2BlockRGBA1, texels);
}

// Formats 45 and 46 read 8 bytes per block, format 47 reads 16. The destination needs width *
// height * 4 bytes.
void DecodeTextureFormat45(uint8_t* destination, const uint8_t* source, int width, int height)
{
    DecodeImage(destination, source, width, height, kETC2BlockRGB);
}

void DecodeTextureFormat46(uint8_t* destination, const uint8_t* source, int width, int height)
{
    DecodeImage(destination, source, width, height, kETC2BlockRGBA1);
}

void DecodeTextureFormat47(uint8_t* destination, const uint8_t* source, int width, int height)
{
    DecodeImage(destination, source, width, height, kETC2BlockRGBA8);
}
