#pragma once
// Software decoding of compressed texture levels into 8-bit RGBA pixels, for GPUs that lack a
// format and for reading pixels of compressed textures.
#include <cstddef>
#include <cstdint>

// Whether DecompressNativeTextureFormat decodes the format.
bool CanDecompressNativeTextureFormat(int format);
// Decodes a width x height level into destination, whose rows are destinationWidth pixels;
// texels beyond the destination size are not written. False, with nothing written, for a format
// it does not decode, and (reported) for a source shorter than the level's blocks or a PVRTC level
// whose block grid is not a power of two.
bool DecompressNativeTextureFormat(int format, int width, int height, size_t sourceSize, const uint8_t* source,
                                   int destinationWidth, int destinationHeight, uint8_t* destination);
