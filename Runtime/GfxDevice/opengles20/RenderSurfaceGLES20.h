#pragma once
// Colour and depth surfaces of render textures on OpenGL ES 2.0, and the binding of a set of
// them as the render target through framebuffer objects.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

struct RenderSurfaceBase
{
};

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    TextureID textureID = 0;      // 0 = none
    int width = 0;
    int height = 0;
    int samples = 1;              // the requested count limited to maxSamples
    int flags = 0;                // SurfaceCreateFlags
    bool colorSurface = false;
    bool hasStencil = false;      // packed depth and stencil
    bool discardPending = false;  // contents need not be kept when the target is left
    bool clearPending = false;    // cleared when the target is entered (tile-based GPUs)
    GLuint renderbuffer = 0;      // 0 = none
    int format = 0;               // render-texture format, or the depth format of depth surfaces
};

struct RenderColorSurfaceGLES20 : RenderSurfaceGLES20
{
    TextureDimension dimension = kTexDim2D;
};

struct RenderDepthSurfaceGLES20 : RenderSurfaceGLES20
{
};

class GfxDeviceGLES20;

class RenderSurfacesGLES20
{
public:
    static constexpr int kMaxColorTargets = 4;

    explicit RenderSurfacesGLES20(GfxDeviceGLES20& device) : m_Device(device) {}

    // None when render to texture or the format is not supported.
    RenderColorSurfaceGLES20* CreateColorSurface(TextureID textureID, GLuint renderbuffer, int width, int height,
                                                 TextureDimension dim, int createFlags, int format, int samples);
    RenderDepthSurfaceGLES20* CreateDepthSurface(TextureID textureID, GLuint renderbuffer, int width, int height,
                                                 int createFlags, int depthFormat, int samples);
    void DestroySurface(RenderSurfaceGLES20* surface);

    // count is at most kMaxColorTargets. True when anything changed.
    bool SetRenderTargets(int count, RenderColorSurfaceGLES20* const* colorSurfaces,
                          RenderDepthSurfaceGLES20* depthSurface, int mipLevel);
    // Whether these are the targets bound now.
    bool IsBound(int count, RenderColorSurfaceGLES20* const* colorSurfaces, const RenderDepthSurfaceGLES20* depthSurface,
                 int mipLevel) const;
    RenderColorSurfaceGLES20* GetActiveColorSurface() const { return m_ColorCount > 0 ? m_Color[0] : nullptr; }
    RenderDepthSurfaceGLES20* GetActiveDepthSurface() const { return m_Depth; }

    void Resolve(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination);
    void Discard(RenderSurfaceGLES20* surface);
    void Grab(RenderColorSurfaceGLES20* color, RenderDepthSurfaceGLES20* depth, int x, int y, int width, int height);

    // The first current colour surface's format, or the display's from its channel bits.
    int GetCurrentRenderFormat() const;
    // True for the display or a colour surface whose format is not a depth format.
    bool CurrentTargetHasColor() const;
    // The display becomes the target.
    void BindDisplayFramebuffer();
    // Reads the display framebuffer name the first time it is needed.
    void EnsureDisplayFramebuffer();
    GLuint GetDisplayFramebuffer() const { return m_DisplayFramebuffer; }
    // Forgets the cached framebuffers without deleting them (their context is gone).
    void ReleaseFramebufferCache() { m_FramebufferCache.clear(); }
    size_t GetCachedFramebufferCount() const { return m_FramebufferCache.size(); }

private:
    // A surface's key in the framebuffer cache: its texture identifier, else its renderbuffer
    // name kept apart from the identifiers.
    using SurfaceKey = uint64_t;
    static SurfaceKey GetSurfaceKey(const RenderSurfaceGLES20* surface);
    GLuint GetFramebuffer(const RenderSurfaceGLES20* color, const RenderSurfaceGLES20* depth);
    void AttachTargets(int count, RenderColorSurfaceGLES20* const* colorSurfaces, RenderDepthSurfaceGLES20* depth,
                       int mipLevel);
    void DiscardLeavingTarget();
    void ClearEnteringTarget();

    GfxDeviceGLES20& m_Device;
    RenderColorSurfaceGLES20* m_Color[kMaxColorTargets] = {};
    int m_ColorCount = 0;
    RenderDepthSurfaceGLES20* m_Depth = nullptr;
    int m_MipLevel = -1;
    bool m_DisplayFramebufferKnown = false;
    GLuint m_DisplayFramebuffer = 0;
    std::map<std::pair<SurfaceKey, SurfaceKey>, GLuint> m_FramebufferCache;
};

// For the platform layer, which describes the display's buffers as surfaces: fills (or makes)
// a record without creating GL objects; is32Bit picks format 0 over 4, is24Bit depth format 2
// over 1.
RenderColorSurfaceGLES20* WrapColorSurfaceGLES20(GfxDeviceGLES20& device, RenderColorSurfaceGLES20* surface,
                                                 GLuint texture, GLuint renderbuffer, int width, int height,
                                                 bool is32Bit);
RenderDepthSurfaceGLES20* WrapDepthSurfaceGLES20(GfxDeviceGLES20& device, RenderDepthSurfaceGLES20* surface,
                                                 GLuint texture, GLuint renderbuffer, int width, int height,
                                                 bool is24Bit);
void FreeWrappedColorSurfaceGLES20(RenderColorSurfaceGLES20* surface);
void FreeWrappedDepthSurfaceGLES20(RenderDepthSurfaceGLES20* surface);
