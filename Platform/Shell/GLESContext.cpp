/*
 * Opens one EGL display, on an X11 connection or without a window system, and makes GLES contexts
 * that draw to a layer's surface and present it. ShellEGL::open has to succeed before a config is
 * chosen or a context created, and contexts have to go before ShellEGL::close, as their destructor
 * uses the display. The display and the current context are kept in one state shared by both
 * classes. A context is tied to a layer by renderbufferStorageFromDrawable, binds its surface in
 * makeCurrent, and in presentRenderbuffer swaps it and bounds the drawing still outstanding.
 */
#include "Platform/Shell/GLESContext.h"

#include <EGL/eglext.h>

#include <cstring>

#include "Platform/Shell/GLLayer.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/X11Window.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// A fence goes in after 20 presents or 16 ms, whichever comes first; presentRenderbuffer's wait
// then leaves undrawn at most what came since the fence before.
constexpr int kPresentsPerFence = 20;
constexpr double kSecondsPerFence = 0.016;

struct EGLState
{
    EGLDisplay display = EGL_NO_DISPLAY;
    bool windowed = false;
    bool fences = false;  // EGL 1.5's fence syncs
    // Not owned; a context that is destroyed while current clears it.
    ShellGLESContext* current = nullptr;
};

EGLState& GetState()
{
    static EGLState state;
    return state;
}

// Matches whole space-separated words: a search for EGL_KHR_image passes over EGL_KHR_image_base,
// because an underscore follows the match, and goes on behind it.
bool HasExtension(const char* extensions, const char* name)
{
    const size_t length = strlen(name);
    for (const char* found = extensions; (found = strstr(found, name)) != nullptr; found += length)
        if ((found == extensions || found[-1] == ' ') && (found[length] == ' ' || found[length] == '\0'))
            return true;
    return false;
}
}

bool ShellEGL::open(bool windowed)
{
    EGLState& state = GetState();
    // Opening again succeeds only for the same kind of display; changing the kind needs close()
    // first.
    if (state.display != EGL_NO_DISPLAY)
        return state.windowed == windowed;
    // Asked without a display, this gives the client extensions, or null where EGL does not
    // support the query.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    const EGLenum platform = windowed ? EGL_PLATFORM_X11_KHR : EGL_PLATFORM_SURFACELESS_MESA;
    const char* platformExtension = windowed ? "EGL_EXT_platform_x11" : "EGL_MESA_platform_surfaceless";
    // A function pointer alone proves nothing: eglGetProcAddress may return one for a function
    // that is not supported. The extension list decides.
    if (getPlatformDisplay == nullptr || clientExtensions == nullptr ||
        !HasExtension(clientExtensions, platformExtension))
    {
        ErrorString(FormatString("EGL offers no %s display (%s)", windowed ? "X11" : "surfaceless", platformExtension));
        return false;
    }
    // The X11 connection has to be open by now; ShellApplication opens it before it calls here.
    void* nativeDisplay = windowed ? ShellX11Window::connection() : EGL_DEFAULT_DISPLAY;
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        ErrorString(FormatString("eglInitialize failed (0x%04X)", eglGetError()));
        return false;
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // The first lets create() make a context without a config, the second lets makeCurrent bind
    // one that has no surface yet.
    for (const char* required : {"EGL_KHR_no_config_context", "EGL_KHR_surfaceless_context"})
        if (extensions == nullptr || !HasExtension(extensions, required))
        {
            ErrorString(FormatString("The EGL display lacks %s", required));
            // The state is not filled yet, so close() would not end this display.
            eglTerminate(display);
            return false;
        }
    // Filled only after all the checks: a failed open leaves the state closed, and open may be
    // called again.
    state.display = display;
    state.windowed = windowed;
    state.fences = major > 1 || (major == 1 && minor >= 5);
    if (!state.fences)
        WarningString(FormatString("EGL %d.%d has no fence syncs: the frames the driver has not drawn yet are not bounded",
                                   major, minor));
    return true;
}

void ShellEGL::close()
{
    EGLState& state = GetState();
    if (state.display == EGL_NO_DISPLAY)
        return;
    // eglTerminate only marks a context that is still current for deletion, so it is released
    // first.
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(state.display);
    state = EGLState();
}

bool ShellEGL::isWindowed()
{
    return GetState().windowed;
}

EGLDisplay ShellEGL::display()
{
    return GetState().display;
}

// Returns null when no config has exactly these sizes. A request for RGB565 can list 8-bit configs
// first, since EGL sorts deeper colours to the front; the loop passes over them.
EGLConfig ShellEGL::chooseConfig(int apiLevel, bool rgb565, int depthBits, int stencilBits)
{
    const EGLDisplay display = GetState().display;
    const EGLint red = rgb565 ? 5 : 8, green = rgb565 ? 6 : 8, blue = rgb565 ? 5 : 8, alpha = rgb565 ? 0 : 8;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, GetState().windowed ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE, apiLevel == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
                                 EGL_RED_SIZE, red, EGL_GREEN_SIZE, green, EGL_BLUE_SIZE, blue,
                                 EGL_ALPHA_SIZE, alpha, EGL_DEPTH_SIZE, depthBits, EGL_STENCIL_SIZE, stencilBits,
                                 EGL_NONE};
    EGLint count = 0;
    // With no array given, EGL only reports how many configs match, which sizes the array below.
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count < 1)
        return nullptr;
    std::unique_ptr<EGLConfig[]> configs(new EGLConfig[count]);
    eglChooseConfig(display, attributes, configs.get(), count, &count);
    // The sizes asked for are minimums and the deepest configs come first: take the exact one.
    for (EGLint i = 0; i < count; ++i)
    {
        const auto attribute = [&](EGLint name) {
            // A failed query leaves -1, which is no real size, so the config is not taken.
            EGLint value = -1;
            eglGetConfigAttrib(display, configs[i], name, &value);
            return value;
        };
        if (attribute(EGL_RED_SIZE) == red && attribute(EGL_GREEN_SIZE) == green &&
            attribute(EGL_BLUE_SIZE) == blue && attribute(EGL_ALPHA_SIZE) == alpha &&
            attribute(EGL_DEPTH_SIZE) == depthBits && attribute(EGL_STENCIL_SIZE) == stencilBits)
            return configs[i];
    }
    return nullptr;
}

std::unique_ptr<ShellGLESContext> ShellGLESContext::create(int apiLevel, ShellGLESContext* shareWith)
{
    const EGLDisplay display = ShellEGL::display();
    if (display == EGL_NO_DISPLAY || (apiLevel != 1 && apiLevel != 2))
        return nullptr;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, apiLevel, EGL_NONE};
    // No config is fixed here, so the surface's config can be chosen later without a new context.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR,
                                          shareWith ? shareWith->m_Context : EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    return std::unique_ptr<ShellGLESContext>(new ShellGLESContext(context, apiLevel));
}

ShellGLESContext::~ShellGLESContext()
{
    // EGL puts off destroying a context or surface while it is current. Releasing it first lets
    // the calls below take effect at once.
    if (GetState().current == this)
        setCurrentContext(nullptr);
    releaseDrawable();
    for (EGLSync fence : m_PresentFences)
        if (fence != EGL_NO_SYNC)
            eglDestroySync(ShellEGL::display(), fence);
    eglDestroyContext(ShellEGL::display(), m_Context);
}

bool ShellGLESContext::makeCurrent()
{
    const EGLSurface surface = m_Layer ? m_Layer->drawable() : EGL_NO_SURFACE;
    if (!eglMakeCurrent(ShellEGL::display(), surface, surface, m_Context))
    {
        ErrorString(FormatString("eglMakeCurrent failed (0x%04X)", eglGetError()));
        return false;
    }
    // Recorded only after EGL has accepted the switch.
    GetState().current = this;
    return true;
}

bool ShellGLESContext::setCurrentContext(ShellGLESContext* context)
{
    EGLState& state = GetState();
    if (context)
        return context->makeCurrent();
    // With the display closed nothing can be current, so clearing counts as a success.
    state.current = nullptr;
    return state.display == EGL_NO_DISPLAY ||
           eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

ShellGLESContext* ShellGLESContext::currentContext()
{
    return GetState().current;
}

bool ShellGLESContext::renderbufferStorageFromDrawable(ShellGLLayer& layer)
{
    // A context presents one layer at a time: another layer's surface is destroyed before the new
    // one is made. The same layer passed again is left to createDrawable.
    if (m_Layer && m_Layer != &layer)
        m_Layer->destroyDrawable();
    const bool created = layer.createDrawable(*this);
    // Below, created is tested last, so a current context is bound again even after a failure and
    // does not keep the old surface. A context that is not current stays so and picks the surface
    // up at its next makeCurrent.
    m_Layer = created ? &layer : nullptr;
    // Current again, now on the new surface (or on none when it could not be made).
    return (GetState().current != this || makeCurrent()) && created;
}

bool ShellGLESContext::presentRenderbuffer()
{
    if (m_Layer == nullptr || m_Layer->drawable() == EGL_NO_SURFACE)
        return false;
    if (!eglSwapBuffers(ShellEGL::display(), m_Layer->drawable()))
    {
        ErrorString(FormatString("eglSwapBuffers failed (0x%04X)", eglGetError()));
        return false;
    }
    boundUndrawnFrames();
    return true;
}

void ShellGLESContext::boundUndrawnFrames()
{
    // A fence every frame would flush every frame, which costs llvmpipe far more than the drawing
    // it batches (a cheap frame 2-5x); one in 20, or one a display frame for costly frames, keeps
    // what is left undrawn (and what the exit's glFinish draws) to a few tens of milliseconds.
    if (!GetState().fences)
        return;
    const double now = ShellRunLoop::now();
    // At 0.5 ms a frame the count comes first, 20 presents in 10 ms; at 2 ms a frame the time
    // does, at the 8th present; at 30 ms every present gets a fence.
    if (++m_PresentsSinceFence < kPresentsPerFence && now - m_LastFenceTime < kSecondsPerFence)
        return;
    m_PresentsSinceFence = 0;
    m_LastFenceTime = now;
    const EGLDisplay display = ShellEGL::display();
    // Two slots are used in turn, so this one holds the fence from two rounds ago. With fences A,
    // B and C, making C waits for A, while the frames up to B may still be undrawn.
    EGLSync& fence = m_PresentFences[m_NextPresentFence];
    if (fence != EGL_NO_SYNC)
    {
        // The flush flag submits the pending commands; without it the endless wait could be for a
        // fence the driver was never given.
        if (eglClientWaitSync(display, fence, EGL_SYNC_FLUSH_COMMANDS_BIT, EGL_FOREVER) == EGL_FALSE)
            ErrorString(FormatString("Waiting for the frames presented before failed (0x%04X)", eglGetError()));
        eglDestroySync(display, fence);
    }
    fence = eglCreateSync(display, EGL_SYNC_FENCE, nullptr);
    // The slot then holds EGL_NO_SYNC, and its next turn has nothing to wait for.
    if (fence == EGL_NO_SYNC)
        ErrorString(FormatString("eglCreateSync failed (0x%04X)", eglGetError()));
    m_NextPresentFence = 1 - m_NextPresentFence;
}

// Destroys the layer's surface, not the layer. Until a layer is given again, makeCurrent binds no
// surface and presentRenderbuffer returns false.
void ShellGLESContext::releaseDrawable()
{
    if (m_Layer)
        m_Layer->destroyDrawable();
    m_Layer = nullptr;
}
