#pragma once
// Texture format numbers and the sizes the device needs to walk pixel data.
#include <cstddef>
#include <cstdint>

enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGB565 = 7,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37,
    kTexFormatCount = 48
};

bool IsCompressedTextureFormat(int format);
// Bytes of one pixel of an uncompressed format; 0 for compressed and unknown formats.
int GetBytesFromTextureFormat(int format);
// Bytes of one image: compressed formats by 4 x 4 blocks, PVRTC with its minimum sizes.
size_t CalculateImageSize(int width, int height, int format);

// A non-owning view of one image.
struct ImageReference
{
    int format = 0;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    uint8_t* data = nullptr;
};
