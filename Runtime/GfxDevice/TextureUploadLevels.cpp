/*
 * Prepares texture levels for upload and brings read-back pixels into images. PrepareUploadFormat
 * asks the device's function for a format and passes the answer through CheckDecompressible; the
 * format and decompress flag it yields are what LevelConverter needs to turn each level into bytes
 * for GL. Read-back runs the other way: ReadPixelsIntoImage checks the region, then lets GL write
 * into the image directly or through a temporary buffer. Refusals are logged and returned as false
 * or -1.
 */
#include "Runtime/GfxDevice/TextureUploadLevels.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

// The result is either the caller's own level or the storage of m_Buffer, so it must be used
// before the next call, which may overwrite or reallocate the buffer.
const uint8_t* LevelConverter::Prepare(const uint8_t* level, size_t levelBytes, int width, int height)
{
    if (m_Decompress)
    {
        // The decoder writes whole 4 x 4 blocks; rows narrower than that are packed after.
        const int decodeWidth = std::max(width, 4), decodeHeight = std::max(height, 4);
        // The zero fill keeps a level that the decoder refuses cleared; without it, pixels of the
        // previous level could remain.
        m_Buffer.assign(size_t(decodeWidth) * decodeHeight * 4, 0);
        DecompressNativeTextureFormat(m_Format, width, height, levelBytes, level, decodeWidth, decodeHeight,
                                      m_Buffer.data());
        if (decodeWidth != width)
        {
            // Row 0 is already in place; in a 2 x 2 level, row 1 moves from byte 16 to byte 8.
            // Ascending order never overwrites a row still to be moved. At width 3 the 12 bytes
            // moved from 16 to 12 overlap, hence memmove.
            for (int y = 1; y < height; ++y)
                std::memmove(m_Buffer.data() + size_t(y) * width * 4, m_Buffer.data() + size_t(y) * decodeWidth * 4,
                             size_t(width) * 4);
        }
        return m_Buffer.data();
    }
    if (m_UploadFormat == m_Format)
        return level;
    m_Buffer.resize(CalculateImageSize(width, height, m_UploadFormat) + kImageDataPadding);
    const ImageReference source(m_Format, width, height, GetRowBytesFromWidthAndFormat(width, m_Format),
                                const_cast<uint8_t*>(level));
    const ImageReference destination(m_UploadFormat, width, height,
                                     GetRowBytesFromWidthAndFormat(width, m_UploadFormat), m_Buffer.data());
    BlitImage(destination, source, kBlitScaleNone);
    return m_Buffer.data();
}

int ChooseUploadFormat(int format, bool sendable, int fallback, bool& uploadCompressed, bool& decompress)
{
    uploadCompressed = IsCompressedTextureFormat(format);
    decompress = false;
    if (sendable)
        return format;
    // DXT1 that cannot be sent, with fallback 0, returns RGBA32 with uploadCompressed false and
    // decompress true. An uncompressed format leaves both flags false, and LevelConverter then
    // uses the blitter.
    if (uploadCompressed)
    {
        uploadCompressed = false;
        decompress = true;
        PrintDecompressionWarning(format);
    }
    return fallback != 0 ? fallback : kTexFormatRGBA32;
}

int PrepareUploadFormat(int format, UploadFormatFunction getUploadFormat, bool& uploadCompressed, bool& decompress)
{
    // Only 0 to 47 may reach getUploadFormat. The failure value -1 lies outside that range, so it
    // cannot be mistaken for a format.
    if (format < 0 || format >= kTexFormatCount)
    {
        ErrorString(FormatString("Texture format %d is out of range", format));
        return -1;
    }
    // decompress is set by getUploadFormat: it must run before the flag is read.
    const int uploadFormat = getUploadFormat(format, uploadCompressed, decompress);
    return CheckDecompressible(format, uploadFormat, decompress);
}

bool CheckSourceSize(const uint8_t* data, int dataSize, size_t needed)
{
    // A negative dataSize is ruled out before the cast, since -1 as size_t would pass for a huge
    // size. A need of 0 bytes passes even with null data.
    if (needed == 0 || (data != nullptr && dataSize >= 0 && size_t(dataSize) >= needed))
        return true;
    ErrorString(FormatString("Texture data of %d bytes is smaller than the %zu bytes the texture needs; the texture "
                             "is not uploaded",
                             data ? dataSize : 0, needed));
    return false;
}

void PrintDecompressionWarning(int format)
{
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        ConsolePrintf("WARNING: PVRTC texture format is not supported, decompressing texture\n");
    else if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        ConsolePrintf("WARNING: DXT texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatETC_RGB4)
        ConsolePrintf("WARNING: ETC texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        ConsolePrintf("WARNING: ATC texture format is not supported, decompressing texture\n");
}

int CheckDecompressible(int format, int uploadFormat, bool decompress)
{
    // ATC is handled before the decoder test, which would return -1 for a format without a decoder
    // and so stop the upload instead of letting it go up cleared.
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
    {
        if (decompress)
            ErrorString("ATC textures cannot be decompressed in software; the texture is uploaded cleared");
        return uploadFormat;
    }
    if (decompress && !CanDecompressNativeTextureFormat(format))
    {
        ErrorString(FormatString("Compressed texture format %d is not supported by this GPU and cannot be "
                                 "decompressed; the texture is not uploaded",
                                 format));
        return -1;
    }
    return uploadFormat;
}

bool CheckReadbackRegion(const ImageReference& image, int width, int height, int destX, int destY)
{
    const int bytesPerPixel = GetBytesPerPixel(image.format);
    // An empty region passes, and image rows may be padded but not shorter than their pixels. In
    // an image 64 wide, 10 pixels at destX 60 are refused, as 70 > 64.
    if (image.data == nullptr || width < 0 || height < 0 || destX < 0 || destY < 0 || destX + width > image.width ||
        destY + height > image.height || image.rowBytes < image.width * bytesPerPixel)
    {
        ErrorString(FormatString("Read-back of %d x %d pixels at (%d, %d) does not fit the %d x %d image", width,
                                 height, destX, destY, image.width, image.height));
        return false;
    }
    return true;
}

bool IsReadbackImageFormat(int format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

bool ReadPixelsIntoImage(ReadPixelsFunction readPixels, ImageReference& image, int left, int bottom, int width,
                         int height, int destX, int destY, unsigned imageGLFormat, unsigned imageGLType,
                         unsigned preferredFormat, unsigned preferredType)
{
    if (!CheckReadbackRegion(image, width, height, destX, destY))
        return false;
    const int bytesPerPixel = GetBytesPerPixel(image.format);
    // With 256-byte rows of RGBA32, position (2, 3) starts at 3 * 256 + 2 * 4 = 776. The region
    // check must come first, as it rules out negative offsets.
    uint8_t* destination = image.data + size_t(destY) * image.rowBytes + size_t(destX) * bytesPerPixel;
    // The direct path needs full-width, unpadded rows because this code gives GL no row stride.
    // Equal widths also mean destX is 0, since the region check has passed.
    if (imageGLFormat != 0 && preferredFormat == imageGLFormat && preferredType == imageGLType &&
        width == image.width && image.rowBytes == width * bytesPerPixel)
    {
        readPixels(left, bottom, width, height, imageGLFormat, imageGLType, destination);
        return true;
    }
    constexpr unsigned kRGBA = 0x1908, kUnsignedByte = 0x1401;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // OpenGL ES accepts RGBA with unsigned bytes for ordinary normalized colour buffers, so this
    // path does not depend on the preferred pair.
    readPixels(left, bottom, width, height, kRGBA, kUnsignedByte, rgba.data());
    const ImageReference source(kTexFormatRGBA32, width, height, width * 4, rgba.data());
    // The region keeps the row stride of the whole image, so each converted row lands below the
    // previous one at the same destX.
    const ImageReference region(image.format, width, height, image.rowBytes, destination);
    BlitImage(region, source, kBlitScaleNone);
    return true;
}
