/*
 * Turns DXT, PVRTC and ETC/EAC data into rows of four-byte texels on the CPU.
 * DecompressNativeTextureFormat checks the arguments and the source size, then hands over to one
 * decoder per family. The DXT and ETC decoders walk the blocks in row order and expand each on its
 * own into a 4 x 4 array, which is copied out clipped to the destination. PVRTC texels depend on
 * neighbouring blocks, so that decoder first unpacks the whole level and then blends. The
 * destination must hold destinationWidth x destinationHeight x 4 bytes.
 */
#include "Runtime/GfxDevice/TextureDecompression.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/ETC2Decoder.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
void Expand565(uint16_t color, uint8_t out[4])
{
    const int r = (color >> 11) & 0x1F, g = (color >> 5) & 0x3F, b = color & 0x1F;
    // Repeating the top bits in the freed low ones makes the range reach both ends: 31 becomes 248
    // | 7 = 255, where a plain shift would stop at 248.
    out[0] = uint8_t((r << 3) | (r >> 2));
    out[1] = uint8_t((g << 2) | (g >> 4));
    out[2] = uint8_t((b << 3) | (b >> 2));
    out[3] = 255;
}

uint16_t Read16(const uint8_t* p)
{
    // Assembled from bytes, low byte first, so the pointer needs no alignment.
    return uint16_t(p[0] | p[1] << 8);
}

// (from x (steps - i) + to x i) / steps, rounded to nearest. The formats leave the rounding of
// mixed entries to the decoder; GPUs differ from each other by one step.
uint8_t Mix(int from, int to, int i, int steps)
{
    // Adding half the divisor rounds: Mix(0, 100, 2, 3) is (200 + 1) / 3 = 67.
    return uint8_t((from * (steps - i) + to * i + steps / 2) / steps);
}

// One DXT colour block into 16 RGBA texels, row by row. The three-colour mode with its
// transparent fourth colour exists only in DXT1 blocks.
void DecodeColorBlock(const uint8_t* block, bool allowThreeColor, uint8_t texels[16][4])
{
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    // In DXT1 the order of the two stored colours selects the mode, so they are compared as raw
    // 16-bit values before any expansion. For channel values 0 and 255 four-colour mode adds 85
    // and 170; three-colour mode adds 128 and a transparent black.
    const bool fourColors = c0 > c1 || !allowThreeColor;
    for (int channel = 0; channel < 3; ++channel)
    {
        const int a = palette[0][channel], b = palette[1][channel];
        palette[2][channel] = fourColors ? Mix(a, b, 1, 3) : Mix(a, b, 1, 2);
        palette[3][channel] = fourColors ? Mix(a, b, 2, 3) : 0;
    }
    palette[2][3] = 255;
    palette[3][3] = fourColors ? 255 : 0;
    uint32_t indices;
    // Two bits per texel, the first texel in the lowest bits. The copy avoids an unaligned read.
    std::memcpy(&indices, block + 4, 4);
    for (int i = 0; i < 16; ++i)
        std::memcpy(texels[i], palette[(indices >> (2 * i)) & 3], 4);
}

void DecodeDXT5Alpha(const uint8_t* block, uint8_t texels[16][4])
{
    const int a0 = block[0], a1 = block[1];
    int alphas[8] = {a0, a1};
    // The order of the endpoints selects the mode again. With a0 greater, six values are mixed in
    // between: 70 and 0 give 60 for the first. Otherwise four are mixed, filling entries 2 to 5,
    // and the last two entries are fixed at 0 and 255.
    const int steps = a0 > a1 ? 7 : 5;
    for (int i = 1; i < steps; ++i)
        alphas[i + 1] = Mix(a0, a1, i, steps);
    if (steps == 5)
    {
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The sixteen 3-bit indices cross byte borders, the sixth one occupying bits 15 to 17, so the
    // six bytes are first joined into one 48-bit number.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        texels[i][3] = uint8_t(alphas[(bits >> (3 * i)) & 7]);
}

bool DecodeDXT(int format, int width, int height, const uint8_t* source, int destinationWidth, int destinationHeight,
               uint8_t* destination)
{
    const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    // Rounded up, since a partly used block is stored whole: a width of 5 takes two blocks.
    const int blocksAcross = (width + 3) / 4, blocksDown = (height + 3) / 4;
    for (int by = 0; by < blocksDown; ++by)
    {
        for (int bx = 0; bx < blocksAcross; ++bx, source += blockBytes)
        {
            uint8_t texels[16][4];
            // The colours are the last 8 bytes of a block, which is offset 0 for DXT1 and 8 for
            // the others. This call writes all four channels, so it must run before the alpha
            // decoding that overwrites the fourth.
            DecodeColorBlock(source + (blockBytes - 8), format == kTexFormatDXT1, texels);
            if (format == kTexFormatDXT3)
            {
                for (int i = 0; i < 16; ++i)
                {
                    // Two texels share a byte, the first in the low half. Multiplying by 17
                    // spreads 0 to 15 over 0 to 255.
                    const int alpha = (source[i / 2] >> (4 * (i & 1))) & 0xF;
                    texels[i][3] = uint8_t(alpha * 17);
                }
            }
            else if (format == kTexFormatDXT5)
                DecodeDXT5Alpha(source, texels);
            for (int i = 0; i < 16; ++i)
            {
                const int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Edge blocks reach past the level, and the destination may be smaller than the
                // level. Skipped texels still advance the source, since the loops run over the
                // source's blocks.
                if (x < destinationWidth && y < destinationHeight)
                    std::memcpy(destination + (size_t(y) * destinationWidth + x) * 4, texels[i], 4);
            }
        }
    }
    return true;
}
}

// PVRTC version 1: 64-bit blocks of a modulation word and two colours, each texel blending the
// two colours bilinearly interpolated from the four nearest block centres.
namespace
{
struct PVRTCColor
{
    int r, g, b, a; // 5-bit colour channels, 4-bit alpha
};

int Widen4To5(int value)
{
    // Maps 15 to 30 + 1 = 31 and 8 to 17, so full intensity stays full.
    return 2 * value + (value >> 3);
}

// Colour B from the high half of the colour word, colour A (whose bit 0 is the mode bit) from the low half.
PVRTCColor UnpackPVRTCColor(uint32_t bits, bool isColorA)
{
    PVRTCColor color;
    // The top bit marks an opaque colour with 5-bit channels. Without it three bits go to alpha
    // and the channels shrink to four bits. Colour A has one blue bit less in both forms, because
    // the mode bit takes its place, and its blue is widened from 4 or 3 bits to 5.
    if (bits & 0x8000)
    {
        color.r = (bits >> 10) & 0x1F;
        color.g = (bits >> 5) & 0x1F;
        if (isColorA)
        {
            const int blue = (bits >> 1) & 0xF;
            color.b = (blue << 1) | (blue >> 3);
        }
        else
            color.b = bits & 0x1F;
        color.a = 15;
    }
    else
    {
        color.r = Widen4To5((bits >> 8) & 0xF);
        color.g = Widen4To5((bits >> 4) & 0xF);
        if (isColorA)
        {
            const int blue = (bits >> 1) & 0x7;
            color.b = 4 * blue + (blue >> 1);
        }
        else
            color.b = Widen4To5(bits & 0xF);
        // Three bits doubled reach at most 14; full opacity, 15, comes from the opaque form.
        color.a = ((bits >> 12) & 0x7) * 2;
    }
    return color;
}

// Bit interleaving of the block coordinates: y in the even positions, x in the odd ones, up to
// the smaller block count; the larger coordinate's remaining bits above.
uint32_t TwiddleBlockIndex(uint32_t x, uint32_t y, uint32_t blocksAcross, uint32_t blocksDown)
{
    const uint32_t smaller = std::min(blocksAcross, blocksDown);
    uint32_t index = 0, shift = 0;
    // With 8 x 4 blocks, x = 5 and y = 2 interleave their two low bits to 6; the remaining x bit,
    // 5 / 4 = 1, goes above them at shift 4 and gives 22. In a square grid nothing remains and the
    // last term is 0.
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, shift += 2)
    {
        if (y & bit)
            index |= 1u << shift;
        if (x & bit)
            index |= 1u << (shift + 1);
    }
    const uint32_t rest = blocksAcross > blocksDown ? x : y;
    return index | ((rest / smaller) << shift);
}

bool DecodePVRTC(int format, int width, int height, size_t sourceSize, const uint8_t* source, int destinationWidth,
                 int destinationHeight, uint8_t* destination)
{
    const bool twoBit = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    const int blockWidth = twoBit ? 8 : 4, blockHeight = 4;
    // A level has at least 2 x 2 blocks however small it is, so a 4 x 4 level still takes 32
    // bytes.
    const int blocksAcross = std::max(width / blockWidth, 2), blocksDown = std::max(height / blockHeight, 2);
    // Interleaving bits fills the index range without gaps only for powers of two. With that
    // ensured, every index is below the block count and the size check below covers all reads.
    if (!IsPowerOfTwo(uint32_t(blocksAcross)) || !IsPowerOfTwo(uint32_t(blocksDown)))
    {
        ErrorString(FormatString("PVRTC texture of %d x %d is not a power of two and cannot be decompressed", width,
                                 height));
        return false;
    }
    const size_t needed = size_t(blocksAcross) * size_t(blocksDown) * 8;
    if (sourceSize < needed)
    {
        ErrorString(FormatString("PVRTC data of %zu bytes is smaller than the %zu bytes of a %d x %d level", sourceSize,
                                 needed, width, height));
        return false;
    }

    // Per block, in row order: the two colours, the mode bit and the texels' weights of colour B in
    // eighths (-1 marks a punch-through texel, weight 4 with alpha 0).
    const int gridWidth = blocksAcross * blockWidth, gridHeight = blocksDown * blockHeight;
    // The first pass fills these completely, because a texel blends the colours of four blocks and
    // an interpolated weight may come from a neighbouring block.
    std::vector<PVRTCColor> colorA(size_t(blocksAcross) * blocksDown), colorB(colorA.size());
    std::vector<int> weights(size_t(gridWidth) * gridHeight);
    std::vector<uint8_t> stored(weights.size(), 1); // 2 bpp interpolated texels between the stored ones
    std::vector<uint8_t> interpolation(weights.size(), 0); // 1 all four, 2 left and right, 3 above and below
    // The row is the block's mode bit, the column the texel's two modulation bits.
    static const int kWeights4[2][4] = {{0, 3, 5, 8}, {0, 4, -1, 8}};
    static const int kWeights2[4] = {0, 3, 5, 8};
    for (int by = 0; by < blocksDown; ++by)
    {
        for (int bx = 0; bx < blocksAcross; ++bx)
        {
            const uint8_t* block = source + size_t(TwiddleBlockIndex(bx, by, blocksAcross, blocksDown)) * 8;
            uint32_t modulation = 0, colors = 0;
            std::memcpy(&modulation, block, 4);
            std::memcpy(&colors, block + 4, 4);
            // Source blocks are read in interleaved order but kept in row order, so the later
            // passes find neighbours by simple arithmetic.
            const size_t blockIndex = size_t(by) * blocksAcross + bx;
            colorA[blockIndex] = UnpackPVRTCColor(colors & 0xFFFF, true);
            colorB[blockIndex] = UnpackPVRTCColor(colors >> 16, false);
            const int mode = colors & 1;
            const auto texel = [&](int x, int y) { return size_t(by * blockHeight + y) * gridWidth + bx * blockWidth + x; };
            if (!twoBit)
            {
                for (int i = 0; i < 16; ++i)
                    weights[texel(i & 3, i >> 2)] = kWeights4[mode][(modulation >> (2 * i)) & 3];
            }
            else if (mode == 0)
            {
                // One bit per texel leaves no intermediate weights: each is wholly colour A or
                // wholly colour B.
                for (int i = 0; i < 32; ++i)
                    weights[texel(i & 7, i >> 3)] = ((modulation >> i) & 1) ? 8 : 0;
            }
            else
            {
                // The low bits of the first stored value and of the one at (4, 2) choose how the texels
                // between interpolate; each then takes its neighbour's high bit.
                int between = 1;
                // With bit 0 clear the texels between average all four neighbours. Otherwise bit
                // 20 chooses between left and right when clear, and above and below when set.
                if (modulation & 1)
                    between = (modulation & (1u << 20)) ? 3 : 2;
                modulation = (modulation & ~1u) | ((modulation >> 1) & 1);
                modulation = (modulation & ~(1u << 20)) | (((modulation >> 21) & 1) << 20);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 8; ++x)
                    {
                        // Stored weights form a checkerboard: the 16 texels with even x + y take
                        // two bits each, which uses up the 32-bit word.
                        if (((x ^ y) & 1) == 0)
                        {
                            weights[texel(x, y)] = kWeights2[modulation & 3];
                            modulation >>= 2;
                        }
                        else
                        {
                            stored[texel(x, y)] = 0;
                            interpolation[texel(x, y)] = uint8_t(between);
                        }
                    }
            }
        }
    }
    if (twoBit)
    {
        const auto weightAt = [&](int x, int y) {
            // Adding the size first keeps the remainder from going negative: -1 in a grid of 16
            // becomes 15, the opposite edge.
            x = (x + gridWidth) % gridWidth;
            y = (y + gridHeight) % gridHeight;
            return weights[size_t(y) * gridWidth + x];
        };
        // Has to wait until all blocks are unpacked. Writing in place is possible because a
        // filled-in texel is not a neighbour of another one, so no result feeds a later average.
        for (int y = 0; y < gridHeight; ++y)
            for (int x = 0; x < gridWidth; ++x)
            {
                const size_t at = size_t(y) * gridWidth + x;
                if (stored[at])
                    continue;
                // Neighbours of a texel between stored ones are all stored (or 1-bit texels).
                const int left = weightAt(x - 1, y), right = weightAt(x + 1, y);
                const int up = weightAt(x, y - 1), down = weightAt(x, y + 1);
                // Rounded averages: the weights 0, 3, 5 and 8 give (16 + 2) / 4 = 4.
                if (interpolation[at] == 1)
                    weights[at] = (left + right + up + down + 2) / 4;
                else if (interpolation[at] == 2)
                    weights[at] = (left + right + 1) / 2;
                else
                    weights[at] = (up + down + 1) / 2;
            }
    }

    const int k = twoBit ? 8 : 4;
    // The grid can be larger than the level because of the minimum block count; only its upper
    // left part is written.
    const int outputWidth = std::min(width, destinationWidth), outputHeight = std::min(height, destinationHeight);
    for (int y = 0; y < outputHeight; ++y)
    {
        // The blocks whose centres surround the texel, wrapping at the grid's edges.
        const int offsetY = y - blockHeight / 2 + gridHeight;
        // Moving back half a block makes a block's centre the origin. In a grid 8 high, y = 0
        // gives 6, so it lies between block row 1 and, wrapped, row 0 with v = 2; y = 2 gives 8,
        // exactly on the centre of row 0. The added grid height keeps the value positive.
        const int top = (offsetY / blockHeight) % blocksDown, bottom = (top + 1) % blocksDown;
        const int v = offsetY % blockHeight;
        for (int x = 0; x < outputWidth; ++x)
        {
            // The same across, with half the block's width.
            const int offsetX = x - blockWidth / 2 + gridWidth;
            const int left = (offsetX / blockWidth) % blocksAcross, right = (left + 1) % blocksAcross;
            const int u = offsetX % blockWidth;
            const size_t p = size_t(top) * blocksAcross + left, q = size_t(top) * blocksAcross + right;
            const size_t r = size_t(bottom) * blocksAcross + left, s = size_t(bottom) * blocksAcross + right;
            const auto interpolate = [&](const std::vector<PVRTCColor>& c, int PVRTCColor::*channel) {
                // Blends across in steps of 1/k, then down in quarters, without dividing, so the
                // result is the channel times 4k and nothing is lost before the shift.
                const int t1 = c[p].*channel * k + u * (c[q].*channel - c[p].*channel);
                const int t2 = c[r].*channel * k + u * (c[s].*channel - c[r].*channel);
                return 4 * t1 + v * (t2 - t1);
            };
            // The scale is 16 for 4-texel and 32 for 8-texel blocks. These shifts leave 8 times a
            // colour channel and 16 times alpha, at most 248 and 240.
            const int colorShift = twoBit ? 2 : 1, alphaShift = twoBit ? 1 : 0;
            int a[4], b[4];
            int PVRTCColor::*channels[4] = {&PVRTCColor::r, &PVRTCColor::g, &PVRTCColor::b, &PVRTCColor::a};
            for (int i = 0; i < 4; ++i)
            {
                const int shift = i < 3 ? colorShift : alphaShift;
                a[i] = interpolate(colorA, channels[i]) >> shift;
                b[i] = interpolate(colorB, channels[i]) >> shift;
                // Adding the top bits closes the gap to 255: 248 + 7 for colours, 240 + 15 for
                // alpha.
                a[i] += i < 3 ? a[i] >> 5 : a[i] >> 4;
                b[i] += i < 3 ? b[i] >> 5 : b[i] >> 4;
            }
            int weight = weights[size_t(y) * gridWidth + x];
            const bool punchThrough = weight < 0;
            // A punch-through texel takes the colour halfway between the two, and its alpha is
            // overwritten after the blend.
            if (punchThrough)
                weight = 4;
            uint8_t* out = destination + (size_t(y) * destinationWidth + x) * 4;
            // The two weights add up to 8, so the result stays within a byte: 0 and 255 at weight
            // 3 give 765 / 8 = 95.
            for (int i = 0; i < 4; ++i)
                out[i] = uint8_t((a[i] * (8 - weight) + b[i] * weight) / 8);
            if (punchThrough)
                out[3] = 0;
        }
    }
    return true;
}
}

// ETC blocks into a destination of its own row length, clipped to it.
namespace
{
bool DecodeETC(int format, int width, int height, const uint8_t* source, int destinationWidth, int destinationHeight,
               uint8_t* destination)
{
    // Has to agree with the block size in DecompressNativeTextureFormat, whose length check is
    // what bounds the reads here.
    const int blockBytes = format == kTexFormatETC2_RGBA8 || format == kTexFormatEAC_RG ||
                                   format == kTexFormatEAC_RG_SIGNED
                               ? 16
                               : 8;
    ETC2BlockKind kind = kETC2BlockRGB;
    switch (format)
    {
        case kTexFormatETC2_RGBA8: kind = kETC2BlockRGBA8; break;
        case kTexFormatETC2_RGBA1: kind = kETC2BlockRGBA1; break;
        case kTexFormatEAC_R: kind = kEACBlockR11; break;
        case kTexFormatEAC_R_SIGNED: kind = kEACBlockSignedR11; break;
        case kTexFormatEAC_RG: kind = kEACBlockRG11; break;
        case kTexFormatEAC_RG_SIGNED: kind = kEACBlockSignedRG11; break;
        // ETC1 and ETC2 RGB keep the initial kind.
        default: break;
    }
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx, source += blockBytes)
        {
            uint8_t texels[16][4];
            DecodeETC2Block(source, kind, texels);
            for (int i = 0; i < 16; ++i)
            {
                const int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                if (x < destinationWidth && y < destinationHeight)
                    std::memcpy(destination + (size_t(y) * destinationWidth + x) * 4, texels[i], 4);
            }
        }
    return true;
}

}

// The range tests depend on the order of the format enumeration: a value inserted within a range
// is accepted here and would reach a decoder.
bool CanDecompressNativeTextureFormat(int format)
{
    // ETC1 blocks are ETC2 RGB blocks that never use the ETC2 modes.
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatETC_RGB4) ||
           (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8);
}

bool DecompressNativeTextureFormat(int format, int width, int height, size_t sourceSize, const uint8_t* source,
                                   int destinationWidth, int destinationHeight, uint8_t* destination)
{
    // Refused without a message, unlike short data, which is logged.
    if (source == nullptr || destination == nullptr || width <= 0 || height <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0 || !CanDecompressNativeTextureFormat(format))
        return false;
    // Leaves before the size check below, because PVRTC computes its size from a different block
    // grid and checks it itself.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return DecodePVRTC(format, width, height, sourceSize, source, destinationWidth, destinationHeight, destination);
    // Block formats: the decoders read whole 4 x 4 blocks.
    const size_t blockBytes = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 ||
                                      format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ||
                                      format == kTexFormatEAC_R || format == kTexFormatEAC_R_SIGNED
                                  ? 8
                                  : 16;
    // Widened before multiplying, so large levels do not overflow an int. A 5 x 5 DXT1 level needs
    // 2 x 2 x 8 = 32 bytes.
    const size_t needed = size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes;
    if (sourceSize < needed)
    {
        ErrorString(FormatString("Compressed data of %zu bytes is smaller than the %zu bytes of a %d x %d level",
                                 sourceSize, needed, width, height));
        return false;
    }
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return DecodeDXT(format, width, height, source, destinationWidth, destinationHeight, destination);
    return DecodeETC(format, width, height, source, destinationWidth, destinationHeight, destination);
}
