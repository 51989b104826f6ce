#pragma once
// Every GL call of the OpenGL ES 2.0 device goes through one table of entry points, so that the
// extension functions are reached the same way as the core ones and a test can wrap any entry.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// Entry points of GL_NV_timer_query, which the system headers do not declare.
typedef void(GL_APIENTRYP PFNGLQUERYCOUNTERNVPROC)(GLuint id, GLenum target);
typedef void(GL_APIENTRYP PFNGLGETQUERYOBJECTUI64VNVPROC)(GLuint id, GLenum pname, GLuint64* params);

#ifndef GL_ALPHA_TEST_QCOM
#define GL_ALPHA_TEST_QCOM 0x0BC0
#endif

// The core entry points the device uses: (function pointer type, name).
#define KORVA_GLES20_CORE_FUNCTIONS(X)                                              \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                      \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                    \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                            \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                        \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                  \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                          \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate)                      \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                              \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                            \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                      \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                    \
    X(PFNGLCLEARPROC, glClear)                                                      \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                            \
    X(PFNGLCLEARDEPTHFPROC, glClearDepthf)                                          \
    X(PFNGLCLEARSTENCILPROC, glClearStencil)                                        \
    X(PFNGLCOLORMASKPROC, glColorMask)                                              \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                  \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D)                        \
    X(PFNGLCOPYTEXSUBIMAGE2DPROC, glCopyTexSubImage2D)                              \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                  \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                    \
    X(PFNGLCULLFACEPROC, glCullFace)                                                \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                      \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                            \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                  \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                          \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                    \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                    \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                              \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                              \
    X(PFNGLDETACHSHADERPROC, glDetachShader)                                        \
    X(PFNGLDISABLEPROC, glDisable)                                                  \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                            \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                        \
    X(PFNGLENABLEPROC, glEnable)                                                    \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                  \
    X(PFNGLFINISHPROC, glFinish)                                                    \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                  \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                        \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                              \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                            \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                    \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                  \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                          \
    X(PFNGLGETACTIVEATTRIBPROC, glGetActiveAttrib)                              \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                            \
    X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)                          \
    X(PFNGLGETERRORPROC, glGetError)                                                \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                          \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                          \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                    \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                            \
    X(PFNGLGETSHADERSOURCEPROC, glGetShaderSource)                              \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                      \
    X(PFNGLGETSTRINGPROC, glGetString)                                              \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                        \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                      \
    X(PFNGLISENABLEDPROC, glIsEnabled)                                              \
    X(PFNGLISTEXTUREPROC, glIsTexture)                                              \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                          \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                      \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                            \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                          \
    X(PFNGLSCISSORPROC, glScissor)                                                  \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                    \
    X(PFNGLSTENCILFUNCPROC, glStencilFunc)                                          \
    X(PFNGLSTENCILFUNCSEPARATEPROC, glStencilFuncSeparate)                          \
    X(PFNGLSTENCILMASKPROC, glStencilMask)                                          \
    X(PFNGLSTENCILOPPROC, glStencilOp)                                              \
    X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate)                              \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                            \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                      \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                      \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv)                                        \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                          \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                        \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                        \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                        \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                            \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                            \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                          \
    X(PFNGLVIEWPORTPROC, glViewport)

// The extension entry points, looked up by name; each stays null when the name is not found.
#define KORVA_GLES20_EXTENSION_FUNCTIONS(X)                                         \
    X(PFNGLPUSHGROUPMARKEREXTPROC, glPushGroupMarkerEXT)                            \
    X(PFNGLPOPGROUPMARKEREXTPROC, glPopGroupMarkerEXT)                              \
    X(PFNGLDISCARDFRAMEBUFFEREXTPROC, glDiscardFramebufferEXT)                      \
    X(PFNGLGENQUERIESEXTPROC, glGenQueriesEXT)                                      \
    X(PFNGLDELETEQUERIESEXTPROC, glDeleteQueriesEXT)                                \
    X(PFNGLGETQUERYOBJECTUIVEXTPROC, glGetQueryObjectuivEXT)                        \
    X(PFNGLGETPROGRAMBINARYOESPROC, glGetProgramBinaryOES)                          \
    X(PFNGLPROGRAMBINARYOESPROC, glProgramBinaryOES)                                \
    X(PFNGLMAPBUFFEROESPROC, glMapBufferOES)                                        \
    X(PFNGLUNMAPBUFFEROESPROC, glUnmapBufferOES)                                    \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC, glRenderbufferStorageMultisampleAPPLE) \
    X(PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC, glResolveMultisampleFramebufferAPPLE)   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEIMGPROC, glRenderbufferStorageMultisampleIMG)     \
    X(PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEIMGPROC, glFramebufferTexture2DMultisampleIMG)   \
    X(PFNGLDRAWBUFFERSNVPROC, glDrawBuffersNV)                                      \
    X(PFNGLQUERYCOUNTERNVPROC, glQueryCounterNV)                                    \
    X(PFNGLGETQUERYOBJECTUI64VNVPROC, glGetQueryObjectui64vNV)                      \
    X(PFNGLALPHAFUNCQCOMPROC, glAlphaFuncQCOM)                                      \
    X(PFNGLBINDVERTEXARRAYOESPROC, glBindVertexArrayOES)                            \
    X(PFNGLDELETEVERTEXARRAYSOESPROC, glDeleteVertexArraysOES)                      \
    X(PFNGLGENVERTEXARRAYSOESPROC, glGenVertexArraysOES)

#define KORVA_GLES20_DECLARE_ENTRY(type, name) type name = nullptr;

// The extension record, in the order the capabilities read it.
struct GLExtensionEntryPoints
{
    KORVA_GLES20_EXTENSION_FUNCTIONS(KORVA_GLES20_DECLARE_ENTRY)
};

struct GLES20Functions
{
    KORVA_GLES20_CORE_FUNCTIONS(KORVA_GLES20_DECLARE_ENTRY)
    GLExtensionEntryPoints ext;
};

#undef KORVA_GLES20_DECLARE_ENTRY

// The one table of the process. Filled with the linked core functions at start; the extension
// record is filled when the capabilities are read (LoadGLExtensionEntryPoints).
extern GLES20Functions gGL;

// Sets every core entry to the function linked from libGLESv2.
void LoadGLES20CoreFunctions(GLES20Functions& table);

// Fills the extension entries in table order through the lookup below.
void LoadGLExtensionEntryPoints(GLExtensionEntryPoints& record);

// A GL function of the running process by name, or null. The process's own symbols come first;
// names the GL library does not export are asked of EGL, which answers for the current driver.
void* LookupGLFunction(const char* name);

// Replaces the lookup (null restores the default); a test uses it to offer extension entries
// that the driver lacks.
using GLFunctionLookup = void* (*)(const char* name);
void SetGLFunctionLookup(GLFunctionLookup lookup);
