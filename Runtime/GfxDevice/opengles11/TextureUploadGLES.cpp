// Texture upload and pixel read-back of the OpenGL ES 1.x device.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/TextureUploadLevels.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// One row of the upload table, looked up by texture format number. A positive internalFormat means
// GL can take the format as it stands. Otherwise fallback names the format to convert to. Rows of
// compressed formats keep format and type at 0, because glCompressedTexImage2D takes neither.
struct TextureFormatGLES
{
    GLint internalFormat; // 0 or -1: no upload of its own
    GLenum format;
    GLenum type;
    int fallback;         // 0: RGBA32
};

// The -1 keeps such a row from passing the internalFormat > 0 tests, and its fallback of 0 leads
// to RGBA32.
constexpr TextureFormatGLES kNone = {-1, 0, 0, 0};

// The position in the table is the format number, so rows can't be reordered or dropped. Row 5,
// for example, has no upload of its own and falls back to RGBA32, while row 8 falls back to RGB24.
const TextureFormatGLES kTextureFormats[kTexFormatCount] = {
    kNone,
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0},
    {-1, 0, 0, kTexFormatRGBA32},
    {-1, 0, 0, kTexFormatRGBA32},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
    {-1, 0, 0, kTexFormatRGB24},
    {-1, 0, 0, kTexFormatAlpha8},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, 0},
    {0x83F2 /* GL_COMPRESSED_RGBA_S3TC_DXT3_EXT */, 0, 0, 0},
    {0x83F3 /* GL_COMPRESSED_RGBA_S3TC_DXT5_EXT */, 0, 0, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, // 14 to 29
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 0},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 0},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 0},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 0},
    {GL_ETC1_RGB8_OES, 0, 0, 0},
    kNone,
    kNone,
    // BGRA goes out as BGRA in both formats: GL_RGBA as the format would swap red and blue.
    {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0},
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, // 38 to 47
};
// Guards the table against a change in the number of formats. It tests the constant and not the
// rows: a row left out at the end would be filled with zeros without an error.
static_assert(kTexFormatCount == 48);

// Hands GetUploadFormat over as the callback that picks the format for this device. Both upload
// methods take a negative result as a reason to stop.
int PrepareUpload(int format, bool& compressed, bool& decompress)
{
    return PrepareUploadFormat(format, GfxDeviceGLES::GetUploadFormat, compressed, decompress);
}
}

int GfxDeviceGLES::GetUploadFormat(int format, bool& uploadCompressed, bool& decompress)
{
    // The range test has to come before the table lookup. A format of -1 or 48 is answered with
    // RGBA32 here and never indexes the table.
    if (format < 0 || format >= kTexFormatCount)
    {
        uploadCompressed = IsCompressedTextureFormat(format);
        decompress = false;
        return kTexFormatRGBA32;
    }
    const TextureFormatGLES& definition = kTextureFormats[format];
    // A format counts as directly usable only when the table has a GL format for it and the device
    // reports support. Row 10 has an internal format, yet it still needs another upload format on
    // a device without that support.
    return ChooseUploadFormat(format, definition.internalFormat > 0 && gGraphicsCaps.supportsTextureFormat[format],
                              definition.fallback, uploadCompressed, decompress);
}

// Replaces the whole mip chain of a texture. All arguments are checked before any GL call or
// bookkeeping, so a rejected call leaves the existing texture and its memory record as they were.
void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* srcData,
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
    if (uploadFormat < 0 || width <= 0 || height <= 0 || mipCount <= 0)
        return;
    // The expected size is counted in the source format, since srcData is still unconverted at
    // this point.
    const size_t totalSize = CalculateMipChainSize(width, height, format, mipCount);
    if (!CheckSourceSize(srcData, srcSize, totalSize))
        return;

    // A repeated upload to the same texture must drop its earlier memory record first, as a new
    // one is registered under the same key at the end.
    UnregisterExternalAllocation(TextureMemoryKey(texture));
    // The name has to exist before SetTexture, which returns without binding when the texture is
    // not in the map.
    GetOrCreateGLTextureName(texture);
    SetTexture(0, 0, 0, texture, kTexDim2D, 0.0f);
    // Source rows follow each other without padding. An RGB24 row of 3 pixels takes 9 bytes, and
    // GL's default alignment of 4 would step 12 bytes and shear the image.
    gGLES.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const int lastLevel = mipCount - 1;
    // Clamping leaves at least one level to upload: with 4 mips, a request to skip 10 becomes 3.
    const int skip = std::clamp(skipMipLevels, 0, lastLevel);
    if (gGraphicsCaps.hasMipMaxLevel)
        gGLES.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, lastLevel);
    // The highest level number a texture of the largest size can have, for example 11 for 2048.
    // The lower bound of 1 keeps log2 away from zero.
    const int maxLevel = int(std::log2(double(std::max(gGraphicsCaps.maxTextureSize, 1))));
    const TextureFormatGLES& definition = kTextureFormats[uploadFormat];
    LevelConverter converter(format, uploadFormat, decompress);
    ForEachUploadLevel(srcData, totalSize, width, height, format, mipCount, skip, gGraphicsCaps.maxTextureSize,
                       [&](int glLevel, const uint8_t* level, size_t levelBytes, int levelWidth, int levelHeight) {
                           // Levels beyond what GL can address are passed over without an error.
                           if (glLevel > maxLevel)
                               return true;
                           if (definition.internalFormat <= 0)
                           {
                               ErrorString(FormatString("Format not supported: %d!", uploadFormat));
                               return false;
                           }
                           // The converter is shared by all levels of this upload. The pointer it
                           // returns is handed to GL at once, within the same callback.
                           const uint8_t* data = converter.Prepare(level, levelBytes, levelWidth, levelHeight);
                           if (compressed)
                               gGLES.glCompressedTexImage2D(
                                   GL_TEXTURE_2D, glLevel, definition.internalFormat, levelWidth, levelHeight, 0,
                                   GLsizei(CalculateImageSize(levelWidth, levelHeight, uploadFormat)), data);
                           else
                               gGLES.glTexImage2D(GL_TEXTURE_2D, glLevel, definition.internalFormat, levelWidth,
                                                  levelHeight, 0, definition.format, definition.type, data);
                           return true;
                       });
    RegisterExternalAllocation(TextureMemoryKey(texture), totalSize, nullptr, "", __LINE__);
}

// Overwrites a rectangle of one level of an existing texture. Unlike UploadTexture2D it creates no
// name, so an unknown texture is ignored.
void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, int srcSize, int mipLevel,
                                           int x, int y, int width, int height, int format, int colorSpace)
{
    if (TextureIDMap::Find(texture) == nullptr)
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = PrepareUpload(format, compressed, decompress);
    if (uploadFormat < 0 || width <= 0 || height <= 0 ||
        !CheckSourceSize(srcData, srcSize, CalculateImageSize(width, height, format)))
        return;
    const TextureFormatGLES& definition = kTextureFormats[uploadFormat];
    // Compressed rows have a format of 0 and are turned away here, because glTexSubImage2D needs a
    // pixel format and type.
    if (definition.internalFormat <= 0 || definition.format == 0)
    {
        ErrorString(FormatString("Format not supported: %d!", uploadFormat));
        return;
    }
    LevelConverter converter(format, uploadFormat, decompress);
    SetTexture(0, 0, 0, texture, kTexDim2D, 0.0f);
    // This sets the unit in GL directly, so the cached number must be written as well.
    // ActivateTextureUnit trusts the cache and would otherwise skip a switch that is needed.
    gGLES.glActiveTexture(GL_TEXTURE0);
    m_State.activeTextureUnit = 0;
    gGLES.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gGLES.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, definition.format, definition.type,
                          converter.Prepare(srcData, size_t(srcSize), width, height));
}

bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                  int destY)
{
    // Rows are written to memory without padding, the counterpart of the unpack alignment used for
    // uploads.
    gGLES.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const int format = image.format;
    // Rejects unsuitable formats before the format is used as a table index.
    if (!IsReadbackImageFormat(format))
        return false;
    GLint readFormat = 0, readType = 0;
    // OpenGL ES guarantees reading as RGBA bytes plus one further pair of format and type chosen
    // by the implementation. That pair is queried here so the reader can use it when it suits the
    // image.
    gGLES.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &readFormat);
    gGLES.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &readType);
    const TextureFormatGLES& definition = kTextureFormats[format];
    return ReadPixelsIntoImage(gGLES.glReadPixels, image, left, bottom, width, height, destX, destY,
                               definition.internalFormat > 0 ? definition.format : 0, definition.type,
                               GLenum(readFormat), GLenum(readType));
}
