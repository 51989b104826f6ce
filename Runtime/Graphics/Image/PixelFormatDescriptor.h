#pragma once
// How one pixel of an uncompressed image is laid out: its bits, its kind and which bits belong
// to which channel. The masks describe the pixel as one little-endian integer. The blitter, the
// clear and the flip see only descriptors; GetPixelFormatDescriptor turns a TextureFormat into one.
#include <cstdint>

enum PixelFormatFlags : uint32_t
{
    kPixelFormatInteger = 0x80000000u,    // channels are bit fields of one integer
    kPixelFormatShortUnits = 0x40000000u, // a run of 16-bit values
    kPixelFormatFloat = 0x20000000u,      // 32-bit float channels; masks hold tags (r 2, g 4, b 8, a 1)
    kPixelFormatColor = 0x10000000u,
    kPixelFormatLuminance = 0x8000000u, // the luminance mask sits in the blue slot
};

// Channel slots of bitCounts and topBits.
enum PixelChannelSlot
{
    kSlotBlue = 0, // or luminance
    kSlotGreen = 1,
    kSlotRed = 2,
    kSlotAlpha = 3,
};

struct PixelFormatDescriptor
{
    uint32_t bitsAndFlags = 0; // bits per pixel in 0..15, kind flags in 27..31
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0; // or the luminance mask
    uint32_t alphaMask = 0;
    uint8_t bitCounts[4] = {};
    uint8_t topBits[4] = {};

    void InitColor(uint32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                   uint32_t flags);
    // Red and green slots hold count 0 and top 0 (not the 255 of an absent colour channel).
    void InitLuminanceAlpha(uint32_t bitsPerPixel, uint32_t luminanceMask, uint32_t alpha, uint32_t flags);

    int GetBitsPerPixel() const { return int(bitsAndFlags & 0xFFFF); }
    int GetBytesPerPixel() const { return int((bitsAndFlags >> 3) & 0x1FFF); }
    bool HasFlag(uint32_t flag) const { return (bitsAndFlags & flag) != 0; }
    bool IsLuminance() const { return HasFlag(kPixelFormatLuminance); }
    uint32_t GetLuminanceMask() const { return blueMask; }

    // bitsAndFlags and the four masks; counts and tops are not compared.
    static bool Equals(const PixelFormatDescriptor& a, const PixelFormatDescriptor& b);
};

// (bit count, top bit) of a mask: (0, 255) for 0.
void AnalyzeChannelMask(uint32_t mask, uint8_t& count, uint8_t& top);

// The descriptor of a TextureFormat; the all-zero descriptor for formats without a layout.
PixelFormatDescriptor GetPixelFormatDescriptor(int format);

struct BlitSurface
{
    BlitSurface() = default;
    BlitSurface(int w, int h, int pitch, const PixelFormatDescriptor& descriptor, uint8_t* pixels)
        : width(w), height(h), rowBytes(pitch), format(descriptor), data(pixels)
    {
    }

    int width = 0;
    int height = 0;
    int rowBytes = 0;
    PixelFormatDescriptor format;
    uint8_t* data = nullptr; // first byte of row 0; not owned
};
