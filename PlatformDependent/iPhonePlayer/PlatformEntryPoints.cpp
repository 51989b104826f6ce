// The engine's side of the shell boundary (PlatformEntryPoints.h): start-up, the per-frame steps,
// pause and termination, and the settings the shell sizes its drawing surface by.
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/AdvertisingServices.h"
#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/NotificationServices.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUILayoutRecord.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/SystemInfo.h"

namespace
{
int gScreenWidth = 0;
int gScreenHeight = 0;
bool gLogTouches = false;       // the engine flag "-logtouches": each frame's touches on the console
// Set once the player has been cleaned up: what the shell calls on its way out finds no engine.
bool gEngineTerminated = false;

// The engine flag "-logframetime": the mean time from one player-loop step to the next, from the
// second step to the last, printed when the player terminates.
struct FrameTimeLog
{
    bool enabled = false;
    int steps = 0;
    double firstStepStart = 0;
    double lastStepStart = 0;
};
FrameTimeLog gFrameTimeLog;

// The shell's context description, watched for the size of the main render surface.
bool (*gShellDescribeContext)(int&, int&, int&) = nullptr;
bool DescribeAndRecordScreen(int& apiLevel, int& width, int& height)
{
    const bool described = gShellDescribeContext(apiLevel, width, height);
    if (described)
    {
        gScreenWidth = width;
        gScreenHeight = height;
    }
    return described;
}

[[noreturn]] void FailStartup(const char* message)
{
    printf("%s", message);
    fflush(stdout);
    exit(1);
}

bool CreateMainGfxDevice()
{
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    gShellDescribeContext = platform.describeContext;
    if (gShellDescribeContext == nullptr)
        return false;
    platform.describeContext = DescribeAndRecordScreen;
    const bool created = InitializeGfxDevice();
    platform.describeContext = gShellDescribeContext;
    return created;
}

// The one texture that hands the shell's lower-resolution target to the engine's blit: made on
// first use and kept for the run, its device ID mapped onto the shell's GL texture.
int gLowerResBlitTexture = 0;
Texture2D* LowerResBlitTexture(unsigned glTexture, int width, int height)
{
    Texture2D* blit = PPtr<Texture2D>::FromInstanceID(gLowerResBlitTexture).Get();
    if (blit == nullptr)
    {
        blit = static_cast<Texture2D*>(
            Object::CreateInstanceOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
        blit->ResetToDefaults();
        blit->SetHideFlags(13);
        blit->SetName("LowerResBlitTexture");
        blit->AwakeFromLoad(kDefaultAwakeFromLoad);
        gLowerResBlitTexture = blit->GetInstanceID();
    }
    if (blit->GetDataWidth() != width || blit->GetDataHeight() != height ||
        TextureIDMap::QueryNativeTexture(blit->GetTextureID()) == 0)
    {
        if (!blit->InitTexture(width, height, kTexFormatRGBA32, 0, 1, intptr_t(glTexture)))
            return nullptr;
    }
    else
        GetGfxDevice().UpdateExternalTextureFromNative(blit->GetTextureID(), intptr_t(glTexture));
    blit->SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return blit;
}

GfxDeviceGLES20* GetGLES20DeviceIfCreated()
{
    if (!IsGfxDeviceCreated() || GetGfxDevice().GetRenderer() != kGfxRendererOpenGLES20)
        return nullptr;
    return static_cast<GfxDeviceGLES20*>(&GetGfxDevice());
}
}

int PlatformProcessCommandLine(int argc, char** argv)
{
    EngineStaticInitialize();
    SetCommandLineArguments(argc, argv);
    return 1;
}

void PlatformRegisterManagedModules()
{
    // The runtime compiles just in time and loads the data folder's assemblies at engine start,
    // and plugins bind to the player's exported symbols: there is nothing to register up front.
}

void PlatformInitEngine(const char* bundlePath, const char* dataPath)
{
    const std::string managedPath = JoinPath(dataPath, "Managed");
    SetRegisterEngineInternalCalls(&RegisterEngineInternalCalls);
    SetSavePreferencesFunction([] { PlayerPrefs::Save(); });
    if (!InitializeScriptingRuntime(std::vector<std::string>{managedPath}, managedPath))
        FailStartup("   mono intialization failed\n");
    if (!PlayerInitEngineNoGraphics(dataPath, bundlePath))
        FailStartup("   engine intialization failed\n");
    // Without the engine module no script can run: that is a failed managed start-up (checked
    // once the data folder is known to hold a game).
    const std::string engineModule = JoinPath(managedPath, "KorvaEngine.dll");
    if (!FileExists(engineModule))
    {
        printf("The engine module %s was not found\n", engineModule.c_str());
        FailStartup("   mono intialization failed\n");
    }
    ScreenManagerIPhone& screen = GetScreenManager();
    screen.SetAutorotationChangedCallback(&MarkAutorotationChanged);
    if (const PlayerSettings* settings = GetPlayerSettingsIfExists())
    {
        screen.SetAllowedOrientation(1, settings->allowedAutorotateToPortrait);
        screen.SetAllowedOrientation(2, settings->allowedAutorotateToPortraitUpsideDown);
        screen.SetAllowedOrientation(8, settings->allowedAutorotateToLandscapeRight);
        screen.SetAllowedOrientation(4, settings->allowedAutorotateToLandscapeLeft);
        screen.SetRequestedOrientation(RequestedOrientationFromDefault(settings->defaultScreenOrientation));
        SetAccelerometerFrequency(settings->accelerometerFrequency);
    }
    if (!CreateMainGfxDevice())
        FailStartup("   gfx device intialization failed\n");
    ScreenManagerIPhone::Hooks hooks = GetScreenManager().GetHooks();
    hooks.setWindowRect = [](int x, int y, int width, int height) {
        GetRenderManager().SetWindowRect(Rectf(float(x), float(y), float(width), float(height)));
        if (IsGfxDeviceCreated())
            GetGfxDevice().SetScreenSize(width, height);
    };
    hooks.queryDisplaySize = &QueryDisplaySystemSize;
    hooks.queryDisplayBuffers = &QueryDisplayEngineBuffers;
    hooks.isDisplayBuffer = &IsDisplayEngineBuffer;
    hooks.requestDisplayRenderSize = &RequestDisplayRenderSize;
    GetScreenManager().SetHooks(hooks);
    GetScreenManager().SetScreenSize(gScreenWidth, gScreenHeight);
    StartMainDisplayGraphics(gScreenWidth, gScreenHeight);
    if (!PlayerInitEngineGraphics())
        FailStartup("   gfx intialization failed\n");
    // The module is there but did not load (reported by the manager).
    const MonoManager* manager = GetMonoManagerIfExists();
    if (manager != nullptr && manager->GetAssemblyImage(MonoManager::kEngineAssemblySlot) == nullptr)
        FailStartup("   mono intialization failed\n");
    SetTargetFrameRateChangedCallback(&ShellSetTargetFrameRate);
    gLogTouches = HasCommandLineFlag("logtouches");
    gFrameTimeLog = FrameTimeLog();
    gFrameTimeLog.enabled = HasCommandLineFlag("logframetime");
    StartMotionSensors();
    ResetTouches();
}

void PlatformUpdateDisplayList()
{
    // Looking the class up is a call into the runtime too: an unattached thread makes none.
    if (!IsThreadAttachedToScriptingRuntime())
    {
        ErrorString("Thread is not attached to scripting runtime");
        return;
    }
    MonoMethod* method = nullptr;
    if (MonoClass* display = FindEngineClass("Display", true))
        method = mono_class_get_method_from_name(display, "RecreateDisplays", 1);
    if (method == nullptr)
        return;
    std::vector<void*> displays;
    for (int i = 0; i < ShellDisplayCount(); ++i)
    {
        if (DisplayIsAvailable(ShellDisplayAt(i)))
            displays.push_back(ShellDisplayAt(i));
    }
    MonoArray* handles = mono_array_new(mono_domain_get(), mono_get_intptr_class(), displays.size());
    for (size_t i = 0; i < displays.size(); ++i)
        mono_array_set(handles, void*, i, displays[i]);
    void* arguments[] = {handles};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogManagedException(exception);
}

void SetMainScreenScale(float scale)
{
    GetScreenManager().SetContentScale(scale);
}

void PlatformGraphicsContextReplaced()
{
    if (IsGfxDeviceCreated())
        GetGfxDevice().ReleaseAllResources();
}

void PlatformSetFrameRate(int framesPerSecond)
{
    GetTimeManager().SetSteppedRealTime(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0);
}

double PlatformRealtimeSinceStartup()
{
    return GetTimeManager().GetRealtimeSinceStartup();
}

void PlatformLoadFirstLevel()
{
    PlayerLoadFirstLevel();
    if (IsGfxDeviceCreated())
        GetGfxDevice().BeginFrameStats();
}

int GetDisplayLinkFrameRate()
{
    const int target = GetTargetFrameRate();
    if (target <= 0)
        return 30;
    return target > 60 ? 60 : target;
}

void PlatformInputStep()
{
    if (gEngineTerminated || GetPlayerPauseState() != kPlayerRunning)
        return;
    ReadMotionSensors();
    UpdateTouchSlots();
    if (!gLogTouches)
        return;
    Touch touch{};
    for (int i = 0; CopyVisibleTouch(i, touch); ++i)
        ConsolePrintf("touch frame %u finger %d phase %d at %g %g\n", GetTouchFrame(), touch.fingerId, touch.phase,
                      touch.position[0], touch.position[1]);
}

void PlatformLayoutDumpShot(const char* shotPath)
{
    if (gEngineTerminated || shotPath == nullptr || !GUILayoutRecord::Requested())
        return;
    // The widget kit's dump object writes its widgets after this frame's late update, as they are
    // drawn; the GUI's controls are recorded while they draw, and written after the frame.
    GUILayoutRecord::Get().BeginShot(shotPath);
    PlatformSendMessage(kLayoutDumpObjectName, "DumpLayout", GUILayoutRecord::DumpPath(shotPath, ".widgets.json").c_str());
}

void PlatformPlayerLoopStep()
{
    if (gEngineTerminated || GetPlayerPauseState() != kPlayerRunning)
        return;
    if (gFrameTimeLog.enabled)
    {
        // The first step loads and warms up; the frames are timed from the second on.
        const double now = GetTimeSinceStartup();
        if (++gFrameTimeLog.steps == 2)
            gFrameTimeLog.firstStepStart = now;
        gFrameTimeLog.lastStepStart = now;
    }
    PlayerLoop(nullptr, true, nullptr);
    GUILayoutRecord::Get().FinishShot();
    InputManager* input = GetInputManagerIfExists();
    if (input != nullptr && input->ShouldQuit())
    {
        // The game sees its quit at once, as it asked; the shell then ends its run loop and frees
        // its own objects on the normal way out, which ends the process with status 0.
        PlatformTerminate();
        ShellTerminateApplication();
    }
}

void PlatformSetPaused(bool paused)
{
    if (gEngineTerminated)
        return;
    PlayerPause(paused);
    PlayerPrefs::Save();
}

void PlatformNotificationStep()
{
    DeliverPlatformNotificationEvents();
    AdvertisingStep();
}

void PlatformTerminate()
{
    if (gEngineTerminated)
        return;
    gEngineTerminated = true;
    if (gFrameTimeLog.enabled && gFrameTimeLog.steps > 2)
    {
        const int frames = gFrameTimeLog.steps - 2;
        ConsolePrintf("Frame time: %.1f us per frame over %d frames\n",
                      (gFrameTimeLog.lastStepStart - gFrameTimeLog.firstStepStart) * 1e6 / frames, frames);
    }
    PlayerCleanup(true, true);
    ShutdownInput();
    // The engine runtime (and with it the memory manager, which leaves what is freed after it
    // alone) ends with the process, as InitializeEngineRuntime arranged: the shell's objects
    // (views, surfaces, keyboard, display manager, run loop) are freed after this call and must
    // really be freed, or every leak check of a run reports them.
}

void PlatformFinishRendering()
{
    if (IsGfxDeviceCreated())
        GetGfxDevice().FinishRendering();
}

bool IsGlesApiAllowed(int apiLevel)
{
    PlayerSettings* settings = GetPlayerSettingsIfExists();
    const int target = settings != nullptr ? settings->targetGlesGraphics : 1;
    return apiLevel == 2 ? target == 1 : apiLevel == 1 && target == 0;
}

bool PlatformIsGLExtensionSupported(const char* extension)
{
    return IsGLExtensionSupported(extension);
}

bool GetUse32BitDisplayBuffer()
{
    PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings == nullptr || settings->use32BitDisplayBuffer;
}

bool GetUse24BitDepthBuffer()
{
    PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr && settings->use24BitDepthBuffer;
}

int GetTargetResolution()
{
    PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr ? settings->targetResolution : 0;
}

int PlatformGetDeviceGeneration()
{
    return GetDeviceGeneration();
}

void GetCurrentScreenSize(int* width, int* height)
{
    *width = GetScreenManager().GetWidth();
    *height = GetScreenManager().GetHeight();
}

void PlatformRequestResolution(unsigned width, unsigned height)
{
    ConsolePrintf("Requesting Resolution: %ux%u\n", width, height);
    GetScreenManager().RequestResolution(int(width), int(height), true, -1);
}

void* PlatformCreateRenderColorSurface(int apiLevel, void* previous, unsigned texture, unsigned renderbuffer,
                                       int width, int height, bool use32bitColor)
{
    GfxDeviceGLES20* device = GetGLES20DeviceIfCreated();
    if (device == nullptr)
        return previous;
    return WrapColorSurfaceGLES20(*device, static_cast<RenderColorSurfaceGLES20*>(previous), texture, renderbuffer,
                                  width, height, use32bitColor);
}

void* PlatformCreateRenderDepthSurface(int apiLevel, void* previous, unsigned texture, unsigned renderbuffer,
                                       int width, int height, bool use24bitDepth)
{
    GfxDeviceGLES20* device = GetGLES20DeviceIfCreated();
    if (device == nullptr)
        return previous;
    return WrapDepthSurfaceGLES20(*device, static_cast<RenderDepthSurfaceGLES20*>(previous), texture, renderbuffer,
                                  width, height, use24bitDepth);
}

void PlatformDestroyRenderColorSurface(int apiLevel, void* surface)
{
    FreeWrappedColorSurfaceGLES20(static_cast<RenderColorSurfaceGLES20*>(surface));
}

void PlatformDestroyRenderDepthSurface(int apiLevel, void* surface)
{
    FreeWrappedDepthSurfaceGLES20(static_cast<RenderDepthSurfaceGLES20*>(surface));
}

void PlatformReleaseDisplayCameras(void* colorSurface, void* depthSurface)
{
    if (gEngineTerminated || (colorSurface == nullptr && depthSurface == nullptr))
        return;
    if (IsGfxDeviceCreated())
        GetGfxDevice().FinishRendering();
    // Disabled cameras too: one enabled later would draw into the freed record.
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(Camera::kClassID, &cameras, false);
    for (Object* object : cameras)
    {
        Camera& camera = static_cast<Camera&>(*object);
        const RenderSurfaceBase* color = camera.GetTargetColorBuffer().object;
        const RenderSurfaceBase* depth = camera.GetTargetDepthBuffer().object;
        if ((color != nullptr && (color == colorSurface || color == depthSurface)) ||
            (depth != nullptr && (depth == colorSurface || depth == depthSurface)))
            camera.SetTargetBuffers(RenderSurfaceHandle(), RenderSurfaceHandle(), nullptr);
    }
}

void BlitLowerResTarget(unsigned texture, int width, int height, int surfaceWidth, int surfaceHeight)
{
    if (!IsGfxDeviceCreated() || texture == 0 || width <= 0 || height <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0)
        return;
    RenderManager& renderManager = GetRenderManager();
    const Rectf savedWindow = renderManager.GetWindowRect();
    renderManager.SetWindowRect(Rectf(0.0f, 0.0f, float(surfaceWidth), float(surfaceHeight)));
    if (Texture2D* blit = LowerResBlitTexture(texture, width, height))
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, surfaceWidth, surfaceHeight);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        // Into the framebuffer the shell bound, not the engine's (lower-resolution) back buffer.
        ImageFilters::BlitCopyIntoBoundTarget(blit);
    }
    renderManager.SetWindowRect(savedWindow);
}

void PlatformPresentFrame()
{
    const FrameProfilerTotals& totals = GetFrameProfilerTotals();
    PlatformFrameRecord record{};
    record.fixedBehaviourUpdate = totals.ticks[FrameProfilerTotals::kFixedBehaviourUpdate];
    record.physicsFixedStep = totals.ticks[FrameProfilerTotals::kPhysicsFixedStep];
    record.behaviourUpdate = totals.ticks[FrameProfilerTotals::kBehaviourUpdate];
    record.delayedCalls = totals.ticks[FrameProfilerTotals::kDelayedCalls];
    record.skinning = totals.ticks[FrameProfilerTotals::kSkinning];
    record.animation = totals.ticks[FrameProfilerTotals::kAnimation];
    record.rendering = totals.ticks[FrameProfilerTotals::kRendering];
    record.fixedUpdateCount = totals.fixedUpdateCount;
    record.fixedBehaviourUpdateCpu = totals.cpuTicks[FrameProfilerTotals::kFixedBehaviourUpdate];
    record.physicsFixedStepCpu = totals.cpuTicks[FrameProfilerTotals::kPhysicsFixedStep];
    record.behaviourUpdateCpu = totals.cpuTicks[FrameProfilerTotals::kBehaviourUpdate];
    if (IsGfxDeviceCreated())
    {
        const GfxDeviceStats::Counters& counters = GetGfxDevice().GetFrameStats().counters;
        record.drawCalls = counters.drawCalls;
        record.triangles = counters.triangles;
        record.vertices = counters.vertices;
        record.batches = counters.batches;
    }
    ShellPresentFrame(&record);
}

bool PlatformIsScreenshotPending()
{
    // Scripts' screenshots; the shell's --screenshot is its own.
    return IsScreenshotRequested();
}

void PlatformCaptureScreenshot()
{
    CaptureRequestedScreenshot();
}
