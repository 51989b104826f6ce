#pragma once
// A headless OpenGL ES context for the device tests: Mesa's surfaceless platform, a pbuffer
// surface and an ES2 (or, asked for, ES 1.1) context, made current on creation.
#include <EGL/egl.h>

class EGLTestContext
{
public:
    EGLTestContext() = default;
    ~EGLTestContext() { Destroy(); }
    EGLTestContext(const EGLTestContext&) = delete;
    EGLTestContext& operator=(const EGLTestContext&) = delete;

    // depthBits 0 makes a surface without a depth buffer; clientVersion 1 makes an ES 1.1 context.
    bool Create(int width, int height, int depthBits = 24, int clientVersion = 2);
    void Destroy();
    bool MakeCurrent();
    bool IsValid() const { return m_Context != EGL_NO_CONTEXT; }
    void SwapBuffers();

private:
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
};
