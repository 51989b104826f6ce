#pragma once
// Decoders of the ETC2 and EAC block formats (OpenGL ES 3.0) into RGBA32 texels: ETC2 RGB
// (ETC1-compatible individual and differential modes, T, H and planar), RGB with punch-through
// alpha, and RGBA with an EAC alpha block; the one- and two-channel 11-bit EAC formats. Output
// rows are width x 4 bytes; texels of partial blocks beyond width or height are not written.
#include <cstdint>

// Whole images of texture formats 45 (ETC2 RGB), 46 (RGB, punch-through alpha) and 47 (RGBA).
void DecodeTextureFormat45(uint8_t* destination, const uint8_t* source, int width, int height);
void DecodeTextureFormat46(uint8_t* destination, const uint8_t* source, int width, int height);
void DecodeTextureFormat47(uint8_t* destination, const uint8_t* source, int width, int height);

enum ETC2BlockKind
{
    kETC2BlockRGB,
    kETC2BlockRGBA1,
    kETC2BlockRGBA8,
    // 11-bit red (and green: a second 8-byte block) as (r, g, 0, 255), each value rounded to 8
    // bits. An unsigned byte cannot hold the signed formats' -1..1: they are stored biased,
    // (v + 1) / 2, as signed data in unsigned textures usually is.
    kEACBlockR11,
    kEACBlockSignedR11,
    kEACBlockRG11,
    kEACBlockSignedRG11,
};
// One 8-byte 11-bit EAC block into its 16 values, row by row: 0..2047, or -1023..1023 signed.
void DecodeEAC11Block(const uint8_t* block, bool isSigned, int values[16]);
// One block into 16 texels, row by row (texels[y * 4 + x]).
void DecodeETC2Block(const uint8_t* block, ETC2BlockKind kind, uint8_t texels[16][4]);
