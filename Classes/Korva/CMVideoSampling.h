#pragma once
// Frames of a movie into OpenGL ES textures for drawing. The zero-copy path of a platform
// texture cache does not exist here (TextureCacheUsable is false): frames are copied into two
// textures of the sampling's own, taken in turn, so that the texture handed out for drawing is
// never the one the next frame is written into. Main thread, the main context current.
struct MovieFrame;

// Whether the platform's video texture cache can map frames without a copy: never on Linux.
bool TextureCacheUsable();

struct CMVideoSampling
{
    // After each upload the first is the texture just filled, the second the next one to fill.
    unsigned glTex[2] = {0, 0};
};

void InitVideoSampling(CMVideoSampling& sampling);
void ReleaseVideoSampling(CMVideoSampling& sampling);
// The texture now holding the frame (its own size: a frame is never read beyond its pixels).
unsigned UploadVideoSample(CMVideoSampling& sampling, const MovieFrame& frame);
unsigned VideoSamplingTexture(const CMVideoSampling& sampling);
