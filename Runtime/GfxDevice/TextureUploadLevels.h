#pragma once
// What both OpenGL ES devices' texture uploads share: each level in the format sent to GL, the
// checks of caller data, the decompression warnings and the read-back region check.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/Image.h"

// Gives each level in the format sent to GL: the source itself, converted by the blitter, or
// decompressed in software (a level the decoder cannot read stays cleared); one temporary buffer
// serves all levels.
class LevelConverter
{
public:
    LevelConverter(int format, int uploadFormat, bool decompress)
        : m_Format(format), m_UploadFormat(uploadFormat), m_Decompress(decompress)
    {
    }

    // levelBytes: the source bytes from the level on.
    const uint8_t* Prepare(const uint8_t* level, size_t levelBytes, int width, int height);

private:
    int m_Format;
    int m_UploadFormat;
    bool m_Decompress;
    std::vector<uint8_t> m_Buffer;
};

// Walks a mip chain of format from its base level of width x height: from level skip on, each
// level that fits maxTextureSize goes to send(glLevel, levelData, bytesFromLevelOn, width, height)
// with the GL levels counted from 0; a level too large is dropped and the later ones move down.
// The walk stops when send returns false.
template <typename Send>
void ForEachUploadLevel(const uint8_t* srcData, size_t totalSize, int width, int height, int format, int mipCount,
                        int skip, int maxTextureSize, Send send)
{
    const uint8_t* levelData = srcData;
    int droppedLevels = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const size_t levelSize = CalculateImageSize(width, height, format);
        if (level >= skip)
        {
            if (width > maxTextureSize || height > maxTextureSize)
                ++droppedLevels;
            else if (!send(level - skip - droppedLevels, levelData, totalSize - size_t(levelData - srcData), width,
                           height))
                break;
        }
        levelData += levelSize;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

// The key of a texture's GPU memory in the memory manager's record of outside allocations: its
// identifier with the two top bits set.
inline void* TextureMemoryKey(TextureID texture)
{
    return reinterpret_cast<void*>(uintptr_t(0xC0000000u | static_cast<uint32_t>(texture)));
}

// The format a texture of format goes up in: itself when the device sends it (sendable), else its
// fallback (0: RGBA32), a compressed one then decompressed in software with its warning.
int ChooseUploadFormat(int format, bool sendable, int fallback, bool& uploadCompressed, bool& decompress);
// A device's GetUploadFormat.
using UploadFormatFunction = int (*)(int format, bool& uploadCompressed, bool& decompress);
// The upload format, or -1 (reported) when format is out of range or cannot be decompressed.
int PrepareUploadFormat(int format, UploadFormatFunction getUploadFormat, bool& uploadCompressed, bool& decompress);

// False (reported) when the caller's data is shorter than the texture needs.
bool CheckSourceSize(const uint8_t* data, int dataSize, size_t needed);
// The console warning of a compressed format's family that the GPU lacks.
void PrintDecompressionWarning(int format);
// The upload format, or -1 (reported) when a format to decompress has no software decoder. ATC
// has none and goes up cleared (reported).
int CheckDecompressible(int format, int uploadFormat, bool decompress);
// False (reported) when the region does not fit inside the image at (destX, destY).
bool CheckReadbackRegion(const ImageReference& image, int width, int height, int destX, int destY);

// The read-back image formats: Alpha8, RGB24, RGBA32, ARGB32 and RGB565.
bool IsReadbackImageFormat(int format);
// glReadPixels of either device's table.
using ReadPixelsFunction = void (*)(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels);
// Reads the region into the image at (destX, destY): straight in when the image's GL format and
// type (format 0: none) are the ones the GL prefers and its rows follow each other, else as RGBA32
// converted by the blitter. False (reported) when the region does not fit.
bool ReadPixelsIntoImage(ReadPixelsFunction readPixels, ImageReference& image, int left, int bottom, int width,
                         int height, int destX, int destY, unsigned imageGLFormat, unsigned imageGLType,
                         unsigned preferredFormat, unsigned preferredType);
