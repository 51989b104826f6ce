#pragma once
// Render textures lent out for a while: cameras, grab passes, image filters and scripts take one
// that matches what they need and give it back; textures nobody took for a while are destroyed.
#include <list>
#include <set>

#include "Runtime/Serialize/PPtr.h"

class RenderTexture;

enum TempBufferOptions
{
    kTempBufferCubemap = 1,
    kTempBufferDiscardContents = 2, // a reused texture's old pixels need not be kept
};

class RenderTexturePool
{
public:
    // A texture given back is reusable for this many frame updates, destroyed by the next.
    static constexpr int kUnusedFramesBeforeDestroy = 15;

    RenderTexturePool() = default;
    RenderTexturePool(const RenderTexturePool&) = delete;
    RenderTexturePool& operator=(const RenderTexturePool&) = delete;

    // width, height -1: the current camera's pixel size. depthFormat 0 none, 1 16-bit, 2 24-bit;
    // colorFormat 7 is the device's default, 9 its HDR default; readWrite 0 follows the colour
    // space, 1 linear, 2 sRGB. The oldest given-back texture of that kind is reused (its sampler
    // settings reset), else a new one named "TempBuffer <n>" is made. Null for anti-aliasing other
    // than 1, 2, 4 or 8, a cube map that is not a square power of two, or -1 without a camera.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, int options, int readWrite,
                                 int antiAliasing);
    // Gives the texture back; one that is not lent out is refused with an error.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Whether the texture is lent out by the pool.
    bool IsTempBuffer(const RenderTexture* texture) const;
    // Textures lent out and not given back.
    int GetTakenCount() const;
    // Once per frame: destroys the textures given back more than kUnusedFramesBeforeDestroy frames ago.
    void UpdateFrame();
    // Destroys every texture of the pool, lent out or not.
    void ReleaseAll();

private:
    struct FreeEntry
    {
        int frame;
        PPtr<RenderTexture> texture;
    };

    std::list<FreeEntry> m_Free; // oldest release first
    std::set<int> m_InUse;       // instance IDs lent out
    int m_CreatedCount = 0;
    int m_Frame = 0;
};

// Depth bits of the scripting API as a depth format: 0 or less none, up to 16 the 16-bit buffer,
// more the 24-bit one.
int DepthBitsToFormat(int bits);

RenderTexturePool& GetRenderTexturePool();
