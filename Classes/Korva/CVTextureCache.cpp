/*
 * Wraps the video texture cache so that its entries first ask TextureCacheUsable and answer null,
 * 0 or nothing when the cache is out of use or a needed pointer is null. Creation failures go
 * through ReportCacheError.
 */
#include "Classes/Korva/CVTextureCache.h"

#include <cstdio>

#include "Platform/Shell/SystemVersion.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Runtime/Utilities/Log.h"

namespace
{
void ReportCacheError(const char* call, int status)
{
    // Long enough: the longest call name passed here has 44 characters, and with the text and an
    // 11-character status it makes 66.
    char message[96];
    std::snprintf(message, sizeof(message), "Error at %s: %d", call, status);
    ErrorString(message);
}
}

bool TextureCacheUsable()
{
    // The first answer is kept for the process, so the first call has to come after the main
    // context is made; before that MainContextIsGLES2 gives false.
    static const bool usable = SystemVersionAtLeast5() && MainContextIsGLES2();
    return usable;
}

std::unique_ptr<VideoTextureCache> CreateVideoTextureCache()
{
    if (!TextureCacheUsable())
        return nullptr;
    int status = kVideoTextureSuccess;
    std::unique_ptr<VideoTextureCache> cache = VideoTextureCache::Create(status);
    if (!cache)
        ReportCacheError("CVOpenGLESTextureCacheCreate", status);
    return cache;
}

void FlushVideoTextureCache(VideoTextureCache* cache)
{
    if (TextureCacheUsable() && cache != nullptr)
        cache->Flush();
}

std::unique_ptr<VideoTexture> CreateVideoTexture(VideoTextureCache* cache, const VideoImageBuffer* image, int width,
                                                 int height, unsigned format, unsigned internalFormat, unsigned type)
{
    if (!TextureCacheUsable() || cache == nullptr || image == nullptr)
        return nullptr;
    int status = kVideoTextureSuccess;
    std::unique_ptr<VideoTexture> texture =
        cache->CreateTextureFromImage(*image, width, height, format, internalFormat, type, status);
    if (!texture)
        ReportCacheError("CVOpenGLESTextureCacheCreateTextureFromImage", status);
    return texture;
}

unsigned VideoTextureName(const VideoTexture* texture)
{
    return TextureCacheUsable() && texture != nullptr ? texture->Name() : 0;
}
