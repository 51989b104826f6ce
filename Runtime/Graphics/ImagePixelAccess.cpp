/*
 * Reads and writes single texels, filtered samples and rectangles of raw texture memory.
 * Uncompressed formats go through ReadTexel and WriteTexel; DXT data can only be read, and is
 * first decoded in whole blocks by DecompressNativeTextureFormat. Single-texel access and sampling
 * bring stray coordinates into range with WrapTexelCoordinate, while the rectangle functions
 * refuse them. SetImagePixel steps by the image's rowBytes; the other functions take uncompressed
 * rows as tightly packed. Unsupported formats are logged, and reads that return a colour then give
 * white.
 */
#include "Runtime/Graphics/ImagePixelAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const char* const kUnsupportedWriteFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
const char* const kUnsupportedReadFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";

bool IsDXT(int format)
{
    return format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
}

bool IsReadableUncompressed(int format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatBGRA32;
}

int DXTBlockBytes(int format)
{
    return format == kTexFormatDXT1 ? 8 : 16;
}

// Blocks in one block row: the last, partial block of a width that is not a multiple of 4 counts.
int DXTBlocksPerRow(int width)
{
    return (width + 3) / 4;
}

ColorRGBA32 ReadTexel(const uint8_t* p, int format)
{
    // Alpha8 has no colour, so it reads as white with the stored alpha; RGB24 has no alpha and
    // reads as opaque.
    switch (format)
    {
        case kTexFormatAlpha8: return ColorRGBA32(255, 255, 255, p[0]);
        case kTexFormatRGB24: return ColorRGBA32(p[0], p[1], p[2], 255);
        case kTexFormatRGBA32: return ColorRGBA32(p[0], p[1], p[2], p[3]);
        case kTexFormatARGB32: return ColorRGBA32(p[1], p[2], p[3], p[0]);
        case kTexFormatBGRA32: return ColorRGBA32(p[2], p[1], p[0], p[3]);
        default: return ColorRGBA32(255, 255, 255, 255);
    }
}

void WriteTexel(uint8_t* p, int format, const ColorRGBAf& color)
{
    const uint8_t r = NormalizedFloatToByte(color.r), g = NormalizedFloatToByte(color.g),
                  b = NormalizedFloatToByte(color.b), a = NormalizedFloatToByte(color.a);
    switch (format)
    {
        case kTexFormatAlpha8: p[0] = a; break;
        case kTexFormatRGB24:
            p[0] = r;
            p[1] = g;
            p[2] = b;
            break;
        case kTexFormatRGBA32:
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
            break;
        case kTexFormatARGB32:
            p[0] = a;
            p[1] = r;
            p[2] = g;
            p[3] = b;
            break;
        default: break;
    }
}

// A script's u or v may be NaN or far beyond an int: NaN samples at 0, the rest is kept where
// the conversion to a texel index is defined (repeat addressing still wraps it).
float SampleCoordinate(float value)
{
    // Has to come first: std::clamp hands NaN back, and turning NaN into an int is undefined.
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, -1073741824.0f, 1073741824.0f);
}

ColorRGBAf ToFloat(const ColorRGBA32& c)
{
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// The block-aligned region around the rectangle, decoded band by band into rgba (o x t texels).
void DecodeDXTRegion(const uint8_t* data, int width, int format, int x, int y, int regionWidth, int regionHeight,
                     uint8_t* rgba)
{
    const int blockBytes = DXTBlockBytes(format);
    const int blocksPerRow = DXTBlocksPerRow(width);
    for (int band = 0; band < regionHeight; band += 4)
    {
        // y need not be block-aligned: for y 6, bands 0 and 4 give 6 / 4 = 1 and 10 / 4 = 2, the
        // right block rows.
        const int blockRow = (y + band) / 4;
        // The region can be narrower than the image, so its blocks are contiguous only within one
        // block row. Each band therefore has its own source, blocksPerRow blocks after the
        // previous one.
        const uint8_t* source = data + (size_t(blockRow) * blocksPerRow + x / 4) * blockBytes;
        DecompressNativeTextureFormat(format, regionWidth, 4, size_t((regionWidth + 3) / 4) * blockBytes, source,
                                      regionWidth, 4, rgba + size_t(band) * regionWidth * 4);
    }
}
}

// Brings a coordinate into 0..size - 1, by the nearest edge when clamp is set and by repetition
// otherwise; an empty side gives 0.
int WrapTexelCoordinate(int value, int size, bool clamp)
{
    if (size <= 0)
        return 0;
    if (value >= 0 && value < size)
        return value;
    if (clamp)
        return value < 0 ? 0 : size - 1;
    // In 64 bits: the shift that brings a negative value up overflows an int near INT_MIN.
    int64_t wide = value;
    // Division rounds towards zero, so this adds enough whole sizes to reach zero or more. For
    // size 4, -5 becomes -5 + 2 * 4 = 3, and -4 becomes 4, which the final remainder turns into 0.
    if (wide < 0)
        wide += (1 - wide / size) * int64_t(size);
    return int(wide % size);
}

void SetImagePixel(const ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color)
{
    const int format = image.format;
    // Narrower than the readable set: GetImagePixel also takes BGRA32 and DXT, which cannot be
    // written.
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32)
    {
        ErrorString(kUnsupportedWriteFormat);
        return;
    }
    if (image.data == nullptr)
        return;
    x = WrapTexelCoordinate(x, image.width, clamp);
    y = WrapTexelCoordinate(y, image.height, clamp);
    WriteTexel(image.data + ptrdiff_t(y) * image.rowBytes + ptrdiff_t(x) * GetBytesPerPixel(format), format, color);
}

ColorRGBA32 GetImagePixel(const uint8_t* data, int width, int height, int format, bool clamp, int x, int y)
{
    x = WrapTexelCoordinate(x, width, clamp);
    y = WrapTexelCoordinate(y, height, clamp);
    if (IsDXT(format))
    {
        uint8_t block[16 * 4] = {};
        // For texel (5, 6) of a DXT1 image 10 wide: 3 blocks per row, block 1 * 3 + 1 = 4, data
        // offset 32. Inside the decoded block it is texel (1, 2), at byte (2 * 4 + 1) * 4 = 36.
        const size_t index = size_t(y / 4) * DXTBlocksPerRow(width) + size_t(x / 4);
        DecompressNativeTextureFormat(format, 4, 4, DXTBlockBytes(format), data + index * DXTBlockBytes(format), 4, 4,
                                      block);
        const uint8_t* texel = block + ((y % 4) * 4 + (x % 4)) * 4;
        return ColorRGBA32(texel[0], texel[1], texel[2], texel[3]);
    }
    if (!IsReadableUncompressed(format))
    {
        ErrorString(kUnsupportedReadFormat);
        return ColorRGBA32(255, 255, 255, 255);
    }
    const int bpp = GetBytesPerPixel(format);
    return ReadTexel(data + (size_t(y) * width + x) * bpp, format);
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, bool clamp, float u, float v)
{
    const bool dxt = IsDXT(format);
    if (!dxt && !IsReadableUncompressed(format))
    {
        ErrorString(kUnsupportedReadFormat);
        return ColorRGBAf(1, 1, 1, 1);
    }
    const float fxCoord = SampleCoordinate(u * float(width)), fyCoord = SampleCoordinate(v * float(height));
    // floor, not truncation, keeps the weights from going negative: -0.4 gives texel -1 and weight
    // 0.6. There is no half-texel shift, so a coordinate of 1.2 mixes 0.8 of texel 1 with 0.2 of
    // texel 2.
    const int xi = int(std::floor(fxCoord)), yi = int(std::floor(fyCoord));
    const float fx = fxCoord - float(xi), fy = fyCoord - float(yi);
    ColorRGBAf s[4]; // s00, s10, s01, s11
    // Inside the image the four DXT texels are decoded in one go. At the edges they need wrapping
    // or clamping, and GetImagePixelBlock would refuse them as out of bounds, so GetImagePixel
    // fetches them one by one. The block comes back row by row, which is the order of s.
    if (dxt && xi >= 0 && yi >= 0 && xi + 1 < width && yi + 1 < height)
    {
        ColorRGBAf block[4];
        GetImagePixelBlock(data, width, height, format, xi, yi, 2, 2, block);
        s[0] = block[0];
        s[1] = block[1];
        s[2] = block[2];
        s[3] = block[3];
    }
    else
    {
        const int xs[4] = {xi, xi + 1, xi, xi + 1};
        const int ys[4] = {yi, yi, yi + 1, yi + 1};
        for (int i = 0; i < 4; ++i)
            s[i] = ToFloat(GetImagePixel(data, width, height, format, clamp, xs[i], ys[i]));
    }
    auto mix = [&](float ColorRGBAf::*channel) {
        return fy * (fx * s[3].*channel + (1 - fx) * s[2].*channel) +
               (1 - fy) * (fx * s[1].*channel + (1 - fx) * s[0].*channel);
    };
    return ColorRGBAf(mix(&ColorRGBAf::r), mix(&ColorRGBAf::g), mix(&ColorRGBAf::b), mix(&ColorRGBAf::a));
}

bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colors)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The tests run on, so when several fail the last message is the one logged. The sums are in
    // 64 bits because x + blockWidth may overflow an int.
    std::string message;
    if (x < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
    if (int64_t(x) + blockWidth > width)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (int64_t(y) + blockHeight > height)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    if (!message.empty())
    {
        ErrorString(message);
        return false;
    }
    if (IsReadableUncompressed(format))
    {
        const int bpp = GetBytesPerPixel(format);
        for (int r = 0; r < blockHeight; ++r)
            for (int c = 0; c < blockWidth; ++c)
                colors[size_t(r) * blockWidth + c] =
                    ToFloat(ReadTexel(data + (size_t(y + r) * width + (x + c)) * bpp, format));
        return true;
    }
    if (!IsDXT(format))
    {
        ErrorString(kUnsupportedReadFormat);
        return false;
    }
    // Widens the rectangle to whole blocks. x 5 and width 2 give left 4 and regionWidth (5 + 2 - 4
    // + 3) / 4 * 4 = 4; x 3 and width 2 cross a block edge and give left 0 and regionWidth 8.
    const int left = (x / 4) * 4, bottom = (y / 4) * 4;
    const int regionWidth = (x + blockWidth - left + 3) / 4 * 4;
    const int regionHeight = (y + blockHeight - bottom + 3) / 4 * 4;
    const size_t bytes = size_t(regionWidth) * regionHeight * 4;
    uint8_t stackBuffer[1999];
    std::vector<uint8_t> heapBuffer;
    uint8_t* rgba = stackBuffer;
    // Regions up to 1984 bytes stay on the stack. A 2 x 2 read covers at most 8 x 8 texels, 256
    // bytes, so bilinear sampling does not need the heap buffer.
    if (bytes + 15 > sizeof(stackBuffer))
    {
        heapBuffer.resize(bytes);
        rgba = heapBuffer.data();
    }
    std::memset(rgba, 0, bytes);
    DecodeDXTRegion(data, width, format, x, y, regionWidth, regionHeight, rgba);
    for (int r = 0; r < blockHeight; ++r)
    {
        for (int c = 0; c < blockWidth; ++c)
        {
            // The region starts at (left, bottom), so the caller's first texel sits at (x - left,
            // y - bottom) in it.
            const uint8_t* texel = rgba + (size_t(y - bottom + r) * regionWidth + (x - left + c)) * 4;
            colors[size_t(r) * blockWidth + c] = ToFloat(ColorRGBA32(texel[0], texel[1], texel[2], texel[3]));
        }
    }
    return true;
}

bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    // Every check comes before the first write, so a refused call leaves data unchanged.
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Widened to 64 bits because the product of two ints can overflow and slip past the test.
    // Colours beyond the rectangle's count are ignored.
    if (int64_t(colorCount) < int64_t(blockWidth) * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || int64_t(x) + blockWidth > width || int64_t(y) + blockHeight > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32)
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    const int bpp = GetBytesPerPixel(format);
    for (int r = 0; r < blockHeight; ++r)
        for (int c = 0; c < blockWidth; ++c)
            WriteTexel(data + (size_t(y + r) * width + (x + c)) * bpp, format, colors[size_t(r) * blockWidth + c]);
    return true;
}
