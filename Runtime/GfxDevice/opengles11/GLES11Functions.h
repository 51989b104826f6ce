/*
 * Two lists pair a function pointer type with an entry name, and whoever expands them decides what
 * each pair becomes: a member of GLES11Functions here, a lookup in LoadGLES11Functions. A name
 * added to a list therefore gets both its member and its lookup. The list it stands in sets the
 * rule for a failed lookup: a missing core name fails the load, a missing extension name leaves a
 * null entry. Device code calls through the shared gGLES, which has to be loaded before the first
 * call through it.
 */
#pragma once
// Every GL call of the OpenGL ES 1.x device goes through this table. Each entry, core ones
// included, is asked of EGL for the current driver, so the 1.1 library and the 2.0 one can share
// the process, and a test can wrap any entry.
#include <GLES/gl.h>
#include <GLES/glext.h>

// Core entry points: (function pointer type, name).
#define KORVA_GLES11_CORE_FUNCTIONS(X)                                                  \
    X(decltype(&::glActiveTexture), glActiveTexture)                                    \
    X(decltype(&::glAlphaFunc), glAlphaFunc)                                            \
    X(decltype(&::glBindBuffer), glBindBuffer)                                          \
    X(decltype(&::glBindTexture), glBindTexture)                                        \
    X(decltype(&::glBlendFunc), glBlendFunc)                                            \
    X(decltype(&::glBufferData), glBufferData)                                          \
    X(decltype(&::glClear), glClear)                                                    \
    X(decltype(&::glClearColor), glClearColor)                                          \
    X(decltype(&::glClearDepthf), glClearDepthf)                                        \
    X(decltype(&::glClearStencil), glClearStencil)                                      \
    X(decltype(&::glClientActiveTexture), glClientActiveTexture)                        \
    X(decltype(&::glColor4f), glColor4f)                                                \
    X(decltype(&::glColorMask), glColorMask)                                            \
    X(decltype(&::glColorPointer), glColorPointer)                                      \
    X(decltype(&::glCompressedTexImage2D), glCompressedTexImage2D)                      \
    X(decltype(&::glCopyTexSubImage2D), glCopyTexSubImage2D)                            \
    X(decltype(&::glCullFace), glCullFace)                                              \
    X(decltype(&::glDeleteBuffers), glDeleteBuffers)                                    \
    X(decltype(&::glDeleteTextures), glDeleteTextures)                                  \
    X(decltype(&::glDepthFunc), glDepthFunc)                                            \
    X(decltype(&::glDepthMask), glDepthMask)                                            \
    X(decltype(&::glDisable), glDisable)                                                \
    X(decltype(&::glDisableClientState), glDisableClientState)                          \
    X(decltype(&::glDrawArrays), glDrawArrays)                                          \
    X(decltype(&::glDrawElements), glDrawElements)                                      \
    X(decltype(&::glEnable), glEnable)                                                  \
    X(decltype(&::glEnableClientState), glEnableClientState)                            \
    X(decltype(&::glFinish), glFinish)                                                  \
    X(decltype(&::glFogf), glFogf)                                                      \
    X(decltype(&::glFogfv), glFogfv)                                                    \
    X(decltype(&::glFogx), glFogx)                                                      \
    X(decltype(&::glFrontFace), glFrontFace)                                            \
    X(decltype(&::glGenBuffers), glGenBuffers)                                          \
    X(decltype(&::glGenTextures), glGenTextures)                                        \
    X(decltype(&::glGetError), glGetError)                                              \
    X(decltype(&::glGetFloatv), glGetFloatv)                                            \
    X(decltype(&::glGetIntegerv), glGetIntegerv)                                        \
    X(decltype(&::glGetString), glGetString)                                            \
    X(decltype(&::glHint), glHint)                                                      \
    X(decltype(&::glLightModelf), glLightModelf)                                        \
    X(decltype(&::glLightModelfv), glLightModelfv)                                      \
    X(decltype(&::glLightf), glLightf)                                                  \
    X(decltype(&::glLightfv), glLightfv)                                                \
    X(decltype(&::glLoadIdentity), glLoadIdentity)                                      \
    X(decltype(&::glLoadMatrixf), glLoadMatrixf)                                        \
    X(decltype(&::glMaterialf), glMaterialf)                                            \
    X(decltype(&::glMaterialfv), glMaterialfv)                                          \
    X(decltype(&::glMatrixMode), glMatrixMode)                                          \
    X(decltype(&::glNormalPointer), glNormalPointer)                                    \
    X(decltype(&::glPixelStorei), glPixelStorei)                                        \
    X(decltype(&::glPolygonOffset), glPolygonOffset)                                    \
    X(decltype(&::glReadPixels), glReadPixels)                                          \
    X(decltype(&::glScissor), glScissor)                                                \
    X(decltype(&::glStencilFunc), glStencilFunc)                                        \
    X(decltype(&::glStencilMask), glStencilMask)                                        \
    X(decltype(&::glStencilOp), glStencilOp)                                            \
    X(decltype(&::glTexCoordPointer), glTexCoordPointer)                                \
    X(decltype(&::glTexEnvf), glTexEnvf)                                                \
    X(decltype(&::glTexEnvfv), glTexEnvfv)                                              \
    X(decltype(&::glTexEnvi), glTexEnvi)                                                \
    X(decltype(&::glTexImage2D), glTexImage2D)                                          \
    X(decltype(&::glTexParameteri), glTexParameteri)                                    \
    X(decltype(&::glTexSubImage2D), glTexSubImage2D)                                    \
    X(decltype(&::glVertexPointer), glVertexPointer)                                    \
    X(decltype(&::glViewport), glViewport)

// Extension entry points; each stays null when the driver does not name it.
#define KORVA_GLES11_EXTENSION_FUNCTIONS(X)                                             \
    X(PFNGLBINDFRAMEBUFFEROESPROC, glBindFramebufferOES)                                \
    X(PFNGLBINDRENDERBUFFEROESPROC, glBindRenderbufferOES)                              \
    X(PFNGLCHECKFRAMEBUFFERSTATUSOESPROC, glCheckFramebufferStatusOES)                  \
    X(PFNGLDELETEFRAMEBUFFERSOESPROC, glDeleteFramebuffersOES)                          \
    X(PFNGLDELETERENDERBUFFERSOESPROC, glDeleteRenderbuffersOES)                        \
    X(PFNGLFRAMEBUFFERRENDERBUFFEROESPROC, glFramebufferRenderbufferOES)                \
    X(PFNGLFRAMEBUFFERTEXTURE2DOESPROC, glFramebufferTexture2DOES)                      \
    X(PFNGLGENERATEMIPMAPOESPROC, glGenerateMipmapOES)                                  \
    X(PFNGLGENFRAMEBUFFERSOESPROC, glGenFramebuffersOES)                                \
    X(PFNGLGENRENDERBUFFERSOESPROC, glGenRenderbuffersOES)                              \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC, glGetFramebufferAttachmentParameterivOES) \
    X(PFNGLRENDERBUFFERSTORAGEOESPROC, glRenderbufferStorageOES)                        \
    X(PFNGLBINDVERTEXARRAYOESPROC, glBindVertexArrayOES)                                \
    X(PFNGLDELETEVERTEXARRAYSOESPROC, glDeleteVertexArraysOES)                          \
    X(PFNGLGENVERTEXARRAYSOESPROC, glGenVertexArraysOES)

// Turns one pair of a list into a member, so the pair for glClear becomes "decltype(&::glClear)
// glClear = nullptr;". The semicolon belongs to the macro because the lists put nothing between
// their pairs. The null initialiser carries meaning: CreateGfxDeviceGLES takes a null glClear as
// the sign that the table was not loaded yet, and a table that was never filled can be told from a
// loaded one.
#define KORVA_GLES11_DECLARE_ENTRY(type, name) type name = nullptr;

// A plain set of function pointers, so one assignment copies the whole table; LoadGLES11Functions
// relies on this to publish its result in one step. The members bear the names of the GL
// functions, and a call reads gGLES.glClear(mask). That is why the lists write "::" before each
// function inside decltype: without it the name would be looked up in this struct first, where it
// is the member being declared. decltype does not evaluate its operand, so the lists by themselves
// call nothing in a GL library.
struct GLES11Functions
{
    // After a successful load every core member is non-null and may be called directly. The
    // extension members give no such promise, so a caller tests the pointer first, as
    // DisableAllVertexArrays does with glBindVertexArrayOES. The order within the core list has
    // one effect only: it decides which missing name is found, and logged, first.
    KORVA_GLES11_CORE_FUNCTIONS(KORVA_GLES11_DECLARE_ENTRY)
    KORVA_GLES11_EXTENSION_FUNCTIONS(KORVA_GLES11_DECLARE_ENTRY)
};

#undef KORVA_GLES11_DECLARE_ENTRY

// The table of the process; empty until LoadGLES11Functions.
extern GLES11Functions gGLES;

// Fills every entry through eglGetProcAddress; false (with the first missing name logged) when a
// core entry is not found, and the table is then left as it was.
bool LoadGLES11Functions(GLES11Functions& table);

#ifndef GL_BGRA_EXT
// Extension headers differ between platforms, so this token and those below are defined only where
// glext.h did not do it. A defined token says nothing about the driver: whether it takes pixels in
// blue, green, red, alpha order is a matter of its extension string.
#define GL_BGRA_EXT 0x80E1
#endif
#ifndef GL_TEXTURE_MAX_LEVEL_APPLE
// Texture parameter that names the highest mip level GL may sample, which lets a texture with an
// incomplete mip chain still be used.
#define GL_TEXTURE_MAX_LEVEL_APPLE 0x813D
#endif
#ifndef GL_TEXTURE_FILTER_CONTROL_EXT
// Target argument of glTexEnvf for settings that concern the sampling of a texture unit, and not
// how its colour is combined.
#define GL_TEXTURE_FILTER_CONTROL_EXT 0x8500
#endif
#ifndef GL_TEXTURE_LOD_BIAS_EXT
// Goes with the target above. The value is added to the computed mip level: a bias of 1 picks the
// level of half the size, a negative one a sharper level.
#define GL_TEXTURE_LOD_BIAS_EXT 0x8501
#endif
#ifndef GL_HALF_FLOAT_OES
// The OES token has another value than desktop GL's GL_HALF_FLOAT, 0x140B, so the two can't be
// exchanged.
#define GL_HALF_FLOAT_OES 0x8D61
#endif
