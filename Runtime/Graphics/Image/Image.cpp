/*
 * Implements images in memory as a thin layer over the surface blitter: views that only point at
 * pixels, and owning images that allocate and free them. Null data marks a view as empty, and the
 * view operations return at once on it, before a surface is built. Reformatting fills a new image
 * and swaps it in. The helpers for compressed blocks and mip chains take raw pointers instead and
 * rely on the caller for buffer sizes.
 */
#include "Runtime/Graphics/Image/Image.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/ImageClearFlip.h"
#include "Runtime/Graphics/Image/PixelFormatDescriptor.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
BlitSurface ToSurface(const ImageReference& image)
{
    return BlitSurface(image.width, image.height, image.rowBytes, GetPixelFormatDescriptor(image.format), image.data);
}

bool HasPixels(int width, int height, int format)
{
    return width > 0 && height > 0 && format != 0 && IsImageFormat(format);
}

// An image view of format over data, or an empty view for formats that carry no image.
ImageReference MakeView(int format, int width, int height, uint8_t* data)
{
    return ImageReference(format, width, height, GetRowBytesFromWidthAndFormat(width, format), data);
}
}

// When the test fails only data stays null; format and sizes keep the given values, so ask IsEmpty
// rather than the width.
ImageReference::ImageReference(int imageFormat, int imageWidth, int imageHeight, int imageRowBytes, uint8_t* imageData)
    : format(imageFormat), width(imageWidth), height(imageHeight), rowBytes(imageRowBytes)
{
    if (HasPixels(imageWidth, imageHeight, imageFormat))
        data = imageData;
}

ImageReference ImageReference::ClipImage(int x, int y, int clipWidth, int clipHeight) const
{
    ImageReference clipped = *this;
    x = std::clamp(x, 0, width);
    y = std::clamp(y, 0, height);
    // The size counts from the clamped corner: x = -5 with a clipWidth of 10 starts at column 0
    // and still spans 10 columns if the image has them. The 64-bit sum keeps a huge clipWidth from
    // overflowing, and a negative one ends as 0.
    clipped.width = std::max(int(std::min<int64_t>(int64_t(x) + clipWidth, width) - x), 0);
    clipped.height = std::max(int(std::min<int64_t>(int64_t(y) + clipHeight, height) - y), 0);
    // rowBytes stays that of the whole image, so the clipped view steps through the parent's
    // memory and must not outlive it.
    if (data == nullptr || clipped.width == 0 || clipped.height == 0 || !IsImageFormat(format))
        clipped.data = nullptr;
    else
        clipped.data = data + ptrdiff_t(x) * GetBytesPerPixel(format) + ptrdiff_t(y) * rowBytes;
    return clipped;
}

Image::Image(int imageWidth, int imageHeight, int imageFormat)
{
    Allocate(imageWidth, imageHeight, imageFormat);
}

Image::~Image()
{
    FreeWithLabel(data, kMemNewDelete);
}

// Overwrites data without freeing it, so the caller must have released the old block, as SetImage
// does, or own none. A failed allocation leaves the image empty but with the new size and format
// set.
void Image::Allocate(int newWidth, int newHeight, int newFormat)
{
    format = newFormat;
    width = newWidth;
    height = newHeight;
    rowBytes = GetRowBytesFromWidthAndFormat(newWidth, newFormat);
    data = nullptr;
    m_AllocatedSize = 0;
    if (!HasPixels(newWidth, newHeight, newFormat))
        return;
    const size_t size = size_t(rowBytes) * size_t(newHeight) + kImageDataPadding;
    data = static_cast<uint8_t*>(MallocWithLabel(size, 16, kMemNewDelete, kAllocateOptionNone, __FILE__, __LINE__));
    if (data != nullptr)
        m_AllocatedSize = size;
}

// Does not convert pixels: kept memory holds the old bytes under the new layout. Reformat carries
// the picture over.
void Image::SetImage(int newWidth, int newHeight, int newFormat, bool exact)
{
    const int oldBytes = GetBytesPerPixel(format);
    const int newBytes = GetBytesPerPixel(newFormat);
    // Taken from the current dimensions, not from the allocation. 8 x 8 at 4 bytes gives 4 + 8 *
    // 32 = 260, so 4 x 16 fits even with exact, but an image shrunk in place and enlarged again
    // gets a new block.
    const int64_t oldSize = oldBytes + int64_t(height) * rowBytes;
    const int64_t newSize = newBytes + int64_t(newBytes) * newWidth * newHeight;
    const bool keep = data != nullptr && HasPixels(newWidth, newHeight, newFormat) &&
                      (exact ? oldSize == newSize : oldSize >= newSize);
    if (keep)
    {
        format = newFormat;
        width = newWidth;
        height = newHeight;
        rowBytes = GetRowBytesFromWidthAndFormat(newWidth, newFormat);
        return;
    }
    FreeWithLabel(data, kMemNewDelete);
    Allocate(newWidth, newHeight, newFormat);
}

void Image::ReformatFrom(const ImageReference& source, int newWidth, int newHeight, int newFormat, int mode)
{
    // Filled before anything of this image changes, since source may point into it. After the
    // swaps result holds the old pixels and frees them on return, so earlier views of them dangle.
    Image result(newWidth, newHeight, newFormat);
    BlitImage(result, source, mode);
    std::swap(format, result.format);
    std::swap(width, result.width);
    std::swap(height, result.height);
    std::swap(rowBytes, result.rowBytes);
    std::swap(data, result.data);
    std::swap(m_AllocatedSize, result.m_AllocatedSize);
}

void Image::Reformat(int newWidth, int newHeight, int newFormat, int mode)
{
    if (newWidth != width || newHeight != height || newFormat != format)
        ReformatFrom(*this, newWidth, newHeight, newFormat, mode);
}

void BlitImage(const ImageReference& destination, const ImageReference& source, int mode)
{
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    BlitSurfaces(ToSurface(destination), ToSurface(source), mode);
}

void ClearImage(const ImageReference& image, const ColorRGBA32& color, int clearFlags)
{
    if (image.IsEmpty())
        return;
    // Packs the channels where ClearSurface looks for them: red 0x12, green 0x34, blue 0x56 and
    // alpha 0xFF give 0xFF123456.
    const uint32_t argb = uint32_t(color.b) | uint32_t(color.g) << 8 | uint32_t(color.r) << 16 | uint32_t(color.a) << 24;
    ClearSurface(ToSurface(image), argb, uint32_t(clearFlags));
}

void FlipImageY(const ImageReference& image)
{
    if (image.IsEmpty())
        return;
    FlipSurfaceVertically(ToSurface(image));
}

void ReplicateImageEdges(const ImageReference& image, int contentWidth, int contentHeight)
{
    if (image.IsEmpty() || contentWidth <= 0 || contentHeight <= 0)
        return;
    contentWidth = std::min(contentWidth, image.width);
    contentHeight = std::min(contentHeight, image.height);
    const int bpp = GetBytesPerPixel(image.format);
    for (int y = 0; y < contentHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* edge = row + ptrdiff_t(contentWidth - 1) * bpp;
        for (int x = contentWidth; x < image.width; ++x)
            std::memcpy(row + ptrdiff_t(x) * bpp, edge, bpp);
    }
    // Runs after the columns, so the copied row is already extended to the right and the corner
    // beyond the content is filled too.
    const uint8_t* lastRow = image.GetRowPtr(contentHeight - 1);
    for (int y = contentHeight; y < image.height; ++y)
        std::memcpy(image.GetRowPtr(y), lastRow, size_t(image.width) * bpp);
}

void PadCompressedImage(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                        int destinationWidth, int destinationHeight, int zeroPad)
{
    const bool eightByteBlocks = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 ||
                                 format == kTexFormatATC_RGB4 || format == kTexFormatEAC_R ||
                                 format == kTexFormatEAC_R_SIGNED || format == kTexFormatETC2_RGB ||
                                 format == kTexFormatETC2_RGBA1;
    // Any format not listed above counts as 16 bytes per block, so a further 8-byte format has to
    // be added to the list.
    const size_t blockBytes = eightByteBlocks ? 8 : 16;
    const size_t sourceRow = blockBytes * size_t((sourceWidth + 3) / 4);
    const size_t destinationRow = blockBytes * size_t((destinationWidth + 3) / 4);
    const int sourceRows = (sourceHeight + 3) / 4;
    const int destinationRows = (destinationHeight + 3) / 4;
    // A source 10 wide has 3 blocks across, 24 bytes at 8 each; a destination 16 wide has 8 bytes
    // more, cleared only when zeroPad is 1. Taking the smaller row also keeps the subtraction
    // below from wrapping when the destination is narrower.
    const size_t copied = std::min(sourceRow, destinationRow);
    for (int row = 0; row < sourceRows && row < destinationRows; ++row)
    {
        uint8_t* target = destination + size_t(row) * destinationRow;
        std::memcpy(target, source + size_t(row) * sourceRow, copied);
        if (zeroPad == 1)
            std::memset(target + copied, 0, destinationRow - copied);
    }
    if (zeroPad == 1)
    {
        for (int row = sourceRows; row < destinationRows; ++row)
            std::memset(destination + size_t(row) * destinationRow, 0, destinationRow);
    }
}

// Source blocks follow each other without row padding, while the destination steps by its own row
// size, so destinationWidth must not be below width. The output is twice as large, so the buffers
// must not overlap.
void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth)
{
    const size_t destinationRow = size_t((destinationWidth + 3) / 4) * 16;
    const int blocksAcross = (width + 3) / 4;
    for (int row = 0; row < (height + 3) / 4; ++row)
    {
        uint8_t* target = destination + size_t(row) * destinationRow;
        for (int block = 0; block < blocksAcross; ++block, source += 8, target += 16)
        {
            // Both alpha endpoints become 255 and every index 7, which stands for 255 when the
            // first endpoint is not above the second.
            std::memset(target, 0xFF, 8);
            std::memcpy(target + 8, source, 8);
        }
    }
}

// Each level is made from the one before, so the order is fixed, and data needs room for the whole
// chain. For 4 x 4 at 4 bytes per pixel the levels start at bytes 0, 64 and 80.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int format)
{
    const int bpp = GetBytesPerPixel(format);
    const int levelCount = CalculateMipLevelCount(width, height, depth);
    uint8_t* temporary = nullptr;
    uint8_t* level = data;
    for (int index = 0; index < levelCount - 1; ++index)
    {
        const size_t levelSize = size_t(bpp) * width * height * depth;
        uint8_t* next = level + levelSize;
        const int nextWidth = std::max(width / 2, 1);
        const int nextHeight = std::max(height / 2, 1);
        const int nextDepth = std::max(depth / 2, 1);
        if (depth < 2)
            BlitImage(MakeView(format, nextWidth, nextHeight, next), MakeView(format, width, height, level), 2);
        else
        {
            const size_t sliceBytes = size_t(nextWidth) * nextHeight * bpp;
            // Allocated once, at the first level with depth, and reused, since later slices are
            // never larger.
            if (temporary == nullptr)
                temporary = static_cast<uint8_t*>(
                    MallocWithLabel(bpp + sliceBytes, 16, kMemNewDelete, kAllocateOptionNone, __FILE__, __LINE__));
            if (temporary == nullptr)
                return;
            const size_t sourceSlice = size_t(width) * height * bpp;
            for (int slice = 0; slice < nextDepth; ++slice)
            {
                // Depth is halved by averaging two shrunk slices: 2 and 3 make slice 1. The
                // average is taken byte by byte and rounds down, so 254 and 255 give 254.
                uint8_t* target = next + slice * sliceBytes;
                BlitImage(MakeView(format, nextWidth, nextHeight, target),
                          MakeView(format, width, height, level + 2 * slice * sourceSlice), 2);
                BlitImage(MakeView(format, nextWidth, nextHeight, temporary),
                          MakeView(format, width, height, level + (2 * slice + 1) * sourceSlice), 2);
                for (size_t i = 0; i < sliceBytes; ++i)
                    target[i] = uint8_t((target[i] + temporary[i]) >> 1);
            }
        }
        level = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    FreeWithLabel(temporary, kMemNewDelete);
}
