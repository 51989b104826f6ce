/*
 * Creates, binds, resolves and destroys the colour and depth surfaces the OpenGL ES 2.0 device
 * renders into, backed by textures or renderbuffers. SetRenderTargets finds a framebuffer for the
 * first colour and the depth surface, attaches the images and records what is bound. If either of
 * the two is null, it selects the display framebuffer, whose name is read from GL before the first
 * switch. Discard only sets flags, which later switches act on: the discard when a target is left,
 * the clear when it is entered. Surfaces made elsewhere can be wrapped without creating GL
 * objects.
 */
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// OpenGL ES 2.0 wants the internal format of glTexImage2D to match the format, so one value serves
// for both.
struct ColorFormatGLES20
{
    GLenum format; // also the internal format
    GLenum type;
};

// The texture definition of a colour render-texture format; false for formats without one.
bool GetColorFormatDefinition(int format, bool sRGB, ColorFormatGLES20& out)
{
    switch (format)
    {
        // The sRGB flag changes this format alone; the others ignore it.
        case kRTFormatARGB32: out = {sRGB ? GLenum(GL_SRGB_ALPHA_EXT) : GLenum(GL_RGBA), GL_UNSIGNED_BYTE}; return true;
        case kRTFormatARGBHalf: out = {GL_RGBA, GL_HALF_FLOAT_OES}; return true;
        case kRTFormatRGB565: out = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
        case kRTFormatARGB4444: out = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
        case kRTFormatARGB1555: out = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}; return true;
        case kRTFormatARGBFloat: out = {GL_RGBA, GL_FLOAT}; return true;
        case kRTFormatRGFloat: out = {GL_RG_EXT, GL_FLOAT}; return true;
        case kRTFormatRGHalf: out = {GL_RG_EXT, GL_HALF_FLOAT_OES}; return true;
        case kRTFormatRFloat: out = {GL_RED_EXT, GL_FLOAT}; return true;
        case kRTFormatRHalf: out = {GL_RED_EXT, GL_HALF_FLOAT_OES}; return true;
        case kRTFormatR8: out = {GL_RED_EXT, GL_UNSIGNED_BYTE}; return true;
        default: return false;
    }
}

// The record of a new surface; its flags (pending, stencil) start cleared.
template <typename Surface>
Surface* NewSurface(TextureID textureID, GLuint renderbuffer, int width, int height, int samples, int createFlags,
                    int format, bool color)
{
    Surface* surface = new Surface();
    surface->textureID = textureID;
    surface->renderbuffer = renderbuffer;
    surface->width = width;
    surface->height = height;
    // The lower bound is applied last, so the result is at least 1 even if the device reports 0
    // samples. Asking for 8 where 4 is the limit gives 4.
    surface->samples = std::max(1, std::min(samples, gGraphicsCaps.maxSamples));
    surface->flags = createFlags;
    surface->colorSurface = color;
    surface->format = format;
    return surface;
}

const float kTileClearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Texture identifiers use the low 32 bits, and renderbuffers set bit 32 as well: texture 5 gives
// 5, renderbuffer 5 gives 4294967301. The texture wins if a surface has both, and 0 means no
// surface or no storage. DestroySurface finds the framebuffers of a surface by this key, so it
// must not change while the surface is in use.
RenderSurfacesGLES20::SurfaceKey RenderSurfacesGLES20::GetSurfaceKey(const RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return 0;
    // Renderbuffer names and texture identifiers both count from 1: keep them apart.
    if (surface->textureID != 0)
        return static_cast<uint32_t>(surface->textureID);
    return surface->renderbuffer != 0 ? (uint64_t(1) << 32) | surface->renderbuffer : 0;
}

// With a texture identifier the image goes into that texture; without one a renderbuffer is made.
// The checks come before any allocation, so a null result leaves nothing to clean up. The surface
// is released through DestroySurface.
RenderColorSurfaceGLES20* RenderSurfacesGLES20::CreateColorSurface(TextureID textureID, GLuint renderbuffer, int width,
                                                                   int height, TextureDimension dim, int createFlags,
                                                                   int format, int samples)
{
    // The range is tested before the table look-up because the format is the index.
    if (!gGraphicsCaps.hasRenderToTexture || format < 0 || format >= kRTFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[format])
        return nullptr;
    ColorFormatGLES20 definition = {};
    const bool isDepthFormat = IsDepthRTFormat(format);
    if (!isDepthFormat && !GetColorFormatDefinition(format, (createFlags & kSurfaceCreateSRGB) != 0, definition))
    {
        ErrorString(FormatString("Render texture format %d has no OpenGL ES definition", format));
        return nullptr;
    }

    RenderColorSurfaceGLES20* surface = NewSurface<RenderColorSurfaceGLES20>(textureID, renderbuffer, width, height,
                                                                             samples, createFlags, format, true);
    surface->dimension = dim;
    if (textureID != 0 && renderbuffer == 0)
        m_Device.GetOrCreateGLTexture(textureID);
    // A surface with a depth format gets no colour storage. It stands in the colour slot beside
    // its depth surface, and without a renderbuffer AttachTargets gives it GL_NONE as its draw
    // buffer.
    if (isDepthFormat)
        return surface;

    if (textureID != 0)
    {
        m_Device.BindTextureForEditing(textureID, dim);
        if (dim == kTexDimCUBE)
        {
            // A cube map is complete only when its six faces have the same size and format. The
            // face constants are consecutive, so the index can be added to the first.
            for (int face = 0; face < 6; ++face)
                gGL.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, definition.format, width, height, 0,
                                 definition.format, definition.type, nullptr);
        }
        else
        {
            // Core OpenGL ES 2.0 samples a texture whose size is not a power of two only with
            // clamped coordinates and no mip-map filter, and the default minifying filter expects
            // mip-maps.
            GLESStateSetters::SetClampedSampling(gGL, GL_TEXTURE_2D, GL_NEAREST);
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, definition.format, width, height, 0, definition.format,
                             definition.type, nullptr);
            if (createFlags & kSurfaceCreateMipmap)
            {
                ConsolePrintf("WARNING: Render target created with mip-map chain - potential performance penalty!\n");
                // Gives the smaller levels their storage at once. Their contents are made again
                // when SetRenderTargets leaves the surface.
                gGL.glGenerateMipmap(GL_TEXTURE_2D);
            }
        }
    }
    else
    {
        gGL.glGenRenderbuffers(1, &surface->renderbuffer);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        const GLenum storage = format == kRTFormatARGB32 ? GL_RGBA8_OES : format == kRTFormatRGB565 ? GL_RGB565 : 0;
        if (surface->samples > 1 && gGraphicsCaps.hasAppleMSAA)
            gGL.ext.glRenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, surface->samples, storage, width, height);
        else
            gGL.glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
    }
    return surface;
}

// Puts the depth image into the texture if the identifier has one, otherwise into a new
// renderbuffer. With kDepthFormatNone and no texture, the result is a record without storage,
// which still serves as the depth surface SetRenderTargets asks for.
RenderDepthSurfaceGLES20* RenderSurfacesGLES20::CreateDepthSurface(TextureID textureID, GLuint renderbuffer, int width,
                                                                   int height, int createFlags, int depthFormat,
                                                                   int samples)
{
    if (!gGraphicsCaps.hasRenderToTexture)
        return nullptr;
    RenderDepthSurfaceGLES20* surface = NewSurface<RenderDepthSurfaceGLES20>(textureID, renderbuffer, width, height,
                                                                             samples, createFlags, depthFormat, false);
    if (textureID != 0 && renderbuffer == 0)
        m_Device.GetOrCreateGLTexture(textureID);

    // The nonlinear format is used for renderbuffers only; a 16-bit depth texture keeps the plain
    // format.
    GLenum renderbufferFormat = gGraphicsCaps.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    GLenum textureFormat = GL_DEPTH_COMPONENT;
    GLenum textureType = GL_UNSIGNED_SHORT;
    // A 24-bit request tries packed depth and stencil first, then plain 24-bit depth, and
    // otherwise keeps the 16-bit defaults above. hasStencil is set for the packed format alone,
    // and AttachTargets reads it to decide on the stencil attachment.
    if (depthFormat == kDepthFormat24)
    {
        if (gGraphicsCaps.hasStencil)
        {
            surface->hasStencil = true;
            renderbufferFormat = GL_DEPTH24_STENCIL8_OES;
            textureFormat = GL_DEPTH_STENCIL_OES;
            textureType = GL_UNSIGNED_INT_24_8_OES;
        }
        else if (gGraphicsCaps.hasDepth24)
        {
            renderbufferFormat = GL_DEPTH_COMPONENT24_OES;
            textureType = GL_UNSIGNED_INT;
        }
    }

    if (textureID != 0 && TextureIDMap::QueryNativeTexture(textureID) != 0)
    {
        m_Device.BindTextureForEditing(textureID, kTexDim2D);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, textureFormat, width, height, 0, textureFormat, textureType, nullptr);
        GLESStateSetters::SetClampedSampling(gGL, GL_TEXTURE_2D, GL_LINEAR);
        if (createFlags & kSurfaceCreateShadowmap)
        {
            // In comparison mode a shadow sampler returns the result of testing its reference
            // depth against the stored one, not the stored depth. GL_LEQUAL makes a point at the
            // stored depth count as lit.
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
    }
    else if (depthFormat == kDepthFormat16 || depthFormat == kDepthFormat24)
    {
        gGL.glGenRenderbuffers(1, &surface->renderbuffer);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        if (surface->samples <= 1)
            gGL.glRenderbufferStorage(GL_RENDERBUFFER, renderbufferFormat, width, height);
        else if (gGraphicsCaps.hasAppleMSAA)
            gGL.ext.glRenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, surface->samples, renderbufferFormat, width,
                                                          height);
        else if (gGraphicsCaps.hasImgMSAA)
            gGL.ext.glRenderbufferStorageMultisampleIMG(GL_RENDERBUFFER, surface->samples, renderbufferFormat, width,
                                                        height);
    }
    return surface;
}

// Framebuffers are cached per pair, so going back to a pair costs only a look-up. A new one has no
// attachments yet; AttachTargets sets them on each switch. Further colour targets are not in the
// key, so sets that differ only in those share one framebuffer.
GLuint RenderSurfacesGLES20::GetFramebuffer(const RenderSurfaceGLES20* color, const RenderSurfaceGLES20* depth)
{
    const std::pair<SurfaceKey, SurfaceKey> key(GetSurfaceKey(color), GetSurfaceKey(depth));
    auto it = m_FramebufferCache.find(key);
    if (it != m_FramebufferCache.end())
        return it->second;
    GLuint framebuffer = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    m_FramebufferCache.emplace(key, framebuffer);
    return framebuffer;
}

// The display framebuffer is whatever is bound at the first call, since its name is not 0 on every
// platform. That call has to come before a surface's framebuffer is bound, or that one would be
// taken for the display.
void RenderSurfacesGLES20::EnsureDisplayFramebuffer()
{
    if (m_DisplayFramebufferKnown)
        return;
    GLint binding = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    m_DisplayFramebuffer = static_cast<GLuint>(binding);
    m_DisplayFramebufferKnown = true;
    m_Device.QueryFramebufferDepthFormat();
}

// Unlike SetRenderTargets, this binds without comparing with the recorded state and leaves pending
// discards, clears and mip-maps alone.
void RenderSurfacesGLES20::BindDisplayFramebuffer()
{
    EnsureDisplayFramebuffer();
    std::fill(std::begin(m_Color), std::end(m_Color), nullptr);
    m_ColorCount = 0;
    m_Depth = nullptr;
    m_MipLevel = -1;
    m_Device.GetFrameStats().counters.renderTargetChanges++;
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_DisplayFramebuffer);
}

// Returns true only if the target was switched. False means a wrong cube face or a set that is
// already bound, and in both cases nothing has changed. For a cube map mipLevel is the face, 0 to
// 5; for a 2D target it is only recorded and compared, as level 0 is attached.
bool RenderSurfacesGLES20::SetRenderTargets(int count, RenderColorSurfaceGLES20* const* colorSurfaces,
                                            RenderDepthSurfaceGLES20* depthSurface, int mipLevel)
{
    for (int i = 0; i < count; ++i)
    {
        const RenderColorSurfaceGLES20* color = colorSurfaces[i];
        if (color && color->dimension == kTexDimCUBE && (mipLevel < 0 || mipLevel > 5))
        {
            ErrorString(FormatString("Invalid cube map face %d for a render target", mipLevel));
            return false;
        }
    }

    if (IsBound(count, colorSurfaces, depthSurface, mipLevel))
        return false;

    EnsureDisplayFramebuffer();
    // glDiscardFramebufferEXT works on the bound framebuffer, so this has to run before the
    // switch, while the recorded surfaces are still those of the old target.
    DiscardLeavingTarget();
    m_Device.GetFrameStats().counters.renderTargetChanges++;

    // Kept now because m_Color is overwritten before the end, while the mip-maps can be made only
    // once drawing into the surface is over.
    RenderColorSurfaceGLES20* previousColor = m_ColorCount > 0 ? m_Color[0] : nullptr;
    if (count > 0 && colorSurfaces[0] != nullptr && depthSurface != nullptr)
    {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(colorSurfaces[0], depthSurface));
        AttachTargets(count, colorSurfaces, depthSurface, mipLevel);
    }
    else
    {
        GLint binding = 0;
        gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
        if (static_cast<GLuint>(binding) != m_DisplayFramebuffer)
        {
            // Takes the images off the framebuffer being left. It stays in the cache, and
            // AttachTargets attaches them again when the pair is next used.
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_DisplayFramebuffer);
    }

    // The smaller levels are rebuilt from level 0 once per switch, not per draw call. This binds
    // the texture, so it must still exist here.
    if (previousColor != nullptr && (previousColor->flags & kSurfaceCreateMipmap) && previousColor->textureID != 0)
    {
        m_Device.BindTextureForEditing(previousColor->textureID, kTexDim2D);
        gGL.glGenerateMipmap(GL_TEXTURE_2D);
    }

    // Slots past the new count are set to null, so no pointer stays behind to a surface that may
    // be destroyed later.
    std::fill(std::begin(m_Color), std::end(m_Color), nullptr);
    std::copy(colorSurfaces, colorSurfaces + count, m_Color);
    m_ColorCount = count;
    m_Depth = depthSurface;
    m_MipLevel = mipLevel;
    // Comes last because it looks at the recorded surfaces and clears whatever framebuffer is
    // bound, and both must be the new ones.
    ClearEnteringTarget();
    return true;
}

bool RenderSurfacesGLES20::IsBound(int count, RenderColorSurfaceGLES20* const* colorSurfaces,
                                   const RenderDepthSurfaceGLES20* depthSurface, int mipLevel) const
{
    // Surfaces are compared by address. The count is tested first, so std::equal runs only over
    // slots in use.
    return count == m_ColorCount && depthSurface == m_Depth && mipLevel == m_MipLevel &&
           std::equal(colorSurfaces, colorSurfaces + count, m_Color);
}

// Works on the framebuffer the caller has bound. The depth surface must not be null, and count may
// be at most kMaxColorTargets, the size of the local array.
void RenderSurfacesGLES20::AttachTargets(int count, RenderColorSurfaceGLES20* const* colorSurfaces,
                                         RenderDepthSurfaceGLES20* depth, int mipLevel)
{
    GLenum drawBuffers[kMaxColorTargets];
    for (int i = 0; i < count; ++i)
    {
        const RenderColorSurfaceGLES20* color = colorSurfaces[i];
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        drawBuffers[i] = attachment;
        const GLuint texture = color ? TextureIDMap::QueryNativeTexture(color->textureID) : 0;
        // Without a usable texture the slot gets the renderbuffer, or 0 if there is none.
        // Attaching 0 also removes what an earlier set left in this slot, and GL_NONE then throws
        // away output to it.
        if (color == nullptr || IsDepthRTFormat(color->format) || texture == 0)
        {
            const GLuint renderbuffer = color ? color->renderbuffer : 0;
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
            if (renderbuffer == 0)
                drawBuffers[i] = GL_NONE;
        }
        else if (color->dimension == kTexDimCUBE)
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + mipLevel, texture, 0);
        else if (color->samples > 1 && gGraphicsCaps.hasImgMSAA)
            gGL.ext.glFramebufferTexture2DMultisampleIMG(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0,
                                                         color->samples);
        else
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    }
    // Core OpenGL ES 2.0 draws to the first colour attachment only, so the list matters just where
    // this extension exists.
    if (gGraphicsCaps.hasNVMRT)
        gGL.ext.glDrawBuffersNV(count, drawBuffers);

    const GLuint depthTexture = TextureIDMap::QueryNativeTexture(depth->textureID);
    if (depth->textureID != 0 && depthTexture != 0)
    {
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        // Depth and stencil share one packed image, so the same texture goes to both points.
        // Without stencil, 0 is attached, which clears the point.
        const bool stencil = depth->hasStencil && gGraphicsCaps.hasStencil && gGraphicsCaps.hasRenderTargetStencil;
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? depthTexture : 0, 0);
    }
    else
    {
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
        const bool stencil = gGraphicsCaps.hasStencil && depth->hasStencil;
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      stencil ? depth->renderbuffer : 0);
    }
}

// Carries out the discards noted for the target being left. The flags are cleared even where the
// extension is missing, so a request does not outlive this switch.
void RenderSurfacesGLES20::DiscardLeavingTarget()
{
    RenderSurfaceGLES20* color = GetActiveColorSurface();
    const bool discardColor = color && color->discardPending;
    const bool discardDepth = m_Depth && m_Depth->discardPending;
    if (color)
        color->discardPending = false;
    if (m_Depth)
        m_Depth->discardPending = false;
    if (!(discardColor || discardDepth) || !gGraphicsCaps.hasDiscardFramebuffer)
        return;
    // Three entries are enough: one colour, plus depth and stencil, which are discarded together.
    GLenum attachments[3];
    GLsizei attachmentCount = 0;
    if (discardColor)
        attachments[attachmentCount++] = GL_COLOR_ATTACHMENT0;
    if (discardDepth)
    {
        attachments[attachmentCount++] = GL_DEPTH_ATTACHMENT;
        attachments[attachmentCount++] = GL_STENCIL_ATTACHMENT;
    }
    gGL.ext.glDiscardFramebufferEXT(GL_FRAMEBUFFER, attachmentCount, attachments);
}

// Clearing on entry spares a tile-based GPU from loading the old image back into tile memory. On
// other GPUs the flags are cleared and nothing else happens.
void RenderSurfacesGLES20::ClearEnteringTarget()
{
    RenderSurfaceGLES20* color = GetActiveColorSurface();
    const bool clearColor = color && color->clearPending;
    const bool clearDepth = m_Depth && m_Depth->clearPending;
    if (color)
        color->clearPending = false;
    if (m_Depth)
        m_Depth->clearPending = false;
    if (!(clearColor || clearDepth) || !gGraphicsCaps.isTileBasedGPU)
        return;
    // Only the pending parts are cleared: if just the colour is pending, depth and stencil keep
    // their contents.
    const int flags = (clearColor ? kGfxClearColor : 0) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0);
    m_Device.Clear(flags, kTileClearColor, 1.0f, 0);
}

// Makes no GL call. It notes that the contents are no longer needed; DiscardLeavingTarget acts on
// the first flag and ClearEnteringTarget on the second.
void RenderSurfacesGLES20::Discard(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    if (gGraphicsCaps.hasDiscardFramebuffer && surface == GetActiveColorSurface())
        surface->discardPending = true;
    if (gGraphicsCaps.isTileBasedGPU)
        surface->clearPending = true;
}

// Frees the record with its texture, renderbuffer and cached framebuffers, so the pointer is dead
// afterwards. Null is accepted, which lets Grab pass a temporary that could not be made.
void RenderSurfacesGLES20::DestroySurface(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    // Leave the surface before its texture goes: switching away from a mip-mapped target binds
    // its texture to make the mip-maps, which after the delete would hit whatever the unit holds.
    // A dying texture needs no mip-maps.
    const bool isCurrentColor = std::find(m_Color, m_Color + m_ColorCount, surface) != m_Color + m_ColorCount;
    if (isCurrentColor || surface == m_Depth)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        surface->flags &= ~kSurfaceCreateMipmap;
        RenderColorSurfaceGLES20* none = nullptr;
        // One null colour leads SetRenderTargets into its display branch. The surface is still
        // recorded as bound, so the set differs and the switch is not skipped.
        SetRenderTargets(1, &none, nullptr, -1);
    }
    if (surface->textureID != 0)
        m_Device.DeleteTexture(surface->textureID);
    // A surface without texture or renderbuffer owns no framebuffer.
    const SurfaceKey key = GetSurfaceKey(surface);
    // A surface can be part of several pairs, as colour or as depth, so the whole cache is
    // searched. Identifiers and renderbuffer names can be used again, and an entry left here would
    // then be found for a different surface.
    for (auto it = m_FramebufferCache.begin(); key != 0 && it != m_FramebufferCache.end();)
    {
        if (it->first.first == key || it->first.second == key)
        {
            gGL.glDeleteFramebuffers(1, &it->second);
            it = m_FramebufferCache.erase(it);
        }
        else
            ++it;
    }
    if (surface->renderbuffer != 0)
        gGL.glDeleteRenderbuffers(1, &surface->renderbuffer);
    // The pointer has the base type, so the flag tells which type was allocated, and the cast lets
    // delete see that type.
    if (surface->colorSurface)
        delete static_cast<RenderColorSurfaceGLES20*>(surface);
    else
        delete static_cast<RenderDepthSurfaceGLES20*>(surface);
}

// Resolves a multisampled renderbuffer into the texture of the destination. Unusable arguments
// give a warning and no change; without the Apple extension the call returns silently.
void RenderSurfacesGLES20::Resolve(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination)
{
    if (source == nullptr || destination == nullptr)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    if (!source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const GLuint destinationTexture = TextureIDMap::QueryNativeTexture(destination->textureID);
    if (source->renderbuffer == 0 || destinationTexture == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    if (!gGraphicsCaps.hasAppleMSAA)
        return;
    // The auxiliary framebuffers are bound without touching the recorded state, so the old binding
    // is read first and put back at the end to keep the two in step.
    GLint binding = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, m_Device.GetAuxFramebuffer(0));
    gGL.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destinationTexture, 0);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, m_Device.GetAuxFramebuffer(1));
    gGL.glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, source->renderbuffer);
    gGL.ext.glResolveMultisampleFramebufferAPPLE();
    // Takes the source off again; while attached to the auxiliary framebuffer, its storage would
    // stay alive even after the renderbuffer is deleted.
    gGL.glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(binding));
}

// Copies a rectangle of the screen to the origin of the colour surface's texture. Without a
// resolve it copies straight from the bound framebuffer. With one, a full-screen rectangle is
// resolved directly into the surface, and others go through temporary surfaces.
void RenderSurfacesGLES20::Grab(RenderColorSurfaceGLES20* color, RenderDepthSurfaceGLES20* depth, int x, int y,
                                int width, int height)
{
    if (color == nullptr)
        return;
    const GLuint framebuffer = GetFramebuffer(color, depth);
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    const bool needsResolve = platform.grabNeedsMultisampleResolve && platform.grabMultisampledFramebuffer &&
                              platform.grabNeedsMultisampleResolve(framebuffer);
    if (!needsResolve)
    {
        m_Device.BindTextureForEditing(color->textureID, kTexDim2D);
        // Reads from the framebuffer bound at this moment. The call allocates no storage, so the
        // texture must already hold at least width by height texels.
        gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }

    // Without a resolution hook the far corner of the rectangle serves as the size: x = 100 and
    // width = 200 give 300, just enough to contain it. The full-screen shortcut is then not taken.
    int screenWidth = x + width, screenHeight = y + height;
    const bool screenKnown = platform.getScreenResolution && platform.getScreenResolution(screenWidth, screenHeight);
    if (screenKnown && x == 0 && y == 0 && width == screenWidth && height == screenHeight)
    {
        const GLuint colorTexture = IsDepthRTFormat(color->format) ? 0 : TextureIDMap::QueryNativeTexture(color->textureID);
        const GLuint depthTexture = depth ? TextureIDMap::QueryNativeTexture(depth->textureID) : 0;
        platform.grabMultisampledFramebuffer(framebuffer, colorTexture, color->renderbuffer, depthTexture,
                                             depth ? depth->renderbuffer : 0);
        return;
    }

    // Any other rectangle: resolve the whole screen into temporary surfaces, then copy from them.
    const TextureID tempColorID = m_Device.CreateTextureID();
    const TextureID tempDepthID = m_Device.CreateTextureID();
    m_Device.GetOrCreateGLTexture(tempColorID);
    m_Device.GetOrCreateGLTexture(tempDepthID);
    RenderColorSurfaceGLES20* tempColor =
        CreateColorSurface(tempColorID, 0, screenWidth, screenHeight, kTexDim2D, 0, color->format, 1);
    RenderDepthSurfaceGLES20* tempDepth =
        CreateDepthSurface(tempDepthID, 0, screenWidth, screenHeight, 0, depth ? depth->format : kDepthFormatNone, 1);
    if (tempColor == nullptr || tempDepth == nullptr)
    {
        DestroySurface(tempColor);
        DestroySurface(tempDepth);
        return;
    }
    platform.grabMultisampledFramebuffer(GetFramebuffer(tempColor, tempDepth),
                                         TextureIDMap::QueryNativeTexture(tempColorID), 0,
                                         TextureIDMap::QueryNativeTexture(tempDepthID), 0);

    GLint binding = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    // The array is copied because SetRenderTargets empties m_Color before it stores the new set;
    // handing m_Color itself back later would restore nulls.
    RenderColorSurfaceGLES20* savedColor[kMaxColorTargets];
    std::copy(std::begin(m_Color), std::end(m_Color), savedColor);
    const int savedCount = m_ColorCount;
    RenderDepthSurfaceGLES20* savedDepth = m_Depth;
    const int savedLevel = m_MipLevel;

    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    SetRenderTargets(1, &tempColor, tempDepth, 0);
    m_Device.BindTextureForEditing(color->textureID, kTexDim2D);
    // The temporary has the screen's coordinates, so x and y apply unchanged; the rectangle again
    // lands at 0, 0.
    gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);

    gGL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(binding));
    // The old targets come back before the temporaries are destroyed. Otherwise DestroySurface
    // would find them active, give its warning and switch to the display framebuffer.
    SetRenderTargets(savedCount, savedColor, savedDepth, savedLevel);
    DestroySurface(tempColor);
    DestroySurface(tempDepth);
    // The identifiers are freed last, since DestroySurface still deletes the textures through
    // them.
    m_Device.FreeTextureID(tempColorID);
    m_Device.FreeTextureID(tempDepthID);
}

// With no active colour surface there is no stored format, so it is worked out from the channel
// sizes GL reports.
int RenderSurfacesGLES20::GetCurrentRenderFormat() const
{
    if (const RenderColorSurfaceGLES20* color = GetActiveColorSurface())
        return color->format;
    return GLESStateSetters::RenderFormatFromChannelBits(gGL);
}

bool RenderSurfacesGLES20::CurrentTargetHasColor() const
{
    const RenderColorSurfaceGLES20* color = GetActiveColorSurface();
    // No active colour surface counts as having colour, as on the display framebuffer; only a
    // surface with a depth format does not.
    return color == nullptr || !IsDepthRTFormat(color->format);
}

namespace
{
// The common part of both wrap routines: no GL object is made.
template <typename Surface>
Surface* WrapSurface(GfxDeviceGLES20& device, Surface* surface, GLuint texture, GLuint renderbuffer, int width,
                     int height)
{
    // An existing record is updated in place, so the caller's pointer stays valid when the texture
    // or the size changes.
    if (surface == nullptr)
        surface = new Surface();
    // The identifier is made once and kept. Update then points it at the given texture, so users
    // of the identifier follow the change.
    if (surface->textureID == 0)
        surface->textureID = device.CreateTextureID();
    TextureIDMap::Update(surface->textureID, texture);
    surface->renderbuffer = renderbuffer;
    surface->width = width;
    surface->height = height;
    surface->samples = 1;
    return surface;
}
}

// Records what the caller's image is and allocates no storage. Release it with
// FreeWrappedColorSurfaceGLES20; DestroySurface would delete the GL objects too.
RenderColorSurfaceGLES20* WrapColorSurfaceGLES20(GfxDeviceGLES20& device, RenderColorSurfaceGLES20* surface,
                                                 GLuint texture, GLuint renderbuffer, int width, int height,
                                                 bool is32Bit)
{
    surface = WrapSurface(device, surface, texture, renderbuffer, width, height);
    surface->colorSurface = true;
    surface->dimension = kTexDim2D;
    surface->format = is32Bit ? kRTFormatARGB32 : kRTFormatRGB565;
    return surface;
}

// Works like the colour version, with the depth format taken from is24Bit. Pass the earlier result
// back in to update it, or null for a new record.
RenderDepthSurfaceGLES20* WrapDepthSurfaceGLES20(GfxDeviceGLES20& device, RenderDepthSurfaceGLES20* surface,
                                                 GLuint texture, GLuint renderbuffer, int width, int height,
                                                 bool is24Bit)
{
    surface = WrapSurface(device, surface, texture, renderbuffer, width, height);
    surface->colorSurface = false;
    surface->format = is24Bit ? kDepthFormat24 : kDepthFormat16;
    return surface;
}

// Removes only the identifier's mapping and the record; the texture and renderbuffer stay with
// whoever supplied them. The mapping goes first because the identifier is read from the record.
// Null is accepted.
void FreeWrappedColorSurfaceGLES20(RenderColorSurfaceGLES20* surface)
{
    if (surface != nullptr)
        TextureIDMap::Erase(surface->textureID);
    delete surface;
}

// Follows the same rules as the colour version. The parameter has the concrete type, so delete
// needs no cast here.
void FreeWrappedDepthSurfaceGLES20(RenderDepthSurfaceGLES20* surface)
{
    if (surface != nullptr)
        TextureIDMap::Erase(surface->textureID);
    delete surface;
}
