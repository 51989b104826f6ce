/*
 * Makes and frees the GL objects behind a KorvaRenderingSurface. Off-screen target, depth buffer
 * and engine buffers are made in that order, because the depth step reads targetFB and the engine
 * buffers take the names made before them; full teardown runs the other way round. The target and
 * depth steps free their old objects first, so they can run again for a changed surface. The
 * Create functions expect the surface's context to be current. A targetFB of 0 means that drawing
 * goes straight to the system framebuffer.
 */
#include "Classes/Korva/GlesHelper.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>

#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/GLLayer.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

namespace
{
GLESCapabilities gCapabilities;

constexpr unsigned kColorFormatRGBA8 = 0x8058;
constexpr unsigned kColorFormatRGB565 = 0x8D62;
constexpr unsigned kDepthFormat16 = 0x81A5;
constexpr unsigned kDepthFormat24 = 0x81A6;
constexpr unsigned kDepthFormat24Stencil8 = 0x88F0;

int ApiLevel(const KorvaRenderingSurface& surface)
{
    return surface.context ? surface.context->apiLevel() : 0;
}
}

const GLESCapabilities& GetGLESCapabilities()
{
    return gCapabilities;
}

void ProbeGLESExtensions()
{
    gCapabilities.discardSupported = PlatformIsGLExtensionSupported("GL_EXT_discard_framebuffer");
    gCapabilities.packedDepthStencilSupported = PlatformIsGLExtensionSupported("GL_OES_packed_depth_stencil");
}

void ReportGLESError(const char* file, int line)
{
    // glGetError returns one flag and clears it, so the error printed may stem from an earlier
    // call than the line named.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        printf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

GLESContextScope::GLESContextScope(ShellGLESContext* context)
    : m_Previous(ShellGLESContext::currentContext()), m_Switched(context != m_Previous)
{
    // Nested scopes on the same context cost no switch, and the destructor restores the earlier
    // context when this one changed it.
    if (m_Switched)
        ShellGLESContext::setCurrentContext(context);
}

GLESContextScope::~GLESContextScope()
{
    if (m_Switched)
        ShellGLESContext::setCurrentContext(m_Previous);
}

bool HasSystemFramebuffer(const KorvaRenderingSurface& surface)
{
    // The drawable is asked because systemFB cannot tell: its 0 is a real framebuffer, the one of
    // the drawable.
    return surface.layer && surface.layer->drawable() != EGL_NO_SURFACE;
}

void DestroySystemRenderingSurface(KorvaRenderingSurface& surface)
{
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface.context)
        surface.context->releaseDrawable();
}

void CreateSystemRenderingSurface(KorvaRenderingSurface& surface)
{
    // The drawable carries the depth buffer of framebuffer 0, so the depth choice is part of it.
    const bool withStencil = surface.use24bitDepth && gCapabilities.packedDepthStencilSupported;
    // The 24-bit choice asks for 24 depth and 8 stencil bits with the packed extension, 24 and 0
    // without it; the other choice asks for 16 and 0. The layer has to know this before
    // renderbufferStorageFromDrawable takes it.
    surface.layer->setDrawableProperties(surface.use32bitColor ? ShellColorFormat::kRGBA8 : ShellColorFormat::kRGB565,
                                         surface.use24bitDepth ? 24 : 16, withStencil ? 8 : 0);
    surface.colorFormat = surface.use32bitColor ? kColorFormatRGBA8 : kColorFormatRGB565;
    surface.context->renderbufferStorageFromDrawable(*surface.layer);
    surface.systemFB = 0;
    surface.systemColorRB = 0;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
}

void DestroyRenderingSurface(KorvaRenderingSurface& surface)
{
    if (surface.targetColorRT)
        GLES_CHK(glDeleteTextures(1, &surface.targetColorRT));
    if (surface.targetFB)
        GLES_CHK(glDeleteFramebuffers(1, &surface.targetFB));
    // Zeroed names make a repeated call harmless and send BindSurfaceDrawFramebuffer back to the
    // system framebuffer.
    surface.targetColorRT = 0;
    surface.targetFB = 0;
}

void CreateRenderingSurface(KorvaRenderingSurface& surface)
{
    DestroyRenderingSurface(surface);
    // Equal sizes need no detour: 640x960 on a 640x960 layer is drawn directly, while one
    // differing side is enough to get a texture that present stretches.
    if (surface.targetW == surface.systemW && surface.targetH == surface.systemH)
        return;
    const GLenum format = surface.use32bitColor ? GL_RGBA : GL_RGB;
    const GLenum type = surface.use32bitColor ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
    GLES_CHK(glGenTextures(1, &surface.targetColorRT));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface.targetColorRT));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, format, surface.targetW, surface.targetH, 0, format, type, nullptr));
    GLES_CHK(glGenFramebuffers(1, &surface.targetFB));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB));
    GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.targetColorRT, 0));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
}

void DestroySharedDepthbuffer(KorvaRenderingSurface& surface)
{
    if (surface.depthRB)
        GLES_CHK(glDeleteRenderbuffers(1, &surface.depthRB));
    surface.depthRB = 0;
}

void CreateSharedDepthbuffer(KorvaRenderingSurface& surface)
{
    DestroySharedDepthbuffer(surface);
    const bool packed = surface.use24bitDepth && gCapabilities.packedDepthStencilSupported;
    surface.depthFormat = !surface.use24bitDepth ? kDepthFormat16 : packed ? kDepthFormat24Stencil8 : kDepthFormat24;
    // Framebuffer 0 has the drawable's depth buffer; only an off-screen target needs one.
    if (surface.targetFB == 0)
        return;
    GLES_CHK(glGenRenderbuffers(1, &surface.depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.depthRB));
    // OpenGL ES 2 wants the attachments of a framebuffer to have one size, so the depth buffer
    // takes the target's and not the layer's.
    GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, surface.targetW, surface.targetH));
    BindSurfaceDrawFramebuffer(surface);
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRB));
    // One packed renderbuffer holds both depth and stencil, so it is attached twice.
    if (packed)
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.depthRB));
}

void CreateKorvaRenderingSurfaces(KorvaRenderingSurface& surface)
{
    const bool hasTarget = surface.targetFB != 0;
    // With a target the engine gets the texture's name; otherwise both names are 0, as the colour
    // then belongs to framebuffer 0. The existing buffers are handed in with the new names, and
    // the returned pointers replace them.
    surface.korvaColorBuffer = PlatformCreateRenderColorSurface(
        ApiLevel(surface), surface.korvaColorBuffer, hasTarget ? surface.targetColorRT : 0,
        hasTarget ? 0 : surface.systemColorRB, surface.targetW, surface.targetH, surface.use32bitColor);
    surface.korvaDepthBuffer = PlatformCreateRenderDepthSurface(ApiLevel(surface), surface.korvaDepthBuffer, 0,
                                                                surface.depthRB, surface.targetW, surface.targetH,
                                                                surface.use24bitDepth);
}

void DestroyKorvaRenderingSurfaces(KorvaRenderingSurface& surface)
{
    // ApiLevel reads the context, so these run while surface.context is still set.
    if (surface.korvaColorBuffer)
        PlatformDestroyRenderColorSurface(ApiLevel(surface), surface.korvaColorBuffer);
    if (surface.korvaDepthBuffer)
        PlatformDestroyRenderDepthSurface(ApiLevel(surface), surface.korvaDepthBuffer);
    surface.korvaColorBuffer = nullptr;
    surface.korvaDepthBuffer = nullptr;
}

void BindSurfaceDrawFramebuffer(const KorvaRenderingSurface& surface)
{
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB ? surface.targetFB : surface.systemFB));
}

void DestroyRenderingSurfaceCompletely(KorvaRenderingSurface& surface)
{
    if (surface.context == nullptr)
        return;
    // The names are deleted in the context they were made for, so it is made current first. Engine
    // buffers go first as they were made from those names, the drawable last; the context itself
    // is left to its owner.
    GLESContextScope scope(surface.context);
    DestroyKorvaRenderingSurfaces(surface);
    DestroySharedDepthbuffer(surface);
    DestroyRenderingSurface(surface);
    DestroySystemRenderingSurface(surface);
}
