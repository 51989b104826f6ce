#pragma once
// Software decoding of compressed texture levels into 8-bit RGBA pixels, for GPUs that lack a
// format and for reading pixels of compressed textures.
#include <cstdint>

// Whether DecompressNativeTextureFormat decodes the format.
bool CanDecompressNativeTextureFormat(int format);
// Decodes a width x height level into destination, whose rows are destinationWidth pixels;
// texels beyond the destination size are not written. False (nothing written) for a format
// it does not decode.
bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int destinationWidth,
                                   int destinationHeight, uint8_t* destination);
