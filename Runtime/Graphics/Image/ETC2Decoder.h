#pragma once
// Decoders of the ETC2 and EAC block formats (OpenGL ES 3.0) into RGBA32 texels: ETC2 RGB
// (ETC1-compatible individual and differential modes, T, H and planar), RGB with punch-through
// alpha, and RGBA with an EAC alpha block. Output rows are width x 4 bytes; texels of partial
// blocks beyond width or height are not written.
#include <cstdint>

void DecodeETC2RGBImage(uint8_t* destination, const uint8_t* source, int width, int height);
void DecodeETC2RGBA1Image(uint8_t* destination, const uint8_t* source, int width, int height);
void DecodeETC2RGBA8Image(uint8_t* destination, const uint8_t* source, int width, int height);

enum ETC2BlockKind
{
    kETC2BlockRGB,
    kETC2BlockRGBA1,
    kETC2BlockRGBA8,
};
// One block into 16 texels, row by row (texels[y * 4 + x]).
void DecodeETC2Block(const uint8_t* block, ETC2BlockKind kind, uint8_t texels[16][4]);
