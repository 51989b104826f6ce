#pragma once
// The application's delegate: builds the window and view hierarchy when launching has finished,
// starts the engine one run-loop turn later, drives every frame from the display link and
// passes the life-cycle events to the engine.
#include <memory>

#include "Platform/Shell/Application.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/View.h"

class DisplayConnection;
class KorvaView;
class TouchScript;
struct TouchScriptEvent;
struct ShellOptions;

class KorvaAppController : public ShellApplicationDelegate
{
public:
    KorvaAppController();
    ~KorvaAppController() override;
    KorvaAppController(const KorvaAppController&) = delete;
    KorvaAppController& operator=(const KorvaAppController&) = delete;

    // The controller of the process, or null.
    static KorvaAppController* current();

    bool applicationDidFinishLaunching(ShellApplication& application) override;
    void applicationDidBecomeActive(ShellApplication& application) override;
    void applicationWillResignActive(ShellApplication& application) override;
    void applicationDidEnterBackground(ShellApplication& application) override;
    void applicationWillEnterForeground(ShellApplication& application) override;
    void applicationWillTerminate(ShellApplication& application) override;

    // The engine start: engine, first level, first frame, display link.
    void startKorva();
    // One display-link frame.
    void repaintDisplayLink();

    // A KorvaView over the main screen.
    virtual std::unique_ptr<ShellView> initKorvaViewImpl();
    // The main view, scaled for the main screen and resized with its window.
    std::unique_ptr<ShellView> initKorvaView();
    // Sets _rootView and _rootController.
    virtual void createViewHierarchyImpl();
    void createViewHierarchy();
    void showGameUI(ShellWindow& window);
    // A forced orientation's layout: the main view turns, the root view is rotated and resized
    // for the orientation and laid out, and the main view finishes turning.
    void onForcedOrientation(int orientation);

    KorvaView* korvaView() const { return _korvaView; }
    ShellView* rootView() const { return _rootView; }
    ShellViewController* rootViewController() const { return _rootController.get(); }
    ShellWindow* window() const { return ShellWindow::keyWindow(); }
    ShellDisplayLink* displayLink() const { return m_DisplayLink.get(); }

    bool isPaused() const { return m_Paused; }
    // A touch script's wait held past the limit: the run must exit with a failure.
    bool scriptFailed() const { return m_ScriptFailed; }
    bool isGraphicsReady() const { return m_GraphicsReady; }
    void setGraphicsReady() { m_GraphicsReady = true; }
    bool isEngineStarted() const { return m_EngineStarted; }
    bool isRecreatingSurface() const { return m_RecreatingSurface; }
    void setRecreatingSurface(bool recreating) { m_RecreatingSurface = recreating; }

protected:
    KorvaView* _korvaView = nullptr;  // owned by the main display connection
    ShellView* _rootView = nullptr;
    std::unique_ptr<ShellViewController> _rootController;

private:
    // The pointer of a windowed run, a touch script, or both (the script then gives only its
    // accelerometer samples).
    void startTouchSources(const ShellOptions& options);
    // A touch script's key, screenshot, quit and background lines.
    void applyScriptCommand(const TouchScriptEvent& event);
    // While a wait line holds the script: true until a log line had its text; a wait over the
    // limit fails the run.
    bool scriptStillWaiting();
    void pointerTouch(int phase, float x, float y, int windowWidth, int windowHeight);
    void sendPointerTouch(int phase, float viewX, float viewY, double time);

    struct PointerTouch
    {
        bool down = false;
        float x = 0.0f, y = 0.0f; // view points
    };

    std::unique_ptr<ShellDisplayLink> m_DisplayLink;
    std::unique_ptr<TouchScript> m_TouchScript;
    PointerTouch m_Pointer;           // its address is the touch's identity
    bool m_PointerSource = false;
    int m_EngineFrame = 0;            // display-link frames that reached the engine
    DisplayConnection* m_MainDisplay = nullptr;
    bool m_EngineInitialized = false; // the deferred engine start has run
    bool m_Paused = false;            // from resigning active until active again
    bool m_GraphicsReady = false;     // the drawing surface is set up for the device
    bool m_EngineStarted = false;     // the first level is loaded
    bool m_RecreatingSurface = false; // a surface remake is running its engine frame
    bool m_QuitAfterFrame = false;    // a touch script's quit line: the run ends after this frame
    int m_BackgroundFrames = 0;       // a background line's frames still to go
    bool m_ScriptFailed = false;      // a wait line outlasted the wait limit: the run fails
    // When the current wait line began, by the player's clock (below 0: none), and the frames
    // it has held.
    double m_WaitStart = -1.0;
    int m_WaitFrames = 0;
};

// The display link's frame interval for a target frame rate. At start-up 0 or less means 30
// frames per second and above 60 means 60; when scripts set the rate later, 0 or less means
// every refresh.
int DisplayLinkIntervalAtStart(int targetFrameRate);
int DisplayLinkIntervalForRate(int targetFrameRate);

// For native code (plugins, the keyboard): the controller's root view controller and main view.
ShellViewController* ShellRootViewController();
KorvaView* ShellMainView();
// The first subview of the key window that draws with OpenGL ES, or null.
ShellView* FindGLView();
