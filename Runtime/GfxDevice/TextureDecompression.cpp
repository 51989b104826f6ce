#include "Runtime/GfxDevice/TextureDecompression.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image/ETC2Decoder.h"
#include "Runtime/Graphics/Image/TextureFormat.h"

namespace
{
void Expand565(uint16_t color, uint8_t out[4])
{
    const int r = (color >> 11) & 0x1F, g = (color >> 5) & 0x3F, b = color & 0x1F;
    out[0] = uint8_t((r << 3) | (r >> 2));
    out[1] = uint8_t((g << 2) | (g >> 4));
    out[2] = uint8_t((b << 3) | (b >> 2));
    out[3] = 255;
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// One DXT colour block into 16 RGBA texels, row by row. The three-colour mode with its
// transparent fourth colour exists only in DXT1 blocks.
void DecodeColorBlock(const uint8_t* block, bool allowThreeColor, uint8_t texels[16][4])
{
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    for (int channel = 0; channel < 3; ++channel)
    {
        const int a = palette[0][channel], b = palette[1][channel];
        if (c0 > c1 || !allowThreeColor)
        {
            palette[2][channel] = uint8_t((2 * a + b) / 3);
            palette[3][channel] = uint8_t((a + 2 * b) / 3);
        }
        else
        {
            palette[2][channel] = uint8_t((a + b) / 2);
            palette[3][channel] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = (c0 > c1 || !allowThreeColor) ? 255 : 0;
    uint32_t indices;
    std::memcpy(&indices, block + 4, 4);
    for (int i = 0; i < 16; ++i)
        std::memcpy(texels[i], palette[(indices >> (2 * i)) & 3], 4);
}

void DecodeDXT5Alpha(const uint8_t* block, uint8_t texels[16][4])
{
    const int a0 = block[0], a1 = block[1];
    int alphas[8] = {a0, a1};
    if (a0 > a1)
    {
        for (int i = 1; i < 7; ++i)
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (int i = 1; i < 5; ++i)
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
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
    const int blocksAcross = (width + 3) / 4, blocksDown = (height + 3) / 4;
    for (int by = 0; by < blocksDown; ++by)
    {
        for (int bx = 0; bx < blocksAcross; ++bx, source += blockBytes)
        {
            uint8_t texels[16][4];
            DecodeColorBlock(source + (blockBytes - 8), format == kTexFormatDXT1, texels);
            if (format == kTexFormatDXT3)
            {
                for (int i = 0; i < 16; ++i)
                {
                    const int alpha = (source[i / 2] >> (4 * (i & 1))) & 0xF;
                    texels[i][3] = uint8_t(alpha * 17);
                }
            }
            else if (format == kTexFormatDXT5)
                DecodeDXT5Alpha(source, texels);
            for (int i = 0; i < 16; ++i)
            {
                const int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                if (x < destinationWidth && y < destinationHeight)
                    std::memcpy(destination + (size_t(y) * destinationWidth + x) * 4, texels[i], 4);
            }
        }
    }
    return true;
}
}

// ETC blocks into a destination of its own row length, clipped to it.
bool DecodeETC(int format, int width, int height, const uint8_t* source, int destinationWidth, int destinationHeight,
               uint8_t* destination)
{
    const int blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
    const ETC2BlockKind kind = format == kTexFormatETC2_RGBA8   ? kETC2BlockRGBA8
                               : format == kTexFormatETC2_RGBA1 ? kETC2BlockRGBA1
                                                                : kETC2BlockRGB;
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

bool CanDecompressNativeTextureFormat(int format)
{
    // ETC1 blocks are ETC2 RGB blocks that never use the ETC2 modes.
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || format == kTexFormatETC_RGB4 ||
           (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8);
}

bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int destinationWidth,
                                   int destinationHeight, uint8_t* destination)
{
    if (source == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return false;
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatDXT3:
        case kTexFormatDXT5:
            return DecodeDXT(format, width, height, source, destinationWidth, destinationHeight, destination);
        case kTexFormatETC_RGB4:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
        case kTexFormatETC2_RGBA8:
            return DecodeETC(format, width, height, source, destinationWidth, destinationHeight, destination);
        default: return false;
    }
}
