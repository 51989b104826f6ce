/*
 * Builds what each screen draws into and moves finished frames to it. A connection grows in steps:
 * createView gives the layer, createContext the context, and recreateSurface needs both before it
 * compares the wanted sizes and formats with those in place and remakes what differs. The engine
 * names a display by its ShellScreen pointer, and its first size or buffer query makes a missing
 * view and surface. Other displays share the main display's context if it exists when theirs is
 * made, so the main one comes first. Their resolution requests wait for present.
 */
#include "Classes/Korva/DisplayManager.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>

#include "Classes/Korva/CVTextureCache.h"
#include "Classes/KorvaAppController.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/FrameCapture.h"
#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Utilities/Log.h"

namespace
{
std::unique_ptr<DisplayManager> gDisplayManager;

KorvaAppController& Controller()
{
    KorvaAppController* controller = KorvaAppController::current();
    ShellAssert(controller != nullptr, "The display manager needs the application controller");
    return *controller;
}

bool DescribeMainDisplayContext(int& apiLevel, int& width, int& height)
{
    return MakeMainDisplayContext(&width, &height, &apiLevel);
}

void DiscardAttachments(unsigned framebuffer, int count, const GLenum* attachments)
{
    static const auto discard =
        reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(eglGetProcAddress("glDiscardFramebufferEXT"));
    if (discard == nullptr)
        return;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GLES_CHK(discard(GL_FRAMEBUFFER, count, attachments));
}

DisplayConnection* ConnectionOf(void* display)
{
    return DisplayManager::Instance().display(static_cast<ShellScreen*>(display));
}

// A display's view and surface, made when an engine query finds them missing.
DisplayConnection* PrepareDisplaySurface(void* display)
{
    DisplayConnection* connection = ConnectionOf(display);
    if (connection == nullptr)
        return nullptr;
    if (!connection->view)
        connection->createView(true, true);
    if (!HasSystemFramebuffer(connection->surface))
    {
        connection->recreateSurface(GetUse32BitDisplayBuffer(), GetUse24BitDepthBuffer());
        // Building the surface binds framebuffers, so the main context and its drawing framebuffer
        // are put back before the engine goes on.
        KorvaRenderingSurface& main = MainDisplaySurface();
        ShellGLESContext::setCurrentContext(main.context);
        BindSurfaceDrawFramebuffer(main);
    }
    return connection;
}
}

// KorvaView ------------------------------------------------------------------------------------

KorvaView::KorvaView(const ShellRect& frame) : GLView(frame), _surfaceSize(frame.size())
{
    multipleTouchEnabled = true;
    exclusiveTouch = true;
}

void KorvaView::layoutSubviews()
{
    // Just notes the change: the surface is remade later by recreateGLESSurfaceIfNeeded or
    // didRotate, which read the flag.
    if (bounds().size() != _surfaceSize)
    {
        _surfaceSize = bounds().size();
        _recreateView = true;
    }
}

void KorvaView::recreateGLESSurfaceIfNeeded()
{
    int requestedW = 0, requestedH = 0;
    GetCurrentScreenSize(&requestedW, &requestedH);
    const KorvaRenderingSurface& surface = MainDisplaySurface();
    // The requested size is compared with the target size, so a view that changed while the
    // request stayed the same shows up through _recreateView instead.
    const bool unchanged = surface.use32bitColor == GetUse32BitDisplayBuffer() &&
                           surface.use24bitDepth == GetUse24BitDepthBuffer() &&
                           int(surface.targetW) == requestedW && int(surface.targetH) == requestedH;
    if (!unchanged || _recreateView)
        recreateGLESSurface();
}

void KorvaView::recreateGLESSurface()
{
    KorvaAppController& controller = Controller();
    if (controller.isGraphicsReady())
    {
        int requestedW = 0, requestedH = 0;
        GetCurrentScreenSize(&requestedW, &requestedH);
        DisplayConnection& main = *DisplayManager::Instance().mainDisplay();
        main.recreateSurface(GetUse32BitDisplayBuffer(), GetUse24BitDepthBuffer(), 0, requestedW, requestedH);
        if (controller.isEngineStarted())
        {
            // The flag keeps PresentMainDisplayIfActive from showing this frame: it is drawn into
            // the new buffers and finished, then normal presenting resumes.
            controller.setRecreatingSurface(true);
            BindSurfaceDrawFramebuffer(main.surface);
            PlatformPlayerLoopStep();
            PlatformFinishRendering();
            controller.setRecreatingSurface(false);
        }
    }
    _recreateView = false;
}

void KorvaView::willRotateTo(int orientation)
{
    _curOrientation = orientation;
    PlatformSetScreenOrientation(orientation);
    SetCurrentOrientation(orientation);
}

void KorvaView::didRotate()
{
    // Without a started engine there is no frame to draw; the surface follows at engine start.
    if (!_recreateView || !Controller().isEngineStarted())
        return;
    recreateGLESSurface();
    // The frame drawn inside recreateGLESSurface was held back, so a second step runs with the
    // flag off and can be presented.
    PlatformPlayerLoopStep();
}

// DisplayConnection ----------------------------------------------------------------------------

DisplayConnection::DisplayConnection(ShellScreen& displayScreen)
    : screen(&displayScreen),
      screenSize{displayScreen.bounds().width * displayScreen.scale(),
                 displayScreen.bounds().height * displayScreen.scale()}
{
}

namespace
{
// Cameras that render into the display's buffers let go of their records before those are freed
// (a drawable of framebuffer 0 has records too).
void ReleaseCamerasOfSurface(const KorvaRenderingSurface& surface)
{
    if (surface.korvaColorBuffer != nullptr || surface.korvaDepthBuffer != nullptr)
        PlatformReleaseDisplayCameras(surface.korvaColorBuffer, surface.korvaDepthBuffer);
}
}

DisplayConnection::~DisplayConnection()
{
    // The order matters: cameras and engine buffers go while the surface still names them, GL
    // objects while their context exists, and the drawable before the view that owns the layer.
    // Clearing the surface drops its plain pointer to the layer before the view is freed.
    ReleaseCamerasOfSurface(surface);
    DestroyRenderingSurfaceCompletely(surface);
    m_Context.reset();
    surface = KorvaRenderingSurface();
    view.reset();
    window.reset();
}

ShellSize DisplayConnection::layerPixelSize() const
{
    const ShellRect bounds = view ? view->bounds() : screen->bounds();
    // Rounding comes before scaling: 320.4 points at scale 2 give 640 pixels, where scaling first
    // would give 640.8.
    return ShellSize{std::round(bounds.width) * screen->scale(), std::round(bounds.height) * screen->scale()};
}

void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (view)
        return;
    window = std::make_unique<ShellWindow>(screen->bounds());
    window->setScreen(screen);
    if (screen == &ShellScreen::mainScreen())
    {
        view = Controller().initKorvaView();
        // StartMainDisplayGraphics relies on this type when it casts the main view with
        // static_cast.
        ShellAssert(dynamic_cast<KorvaView*>(view.get()) != nullptr, "You MUST use KorvaView subclass as korva view");
    }
    else
    {
        view = useForRendering ? std::make_unique<GLView>(screen->bounds()) : std::make_unique<ShellView>(screen->bounds());
        view->setContentScaleFactor(screen->scale());
    }
    surface.layer = view->glLayer();
    if (showRightAway)
    {
        window->addSubview(*view);
        window->makeKeyAndVisible();
    }
    screenSize = layerPixelSize();
}

void DisplayConnection::createContext(ShellGLESContext* shareWith)
{
    if (surface.context)
        return;
    // A shared context takes its partner's API level. Alone, level 2 is tried first, and level 1
    // when 2 is not allowed or cannot be made.
    if (shareWith)
        m_Context = ShellGLESContext::create(shareWith->apiLevel(), shareWith);
    else
        for (int apiLevel : {2, 1})
            if (IsGlesApiAllowed(apiLevel) && (m_Context = ShellGLESContext::create(apiLevel, nullptr)))
                break;
    if (!m_Context)
        ErrorString("Could not create an OpenGL ES context for the display");
    // m_Context owns the context and the surface borrows it; after a failure this is null, and
    // recreateSurface stops there.
    surface.context = m_Context.get();
}

void DisplayConnection::recreateSurface(bool use32bitColor, bool use24bitDepth, int msaaSampleCount, int renderW,
                                        int renderH)
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    createContext(main && main != this ? main->surface.context : nullptr);
    if (surface.context == nullptr || surface.layer == nullptr)
        return;
    GLESContextScope scope(surface.context);

    screenSize = layerPixelSize();
    const unsigned newW = unsigned(screenSize.width), newH = unsigned(screenSize.height);
    const bool sizeChanged = newW != surface.systemW || newH != surface.systemH;
    // These comparisons read the old sizes, so they must run before the fields below are
    // overwritten. With no size asked for, a target that differed from the layer counts as
    // changed: 320 wide on a 640 layer, called with -1, goes back to 640.
    const bool targetChanged = (renderW > 0 ? unsigned(renderW) != surface.targetW : surface.targetW != surface.systemW) ||
                               (renderH > 0 ? unsigned(renderH) != surface.targetH : surface.targetH != surface.systemH);
    const bool colorChanged = use32bitColor != surface.use32bitColor;
    const bool depthChanged = use24bitDepth != surface.use24bitDepth;
    const bool layoutChanged = sizeChanged || targetChanged;
    const bool recreateDepth = layoutChanged || depthChanged;
    const bool recreateTargets = layoutChanged || colorChanged;
    // The drawable carries the depth buffer here, so the depth choice also remakes it.
    const bool recreateSystem = !HasSystemFramebuffer(surface) || sizeChanged || colorChanged || depthChanged;

    surface.use32bitColor = use32bitColor;
    surface.use24bitDepth = use24bitDepth;
    surface.systemW = newW;
    surface.systemH = newH;
    surface.targetW = renderW > 0 ? unsigned(renderW) : newW;
    surface.targetH = renderH > 0 ? unsigned(renderH) : newH;
    // No multisampled display framebuffer here: the sample count asked for is not kept.
    surface.msaaSamples = 0;

    if (recreateSystem)
        CreateSystemRenderingSurface(surface);
    // Target before depth, since the depth step attaches to targetFB and makes no buffer when that
    // is 0; engine buffers last, since they take the names made by the steps above.
    if (recreateTargets)
        CreateRenderingSurface(surface);
    if (recreateDepth)
        CreateSharedDepthbuffer(surface);
    if (recreateSystem || recreateTargets || recreateDepth)
        CreateKorvaRenderingSurfaces(surface);
}

bool DisplayConnection::replaceContext()
{
    if (!m_Context)
        return false;
    // Made first, so that a failure leaves the old context and surface untouched.
    std::unique_ptr<ShellGLESContext> fresh = ShellGLESContext::create(m_Context->apiLevel(), nullptr);
    if (!fresh)
        return false;
    // A side equal to the layer's is passed on as -1, so it keeps following the layer; a target of
    // 320 on a 640 layer is asked for again as 320.
    const int renderW = surface.targetW != surface.systemW ? int(surface.targetW) : -1;
    const int renderH = surface.targetH != surface.systemH ? int(surface.targetH) : -1;
    ReleaseCamerasOfSurface(surface);
    // The GL objects are deleted in the old context, which is then made not current before the
    // assignment below destroys it.
    DestroyRenderingSurfaceCompletely(surface);
    ShellGLESContext::setCurrentContext(nullptr);
    m_Context = std::move(fresh);
    surface.context = m_Context.get();
    // Every part of the surface is made again.
    surface.systemW = surface.systemH = 0;
    // The zeroed sizes differ from a layer that has any size, so the layout counts as changed, and
    // that alone selects the drawable, target, depth and engine buffers.
    recreateSurface(surface.use32bitColor, surface.use24bitDepth, 0, renderW, renderH);
    ShellGLESContext::setCurrentContext(surface.context);
    BindSurfaceDrawFramebuffer(surface);
    return true;
}

void DisplayConnection::present()
{
    if (surface.context == nullptr)
        return;
    {
        GLESContextScope scope(surface.context);
        if (surface.allowScreenshot && PlatformIsScreenshotPending())
        {
            BindSurfaceDrawFramebuffer(surface);
            PlatformCaptureScreenshot();
        }
    }
    // A texture exists when the target size differs from the layer's: a 320x480 target is
    // stretched here to a 640x960 layer. With equal sizes the frame is already in the system
    // framebuffer.
    if (surface.targetColorRT)
    {
        GLESContextScope scope(MainDisplaySurface().context);
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        BlitLowerResTarget(surface.targetColorRT, surface.targetW, surface.targetH, surface.systemW, surface.systemH);
    }
    GLESContextScope scope(surface.context);
    ShellFrameCapture& capture = ShellFrameCapture::instance();
    // Read after the blit, for the full-size picture, and before the present, after which the
    // buffer's contents may be undefined.
    if (capture.wantsFrame() && this == DisplayManager::Instance().mainDisplay())
    {
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        capture.captureBoundFramebuffer(int(surface.systemW), int(surface.systemH));
    }
    // Contents that are not read again need not be written back to memory. The target's colour can
    // go because it has been blitted; the system colour stays off the list because it is about to
    // be shown. For framebuffer 0 the extension expects GL_DEPTH_EXT and GL_STENCIL_EXT, not
    // attachment names.
    if (GetGLESCapabilities().discardSupported)
    {
        if (surface.targetFB)
        {
            const GLenum targetAttachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            DiscardAttachments(surface.targetFB, 3, targetAttachments);
        }
        const GLenum systemAttachments[] = {GL_DEPTH_EXT, GL_STENCIL_EXT};
        DiscardAttachments(surface.systemFB, 2, systemAttachments);
    }
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
    surface.context->presentRenderbuffer();

    // Remade after the present, so the frame drawn at the old size is shown first. The size in
    // force is then stored: a request of -1 by -1 on a 640x960 layer reads 640 by 960 afterwards.
    if (needRecreateSurface)
    {
        recreateSurface(surface.use32bitColor, surface.use24bitDepth, surface.msaaSamples,
                        int(requestedRenderingSize.width), int(requestedRenderingSize.height));
        needRecreateSurface = false;
        requestedRenderingSize = ShellSize{float(surface.targetW), float(surface.targetH)};
    }
}

void DisplayConnection::requestRenderingResolution(float width, float height)
{
    requestedRenderingSize = ShellSize{width, height};
    needRecreateSurface = true;
}

// DisplayManager -------------------------------------------------------------------------------

DisplayManager::DisplayManager()
{
    // Nothing in this constructor may call Instance(): gDisplayManager is null until it returns,
    // so a second manager would be built inside the first.
    for (ShellScreen* screen : ShellScreen::screens())
        registerScreen(*screen);
    if (displayConnection.empty())
        registerScreen(ShellScreen::mainScreen());
    m_MainDisplay = display(&ShellScreen::mainScreen());
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    platform.describeContext = DescribeMainDisplayContext;
    platform.presentDisplayFrame = PlatformPresentFrame;
    platform.videoTextureCache = VideoTextureCacheEntries{&TextureCacheUsable, &CreateVideoTextureCache,
                                                          &FlushVideoTextureCache, &CreateVideoTexture,
                                                          &VideoTextureName};
}

DisplayManager::~DisplayManager()
{
    // The context hook leads back to the manager, so the hooks are taken out before the
    // connections go. During Shutdown gDisplayManager is already empty, and a call to Instance()
    // from here on would build a new manager.
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    platform.describeContext = nullptr;
    platform.presentDisplayFrame = nullptr;
    platform.videoTextureCache = VideoTextureCacheEntries{};
    // Other displays share the main context: they go first.
    for (auto it = displayConnection.rbegin(); it != displayConnection.rend(); ++it)
        it->second.reset();
}

DisplayManager& DisplayManager::Initialize()
{
    ShellAssert(gDisplayManager == nullptr, "[DisplayManager Initialize] called after creating handler");
    gDisplayManager.reset(new DisplayManager());
    return *gDisplayManager;
}

DisplayManager& DisplayManager::Instance()
{
    if (gDisplayManager == nullptr)
        gDisplayManager.reset(new DisplayManager());
    return *gDisplayManager;
}

void DisplayManager::Shutdown()
{
    gDisplayManager.reset();
}

void DisplayManager::registerScreen(ShellScreen& screen)
{
    // Register a screen once: display() returns the first match, so a second connection for it
    // would be presented but not found by lookup.
    displayConnection.emplace_back(&screen, std::make_unique<DisplayConnection>(screen));
}

DisplayConnection* DisplayManager::display(const ShellScreen* screen) const
{
    for (const auto& [registered, connection] : displayConnection)
        if (registered == screen)
            return connection.get();
    return nullptr;
}

void DisplayManager::updateDisplayListInKorva()
{
    PlatformUpdateDisplayList();
}

void DisplayManager::presentAll()
{
    for (const auto& entry : displayConnection)
        entry.second->present();
}

void DisplayManager::presentAllButMain()
{
    for (const auto& entry : displayConnection)
        if (entry.second.get() != m_MainDisplay)
            entry.second->present();
}

KorvaRenderingSurface& MainDisplaySurface()
{
    return DisplayManager::Instance().mainDisplay()->surface;
}

// Entry points for the engine ------------------------------------------------------------------

bool MakeMainDisplayContext(int* width, int* height, int* apiLevel)
{
    DisplayConnection& main = *DisplayManager::Instance().mainDisplay();
    main.createContext(nullptr);
    if (main.surface.context == nullptr)
        return false;

    float renderW = main.screenSize.width, renderH = main.screenSize.height;
    const int generation = PlatformGetDeviceGeneration();
    float scale = 1.0f;
    // Values 5 to 7 set the size outright, 3 and 4 scale the screen by device generation, and
    // others take the full screen. With value 3 and generation 7 a 1536x2048 screen gives
    // 768x1024; a factor of 0.75 turns 750 into 562.5, which the int cast cuts to 562.
    switch (GetTargetResolution())
    {
    case 5: renderW = 320.0f, renderH = 480.0f; break;
    case 6: renderW = 640.0f, renderH = 960.0f; break;
    case 7: renderW = 768.0f, renderH = 1024.0f; break;
    case 3: scale = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f; break;
    case 4: scale = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f; break;
    default: break;
    }
    *width = int(renderW * scale);
    *height = int(renderH * scale);
    *apiLevel = main.surface.context->apiLevel();
    ShellGLESContext::setCurrentContext(main.surface.context);
    return true;
}

void StartMainDisplayGraphics(int width, int height)
{
    // The steps lean on each other: the depth format choice reads the probed extensions,
    // recreateGLESSurface skips the rebuild until graphics are marked ready, and the viewport uses
    // the target size the rebuild settled. The main view must exist by now, since nothing here
    // creates it.
    ProbeGLESExtensions();
    Controller().setGraphicsReady();
    DisplayConnection& main = *DisplayManager::Instance().mainDisplay();
    static_cast<KorvaView&>(*main.view).recreateGLESSurface();
    main.surface.allowScreenshot = true;
    BindSurfaceDrawFramebuffer(main.surface);
    GLES_CHK(glViewport(0, 0, main.surface.targetW, main.surface.targetH));
}

void PresentMainDisplayIfActive()
{
    const KorvaAppController& controller = Controller();
    if (!controller.isPaused() && !controller.isRecreatingSurface())
        DisplayManager::Instance().mainDisplay()->present();
}

bool MainContextIsGLES2()
{
    const ShellGLESContext* context = MainDisplaySurface().context;
    return context && context->apiLevel() == 2;
}

int ShellDisplayCount()
{
    return DisplayManager::Instance().displayCount();
}

void* ShellDisplayAt(int index)
{
    const auto& connections = DisplayManager::Instance().displayConnection;
    // The ShellScreen pointer is the handle that the other entry points cast back, so callers must
    // pass it on unchanged.
    return index >= 0 && index < int(connections.size()) ? connections[index].first : nullptr;
}

bool DisplayIsAvailable(void* display)
{
    return DisplayManager::Instance().displayAvailable(static_cast<ShellScreen*>(display));
}

void QueryDisplaySystemSize(void* display, int* width, int* height)
{
    // Asking the size can create the view and surface. The answer is the layer's size, even when
    // the display draws into a smaller target.
    const DisplayConnection* connection = PrepareDisplaySurface(display);
    *width = connection ? int(connection->surface.systemW) : 0;
    *height = connection ? int(connection->surface.systemH) : 0;
}

void QueryDisplayEngineBuffers(void* display, void** colorBuffer, void** depthBuffer)
{
    const DisplayConnection* connection = PrepareDisplaySurface(display);
    if (colorBuffer)
        *colorBuffer = connection ? connection->surface.korvaColorBuffer : nullptr;
    if (depthBuffer)
        *depthBuffer = connection ? connection->surface.korvaDepthBuffer : nullptr;
}

bool IsDisplayEngineBuffer(void* buffer)
{
    // A connection with no surface yet holds null buffers, which a null argument would match.
    if (buffer == nullptr)
        return false;
    for (const auto& [screen, connection] : DisplayManager::Instance().displayConnection)
        if (connection != nullptr &&
            (connection->surface.korvaColorBuffer == buffer || connection->surface.korvaDepthBuffer == buffer))
            return true;
    return false;
}

void RequestDisplayRenderSize(void* display, int width, int height)
{
    DisplayConnection* connection = PrepareDisplaySurface(display);
    if (connection == nullptr)
        return;
    if (connection == DisplayManager::Instance().mainDisplay())
        PlatformRequestResolution(unsigned(width), unsigned(height));
    else
        connection->requestRenderingResolution(float(width), float(height));
}
