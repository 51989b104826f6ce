#pragma once
// Frames of a movie into OpenGL ES textures for drawing. Where the video texture cache is usable
// each frame goes into the cache's texture of its size, reused from frame to frame; otherwise
// frames are copied into two textures of the sampling's own, taken in turn. Main thread, the
// main context current.
#include <memory>

#include "Classes/Korva/CVTextureCache.h"

struct MovieFrame;

struct CMVideoSampling
{
    std::unique_ptr<VideoTextureCache> cvTextureCache;  // null when the cache is not usable
    std::unique_ptr<VideoTexture> cvTextureCacheTexture; // the current frame's; null when none
    // Copying path: after each upload the first is the texture just filled, the second the next one to fill.
    unsigned glTex[2] = {0, 0};
};

void InitVideoSampling(CMVideoSampling& sampling);
void ReleaseVideoSampling(CMVideoSampling& sampling);
// Whether InitVideoSampling has given the sampling a cache or textures to fill.
bool VideoSamplingReady(const CMVideoSampling& sampling);
// The texture now holding the frame (its own size: a frame is never read beyond its pixels); 0
// when the frame could not be put into one.
unsigned UploadVideoSample(CMVideoSampling& sampling, const MovieFrame& frame);
unsigned VideoSamplingTexture(const CMVideoSampling& sampling);
