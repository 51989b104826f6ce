/*
 * Turns movie frames into textures by one of two routes, picked in InitVideoSampling: a texture
 * made through the cache, or a copy into one of two textures that swap places. The later calls
 * read the choice back from the fields, as the two texture names stay 0 while a cache exists. A
 * frame refused on the cache route leaves no current texture, while one refused on the copying
 * route leaves the previous frame current.
 */
#include "Classes/Korva/CMVideoSampling.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Classes/Korva/GlesHelper.h"
#include "Platform/MovieKit/MovieReader.h"

namespace
{
bool HasBGRATextures()
{
    // Asked once and kept for the process, so the first call needs a current context: without one
    // glGetString gives null, and false would be kept.
    static const bool supported = [] {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
    }();
    return supported;
}
}

void InitVideoSampling(CMVideoSampling& sampling)
{
    ReleaseVideoSampling(sampling);
    if (TextureCacheUsable())
        sampling.cvTextureCache = CreateVideoTextureCache();
    // A cache that could not be made (its error is logged) leaves the frames to the copying path.
    if (!sampling.cvTextureCache)
        GLES_CHK(glGenTextures(2, sampling.glTex));
}

void ReleaseVideoSampling(CMVideoSampling& sampling)
{
    sampling.cvTextureCacheTexture.reset();
    sampling.cvTextureCache.reset();
    if (sampling.glTex[0] != 0)
    {
        GLES_CHK(glDeleteTextures(2, sampling.glTex));
        sampling.glTex[0] = sampling.glTex[1] = 0;
    }
}

bool VideoSamplingReady(const CMVideoSampling& sampling)
{
    return sampling.cvTextureCache != nullptr || sampling.glTex[0] != 0;
}

unsigned UploadVideoSample(CMVideoSampling& sampling, const MovieFrame& frame)
{
    if (sampling.cvTextureCache)
    {
        if (sampling.cvTextureCacheTexture)
        {
            // The old texture is let go before the flush, so that the cache can take its storage
            // back for the frame about to be made.
            sampling.cvTextureCacheTexture.reset();
            FlushVideoTextureCache(sampling.cvTextureCache.get());
        }
        // The image is the rows the frame really holds: a frame short of its size is refused, and logged.
        const int rows = frame.width > 0 ? static_cast<int>(frame.bgra.size() / (static_cast<size_t>(frame.width) * 4)) : 0;
        // Example: 640 wide is 2560 bytes a row, so 900000 bytes count as 351 rows, short of a
        // 360-row frame.
        const VideoImageBuffer image{frame.bgra.data(), frame.width, rows, 0};
        sampling.cvTextureCacheTexture = CreateVideoTexture(sampling.cvTextureCache.get(), &image,
                                                            frame.width, frame.height, GL_BGRA_EXT, GL_RGBA,
                                                            GL_UNSIGNED_BYTE);
        return VideoTextureName(sampling.cvTextureCacheTexture.get());
    }
    const unsigned texture = sampling.glTex[1];
    if (texture == 0 || frame.width <= 0 || frame.height <= 0 ||
        frame.bgra.size() < static_cast<size_t>(frame.width) * frame.height * 4)
        return 0;
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
    // Rows are width * 4 bytes, so 4 adds no padding; a leftover 8 would step 16 bytes for a
    // 3-pixel row of 12.
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    if (HasBGRATextures())
    {
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, frame.width, frame.height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                              frame.bgra.data()));
    }
    else
    {
        // Without BGRA textures the channels are swapped on the way.
        std::vector<unsigned char> rgba(frame.bgra);
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            std::swap(rgba[i], rgba[i + 2]);
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    }
    // Swapped after the frame is in, so the texture handed out before this one keeps its picture
    // until the next upload.
    std::swap(sampling.glTex[0], sampling.glTex[1]);
    // With no mipmaps the default minifying filter would sample black, and so would a size like
    // 640x360 without clamping where OpenGL ES 2 lacks full support for sizes that are not powers
    // of two.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    return texture;
}

unsigned VideoSamplingTexture(const CMVideoSampling& sampling)
{
    if (sampling.cvTextureCacheTexture)
        return VideoTextureName(sampling.cvTextureCacheTexture.get());
    return sampling.glTex[0];
}
