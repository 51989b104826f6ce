// Render surfaces of the OpenGL ES 1.x device: one framebuffer object of the device, through
// GL_OES_framebuffer_object.
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// One enum serves as both internal and external format, because ES 1.1 requires the two to be
// equal in glTexImage2D.
struct RenderFormatGLES
{
    GLenum format;
    GLenum type;
};

// On false, out is left unset, so the caller must test the result before using it.
bool RenderFormatDefinition(int format, RenderFormatGLES& out)
{
    switch (format)
    {
    case kRTFormatARGB32: out = {GL_RGBA, GL_UNSIGNED_BYTE}; return true;
    case kRTFormatARGBHalf: out = {GL_RGBA, GL_HALF_FLOAT_OES}; return true;
    case kRTFormatRGB565: out = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case kRTFormatARGB4444: out = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
    case kRTFormatARGB1555: out = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}; return true;
    case kRTFormatARGBFloat: out = {GL_RGBA, GL_FLOAT}; return true;
    default: return false;
    }
}

// Undoes the cast in HandleOf. This holds only for handles made from a RenderSurfaceGLES pointer;
// an empty handle gives null.
RenderSurfaceGLES* SurfaceOf(RenderSurfaceHandle handle)
{
    return reinterpret_cast<RenderSurfaceGLES*>(handle.object);
}

// Takes the base struct's pointer, so colour and depth surfaces go into a handle, and come back
// out, as the same type. Null gives an empty handle.
RenderSurfaceHandle HandleOf(RenderSurfaceGLES* surface)
{
    return RenderSurfaceHandle(reinterpret_cast<RenderSurfaceBase*>(surface));
}

// What creating and wrapping a surface share (existing null: a new one); no GL object is made.
template <typename Surface>
Surface* FillSurface(Surface* existing, TextureID texture, GLuint renderBuffer, int width, int height, bool isColor)
{
    // Reusing the struct keeps its address, so m_CurrentColor or a handle that points to it stays
    // valid when the size changes. Fields not set below keep their old values.
    Surface* surface = existing ? existing : new Surface();
    surface->textureID = texture;
    surface->renderBuffer = renderBuffer;
    surface->width = width;
    surface->height = height;
    surface->isColor = isColor;
    return surface;
}
}

// Returns an empty handle when the format cannot be rendered to; the range is checked before the
// format indexes the table. The sample count and depth arguments have no effect here.
RenderSurfaceHandle GfxDeviceGLES::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                            int depth, TextureDimension dim, int format,
                                                            int createFlags)
{
    if (!gGraphicsCaps.hasRenderToTexture || format < 0 || format >= kRTFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[format])
        return RenderSurfaceHandle();
    RenderColorSurfaceGLES* surface = FillSurface<RenderColorSurfaceGLES>(nullptr, textureID, 0, width, height, true);
    surface->format = format;
    surface->dim = dim;
    surface->flags = createFlags;
    if (textureID != 0)
        GetOrCreateGLTextureName(textureID);
    RenderFormatGLES definition;
    if (textureID != 0 && !IsDepthRTFormat(format) && RenderFormatDefinition(format, definition))
    {
        // Binding through SetTexture, not straight through GL, keeps the mirror of unit 0 right.
        // The calls after it act on whatever texture is bound.
        SetTexture(0, 0, 0, textureID, kTexDim2D, 0.0f);
        // A new GL texture's minifying filter expects mipmaps, so with level 0 alone it would be
        // incomplete and could not be sampled.
        GLESStateSetters::SetClampedSampling(gGLES, GL_TEXTURE_2D, GL_NEAREST);
        gGLES.glTexImage2D(GL_TEXTURE_2D, 0, definition.format, width, height, 0, definition.format, definition.type,
                           nullptr);
        if (createFlags & kSurfaceCreateMipmap)
            gGLES.glGenerateMipmapOES(GL_TEXTURE_2D);
    }
    return HandleOf(surface);
}

// With a texture the storage is always 16-bit depth. Without one, a renderbuffer is made for the
// 16 and 24-bit formats, and any other format leaves renderBuffer at 0, a surface without depth
// storage.
RenderSurfaceHandle GfxDeviceGLES::CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                            TextureDimension dim, int depthFormat, int createFlags)
{
    if (!gGraphicsCaps.hasRenderToTexture)
        return RenderSurfaceHandle();
    RenderDepthSurfaceGLES* surface = FillSurface<RenderDepthSurfaceGLES>(nullptr, textureID, 0, width, height, false);
    surface->depthFormat = depthFormat;
    if (textureID != 0)
    {
        GetOrCreateGLTextureName(textureID);
        SetTexture(0, 0, 0, textureID, kTexDim2D, 0.0f);
        gGLES.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16_OES, width, height, 0, GL_DEPTH_COMPONENT16_OES,
                           GL_UNSIGNED_SHORT, nullptr);
    }
    else if (depthFormat == kDepthFormat16 || depthFormat == kDepthFormat24)
    {
        // A 24-bit request drops to 16 bits when GL_OES_depth24 is missing; depthFormat still
        // records what was asked for.
        const GLenum storage = depthFormat == kDepthFormat24 && gGraphicsCaps.gles1HasDepth24
                                   ? GL_DEPTH_COMPONENT24_OES
                                   : GL_DEPTH_COMPONENT16_OES;
        gGLES.glGenRenderbuffersOES(1, &surface->renderBuffer);
        gGLES.glBindRenderbufferOES(GL_RENDERBUFFER_OES, surface->renderBuffer);
        gGLES.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, storage, width, height);
    }
    return HandleOf(surface);
}

// Reads the main display's framebuffer name once. It must run before the device binds its own
// framebuffer, or that one would be remembered as the default. The name need not be 0 where the
// platform layer draws into a framebuffer object.
void GfxDeviceGLES::EnsureDefaultFramebuffer()
{
    if (m_DefaultFramebuffer != -1)
        return;
    // Clears older errors, so that the check after the query speaks for the query alone.
    while (gGLES.glGetError() != GL_NO_ERROR)
    {
    }
    GLint name = 0;
    if (gGraphicsCaps.hasRenderToTexture)
    {
        gGLES.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &name);
        if (gGLES.glGetError() != GL_NO_ERROR)
            name = 0;
    }
    m_DefaultFramebuffer = name;
}

// Needs EnsureDefaultFramebuffer to have run, since it compares with and binds the stored name.
void GfxDeviceGLES::BindDefaultFramebuffer()
{
    if (!gGraphicsCaps.hasRenderToTexture)
        return;
    GLint current = 0;
    gGLES.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &current);
    // The attachments are removed only while another framebuffer is bound. Doing this with the
    // default one bound would strip the main display of its own buffers.
    if (current != m_DefaultFramebuffer)
    {
        // The colour attachment is released with the call that matches its kind; one that is not a
        // renderbuffer goes through the texture call.
        GLint type = 0;
        gGLES.glGetFramebufferAttachmentParameterivOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                                       GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &type);
        if (type == GL_RENDERBUFFER_OES)
            gGLES.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, 0);
        else
            gGLES.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
        gGLES.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
    }
    gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(m_DefaultFramebuffer));
}

// Only the first colour surface is used. A count of 0 or a null array gives no colour surface,
// which leads to the default framebuffer.
void GfxDeviceGLES::SetRenderTargetsImpl(int count, const RenderSurfaceHandle* colorSurfaces,
                                         RenderSurfaceHandle depthSurface, int mipLevel)
{
    RenderColorSurfaceGLES* color =
        count > 0 && colorSurfaces != nullptr ? static_cast<RenderColorSurfaceGLES*>(SurfaceOf(colorSurfaces[0]))
                                              : nullptr;
    RenderDepthSurfaceGLES* depth = static_cast<RenderDepthSurfaceGLES*>(SurfaceOf(depthSurface));
    ApplyRenderTargets(color, depth, mipLevel);
}

// The device's framebuffer is used only when both colour and depth surfaces are given; if either
// is null, the main display is bound. New attachments replace the previous ones on the same
// framebuffer object.
void GfxDeviceGLES::ApplyRenderTargets(RenderColorSurfaceGLES* color, RenderDepthSurfaceGLES* depth, int mipLevel)
{
    if (color == m_CurrentColor && depth == m_CurrentDepth && mipLevel == m_CurrentMipLevel)
        return;
    EnsureDefaultFramebuffer();
    // Counted after the early return, so asking again for the current targets adds nothing.
    m_Stats.counters.renderTargetChanges++;
    if (color != nullptr && depth != nullptr && gGraphicsCaps.hasRenderToTexture)
    {
        if (m_Framebuffer == 0)
            gGLES.glGenFramebuffersOES(1, &m_Framebuffer);
        gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_Framebuffer);
        if (color->textureID != 0)
            gGLES.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                            GetOrCreateGLTextureName(color->textureID), 0);
        else if (color->renderBuffer != 0)
            gGLES.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                               color->renderBuffer);
        // The depth point is written even when the new surface has no storage: passing
        // renderbuffer 0 removes the depth buffer left by the previous target, whose size may
        // differ.
        if (depth->textureID != 0)
            gGLES.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D,
                                            GetOrCreateGLTextureName(depth->textureID), 0);
        else
            gGLES.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                               depth->renderBuffer);
    }
    else
        BindDefaultFramebuffer();
    // m_CurrentColor still names the target being left, whose level 0 has just been drawn, so its
    // smaller levels are rebuilt now. This has to stay ahead of the assignments below.
    if (m_CurrentColor != nullptr && (m_CurrentColor->flags & kSurfaceCreateMipmap) && m_CurrentColor->textureID != 0)
    {
        SetTexture(0, 0, 0, m_CurrentColor->textureID, kTexDim2D, 0.0f);
        gGLES.glGenerateMipmapOES(GL_TEXTURE_2D);
    }
    m_CurrentColor = color;
    m_CurrentDepth = depth;
    m_CurrentMipLevel = mipLevel;
    // The colour mask depends on whether the target has colour.
    m_CurrentBlendState = nullptr;
}

// Releases the GL objects and the struct, whether the surface is colour or depth. An empty handle
// is ignored.
void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES* surface = SurfaceOf(handle);
    if (surface == nullptr)
        return;
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    if (surface == m_CurrentColor || surface == m_CurrentDepth)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        EnsureDefaultFramebuffer();
        BindDefaultFramebuffer();
        // Without these resets the next ApplyRenderTargets would read the flags of a freed
        // surface, or take a new one at the same address for the current target.
        m_CurrentColor = nullptr;
        m_CurrentDepth = nullptr;
    }
    if (surface->renderBuffer != 0 && gGLES.glDeleteRenderbuffersOES)
        gGLES.glDeleteRenderbuffersOES(1, &surface->renderBuffer);
    // The handle has lost the type, and isColor brings it back for the delete.
    if (surface->isColor)
        delete static_cast<RenderColorSurfaceGLES*>(surface);
    else
        delete static_cast<RenderDepthSurfaceGLES*>(surface);
    // The handle was passed by reference, so the caller's own copy becomes empty and a second call
    // returns at once. Other copies of the handle are not reached.
    handle = RenderSurfaceHandle();
    InvalidateState();
}

// An empty handle for index 0 means the main display is the target, unless the platform's wrapped
// surface was set.
RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderColorSurface(int index)
{
    return index == 0 ? HandleOf(m_CurrentColor) : RenderSurfaceHandle();
}

RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderDepthSurface()
{
    return HandleOf(m_CurrentDepth);
}

// For an empty handle neither output is written, so the caller should give both a value first.
void GfxDeviceGLES::GetRenderSurfaceSize(RenderSurfaceHandle handle, int* width, int* height)
{
    if (const RenderSurfaceGLES* surface = SurfaceOf(handle))
    {
        *width = surface->width;
        *height = surface->height;
    }
}

// The platform's hook gets the first try, and when it returns true the grab is done. Otherwise
// pixels are copied from the framebuffer bound at that moment, which needs a colour surface with a
// texture.
void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle, int x,
                                          int y, int width, int height)
{
    const RenderColorSurfaceGLES* color = static_cast<const RenderColorSurfaceGLES*>(SurfaceOf(colorHandle));
    const RenderDepthSurfaceGLES* depth = static_cast<const RenderDepthSurfaceGLES*>(SurfaceOf(depthHandle));
    if (color == nullptr)
        return;
    const GfxDevicePlatform& platform = GetGfxDevicePlatform();
    if (platform.grabMultisampledFramebuffer)
    {
        // A surface with a depth format passes 0 as its colour texture; names missing from the map
        // are passed as 0 too.
        const unsigned* colorTexture = IsDepthRTFormat(color->format) ? nullptr : TextureIDMap::Find(color->textureID);
        const unsigned* depthTexture = depth ? TextureIDMap::Find(depth->textureID) : nullptr;
        if (platform.grabMultisampledFramebuffer(m_Framebuffer, colorTexture ? *colorTexture : 0, color->renderBuffer,
                                                 depthTexture ? *depthTexture : 0, depth ? depth->renderBuffer : 0))
            return;
    }
    if (color->textureID == 0)
        return;
    SetTexture(0, 0, 0, color->textureID, kTexDim2D, 0.0f);
    gGLES.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Writes into storage the texture already has, starting at its corner 0, 0; x and y are the
    // position in the source framebuffer.
    gGLES.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

// With no colour surface set, the format is worked out from the channel bits GL reports.
int GfxDeviceGLES::GetCurrentRenderFormat() const
{
    if (m_CurrentColor != nullptr)
        return m_CurrentColor->format;
    return GLESStateSetters::RenderFormatFromChannelBits(gGLES);
}

// The current format is used only if it is in range and can be rendered to. A display reported as
// RGB565 gives ARGB32 when the RGB565 probe failed.
int GfxDeviceGLES::GetDefaultRTFormat() const
{
    const int format = GetCurrentRenderFormat();
    return format >= 0 && format < kRTFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format]
               ? format
               : kRTFormatARGB32;
}

// A newly wrapped surface keeps flags at 0, so leaving it as a target triggers no mipmap
// generation.
RenderColorSurfaceGLES* GfxDeviceGLES::WrapColorSurfaceGLES(RenderColorSurfaceGLES* existing, TextureID texture,
                                                            GLuint renderBuffer, int width, int height, bool is32Bit)
{
    RenderColorSurfaceGLES* surface = FillSurface(existing, texture, renderBuffer, width, height, true);
    surface->dim = kTexDim2D;
    surface->format = is32Bit ? kRTFormatARGB32 : kRTFormatRGB565;
    return surface;
}

// The depth format is only recorded; the buffer's storage belongs to whoever made it.
RenderDepthSurfaceGLES* GfxDeviceGLES::WrapDepthSurfaceGLES(RenderDepthSurfaceGLES* existing, TextureID texture,
                                                            GLuint renderBuffer, int width, int height, bool is24Bit)
{
    RenderDepthSurfaceGLES* surface = FillSurface(existing, texture, renderBuffer, width, height, false);
    surface->depthFormat = is24Bit ? kDepthFormat24 : kDepthFormat16;
    return surface;
}
