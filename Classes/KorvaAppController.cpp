#include "Classes/KorvaAppController.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "Classes/Korva/DisplayManager.h"
#include "Classes/Korva/MoviePlayerContext.h"
#include "Classes/MotionSensors.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/KorvaViewController.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Services/PlatformServices.h"
#include "Platform/Services/Plugins/PluginStandIn.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "Platform/Shell/FrameCapture.h"
#include "Platform/Shell/MotionServices.h"
#include "Platform/Shell/Orientation.h"
#include "Platform/URLLoading/URLConnection.h"
#include "Platform/Shell/TouchScript.h"
#include "Platform/Shell/X11Window.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
KorvaAppController* gCurrentController = nullptr;

// A view that catches the key window's touches (a movie's cancel view) takes them from the
// engine; told when one ended. False when there is none.
bool DeliverToTouchCatcher(bool touchEnded)
{
    ShellWindow* window = ShellWindow::keyWindow();
    ShellView* catcher = window != nullptr ? window->touchCatcher() : nullptr;
    if (catcher == nullptr)
        return false;
    if (touchEnded)
        catcher->touchesEnded();
    return true;
}

// A touch script's wait: the text a console line must contain, seen from any logging thread.
struct ConsoleWatch
{
    std::mutex mutex;
    std::string text;          // empty: no wait
    bool seen = false;
    ConsoleHook previous = nullptr;
};
ConsoleWatch gConsoleWatch;

void WatchConsole(int level, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char buffer[2048];
    vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    ConsoleHook previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(gConsoleWatch.mutex);
        if (!gConsoleWatch.text.empty() && std::string_view(buffer).find(gConsoleWatch.text) != std::string_view::npos)
            gConsoleWatch.seen = true;
        previous = gConsoleWatch.previous;
    }
    if (previous)
        previous(level, format, args);
}

constexpr unsigned kFlexibleSize = kShellAutoresizingFlexibleWidth | kShellAutoresizingFlexibleHeight;

void PrintLifeCycle(const char* line)
{
    puts(line);
    fflush(stdout);
}

const DeviceInputHooks kDeviceInputHooks = {
    &ShellGetDeviceOrientation,
    &ShellIsGeneratingDeviceOrientationNotifications,
    &ShellBeginGeneratingDeviceOrientationNotifications,
    &ShellEndGeneratingDeviceOrientationNotifications,
    [] {
        const ShellView* view = FindGLView();
        return view != nullptr && view->multipleTouchEnabled;
    },
    [](bool enabled) {
        if (ShellView* view = FindGLView())
            view->multipleTouchEnabled = enabled;
    },
};
}

int DisplayLinkIntervalAtStart(int targetFrameRate)
{
    const int rate = targetFrameRate <= 0 ? 30 : std::min(targetFrameRate, 60);
    return int(60.0 / rate);
}

int DisplayLinkIntervalForRate(int targetFrameRate)
{
    return targetFrameRate <= 0 ? 1 : std::max(int(60.0 / targetFrameRate), 1);
}

KorvaAppController::KorvaAppController()
{
    ShellAssert(gCurrentController == nullptr, "Only one KorvaAppController may exist at a time");
    gCurrentController = this;
}

KorvaAppController::~KorvaAppController()
{
    if (m_PointerSource)
    {
        ShellX11Window::setPointerHandler(nullptr);
        ShellX11Window::setKeyHandler(nullptr);
    }
    m_DisplayLink.reset();
    StopMotionSensors();
    HideActivityIndicator();
    RemoveSplashScreen();
    DisplayManager::Shutdown();
    KeyboardDelegate::Shutdown();
    _rootController.reset();
    gCurrentController = nullptr;
}

KorvaAppController* KorvaAppController::current()
{
    return gCurrentController;
}

bool KorvaAppController::applicationDidFinishLaunching(ShellApplication& application)
{
    PrintLifeCycle("-> applicationDidFinishLaunching()");
    // The player is never launched for a notification here, so there are no launch options to
    // hand on.
    // The device's orientation is known from launch on, not only once a script asks for it.
    if (!ShellIsGeneratingDeviceOrientationNotifications())
        ShellBeginGeneratingDeviceOrientationNotifications();
    m_MainDisplay = DisplayManager::Initialize().mainDisplay();
    KeyboardDelegate::Initialize();
    m_MainDisplay->createView(true, false);
    createViewHierarchy();
    m_MainDisplay->window->makeKeyAndVisible();
    CreateSplashScreen(*m_MainDisplay->window);
    // "Korva_LoadingActivityIndicatorStyle" of the property list, which the settings file holds;
    // without it no indicator shows while the engine starts.
    const std::optional<std::string>& style = application.options().loadingActivityIndicatorStyle;
    ShowActivityIndicator(SplashScreen::Instance(), ActivityIndicatorStyleFromInfo(style ? style->c_str() : nullptr));
    application.mainRunLoop().performAfterDelay(0.0, [this] { startKorva(); });
    return true;
}

void KorvaAppController::startKorva()
{
    ShellApplication& application = *ShellApplication::shared();
    const ShellOptions& options = application.options();
    PlatformConfigureDeviceInfo(options.deviceModel.c_str(), options.language.c_str(),
                                ShellScreen::mainScreen().scale());
    PlatformConfigureAdvertising(options.advertisingIdentifier.c_str(), options.advertisingTracking);
    URLConnection::SetLimits(options.webLimits);
    SetDeviceInputHooks(&kDeviceInputHooks);
    InstallSensorHooks();
    InstallKeyboardHooks();
    MoviePlayerContext::InstallMovieHooks();
    InstallActivityIndicatorHooks();
    // The mix goes to the capture file when asked, to the sound card with a window, else nowhere
    // (its clock then follows the frames).
    audiokit::OutputConfiguration audioOutput;
    if (!options.audioWavPath.empty())
    {
        audioOutput.device = audiokit::OutputDevice::kWav;
        audioOutput.wavPath = options.audioWavPath;
    }
    else if (options.window)
        audioOutput.device = audiokit::OutputDevice::kAlsa;
    audiokit::SetOutputConfiguration(audioOutput);
    // The service stand-ins answer as the data folder's settings say.
    ServiceSettings serviceSettings;
    serviceSettings.Load(options.dataPath);
    ConfigurePlatformServices(serviceSettings);
    ConfigurePluginStandIns(serviceSettings);
    PlatformInitEngine(options.bundlePath.c_str(), options.dataPath.c_str());
    m_EngineInitialized = true;
    if (options.frameRate > 0)
        PlatformSetFrameRate(options.frameRate);
    startTouchSources(options);
    DisplayManager::Instance().updateDisplayListInKorva();
    // The first level loads in the orientation the splash has turned to.
    if (SplashScreenController* splash = SplashScreenController::Instance())
        ApplyOrientationOf(*splash);
    SetMainScreenScale(ShellScreen::mainScreen().scale());
    // The splash stays on the screen while the first level loads.
    DrawSplashScreen();
    PlatformLoadFirstLevel();
    m_EngineStarted = true;

    HideActivityIndicator();
    RemoveSplashScreen();
    ApplyOrientationOf(*_rootController);
    showGameUI(*m_MainDisplay->window);
    _korvaView->recreateGLESSurface();
    PlatformPlayerLoopStep();

    m_DisplayLink = std::make_unique<ShellDisplayLink>(
        [this] { repaintDisplayLink(); },
        options.window ? ShellDisplayLink::Pacing::kRefresh : ShellDisplayLink::Pacing::kUnpaced);
    m_DisplayLink->setFrameInterval(DisplayLinkIntervalAtStart(GetDisplayLinkFrameRate()));
    if (options.frames > 0)
        m_DisplayLink->setFireLimit(options.frames, [] { ShellApplication::shared()->terminate(); });
    m_DisplayLink->addToRunLoop(application.mainRunLoop(), kShellRunLoopCommonModes);
}

void KorvaAppController::repaintDisplayLink()
{
    // A background line's frames pass with the engine paused, then the application returns.
    if (m_BackgroundFrames > 0 && --m_BackgroundFrames == 0)
        ShellApplication::shared()->enterForeground();
    // Input and window events first: every source that is ready, one at a time, without waiting
    // for one that is not (the link paces the frames); the link must not fire inside them.
    m_DisplayLink->setPaused(true);
    // Xlib moves window events into its own queue while a frame presents, where polling the
    // connection no longer sees them: they are taken here as well.
    ShellX11Window::dispatchPendingEvents();
    ShellRunLoop& runLoop = ShellApplication::shared()->mainRunLoop();
    while (runLoop.runInMode(kShellRunLoopTrackingMode, 0.0, true) == ShellRunLoopResult::kHandledSource)
    {
    }
    // Web requests deliver what arrived since the last frame.
    URLConnection::ServicePendingConnections();
    // The platform services answer what is due this frame.
    ServiceScheduler::Get().FrameStep();
    PlatformNotificationStep();
    m_DisplayLink->setPaused(false);
    if (m_Paused)
        return;

    BindSurfaceDrawFramebuffer(MainDisplaySurface());
    OrientationStep();
    _korvaView->recreateGLESSurfaceIfNeeded();
    // The script's frames stand still while a wait line holds it.
    if (m_TouchScript && !scriptStillWaiting())
    {
        const ShellRect bounds = _korvaView->bounds();
        m_TouchScript->ReplayFrame(m_EngineFrame, bounds.width, bounds.height, ShellRunLoop::now());
        if (m_TouchScript->isWaiting())
        {
            std::lock_guard<std::mutex> lock(gConsoleWatch.mutex);
            gConsoleWatch.text = m_TouchScript->waitText();
            gConsoleWatch.seen = false;
            m_WaitStart = PlatformRealtimeSinceStartup();
            m_WaitFrames = 0;
            // Peers run on real time: the frames are paced as a display's meanwhile.
            m_DisplayLink->setPacing(ShellDisplayLink::Pacing::kRefresh);
        }
        else
            ++m_EngineFrame;
    }
    else if (!m_TouchScript)
        ++m_EngineFrame;
    PlatformInputStep();
    PlatformPlayerLoopStep();
    if (m_QuitAfterFrame)
    {
        // As a script's own quit: the engine cleans up at once, then the run ends with status 0.
        PlatformTerminate();
        ShellTerminateApplication();
        return;
    }
    // A full-screen movie draws over the paused engine.
    MoviePlayerContext::DrawCurrent();
    DisplayManager::Instance().presentAllButMain();
    BindSurfaceDrawFramebuffer(MainDisplaySurface());
}

void KorvaAppController::startTouchSources(const ShellOptions& options)
{
    m_PointerSource = options.window && ShellX11Window::connection() != nullptr;
    if (m_PointerSource)
    {
        ShellX11Window::setPointerHandler([this](int phase, float x, float y, int width, int height) {
            pointerTouch(phase, x, y, width, height);
        });
        // The window's keys reach the engine as a script's key lines do.
        ShellX11Window::setKeyHandler([](int keyCode, bool down) { PlatformReceiveKey(keyCode, down, 0, 0); });
    }
    if (options.touchScriptPath.empty())
        return;
    // A script with bad lines still replays its good ones; each bad one has been reported.
    m_TouchScript = std::make_unique<TouchScript>();
    m_TouchScript->Load(options.touchScriptPath);
    // A script that turns the gyroscope stands for a device that has one.
    for (const TouchScriptEvent& event : m_TouchScript->events())
        if (event.kind == TouchScriptEventKind::kRotationRate)
            ShellMotionManager::declareGyroscope();
    m_TouchScript->setReplaysTouches(!m_PointerSource);
    m_TouchScript->setKeyboardHandler(&ApplyScriptedKeyboardEvent);
    m_TouchScript->setTouchInterceptor(&DeliverToTouchCatcher);
    m_TouchScript->setCommandHandler([this](const TouchScriptEvent& event) { applyScriptCommand(event); });
    // Wait lines watch the console, after whatever else watches it.
    for (const TouchScriptEvent& event : m_TouchScript->events())
        if (event.kind == TouchScriptEventKind::kWait && GetConsoleHook() != &WatchConsole)
        {
            gConsoleWatch.previous = GetConsoleHook();
            SetConsoleHook(&WatchConsole);
        }
}

bool KorvaAppController::scriptStillWaiting()
{
    if (!m_TouchScript->isWaiting())
        return false;
    {
        std::lock_guard<std::mutex> lock(gConsoleWatch.mutex);
        if (gConsoleWatch.seen)
        {
            gConsoleWatch.text.clear();
            m_TouchScript->endWait();
            m_WaitStart = -1.0;
            if (!ShellApplication::shared()->options().window)
                m_DisplayLink->setPacing(ShellDisplayLink::Pacing::kUnpaced);
            return false;
        }
    }
    // The limit counts the player's clock, as the game's own time-outs do: a machine too busy to
    // keep the frames' pace must not end a wait before the game had the time to end it itself.
    ++m_WaitFrames;
    const double limit = ShellApplication::shared()->options().waitLimit;
    if (PlatformRealtimeSinceStartup() - m_WaitStart > limit && !m_ScriptFailed)
    {
        ErrorString(FormatString("Touch script: no log line contained \"%s\" within the wait limit of %g s (%d frames)",
                                 m_TouchScript->waitText().c_str(), limit, m_WaitFrames));
        m_ScriptFailed = true;
        ShellTerminateApplication();
    }
    return true;
}

void KorvaAppController::applyScriptCommand(const TouchScriptEvent& event)
{
    switch (event.kind)
    {
    case TouchScriptEventKind::kBackground:
        m_BackgroundFrames = event.count;
        ShellApplication::shared()->enterBackground();
        break;
    case TouchScriptEventKind::kKey:
        PlatformReceiveKey(event.key, event.down, event.character, event.modifiers);
        break;
    case TouchScriptEventKind::kScreenshot:
        ShellFrameCapture::instance().requestShot(event.text);
        PlatformLayoutDumpShot(event.text.c_str());
        break;
    case TouchScriptEventKind::kQuit:
        m_QuitAfterFrame = true;
        break;
    case TouchScriptEventKind::kContextLoss:
        if (DisplayConnection* main = DisplayManager::Instance().mainDisplay(); main != nullptr && main->replaceContext())
        {
            PlatformGraphicsContextReplaced();
            ConsolePrintf("Touch script: the GL context was lost and made again\n");
        }
        else
            ErrorString("Touch script: no new GL context could be made; the old one is kept");
        break;
    default:
        break;
    }
}

void KorvaAppController::pointerTouch(int phase, float x, float y, int windowWidth, int windowHeight)
{
    // A release or a drag whose press the engine never saw (before start, or while paused) is
    // not a touch.
    if (_korvaView == nullptr || m_Paused || windowWidth < 1 || windowHeight < 1 || (phase != 0 && !m_Pointer.down))
        return;
    const ShellRect bounds = _korvaView->bounds();
    sendPointerTouch(phase, x * bounds.width / float(windowWidth), y * bounds.height / float(windowHeight),
                     ShellRunLoop::now());
}

void KorvaAppController::sendPointerTouch(int phase, float viewX, float viewY, double time)
{
    const ShellRect bounds = _korvaView->bounds();
    const bool began = phase == 0;
    const PlatformTouch touch{&m_Pointer, phase, viewX, viewY, began ? viewX : m_Pointer.x,
                              began ? viewY : m_Pointer.y, bounds.width, bounds.height, 1, time};
    const void* identity = touch.identity;
    if (!DeliverToTouchCatcher(phase >= 3))
        PlatformReceiveTouches(&touch, 1, &identity, 1);
    m_Pointer.down = phase < 3;
    m_Pointer.x = viewX;
    m_Pointer.y = viewY;
}

std::unique_ptr<ShellView> KorvaAppController::initKorvaViewImpl()
{
    return std::make_unique<KorvaView>(ShellScreen::mainScreen().bounds());
}

std::unique_ptr<ShellView> KorvaAppController::initKorvaView()
{
    std::unique_ptr<ShellView> view = initKorvaViewImpl();
    _korvaView = dynamic_cast<KorvaView*>(view.get());
    view->setContentScaleFactor(ShellScreen::mainScreen().scale());
    view->setAutoresizingMask(kFlexibleSize);
    return view;
}

void KorvaAppController::createViewHierarchyImpl()
{
    _rootView = _korvaView;
    auto controller = std::make_unique<KorvaDefaultViewController>();
    controller->assignKorvaView(_korvaView);
    _rootController = std::move(controller);
}

void KorvaAppController::createViewHierarchy()
{
    createViewHierarchyImpl();
    ShellAssert(_rootView != nullptr, "createViewHierarchyImpl must assign _rootView");
    ShellAssert(_rootController != nullptr, "createViewHierarchyImpl must assign _rootController");
    _rootView->setContentScaleFactor(ShellScreen::mainScreen().scale());
    _rootView->setAutoresizingMask(kFlexibleSize);
    _rootController->wantsFullScreenLayout = true;
    _rootController->setView(_rootView);
}

void KorvaAppController::showGameUI(ShellWindow& window)
{
    window.addSubview(*_rootView);
    window.setRootViewController(_rootController.get());
    window.bringSubviewToFront(*_rootView);
}

void KorvaAppController::onForcedOrientation(int orientation)
{
    _korvaView->willRotateTo(orientation);
    _rootView->setRotation(RootViewRotation(orientation));
    _rootView->setFrame(BoundsForOrientation(orientation));
    _rootView->layoutSubviews();
    _korvaView->didRotate();
}

void KorvaAppController::applicationDidBecomeActive(ShellApplication&)
{
    PrintLifeCycle("-> applicationDidBecomeActive()");
    if (m_Paused)
        PlatformSetPaused(false);
    m_Paused = false;
}

void KorvaAppController::applicationWillResignActive(ShellApplication&)
{
    PrintLifeCycle("-> applicationWillResignActive()");
    // A press held while the application goes inactive ends as canceled; its release comes
    // to a paused engine.
    if (m_Pointer.down)
        sendPointerTouch(4, m_Pointer.x, m_Pointer.y, ShellRunLoop::now());
    // A full-screen movie stops with the application's activity. It goes first: its end
    // resumes the player it had paused, which must not undo the pause of an inactive application.
    MoviePlayerContext::StopCurrent();
    // A run ended before the deferred engine start has no engine to pause.
    if (m_EngineInitialized)
        PlatformSetPaused(true);
    m_Paused = true;
}

void KorvaAppController::applicationDidEnterBackground(ShellApplication&)
{
    PrintLifeCycle("-> applicationDidEnterBackground()");
}

void KorvaAppController::applicationWillEnterForeground(ShellApplication&)
{
    PrintLifeCycle("-> applicationWillEnterForeground()");
    if (_korvaView && m_GraphicsReady)
        _korvaView->recreateGLESSurfaceIfNeeded();
}

void KorvaAppController::applicationWillTerminate(ShellApplication&)
{
    PrintLifeCycle("-> applicationWillTerminate()");
    if (m_EngineInitialized)
        PlatformTerminate();
}

ShellViewController* ShellRootViewController()
{
    KorvaAppController* controller = KorvaAppController::current();
    return controller ? controller->rootViewController() : nullptr;
}

KorvaView* ShellMainView()
{
    KorvaAppController* controller = KorvaAppController::current();
    return controller ? controller->korvaView() : nullptr;
}

ShellView* FindGLView()
{
    return FindGLSubview(ShellWindow::keyWindow());
}

void ShellSetTargetFrameRate(int targetFrameRate)
{
    KorvaAppController* controller = KorvaAppController::current();
    if (controller && controller->displayLink())
        controller->displayLink()->setFrameInterval(DisplayLinkIntervalForRate(targetFrameRate));
}

void ShellTerminateApplication()
{
    if (ShellApplication* application = ShellApplication::shared())
        application->terminate();
}

void AbortOnUnhandledException()
{
    __builtin_trap();
}
