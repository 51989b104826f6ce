/*
 * Gives a view's layer its EGL surface: an off-screen pbuffer, or the surface of an X11 window the
 * layer owns. createDrawable drops the old surface, picks a config from the stored format and
 * sizes the new surface from the view. In a windowed run createWindowSurface does that last part
 * and routes window events to the view and the application. destroyDrawable also undoes the link
 * with the context.
 */
#include "Platform/Shell/GLLayer.h"

#include <cmath>

#include "Platform/Shell/Application.h"
#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/X11Window.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

ShellGLLayer::ShellGLLayer(ShellView& view) : m_View(view)
{
}

ShellGLLayer::~ShellGLLayer()
{
    // Done in the body because m_Window is destroyed only after it, and the surface must go before
    // its window.
    destroyDrawable();
}

void ShellGLLayer::setDrawableProperties(ShellColorFormat colorFormat, int depthBits, int stencilBits)
{
    m_ColorFormat = colorFormat;
    m_DepthBits = depthBits;
    m_StencilBits = stencilBits;
}

bool ShellGLLayer::createDrawable(ShellGLESContext& context)
{
    destroyDrawable();
    const ShellRect size = bounds();
    // Points are rounded before scaling and the product is truncated: 100.6 points at scale 1.5
    // become 101, then 151.5, then 151 pixels.
    const int width = int(std::lround(size.width) * contentsScale());
    const int height = int(std::lround(size.height) * contentsScale());
    const bool rgb565 = m_ColorFormat == ShellColorFormat::kRGB565;
    EGLConfig config = ShellEGL::chooseConfig(context.apiLevel(), rgb565, m_DepthBits, m_StencilBits);
    if (config == nullptr)
    {
        ErrorString(FormatString("No EGL config for a %s surface with %d depth and %d stencil bits",
                                 rgb565 ? "RGB565" : "RGBA8", m_DepthBits, m_StencilBits));
        return false;
    }
    if (width < 1 || height < 1)
    {
        ErrorString(FormatString("A drawing surface of %d x %d pixels cannot be made", width, height));
        return false;
    }
    if (ShellEGL::isWindowed())
    {
        if (!createWindowSurface(config, width, height))
            return false;
    }
    else
    {
        const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        m_Drawable = eglCreatePbufferSurface(ShellEGL::display(), config, attributes);
    }
    // Covers both branches: createWindowSurface returns true even when EGL gave no surface, so
    // that failure is caught and logged here.
    if (m_Drawable == EGL_NO_SURFACE)
    {
        ErrorString(FormatString("Could not make a %d x %d drawing surface (EGL error 0x%04X)", width, height,
                                 eglGetError()));
        return false;
    }
    m_DrawableConfig = config;
    m_DrawableWidth = width;
    m_DrawableHeight = height;
    m_Context = &context;
    return true;
}

bool ShellGLLayer::createWindowSurface(EGLConfig config, int width, int height)
{
    EGLint visualID = 0;
    eglGetConfigAttrib(ShellEGL::display(), config, EGL_NATIVE_VISUAL_ID, &visualID);
    // A window's visual is fixed when it is made, so the window is reused only while the config
    // asks for the same one.
    if (m_Window == nullptr || m_Window->visualID() != static_cast<unsigned long>(visualID))
    {
        ShellX11Window::Events events;
        // Pixels become points and the origin stays: 1280 x 960 at scale 2 gives a 640 x 480
        // frame.
        events.resized = [this](int pixelsWide, int pixelsHigh) {
            const ShellRect frame = m_View.frame();
            m_View.setFrame(ShellRect{frame.x, frame.y, pixelsWide / contentsScale(), pixelsHigh / contentsScale()});
        };
        events.closeRequested = [] {
            if (ShellApplication* application = ShellApplication::shared())
                application->terminate();
        };
        events.mappedChanged = [](bool mapped) {
            if (ShellApplication* application = ShellApplication::shared())
                mapped ? application->enterForeground() : application->enterBackground();
        };
        // Reset first, since the assignment alone would build the new window while the old one
        // still exists.
        m_Window.reset();
        m_Window = std::make_unique<ShellX11Window>(width, height, visualID, std::move(events));
        if (!m_Window->isValid())
        {
            m_Window.reset();
            return false;
        }
    }
    // A reused window may still have another size.
    m_Window->resize(width, height);
    m_Drawable = eglCreateWindowSurface(ShellEGL::display(), config,
                                        static_cast<EGLNativeWindowType>(m_Window->nativeWindow()), nullptr);
    return true;
}

void ShellGLLayer::destroyDrawable()
{
    // The context may have moved on to another layer, so its link is cleared only while it still
    // points here.
    if (m_Context && m_Context->m_Layer == this)
        m_Context->m_Layer = nullptr;
    m_Context = nullptr;
    if (m_Drawable == EGL_NO_SURFACE)
        return;
    const EGLDisplay display = ShellEGL::display();
    // The surface must not stay current: the context carries on without one.
    if (eglGetCurrentSurface(EGL_DRAW) == m_Drawable)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglGetCurrentContext());
    eglDestroySurface(display, m_Drawable);
    m_Drawable = EGL_NO_SURFACE;
    m_DrawableConfig = nullptr;
    m_DrawableWidth = m_DrawableHeight = 0;
}
