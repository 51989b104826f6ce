#pragma once
// The layer of a view that draws with OpenGL ES. Its pixels (the drawable) are an EGL surface:
// a pbuffer in a headless run, the surface of an X11 window with --window; a context makes
// them (ShellGLESContext::renderbufferStorageFromDrawable) and presents them.
#include <EGL/egl.h>

#include <memory>

#include "Platform/Shell/View.h"

class ShellGLESContext;
class ShellX11Window;

enum class ShellColorFormat
{
    kRGBA8,
    kRGB565,
};

class ShellGLLayer
{
public:
    explicit ShellGLLayer(ShellView& view);
    ~ShellGLLayer();
    ShellGLLayer(const ShellGLLayer&) = delete;
    ShellGLLayer& operator=(const ShellGLLayer&) = delete;

    // The owning view's bounds (points) and scale.
    ShellRect bounds() const { return m_View.bounds(); }
    float contentsScale() const { return m_View.contentScaleFactor(); }

    // Read when the drawable is next made.
    void setDrawableProperties(ShellColorFormat colorFormat, int depthBits, int stencilBits);

    EGLSurface drawable() const { return m_Drawable; }
    EGLConfig drawableConfig() const { return m_DrawableConfig; }
    int drawableWidth() const { return m_DrawableWidth; }
    int drawableHeight() const { return m_DrawableHeight; }

private:
    friend class ShellGLESContext;
    // Pixels of bounds x scale, each side rounded; the old drawable goes first.
    bool createDrawable(ShellGLESContext& context);
    void destroyDrawable();
    bool createWindowSurface(EGLConfig config, int width, int height);

    ShellView& m_View;
    ShellColorFormat m_ColorFormat = ShellColorFormat::kRGBA8;
    int m_DepthBits = 0;
    int m_StencilBits = 0;
    EGLSurface m_Drawable = EGL_NO_SURFACE;
    EGLConfig m_DrawableConfig = nullptr;
    int m_DrawableWidth = 0;
    int m_DrawableHeight = 0;
    ShellGLESContext* m_Context = nullptr;   // the context the drawable is attached to
    std::unique_ptr<ShellX11Window> m_Window; // --window only
};
