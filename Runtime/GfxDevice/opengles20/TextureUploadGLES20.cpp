// Texture upload and pixel read-back of the OpenGL ES 2.0 device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/TextureUploadLevels.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// How one texture format is described to GL. Both -1 and 0 in format count as unsendable, because
// the checks ask for a value above 0.
struct TextureFormatGLES20
{
    GLint format;     // -1 none; 0 for the formats this device never sends
    // Used in place of format for colour spaces 1 and 2. A row with -1 here, such as the PVRTC
    // ones, is refused by SendLevel in those colour spaces.
    GLint sRGBFormat;
    // The component type for uncompressed transfers; compressed rows leave it 0 because
    // glCompressedTexImage2D takes no type.
    GLint type;
    int fallback;     // the format converted to when this one cannot be sent; 0 means RGBA32
};

// Indexed directly by texture format, so a row's position is its meaning and new rows must go in
// at their own number. Row 9, for instance, has no GL format and is converted to Alpha8, while row
// 6 is sent as half floats if the device supports that and otherwise names RGBA32 as its fallback.
const TextureFormatGLES20 kTextureFormats[kTexFormatCount] = {
    {-1, -1, -1, 0},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0},
    {-1, -1, -1, kTexFormatRGBA32},
    {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, kTexFormatRGBA32},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
    {-1, -1, -1, kTexFormatRGB24},
    {-1, -1, -1, kTexFormatAlpha8},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0x8C4C, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0x8C4E, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0x8C4F, 0, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0}, // 14 to 29
    {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0},
    {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0},
    {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, -1, -1, 0},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, -1, 0, 0},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, -1, 0, 0},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, -1, 0, 0},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, -1, 0, 0},
    {GL_ETC1_RGB8_OES, -1, 0, 0},
    {GL_ATC_RGB_AMD, -1, 0, 0},
    {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, -1, 0, 0},
    {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, // 38 to 47
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
};

GLint SelectGLFormat(int format, int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2 ? kTextureFormats[format].sRGBFormat : kTextureFormats[format].format;
}

// The format sent to GL for a texture of this format.
int GetUploadFormat(int format, bool& uploadCompressed, bool& decompress)
{
    // A format goes out unconverted only if the table has a GL format for it and the device
    // reports support.
    return ChooseUploadFormat(format, kTextureFormats[format].format > 0 && gGraphicsCaps.supportsTextureFormat[format],
                              kTextureFormats[format].fallback, uploadCompressed, decompress);
}

// Passes GetUploadFormat on as the device's rule for choosing. The callers treat a negative result
// as a refusal and return before making any GL call.
int PrepareUpload(int format, bool& uploadCompressed, bool& decompress)
{
    return PrepareUploadFormat(format, GetUploadFormat, uploadCompressed, decompress);
}

// Sends one level of format u with glCompressedTexImage2D or glTexImage2D.
bool SendLevel(GLenum target, int level, int uploadFormat, bool compressed, int width, int height, const uint8_t* data,
               int colorSpace)
{
    const GLint glFormat = SelectGLFormat(uploadFormat, colorSpace);
    if (glFormat <= 0)
    {
        ErrorString(FormatString("Format not supported: %u!", unsigned(uploadFormat)));
        return false;
    }
    // The byte count for a compressed level is worked out from the upload format, not the source
    // format, since data has been through the converter by now.
    if (compressed)
        gGL.glCompressedTexImage2D(target, level, glFormat, width, height, 0,
                                   GLsizei(CalculateImageSize(width, height, uploadFormat)), data);
    else
    {
        // OpenGL ES 2.0 wants the internal format equal to the pixel format, which holds for all
        // rows but BGRA32: that one is stored as GL_RGBA while its pixels are described as
        // GL_BGRA_EXT.
        const GLint internalFormat = uploadFormat == kTexFormatBGRA32 ? GL_RGBA : glFormat;
        gGL.glTexImage2D(target, level, internalFormat, width, height, 0, glFormat, kTextureFormats[uploadFormat].type,
                         data);
    }
    return true;
}
}

// Checks the dimension, format and source size before touching GL or the allocation record, so a
// refused upload leaves the existing texture as it was.
void GfxDeviceGLES20::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* srcData,
                                      int srcSize, int width, int height, int format, int mipCount, int uploadFlags,
                                      int skipMipLevels, int lightmapFormat, int colorSpace)
{
    if (dimension != kTexDim2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension));
        return;
    }
    bool compressed = false, decompress = false;
    const int uploadFormat = PrepareUpload(format, compressed, decompress);
    if (uploadFormat < 0)
        return;
    // Measured in the source format, because this is the layout of srcData; the upload format may
    // need a different number of bytes.
    const size_t totalSize = CalculateMipChainSize(width, height, format, mipCount);
    if (!CheckSourceSize(srcData, srcSize, totalSize))
        return;

    // Drops the record of an earlier upload to this texture, so that registering again at the end
    // does not count it twice.
    UnregisterExternalAllocation(ExternalTextureKey(texture));
    GetOrCreateGLTexture(texture);
    BindTextureForEditing(texture, kTexDim2D);
    // Rows are tightly packed. Under GL's default alignment of 4, a 3 pixel wide RGB24 row of 9
    // bytes would be read as 12 and the image would shear.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Also the upper limit for skipping: with 4 levels a request to skip 6 becomes 3, so the
    // smallest level is still sent.
    const int lastLevel = mipCount - 1;
    // A negative count (a script's texture limit) skips none: it would move level 0 to GL level 1.
    const int skip = std::max(0, std::min(lastLevel, skipMipLevels));
    if (gGraphicsCaps.hasMipMaxLevel)
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, lastLevel);
    LevelConverter converter(format, uploadFormat, decompress);
    ForEachUploadLevel(srcData, totalSize, width, height, format, mipCount, skip, gGraphicsCaps.maxTextureSize,
                       [&](int glLevel, const uint8_t* level, size_t levelBytes, int levelWidth, int levelHeight) {
                           return SendLevel(GL_TEXTURE_2D, glLevel, uploadFormat, compressed, levelWidth, levelHeight,
                                            converter.Prepare(level, levelBytes, levelWidth, levelHeight),
                                            colorSpace);
                       });
    RegisterExternalAllocation(ExternalTextureKey(texture), totalSize, nullptr, "", __LINE__);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, int srcSize, int mipLevel,
                                             int x, int y, int width, int height, int format, int colorSpace)
{
    // A sub-image can only replace part of storage that exists, so a texture without a GL object
    // is left alone rather than created.
    if (TextureIDMap::Find(texture) == nullptr)
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = PrepareUpload(format, compressed, decompress);
    if (uploadFormat < 0 || !CheckSourceSize(srcData, srcSize, CalculateImageSize(width, height, format)))
        return;
    LevelConverter converter(format, uploadFormat, decompress);
    BindTextureForEditing(texture, kTexDim2D);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // colorSpace should be the one used for the full upload, because it selects the GL format and
    // OpenGL ES 2.0 requires that to match the level's.
    gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, SelectGLFormat(uploadFormat, colorSpace),
                        kTextureFormats[uploadFormat].type, converter.Prepare(srcData, size_t(srcSize), width, height));
}

// Faces lie faceDataSize bytes apart, which may exceed what their mip chain needs; the surplus is
// stepped over.
void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* srcData, int srcSize, int faceDataSize,
                                        int size, int format, int mipCount, int uploadFlags, int colorSpace)
{
    bool compressed = false, decompress = false;
    const int uploadFormat = PrepareUpload(format, compressed, decompress);
    if (uploadFormat < 0)
        return;
    const size_t faceSize = CalculateMipChainSize(size, size, format, mipCount);
    // The sign is tested first because a negative int converted to size_t becomes huge and would
    // pass the comparison.
    if (faceDataSize < 0 || size_t(faceDataSize) < faceSize)
    {
        ErrorString(FormatString("Cube map faces of %d bytes are smaller than the %zu bytes each face needs; the "
                                 "texture is not uploaded",
                                 faceDataSize, faceSize));
        return;
    }
    // The product is formed in size_t: six faces of 400,000,000 bytes would overflow an int. With
    // no levels nothing is read from srcData, so there is nothing to check.
    if (mipCount >= 1 && !CheckSourceSize(srcData, srcSize, size_t(faceDataSize) * 6))
        return;

    UnregisterExternalAllocation(ExternalTextureKey(texture));
    GetOrCreateGLTexture(texture);
    BindTextureForEditing(texture, kTexDimCUBE);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelConverter converter(format, uploadFormat, decompress);
    size_t totalSize = 0;
    for (int face = 0; face < 6 && mipCount >= 1; ++face)
    {
        const uint8_t* faceData = srcData + size_t(face) * size_t(faceDataSize);
        const uint8_t* levelData = faceData;
        int levelSize = size;
        for (int level = 0; level < mipCount; ++level)
        {
            // The face targets are consecutive GL values starting at positive X. A failed level
            // ends its own face only; the next face is still tried, and totalSize counts just the
            // levels that were sent.
            if (!SendLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, uploadFormat, compressed, levelSize,
                           levelSize,
                           converter.Prepare(levelData, faceSize - size_t(levelData - faceData), levelSize, levelSize),
                           colorSpace))
                break;
            // levelData walks the source data, so the step is the level's size in the source
            // format even when the level was converted for sending.
            const size_t bytes = CalculateImageSize(levelSize, levelSize, format);
            levelData += bytes;
            totalSize += bytes;
            // Halves down to 1 and stays there, so size 8 gives 8, 4, 2, 1 and any further levels
            // stay at 1 instead of reaching 0.
            levelSize = std::max(levelSize / 2, 1);
        }
    }
    RegisterExternalAllocation(ExternalTextureKey(texture), totalSize, nullptr, "", __LINE__);
}

// Reports the error and leaves the texture unchanged.
void GfxDeviceGLES20::UploadTexture3D(TextureID texture, const uint8_t* srcData, int srcSize, int width, int height,
                                      int depth, int format, int mipCount, int uploadFlags)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

// The format check has to pass before kTextureFormats is indexed with the image's format. Returns
// false without reading pixels if either check fails.
bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    const int format = image.format;
    if (!IsReadbackImageFormat(format) || !CheckReadbackRegion(image, width, height, destX, destY))
        return false;
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint readFormat = 0, readType = 0;
    // Besides RGBA with unsigned bytes, OpenGL ES 2.0 guarantees glReadPixels just one more format
    // and type pair, chosen by the implementation. It can differ between framebuffers, so it is
    // queried on each read.
    gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const TextureFormatGLES20& definition = kTextureFormats[format];
    // Formats without a GL equivalent are passed as 0, so that the -1 of the table is not turned
    // into a large GLenum.
    return ReadPixelsIntoImage(gGL.glReadPixels, image, left, bottom, width, height, destX, destY,
                               definition.format > 0 ? GLenum(definition.format) : 0, GLenum(definition.type),
                               GLenum(readFormat), GLenum(readType));
}
