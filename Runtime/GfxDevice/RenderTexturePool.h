#pragma once
// Render textures lent out for a while: cameras, image filters and scripts take one that matches
// what they need and give it back; textures nobody took for a while are destroyed.
#include <vector>

#include "Runtime/Serialize/PPtr.h"

class RenderTexture;

enum TempBufferOptions
{
    kTempBufferCubemap = 1,
    kTempBufferDiscardContents = 2,  // a reused texture's old pixels need not be kept
    kTempBufferRandomWrite = 4,
};

class RenderTexturePool
{
public:
    static constexpr int kUnusedFramesBeforeDestroy = 15;

    RenderTexturePool() = default;
    RenderTexturePool(const RenderTexturePool&) = delete;
    RenderTexturePool& operator=(const RenderTexturePool&) = delete;

    // depthFormat 0 none, 1 16-bit, 2 24-bit; colorFormat 7 is the device's default; readWrite
    // 0 follows the colour space, 1 linear, 2 sRGB. A free texture of that shape is reused,
    // else a new one named "TempBuffer <n>" is made. Null for an anti-aliasing value other than
    // 1, 2, 4 or 8, or a cube map that is not a square power of two.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, int options, int readWrite,
                                 int antiAliasing);
    // Gives the texture back; one that did not come from the pool is refused with an error.
    void ReleaseTempBuffer(RenderTexture* texture);
    bool IsTempBuffer(const RenderTexture* texture) const;
    // Once per frame: destroys the textures given back more than kUnusedFramesBeforeDestroy frames ago.
    void Update();
    // Destroys every texture of the pool, lent out or not.
    void Clear();

private:
    struct Entry
    {
        PPtr<RenderTexture> texture;
        int releasedFrame = 0;
        bool taken = false;
    };

    std::vector<Entry> m_Entries;
    int m_Frame = 0;
    int m_NextNumber = 0;
};

// Depth bits of the scripting API as a depth format: 0 or less none, up to 16 the 16-bit buffer,
// more the 24-bit one.
int DepthBitsToFormat(int bits);

RenderTexturePool& GetRenderTexturePool();
