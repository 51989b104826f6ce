#pragma once
// Images in memory: a view that does not own its pixels (ImageReference) and one that does
// (Image), with clipping, conversion and scaling through the blitter, clearing, flipping and mip
// chains. Row 0 is the lowest row of the picture.
#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Math/Color.h"

// Bytes after the pixels of every owned image, so that routines reading a few bytes past the
// last pixel stay inside the block.
constexpr int kImageDataPadding = 16;

enum ImageClearFlags
{
    kClearColor = 1,
    kClearAlpha = 2,
};

class ImageReference
{
public:
    ImageReference() = default;
    // The pixels are kept only for a positive size and an image format.
    ImageReference(int format, int width, int height, int rowBytes, uint8_t* data);

    int GetFormat() const { return format; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetRowBytes() const { return rowBytes; }
    uint8_t* GetImageData() const { return data; }
    uint8_t* GetRowPtr(int y) const { return data + ptrdiff_t(y) * rowBytes; }
    bool IsEmpty() const { return data == nullptr; }

    // The view of the rectangle, clamped to the image.
    ImageReference ClipImage(int x, int y, int clipWidth, int clipHeight) const;

    int format = 0;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    uint8_t* data = nullptr;
};

// An image owning its pixels: rows of width x bytes per pixel, kImageDataPadding bytes after.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Takes the new size and format, keeping the memory when it is large enough (exactly as
    // large with exact).
    void SetImage(int width, int height, int format, bool exact);
    // New pixels of the size and format, blitted from the source (which may be this image).
    void ReformatFrom(const ImageReference& source, int width, int height, int format, int mode);
    void Reformat(int width, int height, int format, int mode);

private:
    void Allocate(int newWidth, int newHeight, int newFormat);
    size_t m_AllocatedSize = 0;
};

// Blits the source into the destination: mode 0 copies the shared area, 1 scales by nearest
// sampling, 2 scales bilinearly. Nothing happens when either view is empty.
void BlitImage(const ImageReference& destination, const ImageReference& source, int mode);
void ClearImage(const ImageReference& image, const ColorRGBA32& color, int clearFlags);
void FlipImageY(const ImageReference& image);
// Repeats the last content column and row into the rest of the image.
void ReplicateImageEdges(const ImageReference& image, int contentWidth, int contentHeight);
// Copies block rows of a compressed level into a grid of larger block rows; zeroPad clears the rest.
void PadCompressedImage(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                        int destinationWidth, int destinationHeight, int zeroPad);
// Writes each 8-byte DXT1 block as a DXT5 block with an opaque alpha block in front.
void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination,
                             int destinationWidth);
// Builds every level after level 0 of a chain stored level after level.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int format);
