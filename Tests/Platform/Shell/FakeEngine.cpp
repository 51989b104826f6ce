/*
 * Keeps one global record of what the shell asks of the engine and answers the shell's queries
 * from the same record, so a test sets fields before a step and reads lists and counters after it.
 * Life-cycle entry points append text to the call list, while surfaces, blits and camera releases
 * go to their own counters and lists. PlatformInitEngine has to succeed before a loop step draws,
 * because the step checks the flag set there. The hook setters are wrapped: each wrapper notes the
 * shell's table and then passes it on to the engine's real setter.
 */
#include "Tests/Platform/Shell/FakeEngine.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "PlatformDependent/iPhonePlayer/ActivityIndicatorEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/MovieEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"

namespace
{
// A reset assigns over this object instead of replacing it, so a reference from GetFakeEngine
// stays valid across tests.
FakeEngine gEngine;

void Record(const std::string& call)
{
    gEngine.calls.push_back(call);
}

// The shell's describeContext, watched for the size the engine's screen manager takes.
bool (*gShellDescribeContext)(int&, int&, int&) = nullptr;
// Calls through gShellDescribeContext, which therefore has to be set before this function is
// installed. A description that fails leaves the stored size as it was, 0 x 0 after a reset.
bool DescribeAndRecordScreen(int& apiLevel, int& width, int& height)
{
    const bool described = gShellDescribeContext(apiLevel, width, height);
    if (described)
    {
        gEngine.screenWidth = width;
        gEngine.screenHeight = height;
    }
    return described;
}

// Counts requests and records separately. A first request with a null previous makes madeCount 1
// and the live count 1; a second one passing that record back makes madeCount 2 and leaves the
// live count at 1.
void* MakeRecord(void* previous, int& madeCount)
{
    ++madeCount;
    if (previous)
        return previous;
    ++gEngine.liveSurfaceRecords;
    // The value is not read here; the heap address is what tells one record from another.
    return new int(0);
}

// Takes only what MakeRecord returned, once per record. The cast back to int* is needed because
// deleting through void* is undefined.
void FreeRecord(void* record)
{
    --gEngine.liveSurfaceRecords;
    delete static_cast<int*>(record);
}
}

FakeEngine& GetFakeEngine()
{
    return gEngine;
}

void ResetFakeEngine()
{
    // Done before the record is replaced, so whatever the teardown writes into it is wiped too.
    if (IsGfxDeviceCreated())
        DestroyGfxDevice();
    gEngine = FakeEngine();
    // The engine's own records of what the shell installed and sent.
    SetMovieHooks(nullptr);
    // The linker sends this call to the wrapper below, so it clears the engine's copy and the
    // field in the record together.
    SetActivityIndicatorHooks(nullptr);
    SetDeviceInputHooks(nullptr);
    // Sensor and keyboard hooks have no wrapper here, so this resets the engine's copy alone.
    SetSensorHooks(nullptr);
    SetKeyboardHooks(nullptr);
    ResetGyroscopeValues();
    SetAccelerometerFrequency(60);
    // The result is dropped on purpose: draining keeps one test's messages from turning up in the
    // next.
    TakePluginMessages();
}

std::vector<std::string> TakePluginMessages()
{
    std::vector<std::string> messages;
    // Each message is flattened as the queue hands it over: object "A", method "B" and text "c"
    // become "A|B|c".
    PluginMessageQueue::Get().Drain([&messages](const PluginMessage& message) {
        messages.push_back(message.objectName + "|" + message.methodName + "|" + message.argument.stringValue);
    });
    return messages;
}

// The engine keeps its own copy of each table the shell installs; the tests call the shell's
// table as the shell handed it over. Linked as the wrappers of the engine's setters
// (--wrap), which stay the only definitions.
extern "C" void __real_SetMovieHooks(const MovieHooks* hooks);
extern "C" void __real_SetActivityIndicatorHooks(const ActivityIndicatorHooks* hooks);
extern "C" void __real_SetDeviceInputHooks(const DeviceInputHooks* hooks);

// Only the table's address is kept, so the table has to outlive every use the tests make of it.
extern "C" void __wrap_SetMovieHooks(const MovieHooks* hooks)
{
    gEngine.movieHooks = hooks;
    __real_SetMovieHooks(hooks);
}

extern "C" void __wrap_SetActivityIndicatorHooks(const ActivityIndicatorHooks* hooks)
{
    gEngine.activityIndicatorHooks = hooks;
    __real_SetActivityIndicatorHooks(hooks);
}

extern "C" void __wrap_SetDeviceInputHooks(const DeviceInputHooks* hooks)
{
    gEngine.deviceInputHooks = hooks;
    __real_SetDeviceInputHooks(hooks);
}

int PlatformProcessCommandLine(int argc, char** argv)
{
    Record("PlatformProcessCommandLine");
    return 1;
}

void PlatformRegisterManagedModules()
{
    Record("PlatformRegisterManagedModules");
}

void PlatformInitEngine(const char* bundlePath, const char* dataPath)
{
    Record(std::string("PlatformInitEngine ") + dataPath);
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    // The shell's function is saved first and the watching one put in its place just for the
    // device's creation.
    gShellDescribeContext = platform.describeContext;
    platform.describeContext = DescribeAndRecordScreen;
    // A null describeContext stops the && before InitializeGfxDevice, so the watching function
    // never calls through a null pointer.
    gEngine.deviceCreated = gShellDescribeContext && InitializeGfxDevice();
    // Put back whether or not creation succeeded. If the watching function stayed installed, the
    // next start would save it as the shell's own and it would call itself without end.
    platform.describeContext = gShellDescribeContext;
    // Has to follow device creation, which is when DescribeAndRecordScreen stores the size passed
    // here.
    if (gEngine.deviceCreated)
        StartMainDisplayGraphics(gEngine.screenWidth, gEngine.screenHeight);
    // As the engine does once the device exists.
    StartMotionSensors();
}

void PlatformUpdateDisplayList()
{
    Record("PlatformUpdateDisplayList");
}

void PlatformGraphicsContextReplaced()
{
    Record("PlatformGraphicsContextReplaced");
}

// Kept apart from the calls: the display's destruction at the end calls it after termination too.
void PlatformReleaseDisplayCameras(void* colorSurface, void* depthSurface)
{
    // The live count is copied at this moment, so a test can tell whether the surfaces still
    // existed when the cameras let go of them.
    gEngine.cameraReleases.push_back(FakeEngine::CameraRelease{colorSurface, depthSurface, gEngine.liveSurfaceRecords});
}

void SetMainScreenScale(float scale)
{
    // The scale is cut to a whole number: 2.0 and 2.5 are both listed as 2.
    Record("SetMainScreenScale " + std::to_string(int(scale)));
}

void PlatformSetFrameRate(int framesPerSecond)
{
    Record("PlatformSetFrameRate " + std::to_string(framesPerSecond));
}

// The shell's tests run on the wall clock; asked every waiting frame, so not recorded.
double PlatformRealtimeSinceStartup()
{
    return ShellRunLoop::now();
}

void PlatformLoadFirstLevel()
{
    Record("PlatformLoadFirstLevel");
}

int GetDisplayLinkFrameRate()
{
    // Listed although it only answers a setting, so its place among the life-cycle calls can be
    // checked.
    Record("GetDisplayLinkFrameRate");
    return gEngine.displayLinkFrameRate;
}

void PlatformInputStep()
{
    // Recorded before the sensors are read, so anything they report during the read is listed
    // after the step.
    Record("PlatformInputStep");
    ReadMotionSensors();
}

void PlatformLayoutDumpShot(const char*)
{
    Record("PlatformLayoutDumpShot");
}

void PlatformPlayerLoopStep()
{
    Record("PlatformPlayerLoopStep");
    // The step is listed even without a device; only the drawing is skipped, as before a
    // successful start or after termination.
    if (!gEngine.deviceCreated)
        return;
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    device.Clear(kGfxClearAll, gEngine.clearColor, 1.0f, 0);
    device.EndFrame();
    device.PresentFrame();
}

void PlatformSetPaused(bool paused)
{
    Record(paused ? "PlatformSetPaused true" : "PlatformSetPaused false");
}

void PlatformNotificationStep()
{
}

void PlatformTerminate()
{
    Record("PlatformTerminate");
    if (IsGfxDeviceCreated())
        DestroyGfxDevice();
    // Later loop steps are then still recorded but no longer touch the destroyed device.
    gEngine.deviceCreated = false;
}

void PlatformFinishRendering()
{
    Record("PlatformFinishRendering");
}

bool IsGlesApiAllowed(int apiLevel)
{
    // Level 2 and level 1 each follow their own switch; another level, such as 3, is refused.
    return apiLevel == 2 ? gEngine.allowGLES2 : apiLevel == 1 && gEngine.allowGLES1;
}

bool PlatformIsGLExtensionSupported(const char* extension)
{
    // Needs a current context: glGetString gives null without one, and the answer is then false.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && strstr(extensions, extension) != nullptr;
}

bool GetUse32BitDisplayBuffer()
{
    return gEngine.use32BitDisplayBuffer;
}

bool GetUse24BitDepthBuffer()
{
    return gEngine.use24BitDepthBuffer;
}

int GetTargetResolution()
{
    return gEngine.targetResolution;
}

int PlatformGetDeviceGeneration()
{
    return gEngine.deviceGeneration;
}

void GetCurrentScreenSize(int* width, int* height)
{
    *width = gEngine.screenWidth;
    *height = gEngine.screenHeight;
}

void PlatformRequestResolution(unsigned width, unsigned height)
{
    gEngine.screenWidth = int(width);
    gEngine.screenHeight = int(height);
}

// Only the previous record matters here. Colour and depth have separate request counts but share
// the live count.
void* PlatformCreateRenderColorSurface(int, void* previous, unsigned, unsigned, int, int, bool)
{
    return MakeRecord(previous, gEngine.colorSurfacesMade);
}

void* PlatformCreateRenderDepthSurface(int, void* previous, unsigned, unsigned, int, int, bool)
{
    return MakeRecord(previous, gEngine.depthSurfacesMade);
}

void PlatformDestroyRenderColorSurface(int, void* surface)
{
    FreeRecord(surface);
}

void PlatformDestroyRenderDepthSurface(int, void* surface)
{
    FreeRecord(surface);
}

void BlitLowerResTarget(unsigned texture, int width, int height, int surfaceWidth, int surfaceHeight)
{
    gEngine.blits.push_back(FakeEngine::Blit{texture, width, height, surfaceWidth, surfaceHeight});
}

void PlatformPresentFrame()
{
    ShellPresentFrame(&gEngine.frameRecord);
}

bool PlatformIsScreenshotPending()
{
    return false;
}

void PlatformCaptureScreenshot()
{
}

void PlatformConfigureDeviceInfo(const char* hardwareModel, const char* preferredLanguage, float screenScale)
{
    Record(FormatString("PlatformConfigureDeviceInfo '%s' '%s' %g", hardwareModel, preferredLanguage, screenScale));
}

void PlatformReceiveTouches(const PlatformTouch* touches, int touchCount, const void* const*, int allCount)
{
    // One line per touch, so a touchCount of 0 lists nothing. Two touches with an allCount of 3
    // give two lines, both ending in "of 3".
    for (int i = 0; i < touchCount; ++i)
        Record(FormatString("PlatformReceiveTouches phase %d at %g %g from %g %g in %g x %g of %d", touches[i].phase,
                            touches[i].locationX, touches[i].locationY, touches[i].previousX, touches[i].previousY,
                            touches[i].viewWidth, touches[i].viewHeight, allCount));
}

void PlatformReceiveKey(int keyCode, bool down, int character, int modifiers)
{
    Record(FormatString("PlatformReceiveKey %d %s %d %d", keyCode, down ? "down" : "up", character, modifiers));
}

void PlatformPushAcceleration(float x, float y, float z, double)
{
    Record(FormatString("PlatformPushAcceleration %g %g %g", x, y, z));
}

void PlatformConfigureAdvertising(const char* identifier, bool trackingEnabled)
{
    // A null identifier is listed as '', since %s must not be given a null pointer.
    Record(FormatString("PlatformConfigureAdvertising '%s' %d", identifier ? identifier : "", trackingEnabled ? 1 : 0));
}

float PlatformScreenDPI()
{
    // The keyboard tests' multi-line layout depends on this density.
    return 326.0f;
}

int GetRequestedScreenOrientation()
{
    return gEngine.requestedOrientation;
}

bool IsOrientationAllowed(unsigned orientationBit)
{
    // With the default mask 15, bit 4 is allowed (15 & 4 is 4) and bit 16 is not (15 & 16 is 0).
    return (gEngine.allowedOrientations & orientationBit) != 0;
}

void PlatformSetScreenOrientation(int orientation)
{
    Record("PlatformSetScreenOrientation " + std::to_string(orientation));
    // The screen manager's size follows the orientation.
    const int shorter = std::min(gEngine.screenWidth, gEngine.screenHeight);
    // Both sides are read before either is written. From 640 x 960, orientation 3 gives 960 x 640,
    // and asking for it again changes nothing.
    const int longer = std::max(gEngine.screenWidth, gEngine.screenHeight);
    if (orientation == 1 || orientation == 2)
        gEngine.screenWidth = shorter, gEngine.screenHeight = longer;
    else if (orientation == 3 || orientation == 4)
        gEngine.screenWidth = longer, gEngine.screenHeight = shorter;
    // Called last, so the observer already sees the new size. An empty std::function would throw
    // if called, hence the check.
    if (gEngine.screenOrientationObserver)
        gEngine.screenOrientationObserver(orientation);
}
