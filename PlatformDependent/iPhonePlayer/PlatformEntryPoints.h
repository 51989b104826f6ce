#pragma once
// The flat C boundary between the application shell (Classes/, Platform/Shell) and the engine.
// The shell never touches engine objects: it drives the engine through the functions of the
// first part, and the engine reaches the shell's drawing surface through the second part and
// through the graphics device's platform hooks (GetGfxDevicePlatform: describeContext is
// MakeMainDisplayContext, presentDisplayFrame is PlatformPresentFrame; the shell fills them when
// its display manager is created). Everything runs on the main thread.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One presented frame as the engine's present step hands it to the shell: the frame's profiler
// totals in monotonic-clock nanoseconds and its fixed-step count, and the device's draw figures.
// The rendering total is the previous frame's: rendering is timed up to after its presentation.
struct PlatformFrameRecord
{
    uint64_t fixedBehaviourUpdate;
    uint64_t physicsFixedStep;
    uint64_t behaviourUpdate;  // Update and LateUpdate
    uint64_t delayedCalls;     // coroutines and delayed calls, but for the end of the frame
    uint64_t skinning;
    uint64_t animation;
    uint64_t rendering;        // with the end-of-frame calls and presentation
    int32_t fixedUpdateCount;
    int32_t drawCalls;
    int32_t triangles;
    int32_t vertices;
    int32_t batches;
    // The main thread's CPU nanoseconds of the first three.
    uint64_t fixedBehaviourUpdateCpu;
    uint64_t physicsFixedStepCpu;
    uint64_t behaviourUpdateCpu;
};

// ---- Implemented by the engine, called by the shell ------------------------------------------

// Life cycle, in the order the shell calls it: PlatformProcessCommandLine and
// PlatformRegisterManagedModules from main; on the deferred engine start PlatformInitEngine,
// PlatformUpdateDisplayList, SetMainScreenScale, PlatformLoadFirstLevel, one loop step and
// GetDisplayLinkFrameRate; then on every display-link tick PlatformInputStep followed by
// PlatformPlayerLoopStep.

// The engine's static start-up, then its command line: the program name and the engine's own
// flags ("-batchmode" ...), without the shell's options. 1 on success; main returns -1 otherwise.
int PlatformProcessCommandLine(int argc, char** argv);
// The engine's share of managed-module registration, run once by main before the application
// loop. The runtime here compiles just in time and loads the assemblies of the data folder's
// "Managed" directory at start-up, and plugins bind to symbols the player exports, so nothing
// is registered by name: the scripting layer sets its switches here.
void PlatformRegisterManagedModules(void);
// Start-up: the managed folder is JoinPath(dataPath, "Managed"); the engine initialises from
// dataPath ("mainData" ...); the graphics device is made with InitializeGfxDevice (which asks
// the shell through describeContext); then StartMainDisplayGraphics. dataPath is given apart
// from the bundle because --data may put it anywhere. On failure prints the failed stage's
// message and ends the process with status 1.
void PlatformInitEngine(const char* bundlePath, const char* dataPath);
// Hands the displays (ShellDisplayCount / ShellDisplayAt) to the scripts.
void PlatformUpdateDisplayList(void);
// The shell replaced a lost GL context (now current): the device forgets the GL objects it held
// and makes its resources again.
void PlatformGraphicsContextReplaced(void);
void SetMainScreenScale(float scale);
void PlatformLoadFirstLevel(void);
// After PlatformInitEngine, when the shell's settings ask for it: every player-loop pass takes
// exactly 1/framesPerSecond s of real time (and of game time at time scale 1) instead of the wall
// clock's; 0 or less goes back to the wall clock.
void PlatformSetFrameRate(int framesPerSecond);
// Seconds of the player's real-time clock (the one scripts read as Time.realtimeSinceStartup): the
// stepped one when PlatformSetFrameRate set it, else the wall clock.
double PlatformRealtimeSinceStartup(void);
// The engine's target frame rate with 0 or less as 30 and more than 60 as 60.
int GetDisplayLinkFrameRate(void);
// Nothing while the player is paused.
void PlatformInputStep(void);
// One player-loop pass, nothing while paused. When scripts asked to quit, cleans up the engine
// and has the shell end its run (ShellTerminateApplication), which exits with status 0.
void PlatformPlayerLoopStep(void);
// A touch script's screenshot of this frame goes to shotPath: with KORVA_LAYOUT_DUMP set, the
// frame's layout dumps go beside it (the widget kit's, the immediate-mode GUI's; nothing else).
void PlatformLayoutDumpShot(const char* shotPath);
// The steps, pausing and PlatformTerminate do nothing once the engine is cleaned up.
void PlatformSetPaused(bool paused);
// The platform's notification events of this frame (tokens, errors, notifications received),
// filed where scripts read them.
void PlatformNotificationStep(void);
// Engine shutdown on termination; the process is ended by the shell afterwards, and the engine
// runtime with it.
void PlatformTerminate(void);
// Finishes the queued rendering (before the shell remakes its surface).
void PlatformFinishRendering(void);

// Player settings and the screen manager, as the shell sizes its drawing surface by them.
// apiLevel 2: the settings allow OpenGL ES 2.0; 1: they allow 1.x.
bool IsGlesApiAllowed(int apiLevel);
bool PlatformIsGLExtensionSupported(const char* extension);
bool GetUse32BitDisplayBuffer(void);
bool GetUse24BitDepthBuffer(void);
int GetTargetResolution(void);
int PlatformGetDeviceGeneration(void);
// The screen manager's width and height; 0 x 0 before it exists.
void GetCurrentScreenSize(int* width, int* height);
void PlatformRequestResolution(unsigned width, unsigned height);

// The engine's render-surface records of the shell's colour and depth buffers. texture or
// renderbuffer is the GL object drawn into; both 0 stands for the drawable itself
// (framebuffer 0). previous is the record to update, or null. The destroy functions may run
// after PlatformTerminate: they must not need the graphics device.
void* PlatformCreateRenderColorSurface(int apiLevel, void* previous, unsigned texture, unsigned renderbuffer,
                                       int width, int height, bool use32bitColor);
void* PlatformCreateRenderDepthSurface(int apiLevel, void* previous, unsigned texture, unsigned renderbuffer,
                                       int width, int height, bool use24bitDepth);
void PlatformDestroyRenderColorSurface(int apiLevel, void* surface);
// Before the shell destroys a display's surface records: finishes the queued rendering and sends
// every camera that renders into either record back to the screen, so none keeps a freed one.
// Nothing once the engine is cleaned up.
void PlatformReleaseDisplayCameras(void* colorSurface, void* depthSurface);
void PlatformDestroyRenderDepthSurface(int apiLevel, void* surface);
// Draws the lower-resolution target texture over the whole bound framebuffer (of
// surfaceWidth x surfaceHeight pixels).
void BlitLowerResTarget(unsigned texture, int width, int height, int surfaceWidth, int surfaceHeight);
// The devices' present step: gathers the frame's record and asks the shell to present
// (ShellPresentFrame).
void PlatformPresentFrame(void);
// A script's screenshot request, taken from the bound framebuffer at present time.
bool PlatformIsScreenshotPending(void);
void PlatformCaptureScreenshot(void);

// ---- Implemented by the shell, called by the engine ------------------------------------------

// Makes the main display's OpenGL ES context (2.0, else 1.1, as IsGlesApiAllowed permits),
// current, without a surface yet; gives the rendering size and the API level. False when no
// context could be made.
bool MakeMainDisplayContext(int* width, int* height, int* apiLevel);
// After the device exists: probes the extensions, makes the drawing surface at the screen
// manager's size, binds it and sets the viewport.
void StartMainDisplayGraphics(int width, int height);
// Presents the main display unless the application is paused or the shell is remaking its
// surface.
void PresentMainDisplayIfActive(void);
// The present step's request: takes the frame's record (--frame-stats sums them), then
// PresentMainDisplayIfActive.
void ShellPresentFrame(const struct PlatformFrameRecord* record);
bool MainContextIsGLES2(void);
// Displays, by the handles ShellDisplayAt gives.
int ShellDisplayCount(void);
void* ShellDisplayAt(int index);
bool DisplayIsAvailable(void* display);
void QueryDisplaySystemSize(void* display, int* width, int* height);
// Either pointer may be null.
void QueryDisplayEngineBuffers(void* display, void** colorBuffer, void** depthBuffer);
// Whether the record is one of a display's engine buffers now (a display's surface made again has
// new ones); makes no view or surface.
bool IsDisplayEngineBuffer(void* buffer);
void RequestDisplayRenderSize(void* display, int width, int height);
// The engine changed its allowed rotations: the next orientation step lets the platform
// re-evaluate the device's orientation.
void MarkAutorotationChanged(void);
// Scripts changed the target frame rate: the display link fires every 60 / rate refreshes,
// every refresh for 0 or less.
void ShellSetTargetFrameRate(int targetFrameRate);
// The game quit and the engine is cleaned up: the application ends its run loop and shuts down
// as at the platform's termination notice.
void ShellTerminateApplication(void);
// An unhandled managed exception on the main thread: ends the process abnormally at once.
[[noreturn]] void AbortOnUnhandledException(void);

#ifdef __cplusplus
}
#endif
