/*
 * Reads the header first, since the pixel buffer is sized from it.
 */
#include "Tests/Support/PngFile.h"

#include <png.h>

bool ReadPngFile(const std::string& path, PngImage& result)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format set above: 2 by 3 pixels take 24 bytes.
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    result.width = int(image.width);
    result.height = int(image.height);
    return png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) != 0;
}
