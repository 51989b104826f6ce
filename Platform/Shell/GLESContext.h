#pragma once
// OpenGL ES contexts on EGL. The process has one EGL display: Mesa's surfaceless platform for a
// headless run, the X11 display for a windowed one. Contexts are made without a config, so one
// context can draw into surfaces of any colour and depth format; a context with no layer
// attached is current without a surface.
#include <EGL/egl.h>

#include <memory>

class ShellGLLayer;

class ShellEGL
{
public:
    // Opens the display once (windowed: on the X11 connection, which must be open). False,
    // with the reason logged, when EGL or what the shell needs of it is missing.
    static bool open(bool windowed);
    static void close();
    static bool isWindowed();
    static EGLDisplay display();
    // The config of a drawing surface with exactly these sizes (colour 8-8-8-8 or 5-6-5),
    // drawable by the API level; null when there is none.
    static EGLConfig chooseConfig(int apiLevel, bool rgb565, int depthBits, int stencilBits);
};

class ShellGLESContext
{
public:
    // Null when the display cannot make a context of this API level (1 or 2). A shared
    // context sees the objects of shareWith.
    static std::unique_ptr<ShellGLESContext> create(int apiLevel, ShellGLESContext* shareWith);
    ~ShellGLESContext();
    ShellGLESContext(const ShellGLESContext&) = delete;
    ShellGLESContext& operator=(const ShellGLESContext&) = delete;

    int apiLevel() const { return m_ApiLevel; }

    // Null releases the current context.
    static bool setCurrentContext(ShellGLESContext* context);
    static ShellGLESContext* currentContext();

    // The layer's pixels become this context's framebuffer 0, sized by the layer's bounds and
    // scale and formatted by its drawable properties (made again when they changed).
    bool renderbufferStorageFromDrawable(ShellGLLayer& layer);
    // Shows the attached layer's pixels. The context must be current. Every 20th present (or the
    // first 16 ms after the last such wait) waits until the frames up to the previous one are
    // drawn: a headless surface shows nothing, so nothing else stops the driver from keeping ever
    // more frames undrawn (and their memory).
    bool presentRenderbuffer();
    // Gives the attached layer's pixels up; the context stays current without a surface.
    void releaseDrawable();

private:
    friend class ShellGLLayer;
    ShellGLESContext(EGLContext context, int apiLevel) : m_Context(context), m_ApiLevel(apiLevel) {}
    bool makeCurrent();

    void boundUndrawnFrames();

    EGLContext m_Context;
    int m_ApiLevel;
    ShellGLLayer* m_Layer = nullptr;
    // The last two fences put after a present; the older one is waited for before the next goes in.
    EGLSync m_PresentFences[2] = {EGL_NO_SYNC, EGL_NO_SYNC};
    int m_NextPresentFence = 0;
    int m_PresentsSinceFence = 0;
    double m_LastFenceTime = 0;  // ShellRunLoop::now()
};
