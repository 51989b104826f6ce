#pragma once
// The shell's entries over the video texture cache: whether it can be used at all (decided once
// per process), and caches and frame textures for the main context. Failures are logged with the
// cache's status code and answered with null; callers then skip the frame. Main thread.
#include <memory>

#include "Platform/VideoTextureCache/VideoTextureCache.h"

// Usable unless the system is older than 5.0 or the main context is not OpenGL ES 2.
bool TextureCacheUsable();
std::unique_ptr<VideoTextureCache> CreateVideoTextureCache();
void FlushVideoTextureCache(VideoTextureCache* cache);
std::unique_ptr<VideoTexture> CreateVideoTexture(VideoTextureCache* cache, const VideoImageBuffer* image, int width,
                                                 int height, unsigned format, unsigned internalFormat, unsigned type);
unsigned VideoTextureName(const VideoTexture* texture);
