/*
 * Sets up and tears down an off-screen OpenGL ES context through EGL, on one display shared by the
 * instances. GetTestDisplay opens that display on first use; Create builds a pbuffer surface and a
 * context on it and makes them current. An instance owns only its surface and context. Destroy
 * copes with a half-built pair and puts both handles back to their empty values, so Create can be
 * called again on the same object.
 */
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

#include <EGL/eglext.h>

namespace
{
EGLDisplay GetTestDisplay()
{
    // The static is initialised once, so a failure is remembered too: later calls return
    // EGL_NO_DISPLAY without a new attempt.
    static EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr)
            return EGL_NO_DISPLAY;
        EGLDisplay result = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (result == EGL_NO_DISPLAY || !eglInitialize(result, &major, &minor))
            return EGL_NO_DISPLAY;
        return result;
    }();
    return display;
}
}

bool EGLTestContext::Create(int width, int height, int depthBits, int clientVersion)
{
    // Drop an earlier surface and context first, or their handles would be overwritten and lost.
    Destroy();
    EGLDisplay display = GetTestDisplay();
    if (display == EGL_NO_DISPLAY)
        return false;
    // EGL treats the size attributes as minimums. No depth also asks for no stencil.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, clientVersion == 1 ? EGL_OPENGL_ES_BIT : EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,      8,               EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,     8,               EGL_ALPHA_SIZE,      8,
                                       EGL_DEPTH_SIZE,    depthBits,       EGL_STENCIL_SIZE,    depthBits ? 8 : 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_Surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    // The bound API decides which kind of context eglCreateContext makes, so this has to come
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, clientVersion, EGL_NONE};
    m_Context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // Either call can fail alone; Destroy then frees the one that succeeded.
    if (m_Surface == EGL_NO_SURFACE || m_Context == EGL_NO_CONTEXT)
    {
        Destroy();
        return false;
    }
    return MakeCurrent();
}

bool EGLTestContext::MakeCurrent()
{
    return eglMakeCurrent(GetTestDisplay(), m_Surface, m_Surface, m_Context) == EGL_TRUE;
}

void EGLTestContext::SwapBuffers()
{
    eglSwapBuffers(GetTestDisplay(), m_Surface);
}

void EGLTestContext::Destroy()
{
    EGLDisplay display = GetTestDisplay();
    if (display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context or surface while it is current, so unbind both before the
    // destroy calls.
    if (m_Context != EGL_NO_CONTEXT || m_Surface != EGL_NO_SURFACE)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context != EGL_NO_CONTEXT)
        eglDestroyContext(display, m_Context);
    if (m_Surface != EGL_NO_SURFACE)
        eglDestroySurface(display, m_Surface);
    m_Context = EGL_NO_CONTEXT;
    m_Surface = EGL_NO_SURFACE;
}
