#pragma once
// Everything between the graphics device and the screen: one display connection per screen
// (window, view, OpenGL ES context, drawing surface), the display manager that keeps them, and
// the main drawing view. The engine's side of it is in PlatformEntryPoints.h.
#include <memory>
#include <utility>
#include <vector>

#include "Classes/Korva/GlesHelper.h"
#include "Platform/Shell/GLLayer.h"
#include "Platform/Shell/View.h"

class ShellGLESContext;

// A view whose layer draws with OpenGL ES.
class GLView : public ShellView
{
public:
    explicit GLView(const ShellRect& frame) : ShellView(frame), m_Layer(*this) {}
    ShellGLLayer* glLayer() override { return &m_Layer; }

private:
    ShellGLLayer m_Layer;
};

// The main drawing view: it notices size changes and remakes the main surface for them.
class KorvaView : public GLView
{
public:
    explicit KorvaView(const ShellRect& frame);
    void layoutSubviews() override;
    // Remakes the main surface when the settings, the requested size or the view size changed.
    void recreateGLESSurfaceIfNeeded();
    // Remakes it, and once the engine runs, draws one frame into it.
    void recreateGLESSurface();

    // Before the views turn to an engine orientation: the screen manager and the shell's
    // current orientation follow it.
    void willRotateTo(int orientation);
    // After they turned: a view whose size changed gets a new surface and a presented frame.
    void didRotate();
    int currentOrientation() const { return _curOrientation; }

private:
    ShellSize _surfaceSize;   // points
    bool _recreateView = false;
    int _curOrientation = 1;
};

class DisplayConnection
{
public:
    explicit DisplayConnection(ShellScreen& screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Window over the screen and its view (for the main screen the application controller's
    // KorvaView); nothing when the view exists.
    void createView(bool useForRendering, bool showRightAway = true);
    // API 2, else 1, as the settings allow; or the API of the context to share with.
    void createContext(ShellGLESContext* shareWith);
    // renderW / renderH of 0 or less: the layer's size.
    void recreateSurface(bool use32bitColor, bool use24bitDepth = false, int msaaSampleCount = 0, int renderW = -1,
                         int renderH = -1);
    void present();
    // As when the system takes the GL context away: the surface and the context go, a new
    // context that shares nothing is made and the surface made again on it. False when no new
    // context could be made (the old one is kept).
    bool replaceContext();
    // Taken at the next present.
    void requestRenderingResolution(float width, float height);

    ShellScreen* screen;
    std::unique_ptr<ShellWindow> window;
    std::unique_ptr<ShellView> view;
    ShellSize screenSize;     // pixels
    KorvaRenderingSurface surface;
    bool needRecreateSurface = false;
    ShellSize requestedRenderingSize{-1.0f, -1.0f};

private:
    // Layer bounds, each side rounded, times the screen's scale.
    ShellSize layerPixelSize() const;

    std::unique_ptr<ShellGLESContext> m_Context;
};

class DisplayManager
{
public:
    // Creates the one manager; a second call is an assertion failure.
    static DisplayManager& Initialize();
    // The manager, created on first use.
    static DisplayManager& Instance();
    // Releases the manager and its connections (the application's end).
    static void Shutdown();
    ~DisplayManager();

    void registerScreen(ShellScreen& screen);
    int displayCount() const { return int(displayConnection.size()); }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    DisplayConnection* display(const ShellScreen* screen) const;
    bool displayAvailable(const ShellScreen* screen) const { return display(screen) != nullptr; }
    // Hands the display list to the scripts.
    void updateDisplayListInKorva();
    void presentAll();
    void presentAllButMain();

    // Screens with their connections, in the platform's screen order.
    std::vector<std::pair<ShellScreen*, std::unique_ptr<DisplayConnection>>> displayConnection;

private:
    DisplayManager();
    DisplayConnection* m_MainDisplay = nullptr;
};

// The main connection's surface.
KorvaRenderingSurface& MainDisplaySurface();
