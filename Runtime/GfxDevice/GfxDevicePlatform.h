#pragma once
// What the application shell and the engine layers above the device give it: the shell fills
// these hooks before the device is created; an empty hook means the service is not there.
#include <memory>

class VideoTextureCache;
class VideoTexture;
struct VideoImageBuffer;

// The shell's video texture cache (Classes/Korva/CVTextureCache.h), through which camera frames
// reach a GL texture without the engine's copy. Its failures are logged by the shell.
struct VideoTextureCacheEntries
{
    bool (*usable)() = nullptr;
    std::unique_ptr<VideoTextureCache> (*createCache)() = nullptr;
    void (*flush)(VideoTextureCache* cache) = nullptr;
    std::unique_ptr<VideoTexture> (*createTexture)(VideoTextureCache* cache, const VideoImageBuffer* image, int width,
                                                   int height, unsigned format, unsigned internalFormat,
                                                   unsigned type) = nullptr;
    unsigned (*textureName)(const VideoTexture* texture) = nullptr;
};

struct GfxDevicePlatform
{
    // The shell's GL context: its API version (1 or 2) and the screen size. False when the
    // shell has no context.
    bool (*describeContext)(int& apiVersion, int& screenWidth, int& screenHeight) = nullptr;
    // Presents the drawing surface (the display's present step).
    void (*presentDisplayFrame)() = nullptr;
    // For the colour-mask quirk: whether the shell needs this framebuffer written with a full
    // colour mask.
    bool (*isFramebufferProtected)(unsigned framebuffer) = nullptr;
    // Whether grabbing from the framebuffer needs the multisampled display resolved first.
    bool (*grabNeedsMultisampleResolve)(unsigned framebuffer) = nullptr;
    // Resolves the multisampled display into the given attachments; false when it did nothing.
    bool (*grabMultisampledFramebuffer)(unsigned framebuffer, unsigned colorTexture, unsigned colorRenderbuffer,
                                        unsigned depthTexture, unsigned depthRenderbuffer) = nullptr;
    // The screen manager's current resolution.
    bool (*getScreenResolution)(int& width, int& height) = nullptr;
    // Device memory in megabytes, 0 when unknown.
    int (*getPhysicalMemoryMB)() = nullptr;
    // The device-model generation, and whether the system version is in [from, to).
    int (*getDeviceGeneration)() = nullptr;
    bool (*isSystemVersionInRange)(const char* from, const char* to) = nullptr;

    // Video memory cannot be asked of OpenGL ES: this figure is used, so budgets computed from
    // it stay sane. 128 MB is what a 512 MB phone gives under the quarter-of-memory rule.
    float videoMemoryMB = 128.0f;

    // Unset: there is no cache, and camera frames are copied.
    VideoTextureCacheEntries videoTextureCache;
};

GfxDevicePlatform& GetGfxDevicePlatform();
