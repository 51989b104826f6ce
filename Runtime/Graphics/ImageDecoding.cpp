/*
 * Moves pictures between JPEG or PNG bytes and pixel memory. A load tries JPEG first, then PNG,
 * and paints a small error picture when both refuse; each decoder reads the header, has
 * PrepareTarget shape the texture, and fills level 0 upside down, because textures store the
 * bottom row first. Both libraries leave on fatal errors by longjmp, so the work is split in two:
 * an outer function owns the library structs and vectors and frees them, an inner one holds the
 * setjmp and does the decoding or encoding.
 */
#include "Runtime/Graphics/ImageDecoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The picture shown for bytes that decode as neither format: a red question mark on white,
// rows from the top of the picture down.
const char* const kErrorPictureRows[8] = {"..RRRR..", ".RR..RR.", ".RR..RR.", "....RR..",
                                          "...RR...", "........", "...RR...", "...RR..."};

void FillErrorPicture(Texture2D& texture)
{
    if (!texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1, 0))
        return;
    uint8_t* pixels = texture.GetRawImageData();
    for (int row = 0; row < 8; ++row)
    {
        // Stored bottom row first: the picture's top row is stored row 7.
        uint8_t* stored = pixels + size_t(7 - row) * 8 * 3;
        for (int column = 0; column < 8; ++column)
        {
            const bool red = kErrorPictureRows[row][column] == 'R';
            stored[column * 3] = 255;
            stored[column * 3 + 1] = red ? 0 : 255;
            stored[column * 3 + 2] = red ? 0 : 255;
        }
    }
}

// The texture's level 0 of image 0 as the decode target, after giving it the picture's size and
// format when it has another; false when the texture cannot take the picture.
bool PrepareTarget(Texture2D& texture, int width, int height, int format, ImageReference& target)
{
    // Storage that already has the right size and format is reused; otherwise InitTexture is
    // called, keeping the texture's choice of having mips or not. Call this only once the picture
    // is known to be acceptable, since it can replace the old contents.
    const bool fits = texture.GetRawImageData() != nullptr && texture.GetDataWidth() == width &&
                      texture.GetDataHeight() == height && texture.GetTextureFormat() == format &&
                      texture.GetImageCount() >= 1;
    if (!fits && !texture.InitTexture(width, height, format, texture.HasMipMap() ? kTextureCreateMipMap : 0, 1, 0))
        return false;
    return texture.GetWriteImageReference(&target, 0, 0);
}

// JPEG ----------------------------------------------------------------------------------------------

struct JPEGErrorManager
{
    // Must stay the first member: the library only hands back a pointer to base, and
    // JPEGFatalError casts it to the whole struct to reach jump.
    jpeg_error_mgr base;
    jmp_buf jump;
};

// The library's messages go to the engine's log, not to stderr. "Not a JPEG file" is how a PNG is
// told apart, and the end of the data is reported once by the load itself, so both stay quiet.
void JPEGOutputMessage(j_common_ptr info)
{
    const int code = info->err->msg_code;
    if (code == JERR_NO_SOI || code == JWRN_JPEG_EOF)
        return;
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    WarningString(std::string("JPEG: ") + text);
}

// libjpeg requires that error_exit does not return. The message goes out first, then longjmp makes
// the setjmp in DecodeJPEG return 1, which answers kJPEGRefused.
void JPEGFatalError(j_common_ptr info)
{
    info->err->output_message(info);
    longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1);
}

struct JPEGMemorySource
{
    // First member for the same reason: info->src is cast back to reach endFaked.
    jpeg_source_mgr base;
    bool endFaked;
};

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TerminateSource(j_decompress_ptr) {}

// Past the end of the data: warn and hand the library an end-of-image marker, so that a cut-off
// file decodes as far as its data goes.
boolean FillInputBuffer(j_decompress_ptr info)
{
    WARNMS(info, JWRN_JPEG_EOF);
    JPEGMemorySource* source = reinterpret_cast<JPEGMemorySource*>(info->src);
    source->base.next_input_byte = kFakeEndOfImage;
    source->base.bytes_in_buffer = 2;
    source->endFaked = true;
    return TRUE;
}

// Skips may reach past the end of the data. With 4 bytes left and 10 to skip, 6 remain after the
// data, and each refill supplies 2 until the count fits the buffer; the next read then refills
// again.
void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (count > long(source->bytes_in_buffer))
    {
        count -= long(source->bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void SetupJPEGMemorySource(j_decompress_ptr info, const uint8_t* bytes, size_t length)
{
    // The source lives in the library's permanent pool, so jpeg_destroy_decompress frees it and
    // nothing here deletes it.
    if (info->src == nullptr)
        info->src = static_cast<jpeg_source_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JPEGMemorySource)));
    JPEGMemorySource* source = reinterpret_cast<JPEGMemorySource*>(info->src);
    source->base.init_source = InitSource;
    source->base.fill_input_buffer = FillInputBuffer;
    source->base.skip_input_data = SkipInputData;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = TerminateSource;
    // The whole input is one buffer that is not copied, so the bytes must outlive the decode.
    source->base.next_input_byte = bytes;
    source->base.bytes_in_buffer = length;
    source->endFaked = false;
}

enum JPEGResult
{
    kJPEGRefused = 0,
    kJPEGDecoded = 1,
    kJPEGCutOff = 2, // decoded as far as the data went
};

// The decode itself, apart from the set-up so that nothing with a destructor lives across the
// library's jump.
int DecodeJPEG(jpeg_decompress_struct& info, JPEGErrorManager& error, Texture2D& texture, const uint8_t* bytes,
               size_t length, std::vector<uint8_t>& scanline)
{
    // Set before jpeg_create_decompress, which can already fail. A fatal error in the row loop
    // also lands here, after the texture was reshaped and perhaps partly written.
    if (setjmp(error.jump))
        return kJPEGRefused;
    jpeg_create_decompress(&info);
    SetupJPEGMemorySource(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    const int width = int(info.output_width), height = int(info.output_height);
    // Only grey and three-channel output can become RGB24; four-component pictures such as CMYK
    // are refused before the texture is touched.
    if (components != 1 && components != 3)
        return kJPEGRefused;
    if (uint64_t(components) * uint64_t(width) > uint64_t(INT32_MAX))
        return kJPEGRefused;
    scanline.resize(size_t(components) * size_t(width));

    ImageReference target;
    if (!PrepareTarget(texture, width, height, kTexFormatRGB24, target))
        return kJPEGRefused;

    while (info.output_scanline < info.output_height)
    {
        // Computed before the read, because jpeg_read_scanlines advances output_scanline. For
        // height 4, scanlines 0 to 3 go to rows 3 to 0.
        const int row = height - 1 - int(info.output_scanline);
        uint8_t* out = target.GetRowPtr(row);
        // Colour rows are RGB24 rows already; grey ones are widened.
        JSAMPROW rows[1] = {components == 3 ? out : scanline.data()};
        // One call gives one row: the source does not suspend, since FillInputBuffer always
        // answers TRUE.
        jpeg_read_scanlines(&info, rows, 1);
        if (components == 1)
        {
            for (int x = 0; x < width; ++x, out += 3)
                out[0] = out[1] = out[2] = scanline[size_t(x)];
        }
    }
    // Finishing reads on to the end-of-image marker, so endFaked is only final after it; a file
    // that lacks just that marker counts as cut off too.
    jpeg_finish_decompress(&info);
    return reinterpret_cast<JPEGMemorySource*>(info.src)->endFaked ? kJPEGCutOff : kJPEGDecoded;
}

int LoadJPEG(Texture2D& texture, const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length == 0)
        return kJPEGRefused;
    // Zeroed so that destroying it is safe even when creating it failed.
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    JPEGErrorManager error;
    // jpeg_std_error fills in every handler, so the two replacements have to come after it.
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JPEGFatalError;
    error.base.output_message = JPEGOutputMessage;
    std::vector<uint8_t> scanline;
    const int result = DecodeJPEG(info, error, texture, bytes, length, scanline);
    jpeg_destroy_decompress(&info);
    if (result == kJPEGCutOff)
        ErrorStringObject("The JPEG data ends before the picture does; the rest of the picture is missing",
                          texture.GetInstanceID());
    return result;
}

// PNG -----------------------------------------------------------------------------------------------

struct PNGMemoryReader
{
    const uint8_t* bytes;
    size_t length;
    size_t position;
};

// Gives libpng exactly count bytes or does not return: a short read copies what is left, then
// png_error jumps to the setjmp in DecodePNG. position never passes length, so the subtraction
// cannot wrap.
void ReadPNGBytes(png_structp png, png_bytep out, png_size_t count)
{
    PNGMemoryReader* reader = static_cast<PNGMemoryReader*>(png_get_io_ptr(png));
    const size_t available = reader->length - reader->position;
    const size_t copied = count < available ? count : available;
    std::memcpy(out, reader->bytes + reader->position, copied);
    reader->position += copied;
    if (copied < count)
        png_error(png, "Read beyond the end of the data");
}

void IgnorePNGWarning(png_structp, png_const_charp) {}

// Asks libpng to convert the various PNG kinds to four bytes per pixel, alpha first, as
// kTexFormatARGB32 stores them. The requests must be made between png_read_info and
// png_read_update_info. rows belongs to the caller, so a jump back to the setjmp does not leak it.
bool DecodePNG(png_structp png, png_infop info, Texture2D& texture, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    // Pictures with neither an alpha channel nor a tRNS chunk have three bytes so far; an opaque
    // 0xFF goes in front, where png_set_swap_alpha puts real alpha.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    // Samples are corrected only when the file states its gamma. A stated 0.5 times the screen's
    // 2.0 is 1, which needs no correction.
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // This is the size of a converted row. Anything but 4 bytes per pixel would not fit the
    // target's rows, so it is refused before the texture is touched, as is a side above 10000.
    if (png_get_rowbytes(png, info) != size_t(width) * 4 || width > 10000 || height > 10000)
        return false;

    rows.resize(height);
    ImageReference target;
    if (!PrepareTarget(texture, int(width), int(height), kTexFormatARGB32, target))
        return false;
    // libpng fills an interlaced picture in several passes over the same rows, so all row pointers
    // must exist before the read.
    for (png_uint_32 k = 0; k < height; ++k)
        rows[k] = target.GetRowPtr(int(height - 1 - k));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

void WritePNGBytes(png_structp png, png_bytep data, png_size_t count)
{
    std::vector<uint8_t>* output = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    output->insert(output->end(), data, data + count);
}

void FlushPNG(png_structp) {}

bool WritePNG(png_structp png, png_infop info, const Image& image, int colorType)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // A PNG starts at the top of the picture, so the rows are written from last to first.
    for (int row = image.height - 1; row >= 0; --row)
        png_write_row(png, image.GetRowPtr(row));
    png_write_end(png, info);
    return true;
}
}

bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length)
{
    return LoadJPEG(texture, bytes, length) == kJPEGDecoded;
}

bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length)
{
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // The length is tested before the compare so that a short input is not read past its end. The
    // reader still starts at position 0, because libpng checks the signature itself.
    if (bytes == nullptr || length < 8 || std::memcmp(bytes, kSignature, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PNGMemoryReader reader{bytes, length, 0};
    png_set_read_fn(png, &reader, ReadPNGBytes);
    std::vector<png_bytep> rows;
    const bool decoded = DecodePNG(png, info, texture, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length, int, bool makeNoLongerReadable)
{
    // Neither device of this system compresses at run time, so the compression request changes
    // nothing. A cut-off JPEG keeps the rows it had and is uploaded, but the load reports failure.
    const int jpeg = LoadJPEG(texture, bytes, length);
    bool loaded = jpeg == kJPEGDecoded;
    // Only kJPEGRefused leads to the PNG attempt, so a cut-off JPEG is not replaced by the error
    // picture.
    if (jpeg == kJPEGRefused)
    {
        loaded = LoadPNGIntoTexture(texture, bytes, length);
        if (!loaded)
            FillErrorPicture(texture);
    }
    // Applies to failed loads too, and before UpdateImageData, which runs for every outcome.
    if (makeNoLongerReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    return loaded;
}

bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& output)
{
    if (image.IsEmpty())
        return false;
    // These two formats have no alpha to keep. The converted copy is in PNG's own byte order, so
    // WritePNG can pass its rows on unchanged.
    const bool rgb = image.format == kTexFormatRGB24 || image.format == kTexFormatRGB565;
    Image converted(image.width, image.height, rgb ? kTexFormatRGB24 : kTexFormatRGBA32);
    if (converted.IsEmpty())
        return false;
    BlitImage(converted, image, kBlitScaleNone);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Earlier failures leave output as it was; from here on a failed write can leave part of a PNG
    // in it.
    output.clear();
    output.reserve(4096);
    png_set_write_fn(png, &output, WritePNGBytes, FlushPNG);
    const bool written = WritePNG(png, info, converted, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
    png_destroy_write_struct(&png, &info);
    return written && !output.empty();
}

bool WriteImageToPNGFile(const ImageReference& image, const std::string& path)
{
    std::vector<uint8_t> bytes;
    // WriteBytesToFile is given the size as an int, so larger results are refused.
    if (!EncodeImageToPNG(image, bytes) || bytes.size() > size_t(INT32_MAX))
        return false;
    return WriteBytesToFile(bytes.data(), int(bytes.size()), path);
}
